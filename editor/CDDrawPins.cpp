// The drawing surface: free pins caught from a distance while wiring, the mark on the one under
// the pointer, what a wiring click that missed says, and wires dragged from a pin.

#include <cmath>
#include <limits>

#include "editor/CDDraw.h"

namespace velmora {

namespace {

// Lets a wiring press or release near a free pin count as being on it, and marks the pin that
// would be caught. CatchFreePin does the search and leaves its result in the level's HitItem and
// HitPin, where WiringPress looks for it. UpdatePinMark searches as the pointer moves and keeps
// PinMark, which PaintPinMark draws. ReleaseDraggedWire uses the same search to end a wire dragged
// from its start.
constexpr TColor kPinMarkColor = RGB(0, 120, 215);
// The mark's radius, in screen pixels.
constexpr double kPinMarkPixels = 4;

constexpr const char* kStartMiss = "A wire starts on a free pin or on a wire.";
constexpr const char* kWiredMiss = "This pin has a wire already: click its wire to branch from it.";

std::vector<TDevice*> DevicesWithPins(const TMacro& level) {
  std::vector<TDevice*> devices;
  for (const TGraphicList* list :
       {level.Devices.get(), level.Tags.get(), level.Inputs.get(), level.Outputs.get()}) {
    for (TSerialize* item : *list->Items) {
      if (auto* device = dynamic_cast<TDevice*>(item)) devices.push_back(device);
    }
  }
  return devices;
}

}  // namespace

// Dividing by Zoom keeps the reach constant on screen; the floor of 1 keeps pins catchable at high
// zoom.
int TDigitalDrawing::PinCatchDistance() const {
  return std::max(1, static_cast<int>(std::ceil(kPinCatchPixels / Zoom)));
}

TPin* TDigitalDrawing::CatchFreePin(int x, int y) {
  const int reach = PinCatchDistance();
  TPin* nearest = nullptr;
  double best = std::numeric_limits<double>::max();
  for (TDevice* device : DevicesWithPins(*CurrentMacro)) {
    TRect around = device->GetBounds();
    InflateRectBy(around, reach + 1);
    // The strict test leaves out the border, so the extra 1 in the margin still admits a point
    // exactly reach away.
    if (!PointStrictlyInRect(around, {x, y})) continue;
    for (int i = 0; i < device->PinCount(); ++i) {
      TPin* pin = device->Pin(i);
      if (pin->HasWire()) continue;
      const TPointF centre = pin->GetCentre();
      const double distance = std::hypot(centre.X - x, centre.Y - y);
      // On a tie the pin found first stays.
      if (distance <= reach && distance < best) {
        best = distance;
        nearest = pin;
        device->HitPin = pin;
        pin->Index = i;
        CurrentMacro->HitItem = device;
      }
    }
  }
  // With no pin in reach HitPin keeps its old value, so callers must go by the returned pointer.
  if (nearest != nullptr) CurrentMacro->HitPin = nearest;
  return nearest;
}

// PinMark must be set. At Zoom 1 a mark at X 10 has radius 4 and spans 6 to 15, then 5 to 16 with
// the margin for the pen.
TRect TDigitalDrawing::PinMarkRect() const {
  const int radius = static_cast<int>(std::ceil(kPinMarkPixels / Zoom));
  TRect r{PinMark->X - radius, PinMark->Y - radius, PinMark->X + radius + 1,
          PinMark->Y + radius + 1};
  InflateRectBy(r, 1);
  return r;
}

void TDigitalDrawing::UpdatePinMark(int x, int y) {
  std::optional<TPoint> mark;
  if (WiringMode()) {
    if (const TPin* pin = CatchFreePin(x, y)) mark = RoundPoint(pin->GetCentre());
  }
  if (mark == PinMark) return;
  // PinMarkRect reads PinMark, so the old place is invalidated before the mark changes.
  if (PinMark) InvalidateErase(PinMarkRect());
  PinMark = mark;
  if (PinMark) Invalidate(PinMarkRect());
}

void TDigitalDrawing::PaintPinMark(TCanvas& canvas) const {
  if (!PinMark) return;
  TPenBrushKeeper keep(canvas);
  canvas.Pen.Color = kPinMarkColor;
  canvas.Pen.Width = 2;
  canvas.Pen.Style = TPenStyle::Solid;
  canvas.Pen.Mode = TPenMode::Copy;
  canvas.Brush.Style = TBrushStyle::Clear;
  TRect r = PinMarkRect();
  InflateRectBy(r, -1);
  canvas.Ellipse(r);
}

void TDigitalDrawing::ReportWiringMiss(bool hit) {
  if (DrawingInProgress || !OnWiringMiss) return;
  // Without a hit, HitPin may be left from an earlier search.
  const TPin* pin = hit ? CurrentMacro->HitPin : nullptr;
  OnWiringMiss(pin != nullptr && pin->HasWire() ? kWiredMiss : kStartMiss);
}

void TDigitalDrawing::ReleaseDraggedWire(int x, int y) {
  const TPoint start = *dragStart_;
  dragStart_.reset();
  // Times Zoom gives screen pixels: 3 across and 4 down is 5, or 10 at Zoom 2.
  const double moved = std::hypot(x - start.X, y - start.Y) * Zoom;
  if (moved <= kPinCatchPixels || !WireInProgress) return;  // a click: the wire waits for another
  const TPoint previousAnchor = AnchorPoint;
  AnchorPoint = Snap({x, y});
  bool conflict = false;
  // HitTest runs only when no pin was caught, so it cannot replace a caught pin.
  const bool hit = CatchFreePin(x, y) != nullptr || CurrentMacro->HitTest(x, y);
  if (hit) conflict = WiringPress(previousAnchor);
  // A wire still being drawn gets a corner here and goes on.
  if (DrawingInProgress && !conflict) AddDrawingPoint();
}

}  // namespace velmora
