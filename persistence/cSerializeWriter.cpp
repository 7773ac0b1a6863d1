/*
 * Appends an object graph to a string as tagged integers, strings and references, numbering
 * classes and objects in the order they first appear. WriteObject passes the writer to the
 * object's own Write, which comes back here for its fields and nested objects. The depth count
 * tells the outermost call from nested ones, and the stack helper moves deep recursion to another
 * thread. Descriptors are gathered first and written later as one list.
 */
#include "persistence/cSerializeWriter.h"

#include <cstring>

namespace velmora {

using namespace stream;

TSerializeWriter::TSerializeWriter(std::string& output, int fileType, int version)
    : FileType(fileType), Version(version), output_(output) {}

void TSerializeWriter::PutLittleEndian(std::uint32_t value, int byteCount) {
  // Lowest byte first: 0x1234 in two bytes goes out as 34 12.
  for (int i = 0; i < byteCount; ++i)
    Put(static_cast<std::uint8_t>(value >> (8 * i)));
}

void TSerializeWriter::WriteHeader() {
  // Version 2 and file type 5 give 0x20005, or 131077. It passes through WriteInt, so the header's
  // length depends on the value.
  WriteInt(static_cast<std::int32_t>((static_cast<std::uint32_t>(Version & 0xFF) << 16) |
                                     static_cast<std::uint32_t>(FileType & 0xFFFF)));
}

void TSerializeWriter::AddStringDescriptor(int id, std::string text) {
  TDescriptor descriptor;
  descriptor.Id = id;
  descriptor.DescriptorKind = TDescriptor::String;
  descriptor.StrValue = std::move(text);
  descriptors_.push_back(std::move(descriptor));
}

void TSerializeWriter::AddIntegerDescriptor(int id, std::int32_t value) {
  TDescriptor descriptor;
  descriptor.Id = id;
  descriptor.DescriptorKind = TDescriptor::Integer;
  descriptor.IntValue = value;
  descriptors_.push_back(std::move(descriptor));
}

void TSerializeWriter::WriteDescriptors() {
  WriteListBegin();
  for (const TDescriptor& descriptor : descriptors_) {
    WriteInt(descriptor.DescriptorKind);
    WriteInt(descriptor.Id);
    switch (descriptor.DescriptorKind) {
      case TDescriptor::String:
        WriteStr(descriptor.StrValue);
        break;
      case TDescriptor::Integer:
        WriteInt(descriptor.IntValue);
        break;
      case TDescriptor::Boolean:
        WriteBool(descriptor.BoolValue);
        break;
    }
  }
  WriteListEnd();
}

void TSerializeWriter::WriteObject(const TSerialize* object) {
  if (depth_ == 0) stack_.Start();
  // At depth 0 the measure has just been reset, so only a nested call runs out of room; the worker
  // then repeats this call from the top with a fresh budget.
  if (!stack_.HasRoom()) {
    stack_.Run([&] { WriteObject(object); });
    return;
  }
  if (object == nullptr) {
    WriteInt(kRefNone);
    return;
  }
  // Objects are told apart by address, so each must stay alive and in place while the writer is in
  // use.
  if (auto found = written_.find(object); found != written_.end()) {
    WriteInt(kRefBack);
    WriteInt(found->second);
    return;
  }
  WriteClassReference(object->ClassName());
  // The index is taken before the record, so references from inside it are back-references.
  written_.emplace(object, nextIndex_++);
  EnterRecord();
  object->Write(*this);
  if (KeepsRunState) object->WriteRunState(*this);
  --depth_;
}

void TSerializeWriter::BeginValueRecord(std::string_view className) {
  if (depth_ == 0) stack_.Start();
  WriteClassReference(className);
  ++nextIndex_;
  EnterRecord();
}

void TSerializeWriter::EndValueRecord() {
  --depth_;
}

void TSerializeWriter::WriteClassReference(std::string_view className) {
  if (auto known = classIndex_.find(className); known != classIndex_.end()) {
    WriteInt(kRefKnownClass);
    WriteInt(known->second);
  } else {
    WriteInt(kRefNewClass);
    WriteStr(className);
    // The size is read before the insertion, so classes are numbered 0, 1, 2. The key is only a
    // view, so the name's characters must outlive the writer.
    classIndex_.emplace(className, static_cast<std::int32_t>(classIndex_.size()));
  }
}

void TSerializeWriter::EnterRecord() {
  if (depth_ >= kMaxNestingDepth) throw EWriteError("objects are nested too deeply to be written");
  ++depth_;
}

void TSerializeWriter::WriteInt(std::int32_t value) {
  // The value picks the width: 127 takes one byte, 128 two and 32768 four. Negative values keep
  // their two's complement bits, so -2 is stored as FE.
  if (value >= -128 && value <= 127) {
    Put(kInt8);
    PutLittleEndian(static_cast<std::uint32_t>(value), 1);
  } else if (value >= -32768 && value <= 32767) {
    Put(kInt16);
    PutLittleEndian(static_cast<std::uint32_t>(value), 2);
  } else {
    Put(kInt32);
    PutLittleEndian(static_cast<std::uint32_t>(value), 4);
  }
}

void TSerializeWriter::WriteStr(std::string_view text) {
  // The length counts bytes: 255 still fits the single length byte, 256 needs the long form.
  if (text.size() < 256) {
    Put(kShortString);
    Put(static_cast<std::uint8_t>(text.size()));
  } else {
    Put(kLongString);
    PutLittleEndian(static_cast<std::uint32_t>(text.size()), 4);
  }
  output_.append(text);
}

void TSerializeWriter::WriteBool(bool value) {
  Put(value ? kTrue : kFalse);
}

void TSerializeWriter::WriteListBegin() {
  Put(kListBegin);
}

void TSerializeWriter::WriteListEnd() {
  Put(kListEnd);
}

void TSerializeWriter::WriteSingle(float value) {
  std::uint32_t bits;
  // Copies the bit pattern without converting the number. No tag goes before it, so a reader must
  // know that a single comes next.
  std::memcpy(&bits, &value, sizeof bits);
  PutLittleEndian(bits, 4);
}

}  // namespace velmora
