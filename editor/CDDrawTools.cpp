// The drawing surface: switching tools, and what the tool in force shows.

#include "editor/CDDraw.h"
#include "editor/cInteractionTool.h"
#include "editor/cPlacingTool.h"
#include "editor/cPolygonTool.h"
#include "editor/cPolylineTool.h"
#include "editor/cProbeTool.h"
#include "editor/cSelectorTool.h"
#include "editor/cWiringTool.h"

namespace velmora {

namespace {

// Keeps exactly one tool in force, in tool_, and answers what that tool shows. The mode setters go
// through SetTool, which builds a tool here and hands it to UseTool; switching a mode off falls
// back to the placing tool. A replaced tool is parked in leftTools_ until the next mouse event
// clears the list. The queries at the end cast tool_ to the kind that knows the answer and give an
// empty one for other tools.
std::unique_ptr<TTool> MakeTool(TToolKind kind, TDigitalDrawing& surface) {
  switch (kind) {
    case TToolKind::Select:
      return std::make_unique<TSelectorTool>(surface);
    case TToolKind::Interact:
      return std::make_unique<TInteractionTool>(surface);
    case TToolKind::Probe:
      return std::make_unique<TProbeTool>(surface);
    case TToolKind::Wiring:
      return std::make_unique<TWiringTool>(surface);
    case TToolKind::Polygon:
      return std::make_unique<TPolygonTool>(surface);
    case TToolKind::Polyline:
      return std::make_unique<TPolylineTool>(surface);
    // Placing shares the return below the switch, so a tool is returned whatever the kind, and
    // tool_ is not left null.
    case TToolKind::Placing:
      break;
  }
  return std::make_unique<TPlacingTool>(surface);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Tools

void TDigitalDrawing::SetTool(TToolKind kind, bool on) {
  host_.SetCursor(crDefault);
  // The selection survives switching the selector on or another tool off; switching the selector
  // off or another tool on clears it.
  if (kind == TToolKind::Select ? !on : on) Handles.ClearSelection();
  if (!on) {
    // Switching off a tool that is not in force leaves the current one alone.
    if (Tool() == kind) UseTool(MakeTool(TToolKind::Placing, *this));
    return;
  }
  // The selector keeps the band it may be dragging.
  if (kind != TToolKind::Select || Tool() != kind) UseTool(MakeTool(kind, *this));
  // Comes after the reset to crDefault above, which would otherwise undo it.
  if (kind == TToolKind::Wiring) host_.SetCursor(crWireDefault);
}

// The new tool is in force before the old one's Leave runs. The old one is kept alive because the
// switch may come from one of its own methods, still running; that also lets MouseDown tell by
// address that the tool has changed.
void TDigitalDrawing::UseTool(std::unique_ptr<TTool> tool) {
  std::swap(tool, tool_);
  tool->Leave();
  leftTools_.push_back(std::move(tool));
}

// At most one of the three is in force; for the others SetTool just sets the default cursor.
void TDigitalDrawing::LeaveDrawingTools() {
  for (TToolKind kind : {TToolKind::Wiring, TToolKind::Polygon, TToolKind::Polyline})
    SetTool(kind, false);
}

void TDigitalDrawing::SetSelectMode(bool on) {
  SetTool(TToolKind::Select, on);
}

void TDigitalDrawing::SetInteractMode(bool on) {
  SetTool(TToolKind::Interact, on);
}

void TDigitalDrawing::SetProbeMode(bool on) {
  SetTool(TToolKind::Probe, on);
}

void TDigitalDrawing::SetWiringMode(bool on) {
  SetTool(TToolKind::Wiring, on);
}

void TDigitalDrawing::SetPolygonMode(bool on) {
  SetTool(TToolKind::Polygon, on);
}

void TDigitalDrawing::SetPolylineMode(bool on) {
  SetTool(TToolKind::Polyline, on);
}

// Does nothing unless the wiring tool is in force.
void TDigitalDrawing::FinishWireAtPin(TPin& pin) {
  if (auto* wiring = dynamic_cast<TWiringTool*>(tool_.get())) wiring->FinishWireAtPin(pin);
}

// ---------------------------------------------------------------------------------------------
// What the tool in force shows

bool TDigitalDrawing::BandActive() const {
  const auto* selector = dynamic_cast<const TSelectorTool*>(tool_.get());
  return selector != nullptr && selector->BandActive();
}

std::optional<TPoint> TDigitalDrawing::AnchorPoint() const {
  const auto* drawing = dynamic_cast<const TSegmentTool*>(tool_.get());
  // A segment tool that has not begun a shape has no anchor to show.
  if (drawing == nullptr || !drawing->Drawing()) return std::nullopt;
  return drawing->AnchorPoint();
}

const TWire* TDigitalDrawing::WireInProgress() const {
  const auto* wiring = dynamic_cast<const TWiringTool*>(tool_.get());
  return wiring == nullptr ? nullptr : wiring->WireInProgress();
}

std::optional<TPoint> TDigitalDrawing::PinMark() const {
  const auto* wiring = dynamic_cast<const TWiringTool*>(tool_.get());
  return wiring == nullptr ? std::nullopt : wiring->PinMark();
}

}  // namespace velmora
