#pragma once

// cSerializeObject.h: TSerialize, the base of every persistent object, with the stream's
// errors, its nesting limit and TDescriptor.
//
// Layer: the bottom, with cFileIO; it includes nothing of the system above.

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>

namespace velmora {

class TSerializeWriter;
class TSerializeReader;

// The input is not a stream this system can read: wrong bytes, truncated data, a reference to
// something that is not there or not of the expected class.
class EReadError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The graph holds more than a stream may: a reader would refuse what was written.
class EWriteError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The deepest nesting of records in a stream. Objects are written in full where they are first
// referred to, so each joint of a chain of joints nests its wire's record and the next joint's
// inside its own: this admits nets of over 100,000 chained joints. Reading and writing recurse
// once per record, on stacks that cSerializeStack provides.
inline constexpr std::size_t kMaxNestingDepth = 250000;

// The header names a different kind of file.
class EInvalidFileType : public std::runtime_error {
 public:
  EInvalidFileType() : std::runtime_error("Invalid File Type") {}
};

// Base of every persistent object.
class TSerialize {
 public:
  static constexpr const char* StaticClassName = "TSerialize";

  virtual ~TSerialize() = default;
  TSerialize(const TSerialize&) = delete;
  TSerialize& operator=(const TSerialize&) = delete;

  // The name under which the stream writes the class and the registry creates it.
  virtual const char* ClassName() const = 0;
  virtual void Write(TSerializeWriter& writer) const = 0;
  virtual void Read(TSerializeReader& reader) = 0;
  // What a running circuit holds beyond its record (the values on its pins, the state of its
  // flip-flops), which files leave out: written after the record, and read after it, only by
  // streams that keep it, so that a copy in memory puts an object back exactly as it was. A
  // subclass writes and reads its parent's first.
  virtual void WriteRunState(TSerializeWriter&) const {}
  virtual void ReadRunState(TSerializeReader&) {}

  // Forget every plain (non-owning) reference to another object without telling that object.
  // The reader calls it on all objects of a failed read before destroying them, so that no
  // destructor follows a reference of an inconsistent graph.
  virtual void DropLinks() {}
  // Called after a complete read on every object it created; throws EReadError when a plain
  // reference is inconsistent (a wire that does not name the pin that names it, say).
  virtual void CheckLinks() const {}

 protected:
  TSerialize() = default;
};

// One entry of a circuit file's descriptor table.
struct TDescriptor {
  enum TKind { String = 1, Integer = 2, Boolean = 3 };
  int Id = 0;
  int DescriptorKind = 0;
  std::string StrValue;
  std::int32_t IntValue = 0;
  bool BoolValue = false;
};

// Type bytes of the value forms, and the leading Int of an object reference.
namespace stream {
inline constexpr std::uint8_t kListEnd = 0x00;
inline constexpr std::uint8_t kListBegin = 0x01;
inline constexpr std::uint8_t kInt8 = 0x02;
inline constexpr std::uint8_t kInt16 = 0x03;
inline constexpr std::uint8_t kInt32 = 0x04;
inline constexpr std::uint8_t kShortString = 0x06;
inline constexpr std::uint8_t kFalse = 0x08;
inline constexpr std::uint8_t kTrue = 0x09;
inline constexpr std::uint8_t kLongString = 0x0C;

inline constexpr std::int32_t kRefNewClass = 0;
inline constexpr std::int32_t kRefKnownClass = 1;
inline constexpr std::int32_t kRefBack = 2;
inline constexpr std::int32_t kRefNone = 15;
}  // namespace stream

}  // namespace velmora
