/*
 * Keeps an ordered list of graphic objects and carries out operations on the whole drawing by
 * passing them to its items in turn. The order is also the stacking: painting runs from first to
 * last, hit testing from last to first, so the topmost object is found first. HitItem remembers
 * the last hit and is reset before the object it points to goes away through Clear or DeleteItem.
 * The casts to TGraphicObject are unchecked, so Items must hold nothing else.
 */
#include "model/CImage.h"

#include <climits>

#include "model/Csegment.h"

namespace velmora {

TGraphicList::TGraphicList(TListOwnership ownership)
    : Items(std::make_unique<TSerializeList>(ownership)) {}

void TGraphicList::Write(TSerializeWriter& writer) const {
  writer.WriteObject(Items.get());
}

void TGraphicList::Read(TSerializeReader& reader) {
  reader.ReadList<TGraphicObject>(Items);
}

void TGraphicList::Clear() {
  HitItem = nullptr;
  Items->FreeAll();
}

// A miss leaves HitItem null, so an earlier hit never outlives a new test.
bool TGraphicList::HitTest(int x, int y) {
  HitItem = nullptr;
  for (int i = Count() - 1; i >= 0; --i) {
    if (Item(i)->HitTest(x, y)) {
      HitItem = Item(i);
      return true;
    }
  }
  return false;
}

void TGraphicList::Paint(TCanvas& canvas) const {
  for (const TSerialize* item : *Items) {
    const auto* object = static_cast<const TGraphicObject*>(item);
    // Objects whose bounds the canvas does not show are skipped.
    if (canvas.Shows(object->GetBounds())) object->Paint(canvas);
  }
}

void TGraphicList::Rotate(float angle) {
  for (TSerialize* item : *Items)
    static_cast<TGraphicObject*>(item)->Rotate(angle);
}

void TGraphicList::Scale(float sx, float sy) {
  for (TSerialize* item : *Items)
    static_cast<TGraphicObject*>(item)->Scale(sx, sy);
}

void TGraphicList::Move(float dx, float dy) {
  for (TSerialize* item : *Items)
    static_cast<TGraphicObject*>(item)->Move(dx, dy);
}

void TGraphicList::UpdateVertices() {
  for (TSerialize* item : *Items)
    static_cast<TGraphicObject*>(item)->UpdateVertices();
}

TRect TGraphicList::GetBounds() const {
  // Starts empty, so that the first non-empty item's bounds are taken as they are.
  TRect bounds{INT_MAX, INT_MAX, 0, 0};
  for (const TSerialize* item : *Items) {
    bounds = UnionRect(bounds, static_cast<const TGraphicObject*>(item)->GetBounds());
  }
  return bounds;
}

FloatExtent TGraphicList::GetExtent() const {
  FloatExtent extent;
  for (const TSerialize* item : *Items) {
    extent.Include(static_cast<const TGraphicObject*>(item)->GetExtent());
  }
  return extent;
}

void TGraphicList::MoveCentreTo(TPoint p) {
  TPointF centre = GetCentre();
  // Moves the centre to the origin and then to p: from (30, 20) to (100, 50) the net shift is (70,
  // 30).
  Move(-centre.X, -centre.Y);
  Move(static_cast<float>(p.X), static_cast<float>(p.Y));
  UpdateVertices();
}

void TGraphicList::BringToFront(TGraphicObject* item) {
  Items->MoveItem(item, Count());
}

void TGraphicList::SendToBack(TGraphicObject* item) {
  Items->MoveItem(item, 0);
}

void TGraphicList::DeleteItem(TGraphicObject* item) {
  if (item == nullptr) return;
  if (HitItem == item) HitItem = nullptr;
  // Whatever Extract hands over is destroyed when doomed goes out of scope, so item must not be
  // used after this call.
  std::unique_ptr<TSerialize> doomed = Items->Extract(item);
}

bool TGraphicList::CollectInside(const TRect& r, TGraphicList& target) const {
  return Collect(*this, r, target, true);
}

bool TGraphicList::CollectOutside(const TRect& r, TGraphicList& target) const {
  return Collect(*this, r, target, false);
}

// Adds to target without emptying it, and returns whether this call added anything. Objects are
// lent by Borrow, and from keeps them in its own list. For the same r, each object passes either
// the inside or the outside test, never both.
bool TGraphicList::Collect(const TGraphicList& from, const TRect& r, TGraphicList& target,
                           bool inside) {
  bool added = false;
  for (TSerialize* item : *from.Items) {
    auto* object = static_cast<TGraphicObject*>(item);
    if (RectInside(object->GetBounds(), r) == inside) {
      target.Borrow(object);
      added = true;
    }
  }
  return added;
}

void RegisterModelClasses(TClassRegistry& registry) {
  registry.Register<TSegment>();
  registry.Register<TPolygon>();
  registry.Register<TPolyline>();
  registry.Register<TGraphicList>();
}

}  // namespace velmora
