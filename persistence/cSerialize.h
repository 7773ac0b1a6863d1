#pragma once

// cSerialize.h: TSerialize, TSerializeList, TSerializeWriter and TSerializeReader.
// Layer: the bottom, with cFileIO; it includes nothing of the system above.
//
// The object stream: every persistent object writes and reads itself through it. Objects are
// named by class on their first appearance and referred back to by index afterwards, so that
// shared references between pins, wires and joints survive a round trip.
//
// The reader treats its input as untrusted. Each place in a record that holds an object declares
// what it expects (a class, and whether it owns the object or only refers to it); the reader
// refuses anything else with EReadError, and a failed read destroys every object it made exactly
// once. Records follow two rules so that this holds:
//  - an owned object is read straight into the field that owns it (ReadOwned, ReadList), never
//    into a local that might be destroyed before the read completes;
//  - a class that keeps plain references to other objects overrides DropLinks and CheckLinks.

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <typeinfo>
#include <unordered_map>
#include <vector>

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
// once per record, on stacks of their own.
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

enum class TListOwnership { Owning, Borrowing };

// An ordered list of objects. An owning list destroys its items with itself; a borrowing list
// (a selection, a collected region) only refers to items that live elsewhere and never destroys.
class TSerializeList final : public TSerialize {
 public:
  static constexpr const char* StaticClassName = "TSerializeList";

  explicit TSerializeList(TListOwnership ownership = TListOwnership::Owning);
  ~TSerializeList() override;

  const char* ClassName() const override { return StaticClassName; }
  void Write(TSerializeWriter& writer) const override;
  void Read(TSerializeReader& reader) override;

  bool IsOwning() const { return ownership_ == TListOwnership::Owning; }
  int Count() const { return static_cast<int>(items_.size()); }
  TSerialize* Item(int index) const { return items_.at(static_cast<std::size_t>(index)); }
  int IndexOf(const TSerialize* item) const;

  // Owning lists take ownership of what they are given.
  void Add(std::unique_ptr<TSerialize> item);
  void Insert(int index, std::unique_ptr<TSerialize> item);
  // Takes the first occurrence out and hands it to the caller (owning lists).
  [[nodiscard]] std::unique_ptr<TSerialize> Extract(const TSerialize* item);

  // Borrowing lists refer to items owned elsewhere.
  void Borrow(TSerialize* item);
  void Forget(const TSerialize* item);

  // Moves an item that is in the list to another position (z-order changes).
  void MoveItem(const TSerialize* item, int newIndex);

  // Destroys every item of an owning list (a borrowing list is only emptied), then empties it.
  void FreeAll();
  // Empties the list without destroying anything.
  void DetachAll();
  // Empties an owning list and hands its items to the caller, in order.
  [[nodiscard]] std::vector<std::unique_ptr<TSerialize>> TakeAll();

  // Changes with every change of the list's contents or order, and differs between lists, so
  // that a cache built from a list can tell when it is stale.
  std::uint64_t Version() const { return version_; }
  // The version of the list changed last, of all lists: while it stays, no list changed.
  static std::uint64_t LatestVersion();

  auto begin() const { return items_.begin(); }
  auto end() const { return items_.end(); }

 private:
  void Touch();

  std::vector<TSerialize*> items_;
  TListOwnership ownership_;
  std::uint64_t version_ = 0;
};

// Creates objects by their stored class name.
class TClassRegistry {
 public:
  using TFactory = std::unique_ptr<TSerialize> (*)();

  TClassRegistry();  // knows TSerializeList

  template <class T>
  void Register() {
    Add(T::StaticClassName, [] { return std::unique_ptr<TSerialize>(std::make_unique<T>()); });
  }
  void Add(std::string name, TFactory factory);
  // An empty pointer when the name is unknown.
  std::unique_ptr<TSerialize> Create(std::string_view name) const;
  bool Knows(std::string_view name) const;
  std::vector<std::string> Names() const;

 private:
  std::unordered_map<std::string, TFactory> factories_;
};

