/*
 * Collects anchors into one polyline until a double click hands it to the current macro and
 * ShapeDone leaves the tool.
 */
#include "editor/cPolylineTool.h"

#include "editor/CDDraw.h"

namespace velmora {

void TPolylineTool::DblClick(int /*x*/, int /*y*/) {
  if (!polyline_) return;
  Invalidate(polyline_->GetBounds());
  Surface().CurrentMacro->Add(std::move(polyline_));
  ShapeDone();
}

void TPolylineTool::StartShape() {
  polyline_ = std::make_unique<TPolyline>();
}

void TPolylineTool::AddAnchor() {
  polyline_->AddPoint(AnchorPoint());
}

}  // namespace velmora
