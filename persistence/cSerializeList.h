#pragma once

// cSerializeList.h: TSerializeList, the ordered list of persistent objects.
// Layer: the bottom, with cFileIO; it includes nothing of the system above.

#include <cstdint>
#include <memory>
#include <vector>

#include "persistence/cSerializeObject.h"

namespace velmora {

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

}  // namespace velmora