// What a place in a record expects to find.
struct TSlot {
  bool (*Accepts)(const TSerialize& object);
  const char* Expected;  // class name for messages
  bool Owning;           // the place owns the object (lists, parts), or only refers to it
  bool AllowNone;
  const TSlot* Items;  // for a TSerializeList: what each of its items must be
};

// What a question about an object's class answered for the last few classes it was asked of, on
// this thread: a dynamic_cast walks the class tree on every call, while the answer depends only
// on the object's class.
template <class TAnswer>
class TClassAnswers {
 public:
  template <class TAsk>
  TAnswer Of(const std::type_info& type, TAsk&& ask) {
    for (const TEntry& entry : entries_) {
      if (entry.Type == &type) return entry.Answer;
    }
    const TAnswer answer = ask();
    entries_[next_] = {&type, answer};
    next_ = (next_ + 1) % entries_.size();
    return answer;
  }

 private:
  struct TEntry {
    const std::type_info* Type = nullptr;
    TAnswer Answer{};
  };
  std::array<TEntry, 8> entries_{};
  std::size_t next_ = 0;
};

template <class... Ts>
bool IsOneOf(const TSerialize& object) {
  thread_local TClassAnswers<bool> answers;
  return answers.Of(typeid(object),
                    [&] { return ((dynamic_cast<const Ts*>(&object) != nullptr) || ...); });
}

template <class T>
inline constexpr TSlot OwnedSlot{&IsOneOf<T>, T::StaticClassName, true, false, nullptr};
template <class TItem>
inline constexpr TSlot ListSlot{&IsOneOf<TSerializeList>, TSerializeList::StaticClassName, true,
                                false, &OwnedSlot<TItem>};
template <class T, class... TOthers>
inline constexpr TSlot LinkSlot{&IsOneOf<T, TOthers...>, T::StaticClassName, false, true, nullptr};

// One entry of a circuit file's descriptor table.
struct TDescriptor {
  enum TKind { String = 1, Integer = 2, Boolean = 3 };
  int Id = 0;
  int DescriptorKind = 0;
  std::string StrValue;
  std::int32_t IntValue = 0;
  bool BoolValue = false;
};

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
};

// Turns bytes back into a graph of objects; see the rules at the top of this file.
class TSerializeReader {
 public:
  static constexpr std::size_t MaxNestingDepth = kMaxNestingDepth;
  // How deeply objects may own one another: an owner destroys what it owns, one destructor
  // within another, on whatever stack the owner happens to go. Real circuits stay far below it
  // (a macro level adds four); a hostile file could otherwise build an ownership chain through
  // back-references without nesting its records at all.
  static constexpr int MaxOwnershipDepth = 2000;

  // The reader reads data in place: it must outlive the reader.
  TSerializeReader(std::string_view data, int expectedFileType, const TClassRegistry& classes);
  TSerializeReader(std::string&&, int, const TClassRegistry&) = delete;
  ~TSerializeReader();
  TSerializeReader(const TSerializeReader&) = delete;
  TSerializeReader& operator=(const TSerializeReader&) = delete;

  int FileType;                // expected
  int Version = 0;             // from the header
  bool KeepsRunState = false;  // as the writer did; never for a file
  std::function<void(int percent)> OnProgress;

  void ReadHeader();
  void ReadDescriptors();
  bool FindStringDescriptor(int id, std::string& text) const;
  bool FindIntegerDescriptor(int id, std::int32_t& value) const;

  std::int32_t ReadInt();
  std::string ReadStr();
  bool ReadBool();
  void ReadListBegin();
  void ReadListEnd();
  float ReadSingle();
  // Looks at the next type byte without consuming it: true when it ends a list.
  bool EndOfList();

  std::size_t Position() const { return pos_; }
  std::size_t Remaining() const { return data_.size() - pos_; }
  // Refuses a count of items of the given size that the remaining bytes cannot hold.
  void RequireAvailable(std::size_t count, std::size_t bytesEach);

