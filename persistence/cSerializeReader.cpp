/*
 * Rebuilds an object graph by recursion: ReadRef resolves one reference, and for a new object
 * calls its Read, which comes back to ReadRef for the objects inside it. The table objects_
 * numbers records in order of appearance, which is what back-references index, and its Claimed
 * flags settle who destroys what. A caller reads the roots, calls Finish to check the links, and
 * only then takes the roots out. Until Finish succeeds, the destructor treats the read as failed.
 */
#include "persistence/cSerializeReader.h"

#include <algorithm>
#include <cstring>

namespace velmora {

using namespace stream;

namespace {

// Any item, owned, none allowed: a list read where no slot says more.
constexpr TSlot kAnyItem{[](const TSerialize&) { return true; }, "TSerialize", true, true, nullptr};

}  // namespace

TSerializeReader::TSerializeReader(std::string_view data, int expectedFileType,
                                   const TClassRegistry& classes)
    : FileType(expectedFileType), data_(data), registry_(classes) {}

// Links are dropped on all objects before the first delete, while every one still exists. Claimed
// objects go with their owners, roots through roots_, and the rest from the table.
TSerializeReader::~TSerializeReader() {
  if (!finished_) {
    for (TEntry& entry : objects_) {
      if (entry.Object != nullptr) entry.Object->DropLinks();
    }
  }
  for (TSerialize* root : roots_)
    delete root;
  for (TEntry& entry : objects_) {
    if (!entry.Claimed) delete entry.Object;
  }
}

void TSerializeReader::Fail(const std::string& what) const {
  throw EReadError(what + " (at byte " + std::to_string(pos_) + ")");
}

std::uint8_t TSerializeReader::Next() {
  if (pos_ >= data_.size()) Fail("unexpected end of data");
  return static_cast<std::uint8_t>(data_[pos_++]);
}

std::uint32_t TSerializeReader::LittleEndian(int byteCount) {
  RequireAvailable(static_cast<std::size_t>(byteCount), 1);
  std::uint32_t value = 0;
  for (int i = 0; i < byteCount; ++i) {
    // The inner cast to an unsigned byte stops a negative char from spreading its sign over the
    // higher bits. Bytes 34 12 (hex) give 0x1234.
    value |= static_cast<std::uint32_t>(static_cast<std::uint8_t>(data_[pos_++])) << (8 * i);
  }
  return value;
}

void TSerializeReader::RequireAvailable(std::size_t count, std::size_t bytesEach) {
  // Dividing avoids the overflow that count * bytesEach could have. With 10 bytes left and 4 each,
  // 10 / 4 is 2, so a count of 3 is refused.
  if (bytesEach != 0 && count > Remaining() / bytesEach) {
    Fail("a length of " + std::to_string(count) + " runs past the end of the data");
  }
}

void TSerializeReader::ReadHeader() {
  std::int32_t header = ReadInt();
  // The low 16 bits hold the file type and the next 8 the version: 0x00030012 is type 0x12,
  // version 3.
  if ((header & 0xFFFF) != (FileType & 0xFFFF)) throw EInvalidFileType();
  Version = (header >> 16) & 0xFF;
}

void TSerializeReader::ReadDescriptors() {
  std::vector<TDescriptor> table;
  ReadListBegin();
  while (!EndOfList()) {
    TDescriptor descriptor;
    descriptor.DescriptorKind = ReadInt();
    descriptor.Id = ReadInt();
    switch (descriptor.DescriptorKind) {
      case TDescriptor::String:
        descriptor.StrValue = ReadStr();
        break;
      case TDescriptor::Integer:
        descriptor.IntValue = ReadInt();
        break;
      case TDescriptor::Boolean:
        descriptor.BoolValue = ReadBool();
        break;
      default:
        break;  // other kinds carry no value
    }
    table.push_back(std::move(descriptor));
  }
  ReadListEnd();
  // The table is replaced only after the whole list has been read, so a failure above leaves the
  // previous one in place.
  descriptors_ = std::move(table);
}

const TDescriptor* TSerializeReader::FindDescriptor(int id, int kind) const {
  for (const TDescriptor& descriptor : descriptors_) {
    if (descriptor.Id == id && descriptor.DescriptorKind == kind) return &descriptor;
  }
  return nullptr;
}

bool TSerializeReader::FindStringDescriptor(int id, std::string& text) const {
  const TDescriptor* found = FindDescriptor(id, TDescriptor::String);
  // On a miss text keeps its value, so a caller can set a default beforehand.
  if (found != nullptr) text = found->StrValue;
  return found != nullptr;
}

bool TSerializeReader::FindIntegerDescriptor(int id, std::int32_t& value) const {
  const TDescriptor* found = FindDescriptor(id, TDescriptor::Integer);
  if (found != nullptr) value = found->IntValue;
  return found != nullptr;
}

std::int32_t TSerializeReader::ReadInt() {
  switch (std::uint8_t type = Next()) {
    case kInt8:
      // The narrowing cast restores the sign that LittleEndian leaves out: byte 0xFE becomes -2.
      return static_cast<std::int8_t>(LittleEndian(1));
    case kInt16:
      return static_cast<std::int16_t>(LittleEndian(2));
    case kInt32:
      return static_cast<std::int32_t>(LittleEndian(4));
    default:
      Fail("an integer was expected, found type byte " + std::to_string(type));
  }
}

std::string TSerializeReader::ReadStr() {
  std::size_t length;
  switch (std::uint8_t type = Next()) {
    case kShortString:
      length = LittleEndian(1);
      break;
    case kLongString:
      length = LittleEndian(4);
      break;
    default:
      Fail("a string was expected, found type byte " + std::to_string(type));
  }
  // Checked before the string is built, so a false length cannot cause a huge allocation.
  RequireAvailable(length, 1);
  std::string text(data_.substr(pos_, length));
  pos_ += length;
  return text;
}

bool TSerializeReader::ReadBool() {
  return Next() == kTrue;
}

void TSerializeReader::ReadListBegin() {
  if (Next() != kListBegin) Fail("the start of a list was expected");
}

void TSerializeReader::ReadListEnd() {
  if (Next() != kListEnd) Fail("the end of a list was expected");
}

bool TSerializeReader::EndOfList() {
  if (pos_ >= data_.size()) Fail("unexpected end of data inside a list");
  return static_cast<std::uint8_t>(data_[pos_]) == kListEnd;
}

float TSerializeReader::ReadSingle() {
  // A float is four raw bytes without a leading type byte, unlike the integers and strings.
  std::uint32_t bits = LittleEndian(4);
  float value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

TSerialize* TSerializeReader::ReadRef(const TSlot& slot) {
  if (reading_.empty()) stack_.Start();
  if (!stack_.HasRoom()) {
    TSerialize* object = nullptr;
    // Nothing has been consumed yet, so the repeated call starts at the same byte, on the stack
    // that Run provides.
    stack_.Run([&] { object = ReadRef(slot); });
    return object;
  }
  std::int32_t kind = ReadInt() & 0xFF;
  TSerialize* object;
  if (kind == kRefNone) {
    if (!slot.AllowNone) Fail(std::string("an object of class ") + slot.Expected + " is missing");
    object = nullptr;
  } else if (kind == kRefBack) {
    object = ReadBackReference(slot);
  } else {
    object = ReadNewObject(ReadClassName(kind), slot);
  }
  ReportProgress();
  return object;
}

// The result refers into classNames_, and the next new name may reallocate that vector: use it
// before reading any nested record.
const std::string& TSerializeReader::ReadClassName(std::int32_t kind) {
  if (kind == kRefKnownClass) {
    std::int32_t index = ReadInt();
    if (index < 0 || static_cast<std::size_t>(index) >= classNames_.size()) {
      Fail("class index " + std::to_string(index) + " is out of range");
    }
    return classNames_[static_cast<std::size_t>(index)];
  }
  classNames_.push_back(ReadStr());
  return classNames_.back();
}

TSerialize* TSerializeReader::ReadBackReference(const TSlot& slot) {
  std::int32_t index = ReadInt();
  if (index < 0 || static_cast<std::size_t>(index) >= objects_.size()) {
    Fail("object index " + std::to_string(index) + " is out of range");
  }
  TEntry& entry = objects_[static_cast<std::size_t>(index)];
  if (entry.Object == nullptr) Fail("object index " + std::to_string(index) + " names a value");
  // A plain reference may name an object whose record is still being read, as when a part points
  // back to its owner; only owning slots require Complete.
  Check(slot, *entry.Object);
  if (slot.Owning) {
    // An object may have one owner only, and may not come to own the records it is nested in.
    if (entry.Claimed) Fail(std::string("an object of class ") + slot.Expected + " has two owners");
    if (!entry.Complete) Fail(std::string("an object of class ") + slot.Expected + " owns itself");
    // The list's items were checked against the slot it was first read in, not against slot.Items.
    if (slot.Items != nullptr) Fail("a list is referred to where it must be owned");
    Claim(entry);
  }
  return entry.Object;
}

TSerialize* TSerializeReader::ReadNewObject(const std::string& className, const TSlot& slot) {
  std::unique_ptr<TSerialize> created = registry_.Create(className);
  if (!created) Fail("unknown class '" + className + "'");
  // The table holds the object from now on, so that a failure anywhere below destroys it.
  const std::size_t record = EnterRecord(created.release());
  // Entries are found by index because nested reads grow objects_ and may move it.
  TSerialize* object = objects_[record].Object;
  Check(slot, *object);

  const TSlot* outerItems = itemSlot_;
  // Each record sets the slot for its own items and puts the outer one back afterwards; otherwise
  // a list's second item would be checked against a slot left by the first.
  itemSlot_ = slot.Items != nullptr ? slot.Items : &kAnyItem;
  object->Read(*this);
  if (KeepsRunState) object->ReadRunState(*this);
  itemSlot_ = outerItems;

  TEntry& entry = LeaveRecord(record);
  // Claiming must follow LeaveRecord, which pops this record, so that the height is credited to
  // the enclosing one.
  if (slot.Owning) Claim(entry);
  return object;
}

std::size_t TSerializeReader::BeginValueRecord(std::string_view className) {
  if (reading_.empty()) stack_.Start();
  const std::int32_t kind = ReadInt() & 0xFF;
  if (kind == kRefNone || kind == kRefBack) {
    Fail("a new record of class " + std::string(className) + " was expected");
  }
  const std::string& found = ReadClassName(kind);
  if (found != className) {
    Fail("found an object of class " + found + " where " + std::string(className) +
         " was expected");
  }
  // The entry has no object but still takes a number, which keeps later back-reference indices in
  // step.
  return EnterRecord(nullptr);
}

void TSerializeReader::EndValueRecord(std::size_t record) {
  Claim(LeaveRecord(record));
  ReportProgress();
}

std::size_t TSerializeReader::EnterRecord(TSerialize* object) {
  // Entered before the depth check, so that the destructor finds and destroys the object if the
  // check fails.
  objects_.push_back(TEntry{object, false, false, 0});
  if (reading_.size() >= MaxNestingDepth) Fail("objects are nested too deeply");
  reading_.push_back(0);
  return objects_.size() - 1;
}

TSerializeReader::TEntry& TSerializeReader::LeaveRecord(std::size_t record) {
  // One more than the tallest object claimed: an object that owns nothing has height 1, and an
  // owner of objects with heights 1 and 3 has height 4.
  const int height = reading_.back() + 1;
  reading_.pop_back();
  // Objects are destroyed through their owners, one call within another.
  if (height > MaxOwnershipDepth) Fail("objects own one another too deeply");
  TEntry& entry = objects_[record];
  entry.Height = height;
  entry.Complete = true;
  return entry;
}

void TSerializeReader::Claim(TEntry& entry) {
  entry.Claimed = true;
  // For a root no record is open, so there is no owner's height to raise.
  if (!reading_.empty()) reading_.back() = std::max(reading_.back(), entry.Height);
}

void TSerializeReader::Check(const TSlot& slot, const TSerialize& object) const {
  if (!slot.Accepts(object)) {
    Fail(std::string("found an object of class ") + object.ClassName() + " where " + slot.Expected +
         " was expected");
  }
}

// Needs the itemSlot_ that ReadNewObject sets, so a list can be read only as a record of the
// stream. Under kAnyItem the item added may be null.
void TSerializeReader::ReadItemInto(TSerializeList& list) {
  TSerialize* item = ReadRef(*itemSlot_);
  list.Add(std::unique_ptr<TSerialize>(item));
}

void TSerializeReader::ReportProgress() {
  if (!OnProgress || data_.empty()) return;
  // At byte 50 of 200 this gives 25; the test above also rules out a division by zero.
  const int percent = static_cast<int>(pos_ * 100 / data_.size());
  if (!stack_.OnWorker()) {
    OnProgress(percent);
  } else if (percent != relayedPercent_) {
    // A worker hands its reports to the reading thread, at a thread switch each: only those
    // that tell something new.
    relayedPercent_ = percent;
    stack_.CallOnCallerThread([this, percent] { OnProgress(percent); });
  }
}

TSerialize* TSerializeReader::ReadRoot(const TSlot& slot) {
  TSlot rootSlot = slot;
  // Forcing ownership marks the root as claimed, so the destructor deletes it through roots_ and
  // not a second time from the table. It also refuses a root that something else already owns.
  rootSlot.Owning = true;
  TSerialize* root = ReadRef(rootSlot);
  if (root != nullptr) roots_.push_back(root);
  return root;
}

void TSerializeReader::Finish() {
  // All links are checked before anything is deleted. If one check throws, finished_ stays false
  // and the destructor drops the links first.
  for (const TEntry& entry : objects_) {
    if (entry.Object != nullptr) entry.Object->CheckLinks();
  }
  finished_ = true;
  for (TEntry& entry : objects_) {
    if (entry.Claimed) continue;
    delete entry.Object;
    // Clearing the entry and marking it claimed keeps the destructor from deleting the object
    // again.
    entry.Object = nullptr;
    entry.Claimed = true;
  }
}

std::unique_ptr<TSerialize> TSerializeReader::TakeRootObject(TSerialize* root) {
  // Wrong use by the caller is a logic_error, distinct from the EReadError for bad input. Taking
  // the same root twice also ends in one, since the first call removes it from roots_.
  if (!finished_) throw std::logic_error("TSerializeReader: TakeRoot before Finish");
  auto found = std::find(roots_.begin(), roots_.end(), root);
  if (found == roots_.end()) throw std::logic_error("TSerializeReader: not a root of this read");
  roots_.erase(found);
  return std::unique_ptr<TSerialize>(root);
}

}  // namespace velmora
