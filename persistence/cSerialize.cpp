#include "persistence/cSerialize.h"

#include <pthread.h>
#include <sys/mman.h>
#include <ucontext.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cassert>
#include <cstring>
#include <exception>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#define VELMORA_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VELMORA_ASAN 1
#endif
#endif
#ifdef VELMORA_ASAN
#include <sanitizer/common_interface_defs.h>
#endif

namespace velmora {

// ---------------------------------------------------------------------------------------------
// The stream's own stacks
//
// Stacks of their own for the object stream. Objects are written in full where they are first
// referred to, so a net of chained joints nests the record of every joint and wire inside the one
// before it; writing and reading such a net recurse once per record, far deeper than a thread's
// usual stack allows.
//
// The recursion starts on the thread's own stack and goes on in a chain of stack segments: when
// the thread's stack runs low, and whenever a segment is used up to kDeepStackBudget, it goes on
// in a new segment. A failure deep down unwinds segment by segment.
// Segments stay well below the 64 MB that the address sanitizer cleans up after an exception in
// one go, so the sanitizer builds follow the same paths as every other build.

namespace {

// The size of one segment, and how much of it a run may use before it moves to the next: the
// rest holds the frames of the deepest record (and of whatever it calls) beyond the last check.
constexpr std::size_t kDeepStackSegment = std::size_t{48} << 20;
constexpr std::size_t kDeepStackBudget = std::size_t{24} << 20;

namespace {

// The memory of one segment, with an inaccessible page at its low end so that an overflow faults
// at once instead of writing into whatever lies below.
class TSegment {
 public:
  TSegment() {
    base_ =
        static_cast<char*>(mmap(nullptr, kDeepStackSegment, PROT_READ | PROT_WRITE,
                                MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE | MAP_STACK, -1, 0));
    if (base_ == MAP_FAILED) throw std::bad_alloc();
    mprotect(base_, static_cast<std::size_t>(sysconf(_SC_PAGESIZE)), PROT_NONE);
  }
  ~TSegment() { munmap(base_, kDeepStackSegment); }
  TSegment(const TSegment&) = delete;
  TSegment& operator=(const TSegment&) = delete;

  char* Base() const { return base_; }
  char* Top() const { return base_ + kDeepStackSegment; }

 private:
  char* base_;
};

// One run on a segment. The same thread switches to it and back, so nothing here is shared
// between threads; a run that starts another on a new segment is its caller.
struct TDeepRun {
  const std::function<void()>* Work = nullptr;
  const TSegment* Segment = nullptr;
  TDeepRun* Caller = nullptr;
  std::exception_ptr Failure;
  ucontext_t CallerContext{};
  ucontext_t Context{};
  // The caller's stack, for the address sanitizer's bookkeeping of the switch back.
  const void* CallerBottom = nullptr;
  std::size_t CallerSize = 0;
};

thread_local TDeepRun* currentRun = nullptr;

// What a stream leaves free of the thread's own stack: the frames of the record it reads when it
// checks, and of whatever that record calls (a progress report that repaints a window, say).
constexpr std::size_t kThreadStackReserve = std::size_t{2} << 20;

// The bounds of the calling thread's stack, where the system tells them.
struct TThreadStack {
  TThreadStack() {
    pthread_attr_t attributes;
    if (pthread_getattr_np(pthread_self(), &attributes) != 0) return;
    void* low = nullptr;
    std::size_t size = 0;
    Known = pthread_attr_getstack(&attributes, &low, &size) == 0;
    pthread_attr_destroy(&attributes);
    Low = static_cast<const char*>(low);
    High = Low + size;
  }
  bool Known = false;
  const char* Low = nullptr;
  const char* High = nullptr;
};

void RunCurrent() {
  TDeepRun& run = *currentRun;
#ifdef VELMORA_ASAN
  __sanitizer_finish_switch_fiber(nullptr, &run.CallerBottom, &run.CallerSize);
#endif
  try {
    (*run.Work)();
  } catch (...) {
    run.Failure = std::current_exception();
  }
#ifdef VELMORA_ASAN
  // This segment is left for good: nothing of it needs keeping.
  __sanitizer_start_switch_fiber(nullptr, run.CallerBottom, run.CallerSize);
#endif
}  // returns to run.CallerContext through uc_link

}  // namespace

// True while the stack in use still has room: a segment within its budget, or the thread's own
// stack with plenty left.
bool DeepStackHasRoom() {
  const char* here = static_cast<const char*>(__builtin_frame_address(0));
  if (currentRun != nullptr) {
    return static_cast<std::size_t>(currentRun->Segment->Top() - here) < kDeepStackBudget;
  }
  // The thread's own stack serves as long as it has plenty left, so that the usual shallow
  // streams need no switch at all.
  static thread_local const TThreadStack stack;
  return stack.Known && here > stack.Low + kThreadStackReserve &&
         static_cast<std::size_t>(stack.High - here) < kDeepStackBudget;
}

// Runs work to its end on a new segment, on this thread, and rethrows here what it throws.
void RunOnDeepStack(const std::function<void()>& work) {
  const TSegment segment;
  TDeepRun run;
  run.Work = &work;
  run.Segment = &segment;
  run.Caller = currentRun;
  getcontext(&run.Context);
  run.Context.uc_stack.ss_sp = segment.Base();
  run.Context.uc_stack.ss_size = kDeepStackSegment;
  run.Context.uc_link = &run.CallerContext;
  makecontext(&run.Context, RunCurrent, 0);

  currentRun = &run;
#ifdef VELMORA_ASAN
  void* fakeStack = nullptr;
  __sanitizer_start_switch_fiber(&fakeStack, segment.Base(), kDeepStackSegment);
#endif
  swapcontext(&run.CallerContext, &run.Context);
#ifdef VELMORA_ASAN
  __sanitizer_finish_switch_fiber(fakeStack, nullptr, nullptr);
#endif
  currentRun = run.Caller;
  if (run.Failure) std::rethrow_exception(run.Failure);
}

}  // namespace

}  // namespace velmora

