#pragma once

// cSerializeReader.h: TSerializeReader, which turns a stream back into a graph of objects, and
// TSlot, what a place in a record expects to find.
// Layer: the bottom, with cFileIO; it includes nothing of the system above.

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "persistence/cSerializeList.h"
#include "persistence/cSerializeObject.h"
#include "persistence/cSerializeRegistry.h"
#include "persistence/cSerializeStack.h"

namespace velmora {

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

// Turns bytes back into a graph of objects; see the rules in cSerialize.h.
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
  // Called on the reading thread after each reference read; of the references read deep enough
  // to run on a worker (see cSerializeStack), only after those that change the percent.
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
  TDeepStack stack_;
  int relayedPercent_ = -1;  // the last progress a worker reported
};

}  // namespace velmora
