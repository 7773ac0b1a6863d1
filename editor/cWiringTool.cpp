/*
 * Turns left presses, drags and releases into wires between pins and other wires. The hit test
 * leaves its target in the level's HitItem and HitPin, so it has to run before MouseDown, which
 * moves the anchor and lets WiringPress start, end or refuse a wire from those two. The wire being
 * drawn belongs to wire_ until ending it moves it into the level, which empties wire_ and so ends
 * the drawing. Pointer moves keep the cursor and the mark on the nearest free pin up to date.
 */
#include "editor/cWiringTool.h"

#include <cmath>
#include <limits>
#include <vector>

#include "circuit/cNetTidy.h"
#include "editor/CDDraw.h"
#include "editor/cPinMarks.h"

namespace velmora {

namespace {

constexpr const char* kTwoOutputsText = "Unable to connect two outputs";
constexpr const char* kStartMiss = "A wire starts on a free pin or on a wire.";
constexpr const char* kWiredMiss = "This pin has a wire already: click its wire to branch from it.";

constexpr TColor kPinMarkColor = RGB(0, 120, 215);
// The mark's radius, in screen pixels.
constexpr double kPinMarkPixels = 4;

}  // namespace

// From (10,20) to (50,80) the corner is (50,20), or (10,80) with the vertical run first. Ends that
// share a row or column give a corner equal to one of them.
TPoint RightAngleCorner(TPoint from, TPoint to, bool verticalFirst) {
  return verticalFirst ? TPoint{from.X, to.Y} : TPoint{to.X, from.Y};
}

// ---------------------------------------------------------------------------------------------
// Mouse

bool TWiringTool::HitTest(TMouseButton button, int x, int y) {
  const bool hit = TSegmentTool::HitTest(button, x, y);
  if (button != TMouseButton::Left) return hit;
  // CatchFreePin stands first so that it runs even after a hit: a free pin nearby then replaces
  // what the base test found.
  return CatchFreePin(x, y) != nullptr || hit;
}

void TWiringTool::MouseDown(TMouseButton button, TShiftState /*shift*/, int x, int y,
                            TGraphicObject* hit) {
  if (button == TMouseButton::Left) {
    // Kept before AnchorAt moves the anchor, so that a refused press can put it back.
    const TPoint previousAnchor = AnchorPoint();
    AnchorAt(x, y);
    const bool wasDrawing = Drawing();
    const bool conflict = hit != nullptr && WiringPress(previousAnchor);
    if (!wasDrawing && Drawing()) dragStart_ = TPoint{x, y};
    if (!wasDrawing && !Drawing()) ReportWiringMiss(hit != nullptr);
    // A press that ended the wire has emptied wire_ and adds nothing here; one that started a
    // wire, or bends it, lays its point at the anchor.
    if (Drawing() && !conflict) AddDrawingPoint();
  }
  UpdatePinMark(x, y);  // the pin just wired is free no more
}

void TWiringTool::MouseMove(TShiftState shift, int x, int y) {
  TMacro& level = *Surface().CurrentMacro;
  hovering_ = false;
  if (level.HitTest(x, y)) {
    hovering_ = dynamic_cast<TWire*>(level.HitItem) != nullptr;
    // A pin under the pointer decides over the item: one that is wired already takes no new wire.
    // This is read before UpdatePinMark, which may change the level's hit pin.
    if (level.HitPin != nullptr) hovering_ = !level.HitPin->HasWire();
  }
  UpdatePinMark(x, y);
  hovering_ = hovering_ || pinMark_.has_value();
  Surface().Host().SetCursor(hovering_   ? crWireConnect
                             : Drawing() ? crWireIsWiring
                                         : crWireDefault);
  TSegmentTool::MouseMove(shift, x, y);
}

void TWiringTool::MouseUp(TMouseButton button, TShiftState /*shift*/, int x, int y) {
  if (!dragStart_ || button != TMouseButton::Left) return;
  ReleaseDraggedWire(x, y);
  UpdatePinMark(x, y);
}

void TWiringTool::CancelDrawing() {
  if (!Drawing()) return;
  TSegmentTool::CancelDrawing();
  // A wire started on another wire made a joint that now joins only two.
  Surface().RemoveRedundantJoints();
}

void TWiringTool::Leave() {
  CancelDrawing();
  // PinMarkRect reads pinMark_, so the erase has to come before the reset.
  if (pinMark_) InvalidateErase(PinMarkRect());
  pinMark_.reset();
  dragStart_.reset();
}

void TWiringTool::PaintMarks(TCanvas& canvas) const {
  if (pinMark_) {
    TPenBrushKeeper keep(canvas);
    canvas.Pen.Color = kPinMarkColor;
    canvas.Pen.Width = 2;
    canvas.Pen.Style = TPenStyle::Solid;
    canvas.Pen.Mode = TPenMode::Copy;
    canvas.Brush.Style = TBrushStyle::Clear;
    TRect r = PinMarkRect();
    // Takes off the unit that PinMarkRect adds for the pen.
    InflateRectBy(r, -1);
    canvas.Ellipse(r);
  }
  TSegmentTool::PaintMarks(canvas);
}

bool TWiringTool::FlipCorner() {
  if (!Drawing()) return false;
  verticalFirst_ = !verticalFirst_;
  InvalidateErase(RubberLineRect());
  return true;
}

std::optional<TPoint> TWiringTool::RubberCorner() const {
  if (!Surface().RightAngleWiring) return std::nullopt;
  // The same corner rule and flag as in AddLegTo, so the leg shown is the leg that gets laid.
  return RightAngleCorner(AnchorPoint(), RubberPoint(), verticalFirst_);
}

void TWiringTool::AddLegTo(TPoint end) {
  // The first point has no leg before it. From (10,20) to (50,80), horizontal first, (50,20) goes
  // in before the end; to (50,20) the corner equals the end and is left out.
  if (Surface().RightAngleWiring && wire_->PointCount() > 0) {
    const TPoint last = wire_->LastVertex();
    const TPoint corner = RightAngleCorner(last, end, verticalFirst_);
    if (corner != last && corner != end) wire_->AddPoint(corner);
  }
  wire_->AddPoint(end);
}

void TWiringTool::AddAnchor() {
  AddLegTo(AnchorPoint());
  Invalidate(wire_->GetBounds());
}

// ---------------------------------------------------------------------------------------------
// Wires

bool TWiringTool::WiringPress(TPoint previousAnchor) {
  TMacro& level = *Surface().CurrentMacro;
  TGraphicObject* hit = level.HitItem;
  TPin* pin = level.HitPin;
  if (auto* wire = dynamic_cast<TWire*>(hit)) {
    // Checked before the split, so that a refused press leaves the pressed wire whole.
    if (wire_ && OutputsConflict(*wire)) {
      ShowConflict(previousAnchor);
      return true;
    }
    Surface().SetModified(true);
    SplitWireAtPoint(*wire);
  } else if (pin != nullptr && !pin->HasWire()) {
    if (!wire_) {
      StartWireAtPin(*pin);
      return false;
    }
    level.ClearVisited();
    const bool drivenAlready = wire_->FindPinOfKind(pkOutput) != nullptr;
    // The wire in progress is not in the level yet, so its flag is reset by hand after the search.
    wire_->Visited = false;
    if (pin->Kind == pkOutput && drivenAlready) {
      ShowConflict(previousAnchor);
      return true;
    }
    FinishWireAtPin(*pin);
  }
  return false;
}

bool TWiringTool::OutputsConflict(TWire& hit) {
  TMacro& level = *Surface().CurrentMacro;
  level.ClearVisited();
  TPin* onHit = hit.FindPinOfKind(pkOutput);
  if (onHit == nullptr) return false;
  level.ClearVisited();
  TPin* onDrawn = wire_->FindPinOfKind(pkOutput);
  wire_->Visited = false;
  // One output reached from both sides is no conflict: a branch may come back to its own net.
  return onDrawn != nullptr && onDrawn != onHit;
}

void TWiringTool::ShowConflict(TPoint previousAnchor) {
  const TPoint at = AnchorPoint();
  Surface().ShowMessageAt(at.X, at.Y, kTwoOutputsText, true, TDigitalDrawing::msError);
  SetAnchor(previousAnchor);
  Invalidate(RubberLineRect());
}

void TWiringTool::SplitWireAtPoint(TWire& wire) {
  TDigitalDrawing& surface = Surface();
  TMacro& level = *surface.CurrentMacro;
  const TPoint joint = surface.Snap(wire.HitPoint);
  // Split takes no point, so the snapped joint is stored in the wire first.
  wire.HitPoint = joint;
  SetAnchor(joint);

  // Copied while the wire still exists; the erase comes after its deletion.
  const TRect old = wire.GetBounds();
  auto [first, second] = wire.Split();
  auto* firstHalf = static_cast<TWire*>(level.AddObject(std::move(first)));
  auto* secondHalf = static_cast<TWire*>(level.AddObject(std::move(second)));
  surface.DeleteFromLevel(level, &wire);
  InvalidateErase(old);

  auto* solder =
      static_cast<TSolder*>(surface.AddObject(std::make_unique<TSolder>(), joint.X, joint.Y, true));
  for (TWire* half : {firstHalf, secondHalf}) {
    solder->AttachWire(half);
    half->AttachEnd(solder);
  }

  // A wire in progress ends at the joint and is committed with the split as one edit. Without one,
  // a new wire starts there and nothing is committed yet.
  if (wire_) {
    AddLegTo(joint);
    Invalidate(wire_->GetBounds());
    solder->AttachWire(wire_.get());
    wire_->AttachEnd(solder);
    level.AddObject(std::move(wire_));
    ResolveTagKinds(level);
    surface.CommitEdit("Wire");
  } else {
    wire_ = std::make_unique<TWire>();
    wire_->AttachEnd(solder);
    solder->AttachWire(wire_.get());
  }
}

void TWiringTool::StartWireAtPin(TPin& pin) {
  wire_ = std::make_unique<TWire>();
  wire_->AttachEnd(&pin);
  pin.AttachWire(wire_.get());
  // A press may catch the pin from a distance; the wire still starts at the pin's centre. The
  // caller adds that first point.
  SetAnchor(RoundPoint(pin.GetCentre()));
  Surface().SetModified(true);
}

void TWiringTool::FinishWireAtPin(TPin& pin) {
  if (!wire_) return;
  TDigitalDrawing& surface = Surface();
  TMacro& level = *surface.CurrentMacro;
  wire_->AttachEnd(&pin);
  pin.AttachWire(wire_.get());
  // At right angles the last leg runs to the pin itself, which the end is moved onto below.
  AddLegTo(surface.RightAngleWiring ? RoundPoint(pin.GetCentre()) : AnchorPoint());
  // The move empties wire_, so the returned pointer serves for the repaint below.
  TGraphicObject* wire = level.AddObject(std::move(wire_));
  if (level.UpdateWireEnds()) {
    level.InvalidateMovedWires([this](const TRect& r) { Invalidate(r); });
  } else {
    Invalidate(wire->GetBounds());
  }
  ResolveTagKinds(level);
  surface.SetModified(true);
  surface.CommitEdit("Wire");
}

// ---------------------------------------------------------------------------------------------
// Pins caught from a distance, the mark on the one under the pointer, what a missed press says,
// and wires dragged from a pin

int TWiringTool::PinCatchDistance() const {
  // Screen pixels become drawing units, rounded up and at least 1, so the reach never shrinks to
  // nothing at high zoom.
  return std::max(1,
                  static_cast<int>(std::ceil(TDigitalDrawing::kPinCatchPixels / Surface().Zoom)));
}

TPin* TWiringTool::CatchFreePin(int x, int y) {
  TMacro& level = *Surface().CurrentMacro;
  const int reach = PinCatchDistance();
  TPin* nearest = nullptr;
  double best = std::numeric_limits<double>::max();
  for (TDevice* device : DevicesWithPins(level)) {
    TRect around = device->GetBounds();
    // The test below leaves out the edge itself; the extra unit keeps a pin on the device's border
    // within full reach.
    InflateRectBy(around, reach + 1);
    if (!PointStrictlyInRect(around, {x, y})) continue;
    for (int i = 0; i < device->PinCount(); ++i) {
      TPin* pin = device->Pin(i);
      if (pin->HasWire()) continue;
      const TPointF centre = pin->GetCentre();
      const double distance = std::hypot(centre.X - x, centre.Y - y);
      // Of two pins equally near, the first one found stays.
      if (distance <= reach && distance < best) {
        best = distance;
        nearest = pin;
        device->HitPin = pin;
        pin->Index = i;
        level.HitItem = device;
      }
    }
  }
  // With no pin caught, the level keeps the hit pin of the test before.
  if (nearest != nullptr) level.HitPin = nearest;
  return nearest;
}

TRect TWiringTool::PinMarkRect() const {
  // At zoom 2 the radius is 2 units; a pin at X 100 then gives 98 to 103, widened to 97 to 104.
  const int radius = static_cast<int>(std::ceil(kPinMarkPixels / Surface().Zoom));
  TRect r{pinMark_->X - radius, pinMark_->Y - radius, pinMark_->X + radius + 1,
          pinMark_->Y + radius + 1};
  InflateRectBy(r, 1);
  return r;
}

void TWiringTool::UpdatePinMark(int x, int y) {
  std::optional<TPoint> mark;
  if (const TPin* pin = CatchFreePin(x, y)) mark = RoundPoint(pin->GetCentre());
  // Moves around the same pin repaint nothing.
  if (mark == pinMark_) return;
  if (pinMark_) InvalidateErase(PinMarkRect());
  pinMark_ = mark;
  if (pinMark_) Invalidate(PinMarkRect());
}

void TWiringTool::ReportWiringMiss(bool hit) const {
  const TDigitalDrawing& surface = Surface();
  if (Drawing() || !surface.OnWiringMiss) return;
  // After a miss the level's HitPin may be left from an earlier test, so it is not read.
  const TPin* pin = hit ? surface.CurrentMacro->HitPin : nullptr;
  surface.OnWiringMiss(pin != nullptr && pin->HasWire() ? kWiredMiss : kStartMiss);
}

void TWiringTool::ReleaseDraggedWire(int x, int y) {
  const TPoint start = *dragStart_;
  dragStart_.reset();
  // Back in screen pixels: 3 units at zoom 2 count as 6.
  const double moved = std::hypot(x - start.X, y - start.Y) * Surface().Zoom;
  if (moved <= TDigitalDrawing::kPinCatchPixels || !wire_) return;  // a click: wait for another
  const TPoint previousAnchor = AnchorPoint();
  SetAnchor(Surface().Snap({x, y}));
  bool conflict = false;
  // A caught pin skips the level's own test, which could replace it as the hit. Let go over
  // nothing, the wire gets a bend and stays in progress.
  const bool hit = CatchFreePin(x, y) != nullptr || Surface().CurrentMacro->HitTest(x, y);
  if (hit) conflict = WiringPress(previousAnchor);
  if (Drawing() && !conflict) AddDrawingPoint();
}

}  // namespace velmora