namespace velmora {

namespace {

// Type bytes of the value forms.
constexpr std::uint8_t kListEnd = 0x00;
constexpr std::uint8_t kListBegin = 0x01;
constexpr std::uint8_t kInt8 = 0x02;
constexpr std::uint8_t kInt16 = 0x03;
constexpr std::uint8_t kInt32 = 0x04;
constexpr std::uint8_t kShortString = 0x06;
constexpr std::uint8_t kFalse = 0x08;
constexpr std::uint8_t kTrue = 0x09;
constexpr std::uint8_t kLongString = 0x0C;

// The leading Int of an object reference.
constexpr std::int32_t kRefNewClass = 0;
constexpr std::int32_t kRefKnownClass = 1;
constexpr std::int32_t kRefBack = 2;
constexpr std::int32_t kRefNone = 15;

// Any item, owned, none allowed: a list read where no slot says more.
constexpr TSlot kAnyItem{[](const TSerialize&) { return true; }, "TSerialize", true, true, nullptr};

}  // namespace

// ---------------------------------------------------------------------------------------------
// TSerializeList

TSerializeList::TSerializeList(TListOwnership ownership) : ownership_(ownership) {
  Touch();
}

namespace {

std::atomic<std::uint64_t> lastListVersion{0};

}  // namespace

void TSerializeList::Touch() {
  version_ = ++lastListVersion;
}

std::uint64_t TSerializeList::LatestVersion() {
  return lastListVersion;
}

TSerializeList::~TSerializeList() {
  FreeAll();
}

int TSerializeList::IndexOf(const TSerialize* item) const {
  auto found = std::find(items_.begin(), items_.end(), item);
  return found == items_.end() ? -1 : static_cast<int>(found - items_.begin());
}

void TSerializeList::Add(std::unique_ptr<TSerialize> item) {
  assert(IsOwning());
  items_.push_back(item.release());
  Touch();
}

void TSerializeList::Insert(int index, std::unique_ptr<TSerialize> item) {
  assert(IsOwning());
  assert(index >= 0 && index <= Count());
  items_.insert(items_.begin() + index, item.release());
  Touch();
}

std::unique_ptr<TSerialize> TSerializeList::Extract(const TSerialize* item) {
  assert(IsOwning());
  int index = IndexOf(item);
  if (index < 0) return nullptr;
  TSerialize* found = items_[static_cast<std::size_t>(index)];
  items_.erase(items_.begin() + index);
  Touch();
  return std::unique_ptr<TSerialize>(found);
}

void TSerializeList::Borrow(TSerialize* item) {
  assert(!IsOwning());
  items_.push_back(item);
  Touch();
}

void TSerializeList::Forget(const TSerialize* item) {
  assert(!IsOwning());
  int index = IndexOf(item);
  if (index < 0) return;
  items_.erase(items_.begin() + index);
  Touch();
}

void TSerializeList::MoveItem(const TSerialize* item, int newIndex) {
  int index = IndexOf(item);
  if (index < 0) return;
  TSerialize* moving = items_[static_cast<std::size_t>(index)];
  items_.erase(items_.begin() + index);
  newIndex = std::clamp(newIndex, 0, Count());
  items_.insert(items_.begin() + newIndex, moving);
  Touch();
}

void TSerializeList::FreeAll() {
  // Take the items out first: a destructor may look at the list it was in.
  std::vector<TSerialize*> doomed;
  doomed.swap(items_);
  Touch();
  if (IsOwning()) {
    for (TSerialize* item : doomed)
      delete item;
  }
}

void TSerializeList::DetachAll() {
  items_.clear();
  Touch();
}

std::vector<std::unique_ptr<TSerialize>> TSerializeList::TakeAll() {
  assert(IsOwning());
  std::vector<std::unique_ptr<TSerialize>> taken;
  taken.reserve(items_.size());
  for (TSerialize* item : items_)
    taken.emplace_back(item);
  items_.clear();
  Touch();
  return taken;
}

void TSerializeList::Write(TSerializeWriter& writer) const {
  writer.WriteListBegin();
  for (const TSerialize* item : items_)
    writer.WriteObject(item);
  writer.WriteListEnd();
}

void TSerializeList::Read(TSerializeReader& reader) {
  reader.ReadListBegin();
  while (!reader.EndOfList())
    reader.ReadItemInto(*this);
  reader.ReadListEnd();
}

// ---------------------------------------------------------------------------------------------
// TClassRegistry

TClassRegistry::TClassRegistry() {
  Register<TSerializeList>();
}

void TClassRegistry::Add(std::string name, TFactory factory) {
  factories_[std::move(name)] = factory;
}

std::unique_ptr<TSerialize> TClassRegistry::Create(std::string_view name) const {
  auto found = factories_.find(std::string(name));
  return found == factories_.end() ? nullptr : found->second();
}

bool TClassRegistry::Knows(std::string_view name) const {
  return factories_.count(std::string(name)) != 0;
}

std::vector<std::string> TClassRegistry::Names() const {
  std::vector<std::string> names;
  for (const auto& entry : factories_)
    names.push_back(entry.first);
  std::sort(names.begin(), names.end());
  return names;
}

// ---------------------------------------------------------------------------------------------
// TSerializeWriter

TSerializeWriter::TSerializeWriter(std::string& output, int fileType, int version)
    : FileType(fileType), Version(version), output_(output) {}

void TSerializeWriter::PutLittleEndian(std::uint32_t value, int byteCount) {
  for (int i = 0; i < byteCount; ++i)
    Put(static_cast<std::uint8_t>(value >> (8 * i)));
}

void TSerializeWriter::WriteHeader() {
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
  if (!DeepStackHasRoom()) {
    RunOnDeepStack([&] { WriteObject(object); });
    return;
  }
  if (object == nullptr) {
    WriteInt(kRefNone);
    return;
  }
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
    classIndex_.emplace(className, static_cast<std::int32_t>(classIndex_.size()));
  }
}

