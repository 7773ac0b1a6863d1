/*
 * Keeps raw pointers in one vector for both kinds of list; the ownership flag fixed at
 * construction decides whether FreeAll, and so the destructor, deletes them. Every path that
 * changes the vector calls Touch, which draws the list's new version from a counter shared by all
 * lists. Write and Read frame the items with list markers and leave each record to the writer or
 * reader.
 */
#include "persistence/cSerializeList.h"

#include <algorithm>
#include <atomic>
#include <cassert>

#include "persistence/cSerializeReader.h"
#include "persistence/cSerializeWriter.h"

namespace velmora {

TSerializeList::TSerializeList(TListOwnership ownership) : ownership_(ownership) {
  Touch();
}

namespace {

std::atomic<std::uint64_t> lastListVersion{0};

}  // namespace

void TSerializeList::Touch() {
  // One atomic increment yields the number, so lists changed at once on different threads still
  // get different versions.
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
  // The item is already out, so newIndex is a position among the others: moving A to 2 in A B C D
  // gives B C A D, and 9 becomes 3, the end.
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
  // Reserving first means the loop never allocates, so nothing can throw while some items belong
  // to both vectors.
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

// Appends to what the list holds, item by item through Add, so a read that fails midway leaves the
// earlier items owned by the list.
void TSerializeList::Read(TSerializeReader& reader) {
  reader.ReadListBegin();
  while (!reader.EndOfList())
    reader.ReadItemInto(*this);
  reader.ReadListEnd();
}

}  // namespace velmora
