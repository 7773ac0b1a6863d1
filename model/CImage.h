#pragma once

// CImage.h: the composite drawable TGraphicList.

#include <memory>

#include "model/Cgobject.h"

namespace velmora {

class TClassRegistry;

// A drawable made of other drawables. The list order is the z-order: the first item is painted
// first (bottom), the last is painted last (top) and is hit first.
class TGraphicList : public TGraphicObject {
 public:
  static constexpr const char* StaticClassName = "TGraphicList";

  explicit TGraphicList(TListOwnership ownership = TListOwnership::Owning);

  std::unique_ptr<TSerializeList> Items;  // of TGraphicObject
  TGraphicObject* HitItem = nullptr;      // found by the last HitTest

  int Count() const { return Items->Count(); }
  TGraphicObject* Item(int i) const { return static_cast<TGraphicObject*>(Items->Item(i)); }
  void Add(std::unique_ptr<TGraphicObject> item) { Items->Add(std::move(item)); }
  void Borrow(TGraphicObject* item) { Items->Borrow(item); }

  const char* ClassName() const override { return StaticClassName; }
  void Write(TSerializeWriter& writer) const override;
  void Read(TSerializeReader& reader) override;

  void Clear() override;
  bool HitTest(int x, int y) override;
  void Paint(TCanvas& canvas) const override;
  void Rotate(float angle) override;
  void Scale(float sx, float sy) override;
  void Move(float dx, float dy) override;
  void UpdateVertices() override;
  TRect GetBounds() const override;
  FloatExtent GetExtent() const override;

  virtual void MoveCentreTo(TPoint p);
  virtual void BringToFront(TGraphicObject* item);
  virtual void SendToBack(TGraphicObject* item);
  virtual void DeleteItem(TGraphicObject* item);

  // Lend the items whose bounds lie inside (or not inside) r to target, a borrowing list; true
  // when any was added.
 protected:
  // The same for any list, for subclasses that collect from several.
  static bool Collect(const TGraphicList& from, const TRect& r, TGraphicList& target, bool inside);

 public:
  virtual bool CollectInside(const TRect& r, TGraphicList& target) const;
  virtual bool CollectOutside(const TRect& r, TGraphicList& target) const;
};

// Makes the graphic model's classes creatable by name.
void RegisterModelClasses(TClassRegistry& registry);

}  // namespace velmora