void TSerializeWriter::EnterRecord() {
  if (depth_ >= kMaxNestingDepth) throw EWriteError("objects are nested too deeply to be written");
  ++depth_;
}

void TSerializeWriter::WriteInt(std::int32_t value) {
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
  std::memcpy(&bits, &value, sizeof bits);
  PutLittleEndian(bits, 4);
}

// ---------------------------------------------------------------------------------------------
// TSerializeReader

TSerializeReader::TSerializeReader(std::string_view data, int expectedFileType,
                                   const TClassRegistry& classes)
    : FileType(expectedFileType), data_(data), registry_(classes) {}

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
    value |= static_cast<std::uint32_t>(static_cast<std::uint8_t>(data_[pos_++])) << (8 * i);
  }
  return value;
}

void TSerializeReader::RequireAvailable(std::size_t count, std::size_t bytesEach) {
  if (bytesEach != 0 && count > Remaining() / bytesEach) {
    Fail("a length of " + std::to_string(count) + " runs past the end of the data");
  }
}

void TSerializeReader::ReadHeader() {
  std::int32_t header = ReadInt();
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
  std::uint32_t bits = LittleEndian(4);
  float value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

TSerialize* TSerializeReader::ReadRef(const TSlot& slot) {
  if (!DeepStackHasRoom()) {
    TSerialize* object = nullptr;
    RunOnDeepStack([&] { object = ReadRef(slot); });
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
  Check(slot, *entry.Object);
  if (slot.Owning) {
    // An object may have one owner only, and may not come to own the records it is nested in.
    if (entry.Claimed) Fail(std::string("an object of class ") + slot.Expected + " has two owners");
    if (!entry.Complete) Fail(std::string("an object of class ") + slot.Expected + " owns itself");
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
  TSerialize* object = objects_[record].Object;
  Check(slot, *object);

  const TSlot* outerItems = itemSlot_;
  itemSlot_ = slot.Items != nullptr ? slot.Items : &kAnyItem;
  object->Read(*this);
  if (KeepsRunState) object->ReadRunState(*this);
  itemSlot_ = outerItems;

  TEntry& entry = LeaveRecord(record);
  if (slot.Owning) Claim(entry);
  return object;
}

std::size_t TSerializeReader::BeginValueRecord(std::string_view className) {
  const std::int32_t kind = ReadInt() & 0xFF;
  if (kind == kRefNone || kind == kRefBack) {
    Fail("a new record of class " + std::string(className) + " was expected");
  }
  const std::string& found = ReadClassName(kind);
  if (found != className) {
    Fail("found an object of class " + found + " where " + std::string(className) +
         " was expected");
  }
  return EnterRecord(nullptr);
}

void TSerializeReader::EndValueRecord(std::size_t record) {
  Claim(LeaveRecord(record));
  ReportProgress();
}

std::size_t TSerializeReader::EnterRecord(TSerialize* object) {
  objects_.push_back(TEntry{object, false, false, 0});
  if (reading_.size() >= MaxNestingDepth) Fail("objects are nested too deeply");
  reading_.push_back(0);
  return objects_.size() - 1;
}

TSerializeReader::TEntry& TSerializeReader::LeaveRecord(std::size_t record) {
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
  if (!reading_.empty()) reading_.back() = std::max(reading_.back(), entry.Height);
}

void TSerializeReader::Check(const TSlot& slot, const TSerialize& object) const {
  if (!slot.Accepts(object)) {
    Fail(std::string("found an object of class ") + object.ClassName() + " where " + slot.Expected +
         " was expected");
  }
}

void TSerializeReader::ReadItemInto(TSerializeList& list) {
  TSerialize* item = ReadRef(*itemSlot_);
  list.Add(std::unique_ptr<TSerialize>(item));
}

void TSerializeReader::ReportProgress() {
  if (OnProgress && !data_.empty()) {
    OnProgress(static_cast<int>(pos_ * 100 / data_.size()));
  }
}

TSerialize* TSerializeReader::ReadRoot(const TSlot& slot) {
  TSlot rootSlot = slot;
  rootSlot.Owning = true;
  TSerialize* root = ReadRef(rootSlot);
  if (root != nullptr) roots_.push_back(root);
  return root;
}

void TSerializeReader::Finish() {
  for (const TEntry& entry : objects_) {
    if (entry.Object != nullptr) entry.Object->CheckLinks();
  }
  finished_ = true;
  for (TEntry& entry : objects_) {
    if (entry.Claimed) continue;
    delete entry.Object;
    entry.Object = nullptr;
    entry.Claimed = true;
  }
}

std::unique_ptr<TSerialize> TSerializeReader::TakeRootObject(TSerialize* root) {
  if (!finished_) throw std::logic_error("TSerializeReader: TakeRoot before Finish");
  auto found = std::find(roots_.begin(), roots_.end(), root);
  if (found == roots_.end()) throw std::logic_error("TSerializeReader: not a root of this read");
  roots_.erase(found);
  return std::unique_ptr<TSerialize>(root);
}

}  // namespace velmora
