// The drawing surface: drawing wires, polygons and polylines.

#include "circuit/cNetTidy.h"
#include "editor/CDDraw.h"

namespace velmora {

namespace {

// Turns wiring presses into wires and ends polygons and polylines. WiringPress acts on the level's
// HitItem and HitPin, so a hit test or CatchFreePin must come first; it then starts a wire,
// finishes it or branches from another. The shape being drawn is held by the surface, with
// DrawingInProgress set, and passes to CurrentMacro when finished. DrawingInProgress must be
// cleared before CommitEdit, which records nothing while a drawing is under way.
constexpr const char* kTwoOutputsText = "Unable to connect two outputs";

}  // namespace

// ---------------------------------------------------------------------------------------------
// Wiring

bool TDigitalDrawing::WiringPress(TPoint previousAnchor) {
  // Returns true only when joining two outputs was refused. A pin that has a wire already, or a
  // hit on something else, changes nothing and gives false.
  TGraphicObject* hit = CurrentMacro->HitItem;
  TPin* pin = CurrentMacro->HitPin;
  if (auto* wire = dynamic_cast<TWire*>(hit)) {
    if (WireInProgress && OutputsConflict(*wire)) {
      ShowConflict(previousAnchor);
      return true;
    }
    SetModified(true);
    SplitWireAtPoint(*wire);
  } else if (pin != nullptr && !pin->HasWire()) {
    if (!WireInProgress) {
      StartWireAtPin(*pin);
      return false;
    }
    CurrentMacro->ClearVisited();
    const bool drivenAlready = WireInProgress->FindPinOfKind(pkOutput) != nullptr;
    // The drawn wire is not yet in CurrentMacro, so ClearVisited does not reach its mark.
    WireInProgress->Visited = false;
    if (pin->Kind == pkOutput && drivenAlready) {
      ShowConflict(previousAnchor);
      return true;
    }
    FinishWireAtPin(*pin);
  }
  return false;
}

bool TDigitalDrawing::OutputsConflict(TWire& hit) {
  CurrentMacro->ClearVisited();
  TPin* onHit = hit.FindPinOfKind(pkOutput);
  if (onHit == nullptr) return false;
  // The first search leaves marks that would stop the second one short.
  CurrentMacro->ClearVisited();
  TPin* onDrawn = WireInProgress->FindPinOfKind(pkOutput);
  WireInProgress->Visited = false;
  // Meeting the same output twice is allowed: the drawn wire then only joins its own net again.
  return onDrawn != nullptr && onDrawn != onHit;
}

void TDigitalDrawing::ShowConflict(TPoint previousAnchor) {
  // Shown at the refused point, so it comes before the anchor goes back.
  ShowMessageAt(AnchorPoint.X, AnchorPoint.Y, kTwoOutputsText, true, msError);
  AnchorPoint = previousAnchor;
  Invalidate(RubberLineRect());
}

// Replaces the wire by two halves that meet in a solder point. A wire being drawn ends there;
// otherwise a new one starts there.
void TDigitalDrawing::SplitWireAtPoint(TWire& wire) {
  const TPoint joint = Snap(wire.HitPoint);
  // Split takes no point, so the snapped joint has to be in HitPoint first.
  wire.HitPoint = joint;
  AnchorPoint = joint;

  // Read now, since wire must not be used once it is deleted below.
  const TRect old = wire.GetBounds();
  auto [first, second] = wire.Split();
  TWire* firstHalf = static_cast<TWire*>(CurrentMacro->AddObject(std::move(first)));
  TWire* secondHalf = static_cast<TWire*>(CurrentMacro->AddObject(std::move(second)));
  DeleteFromLevel(*CurrentMacro, &wire);
  InvalidateErase(old);

  auto* solder =
      static_cast<TSolder*>(AddObject(std::make_unique<TSolder>(), joint.X, joint.Y, true));
  for (TWire* half : {firstHalf, secondHalf}) {
    // Links go both ways, from solder to wire and from wire to solder.
    solder->AttachWire(half);
    half->AttachEnd(solder);
  }

  if (WireInProgress) {
    WireInProgress->AddPoint(joint);
    Invalidate(WireInProgress->GetBounds());
    solder->AttachWire(WireInProgress.get());
    WireInProgress->AttachEnd(solder);
    // The move empties WireInProgress, so its last point and links are set before.
    CurrentMacro->AddObject(std::move(WireInProgress));
    DrawingInProgress = false;
    // Tag kinds are settled before the commit, so that the recorded state has them.
    velmora::ResolveTagKinds(*CurrentMacro);
    CommitEdit("Wire");
  } else {
    WireInProgress = std::make_unique<TWire>();
    WireInProgress->AttachEnd(solder);
    solder->AttachWire(WireInProgress.get());
    // The split is not committed yet; it becomes part of the step that finishes this wire.
    DrawingInProgress = true;
  }
}

void TDigitalDrawing::StartWireAtPin(TPin& pin) {
  WireInProgress = std::make_unique<TWire>();
  WireInProgress->AttachEnd(&pin);
  pin.AttachWire(WireInProgress.get());
  DrawingInProgress = true;
  AnchorPoint = RoundPoint(pin.GetCentre());
  SetModified(true);
}

void TDigitalDrawing::FinishWireAtPin(TPin& pin) {
  if (!WireInProgress) return;
  WireInProgress->AttachEnd(&pin);
  pin.AttachWire(WireInProgress.get());
  WireInProgress->AddPoint(AnchorPoint);
  TGraphicObject* wire = CurrentMacro->AddObject(std::move(WireInProgress));
  // Fitting the ends may move other wires too, and then the moved ones are repainted instead of
  // just this one.
  if (CurrentMacro->UpdateWireEnds()) {
    CurrentMacro->InvalidateMovedWires([this](const TRect& r) { Invalidate(r); });
  } else {
    Invalidate(wire->GetBounds());
  }
  DrawingInProgress = false;
  velmora::ResolveTagKinds(*CurrentMacro);
  SetModified(true);
  CommitEdit("Wire");
}

// ---------------------------------------------------------------------------------------------
// Polygons and polylines

void TDigitalDrawing::FinishPolygon(bool byDoubleClick) {
  // Taken out of the member first; a polygon of two points or fewer ended by a double click is not
  // added and dies with this local.
  std::unique_ptr<TPolygon> polygon = std::move(PolygonInProgress);
  if (byDoubleClick && polygon->PointCount() <= 2) {
    InvalidateErase(polygon->GetBounds());
  } else {
    polygon->Unfinished = false;
    Invalidate(polygon->GetBounds());
    CurrentMacro->Add(std::move(polygon));
  }
  DrawingInProgress = false;
  SetPolygonMode(false);
  CommitEdit("Draw");
  if (OnEndDrawing) OnEndDrawing();
}

void TDigitalDrawing::FinishPolyline() {
  // The bounds are read before the move leaves PolylineInProgress null.
  Invalidate(PolylineInProgress->GetBounds());
  CurrentMacro->Add(std::move(PolylineInProgress));
  DrawingInProgress = false;
  SetPolylineMode(false);
  CommitEdit("Draw");
  if (OnEndDrawing) OnEndDrawing();
}

}  // namespace velmora