  // An object owned by dest; the object dest held before (a constructor's part) is destroyed.
  template <class T>
  void ReadOwned(std::unique_ptr<T>& dest) {
    dest.reset(static_cast<T*>(ReadRef(OwnedSlot<T>)));
  }
  // A TSerializeList owned by dest whose items are all objects of class TItem.
  template <class TItem>
  void ReadList(std::unique_ptr<TSerializeList>& dest) {
    dest.reset(static_cast<TSerializeList*>(ReadRef(ListSlot<TItem>)));
  }
  // A plain reference to an object owned elsewhere: none, or an object of class T.
  template <class T>
  T* ReadLink() {
    return static_cast<T*>(ReadRef(LinkSlot<T>));
  }
  // The same for a reference that may hold an object of any of the classes TAccepted, seen
  // through their common base TBase.
  template <class TBase, class... TAccepted>
  TBase* ReadLinkOf() {
    return dynamic_cast<TBase*>(ReadRef(LinkSlot<TAccepted...>));
  }
  // A top-level object of the stream. The reader keeps it until Finish has checked the whole
  // graph; TakeRoot then hands it over.
  template <class T>
  T* ReadRoot() {
    return static_cast<T*>(ReadRoot(OwnedSlot<T>));
  }
  TSerialize* ReadRoot(const TSlot& slot);
  // Ends the read: checks the links of every object read, then destroys the objects that nothing
  // owns. Those were reached only through plain references leading out of the part of a graph
  // that was written (the parent-level wires of a saved macro level's outline pins, say); their
  // links are consistent, so destroying them detaches them from what stays.
  void Finish();
  template <class T>
  std::unique_ptr<T> TakeRoot(T* root) {
    return std::unique_ptr<T>(static_cast<T*>(TakeRootObject(root).release()));
  }

  // Used by TSerializeList::Read for each item, checked against the slot the list was read in.
  void ReadItemInto(TSerializeList& list);

  // A record written by TSerializeWriter::BeginValueRecord: a new object of the class, read as
  // an owned one would be, with the same limits, but made into a value by the caller, who reads
  // the fields and passes the number returned here to EndValueRecord. Nothing may refer to it.
  [[nodiscard]] std::size_t BeginValueRecord(std::string_view className);
  void EndValueRecord(std::size_t record);

  // The general form behind the typed reads above.
  TSerialize* ReadRef(const TSlot& slot);

 private:
  struct TEntry {
    TSerialize* Object;  // none for a value record
    bool Complete;       // its record has been read
    bool Claimed;        // an owning slot (or the reader, for a root) holds it
    int Height;          // the longest chain of ownership from it down, itself included
  };

  const TDescriptor* FindDescriptor(int id, int kind) const;
  std::uint8_t Next();
  std::uint32_t LittleEndian(int byteCount);
  [[noreturn]] void Fail(const std::string& what) const;
  const std::string& ReadClassName(std::int32_t kind);
  TSerialize* ReadNewObject(const std::string& className, const TSlot& slot);
  std::size_t EnterRecord(TSerialize* object);
  TEntry& LeaveRecord(std::size_t record);
  TSerialize* ReadBackReference(const TSlot& slot);
  void Check(const TSlot& slot, const TSerialize& object) const;
  void Claim(TEntry& entry);
  void ReportProgress();
  std::unique_ptr<TSerialize> TakeRootObject(TSerialize* root);

  std::string_view data_;
  std::size_t pos_ = 0;
  const TClassRegistry& registry_;
  std::vector<TEntry> objects_;
  std::vector<std::string> classNames_;
  std::vector<TDescriptor> descriptors_;
  std::vector<TSerialize*> roots_;
  const TSlot* itemSlot_ = nullptr;  // the items of the list whose record is being read
  // One entry for each record being read, innermost last: the greatest Height of the objects it
  // has claimed so far.
  std::vector<int> reading_;
  bool finished_ = false;
};

}  // namespace velmora
