#pragma once

// cSerializeWriter.h: TSerializeWriter, which turns a graph of objects into a stream.
// Layer: the bottom, with cFileIO; it includes nothing of the system above.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "persistence/cSerializeObject.h"
#include "persistence/cSerializeStack.h"

namespace velmora {

// Turns a graph of objects into bytes appended to a string.
class TSerializeWriter {
 public:
  TSerializeWriter(std::string& output, int fileType, int version);

  int FileType;
  int Version;
  bool KeepsRunState = false;  // each object's run state follows its record

  void WriteHeader();
  void AddStringDescriptor(int id, std::string text);
  void AddIntegerDescriptor(int id, std::int32_t value);
  void WriteDescriptors();

  void WriteObject(const TSerialize* object);
  // A record written as WriteObject writes a new object of the class, for a value that lives
  // inside its owner and that nothing refers to: it takes the next object index, so the numbers
  // of the objects after it are the same, but no place in the table of objects written. Each
  // BeginValueRecord is closed by an EndValueRecord after the record's fields. The class name
  // must live as long as the writer (a class's static name does).
  void BeginValueRecord(std::string_view className);
  void EndValueRecord();

  void WriteInt(std::int32_t value);
  void WriteStr(std::string_view text);
  void WriteBool(bool value);
  void WriteListBegin();
  void WriteListEnd();
  void WriteSingle(float value);

 private:
  void Put(std::uint8_t byte) { output_.push_back(static_cast<char>(byte)); }
  void PutLittleEndian(std::uint32_t value, int byteCount);
  // The reference that opens a new object's record: its class, by name the first time.
  void WriteClassReference(std::string_view className);
  void EnterRecord();

  std::string& output_;
  std::unordered_map<const TSerialize*, std::int32_t> written_;
  std::int32_t nextIndex_ = 0;  // of the next object or value record
  std::unordered_map<std::string_view, std::int32_t> classIndex_;
  std::vector<TDescriptor> descriptors_;
  std::size_t depth_ = 0;
  TDeepStack stack_;
};

}  // namespace velmora
