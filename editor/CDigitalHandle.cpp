#include "editor/CDigitalHandle.h"

#include "circuit/cDevice.h"

namespace velmora {

namespace {

void Raise(const std::function<void()>& event) {
  if (event) event();
}

// An axis whose extent has no width, or that would be sized to none (snapping can carry the
// minimum past the opposite side), keeps its extent: scaling it would divide by zero or mirror.
void KeepDegenerateAxis(float& low, float& high, float oldLow, float oldHigh) {
  if (oldHigh - oldLow > 0 && high - low > 0) return;
  low = oldLow;
  high = oldHigh;
}

float ScaleFactor(float newSize, float oldSize) {
  return oldSize > 0 ? newSize / oldSize : 1;
}

}  // namespace

TDigitalHandles::TDigitalHandles(TSurfaceHost& host) : host_(host) {
  groupView_.Rotatable = false;
  groupView_.Sizable = false;
}

bool TDigitalHandles::Contains(TPoint p) const {
  return Visible && Enabled && Bounds.Left <= p.X && p.X < Bounds.Right && Bounds.Top <= p.Y &&
         p.Y < Bounds.Bottom;
}

// --- Repainting ---

void TDigitalHandles::InvalidateAround(TRect bounds, bool erase) {
  InflateRectBy(bounds, HandleSize);
  host_.Invalidate(bounds, erase);
}

// Every geometry change repaints where the object was and where it is now.
template <class TChange>
void TDigitalHandles::ChangeGeometry(TGraphicObject& object, TChange change) {
  InvalidateAround(object.GetBounds(), true);
  change();
  object.UpdateVertices();
  InvalidateAround(object.GetBounds(), false);
}

// --- Selection ---

void TDigitalHandles::Select(TGraphicObject* object) {
  ClearSelection();
  if (object == nullptr) return;
  auto* group = dynamic_cast<TGraphicList*>(object);
  if (group != nullptr && dynamic_cast<TDevice*>(object) == nullptr) {
    for (int i = 0; i < group->Count(); ++i)
      selection_.Borrow(group->Item(i));
  } else {
    selection_.Borrow(object);
  }
  // An empty group selects nothing, like none.
  if (SelectionCount() == 0) return;
  vertexDrag_ = false;
  PlaceOverSelection();
  SetShown(true);
  Raise(OnSetItem);
}

void TDigitalHandles::ClearSelection() {
  if (SelectionCount() == 0) return;
  SetShown(false);
  if (vertexEditing_) EndVertexEditing();
  selection_.Items->DetachAll();
}

TGraphicObject* TDigitalHandles::Selected() {
  if (SelectionCount() == 0) return nullptr;
  if (IsSingle()) return SelectedItem(0);
  groupView_.Items->DetachAll();
  for (int i = 0; i < SelectionCount(); ++i)
    groupView_.Borrow(SelectedItem(i));
  return &groupView_;
}

bool TDigitalHandles::IsSingle() const {
  return SelectionCount() == 1;
}

bool TDigitalHandles::IsGroup() const {
  return SelectionCount() > 1;
}

int TDigitalHandles::SelectionCount() const {
  return selection_.Count();
}

TGraphicObject* TDigitalHandles::SelectedItem(int index) const {
  return selection_.Item(index);
}

bool TDigitalHandles::Holds(const TGraphicObject* object) const {
  return selection_.Items->IndexOf(object) >= 0;
}

const TGraphicObject& TDigitalHandles::Offered() const {
  if (IsSingle()) return *SelectedItem(0);
  return groupView_;
}

TSegment& TDigitalHandles::EditedSegment() const {
  return static_cast<TSegment&>(*SelectedItem(0));
}

void TDigitalHandles::SetVertexEditing(bool on) {
  if (on == vertexEditing_) return;
  if (!on) {
    // Switching off here, not only through ClearSelection, must take the vertex squares away too.
    EndVertexEditing();
    PlaceOverSelection();
    return;
  }
  auto* segment = IsSingle() ? dynamic_cast<TSegment*>(SelectedItem(0)) : nullptr;
  if (segment == nullptr) return;
  vertexEditing_ = true;
  PlaceAround(Bounds);
  // Wires and polylines keep their end points where they are attached.
  segment->EndsFixed = dynamic_cast<TPolyline*>(segment) != nullptr;
  segment->EditVertices = true;
}

void TDigitalHandles::EndVertexEditing() {
  TSegment& segment = EditedSegment();
  InvalidateAround(segment.GetBounds(), true);
  segment.EditVertices = false;
  vertexEditing_ = false;
  vertexDrag_ = false;
}

void TDigitalHandles::Nudge(int dx, int dy) {
  if (SelectionCount() == 0) return;
  TGraphicObject* object = Selected();
  ClearSelection();
  ChangeGeometry(*object, [&] { object->Move(static_cast<float>(dx), static_cast<float>(dy)); });
  Select(object);
  Raise(OnItemMoved);
}

void TDigitalHandles::Detach(int x, int y, bool selectionLost) {
  TGraphicObject* object = Selected();
  const TPoint p = ToSurface(x, y);
  ClearSelection();
  if (OnDetach) OnDetach(object, p.X, p.Y, selectionLost);
}

// --- Placing the control ---

// A windowless control has no window to repaint for it: moving, showing or hiding it repaints
// the surface where it was and where it is.
void TDigitalHandles::MoveControl(const TRect& r) {
  if (r == Bounds) return;
  if (Visible) {
    host_.Invalidate(Bounds, true);
    host_.Invalidate(r, false);
  }
  Bounds = r;
}

void TDigitalHandles::SetShown(bool shown) {
  if (Visible == shown) return;
  Visible = shown;
  Enabled = shown;
  host_.Invalidate(Bounds, !shown);
}

// Small selections get a control of the minimum size centred on them.
void TDigitalHandles::EnforceMinimum(int& start, int& size) const {
  if (size >= MinimumSize) return;
  start += size / 2 - MinimumSize / 2;
  size = MinimumSize;
}

void TDigitalHandles::PlaceControl(const TRect& requested) {
  int left = requested.Left;
  int top = requested.Top;
  int width = requested.Width();
  int height = requested.Height();
  EnforceMinimum(left, width);
  EnforceMinimum(top, height);
  MoveControl({left, top, left + width, top + height});
}

void TDigitalHandles::PlaceOverSelection() {
  const TRect b = Selected()->GetBounds();
  PlaceControl({b.Left - 1, b.Top - 1, b.Right + 1, b.Bottom + 1});
}

// In vertex editing the control leaves room for the vertex squares.
void TDigitalHandles::PlaceAround(TRect bounds) {
  InflateRectBy(bounds, HandleSize);
  PlaceControl(bounds);
}

// --- Mouse input ---

void TDigitalHandles::MouseDown(TMouseButton button, TShiftState, int x, int y) {
  const TPoint p = ToSurface(x, y);
  if (button == TMouseButton::Right) {
    if (OnPopup) OnPopup(p.X, p.Y);
    return;
  }
  if (button != TMouseButton::Left || SelectionCount() == 0) return;
  TGraphicObject& selected = *Selected();
  // Inside the box but on neither the selection nor a handle: the user pressed past it.
  if (!selected.HitTest(p.X, p.Y) && cursor_ == crDefault) {
    Detach(x, y, true);
    return;
  }
  if (vertexEditing_) {
    GrabVertex(p);
  } else {
    StartGesture(selected, x, y, p);
  }
}

void TDigitalHandles::StartGesture(TGraphicObject& selected, int x, int y, TPoint p) {
  const FloatExtent extent = selected.GetExtent();
  objectSize_ = {extent.MaxX - extent.MinX, extent.MaxY - extent.MinY};
  centre_ = selected.GetCentre();
  pressOffset_ = {x, y};
  handlesRect_ = Bounds;
  angle_ = 360;
  lastPoint_ = Grid.SnapPoint(p);
  dragging_ = true;
}

void TDigitalHandles::GrabVertex(TPoint p) {
  int index = 0;
  if (!EditedSegment().HitVertex(p.X, p.Y, index, HandleSize)) return;
  vertexIndex_ = index;
  vertexDrag_ = true;
}

void TDigitalHandles::MouseMove(TShiftState, int x, int y) {
  if (SelectionCount() == 0) return;
  if (vertexEditing_) {
    MoveInVertexEditing(ToSurface(x, y));
  } else if (dragging_) {
    Drag(x, y);
  } else {
    Hover(x, y);
  }
  host_.SetCursor(cursor_);
}

void TDigitalHandles::Hover(int x, int y) {
  dragKind_ = dkMove;
  cursor_ = crDefault;
  const TGraphicObject& offered = Offered();
  const int s = HandleSize;
  const int w = Bounds.Width();
  const int h = Bounds.Height();
  if (offered.Sizable) {
    const bool left = 0 <= x && x <= s;
    const bool right = w - s <= x && x <= w;
    const bool top = 0 <= y && y <= s;
    const bool bottom = h - s <= y && y <= h;
    struct TCorner {
      bool Under;
      int Cursor;
    };
    const TCorner corners[] = {{left && top, crSizeNWSE},
                               {right && top, crSizeNESW},
                               {right && bottom, crSizeNWSE},
                               {left && bottom, crSizeNESW}};
    // A later corner wins where small squares overlap.
    for (int i = 0; i < 4; ++i) {
      if (!corners[i].Under) continue;
      dragKind_ = dkSize;
      corner_ = i;
      cursor_ = corners[i].Cursor;
    }
  }
  // The knob on the middle of the right edge.
  if (offered.Rotatable && w - 6 <= x && x <= w && h / 2 - 3 <= y && y <= h / 2 + 3) {
    dragKind_ = dkRotate;
    cursor_ = crDigitalHand;
  }
}

void TDigitalHandles::Drag(int x, int y) {
  switch (dragKind_) {
    case dkMove:
      DragMove(ToSurface(x, y));
      break;
    case dkSize:
      DragSize(ToSurface(x, y));
      break;
    case dkRotate:
      DragRotate(x, y);
      break;
  }
}

void TDigitalHandles::DragMove(TPoint pointer) {
  const TPoint p = Grid.SnapPoint(pointer);
  const TPoint d{p.X - lastPoint_.X, p.Y - lastPoint_.Y};
  if (d == TPoint{}) return;
  lastPoint_ = p;
  TGraphicObject& selected = *Selected();
  ChangeGeometry(selected,
                 [&] { selected.Move(static_cast<float>(d.X), static_cast<float>(d.Y)); });
  PlaceOverSelection();
  moved_ = true;
  Raise(OnItemMoving);
}

// A left or top edge follows the pointer but stays the minimum size from the opposite side.
int TDigitalHandles::SizeLowSide(int p, int opposite, float extentOpposite) const {
  if (opposite - MinimumSize < p) p = SnapCoordinate(RoundToInt(extentOpposite - MinimumSize));
  return p;
}

// A right or bottom edge is where the control's corner is plus the size at the press.
int TDigitalHandles::SizeHighSide(int p, int opposite, float extentOpposite, float size) const {
  const double reached = p + static_cast<double>(size);
  if (opposite + MinimumSize > reached)
    return SnapCoordinate(RoundToInt(extentOpposite + MinimumSize));
  return SnapCoordinate(RoundToInt(reached));
}

// One axis of sizing: the grabbed side moves, the handles box follows it, the other side stays.
void TDigitalHandles::SizeAxis(bool grabsLow, int p, int& boxLow, int& boxHigh, float& low,
                               float& high, float size) const {
  const float oldLow = low;
  const float oldHigh = high;
  if (grabsLow) {
    boxLow = SizeLowSide(p, boxHigh, oldHigh);
    low = static_cast<float>(boxLow);
  } else {
    boxHigh = SizeHighSide(p, boxLow, oldLow, size);
    high = static_cast<float>(boxHigh);
  }
  KeepDegenerateAxis(low, high, oldLow, oldHigh);
}

void TDigitalHandles::DragSize(TPoint pointer) {
  TGraphicObject& selected = *Selected();
  const FloatExtent e = selected.GetExtent();
  FloatExtent n = e;
  // Where the control's top-left corner would be if it followed the pointer.
  const TPoint p = Grid.SnapPoint({pointer.X - pressOffset_.X, pointer.Y - pressOffset_.Y});
  TRect& box = handlesRect_;
  SizeAxis(corner_ == 0 || corner_ == 3, p.X, box.Left, box.Right, n.MinX, n.MaxX, objectSize_.X);
  SizeAxis(corner_ == 0 || corner_ == 1, p.Y, box.Top, box.Bottom, n.MinY, n.MaxY, objectSize_.Y);
  const float oldWidth = e.MaxX - e.MinX;
  const float oldHeight = e.MaxY - e.MinY;
  const float width = n.MaxX - n.MinX;
  const float height = n.MaxY - n.MinY;
  if (width - oldWidth == 0 && height - oldHeight == 0) return;
  ChangeGeometry(selected, [&] {
    selected.Move(-e.MinX, -e.MinY);
    selected.Scale(ScaleFactor(width, oldWidth), ScaleFactor(height, oldHeight));
    selected.Move(n.MinX, n.MinY);
  });
  PlaceOverSelection();
  sized_ = true;
  Raise(OnItemSizing);
}

void TDigitalHandles::DragRotate(int x, int y) {
  const float a = Grid.SnapAngle(AngleOf(Bounds.Width() / 2, Bounds.Height() / 2, x, y, true));
  if (a == angle_) return;
  // The angle starts at 360 for each press, so the first step turns by a full turn plus a.
  const float diff = a - angle_;
  angle_ = a;
  TGraphicObject& selected = *Selected();
  ChangeGeometry(selected, [&] {
    selected.Move(-centre_.X, -centre_.Y);
    selected.Rotate(diff);
    selected.Move(centre_.X, centre_.Y);
  });
  PlaceOverSelection();
  rotated_ = true;
  Raise(OnItemRotating);
}

void TDigitalHandles::MoveInVertexEditing(TPoint pointer) {
  TSegment& segment = EditedSegment();
  if (vertexDrag_) {
    const TPoint p = Grid.SnapPoint(pointer);
    ChangeGeometry(segment, [&] { segment.SetPoint(vertexIndex_, p); });
    vertexMoved_ = true;
    return;
  }
  int index = 0;
  cursor_ = segment.HitVertex(pointer.X, pointer.Y, index, HandleSize) ? crDigitalArrow : crDefault;
}

void TDigitalHandles::MouseUp(TMouseButton, TShiftState, int x, int y) {
  if (vertexMoved_ || moved_ || sized_ || rotated_) changedLatch_ = true;
  if (vertexEditing_ && vertexDrag_ && vertexMoved_) PlaceAround(EditedSegment().GetBounds());
  // A dragged vertex is reported as a move, so that the surface marks the circuit modified.
  if (moved_ || vertexMoved_) Raise(OnItemMoved);
  if (sized_) Raise(OnItemSized);
  if (rotated_) Raise(OnItemRotated);
  vertexDrag_ = false;
  dragging_ = false;
  vertexMoved_ = false;
  moved_ = false;
  sized_ = false;
  rotated_ = false;
  // Once anything has changed, every release hands the selection back so that the surface
  // re-selects it with fresh handles.
  if (changedLatch_ && SelectionCount() > 0) Detach(x, y, false);
}

void TDigitalHandles::DblClick() {
  Raise(OnDblClick);
}

// --- Painting ---

void TDigitalHandles::Paint(TCanvas& canvas) const {
  if (SelectionCount() == 0 || vertexEditing_ || dragging_) return;
  TPenBrushKeeper keeper(canvas);
  canvas.Pen = TPen{clBlack, 1, TPenStyle::Solid, TPenMode::Copy};
  canvas.Brush = TBrush{clWhite, TBrushStyle::Solid};
  const int s = HandleSize;
  const int l = Bounds.Left;
  const int t = Bounds.Top;
  const int r = Bounds.Right;
  const int b = Bounds.Bottom;
  canvas.Rectangle({l, t, l + s, t + s});
  canvas.Rectangle({r - s, t, r, t + s});
  canvas.Rectangle({r - s, b - s, r, b});
  canvas.Rectangle({l, b - s, l + s, b});
  if (!Offered().Rotatable) return;
  const int my = t + Bounds.Height() / 2;
  canvas.Ellipse({r - 9, my - 4, r, my + 5});
  canvas.MoveTo(r - 7, my);
  canvas.LineTo(r - 2, my);
  canvas.MoveTo(r - 5, my - 2);
  canvas.LineTo(r - 5, my + 3);
}

}  // namespace velmora
