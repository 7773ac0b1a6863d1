// The drawing surface: switching tools.

#include "editor/CDDraw.h"

namespace velmora {

// ---------------------------------------------------------------------------------------------
// Tools

void TDigitalDrawing::SetTool(TTool tool, bool on) {
  if (!on) {
    if (tool_ == tool) tool_ = TTool::None;
    LeaveTool(tool);
    return;
  }
  tool_ = tool;
  for (TTool other : {TTool::Select, TTool::Interact, TTool::Probe, TTool::Wiring, TTool::Polygon,
                      TTool::Polyline}) {
    // The selector keeps the selection it works on; every other tool starts afresh.
    if (other == TTool::Select && tool == TTool::Select) continue;
    LeaveTool(other);
  }
  if (tool == TTool::Wiring) host_.SetCursor(crWireDefault);
}

void TDigitalDrawing::LeaveTool(TTool tool) {
  host_.SetCursor(crDefault);
  switch (tool) {
    case TTool::Select:
      Handles.ClearSelection();
      break;
    case TTool::Probe:
      ProbeState = psFloating;
      ProbedObject = nullptr;
      break;
    case TTool::Wiring:
      if (WireInProgress) CancelDrawing();
      if (PinMark) InvalidateErase(PinMarkRect());
      PinMark.reset();
      dragStart_.reset();
      break;
    case TTool::Polygon:
      if (PolygonInProgress) CancelDrawing();
      break;
    case TTool::Polyline:
      if (PolylineInProgress) CancelDrawing();
      break;
    case TTool::None:
    case TTool::Interact:
      break;
  }
}

void TDigitalDrawing::SetSelectMode(bool on) {
  SetTool(TTool::Select, on);
}

void TDigitalDrawing::SetInteractMode(bool on) {
  SetTool(TTool::Interact, on);
}

void TDigitalDrawing::SetProbeMode(bool on) {
  SetTool(TTool::Probe, on);
}

void TDigitalDrawing::SetWiringMode(bool on) {
  SetTool(TTool::Wiring, on);
}

void TDigitalDrawing::SetPolygonMode(bool on) {
  SetTool(TTool::Polygon, on);
}

void TDigitalDrawing::SetPolylineMode(bool on) {
  SetTool(TTool::Polyline, on);
}

void TDigitalDrawing::CancelDrawing() {
  TSegment* drawn = WireInProgress      ? static_cast<TSegment*>(WireInProgress.get())
                    : PolygonInProgress ? static_cast<TSegment*>(PolygonInProgress.get())
                                        : static_cast<TSegment*>(PolylineInProgress.get());
  if (drawn == nullptr) return;
  const bool wasWire = WireInProgress != nullptr;
  DrawingInProgress = false;
  drawn->AddPoint(AnchorPoint);
  const TRect bounds = drawn->GetBounds();
  WireInProgress.reset();
  PolygonInProgress.reset();
  PolylineInProgress.reset();
  InvalidateErase(bounds);
  Invalidate(RubberLineRect());
  // A wire started on another wire made a joint that now joins only two.
  if (wasWire) RemoveRedundantSolders(*CurrentMacro, this);
}

}  // namespace velmora
