#pragma once

// cPolylineTool.h: TPolylineTool, which draws a polyline of a macro's outline point by point
// until a double click ends it. A one-shot tool: the surface leaves it when the line is done.
// Layer: the editor logic, plain C++.

#include <memory>

#include "editor/cSegmentTool.h"
#include "model/Csegment.h"

namespace velmora {

class TPolylineTool final : public TSegmentTool {
 public:
  using TSegmentTool::TSegmentTool;
  TToolKind Kind() const override { return TToolKind::Polyline; }

  void DblClick(int x, int y) override;

 private:
  TSegment* InProgress() const override { return polyline_.get(); }
  void DropInProgress() override { polyline_.reset(); }
  void AddAnchor() override;
  void StartShape() override;

  std::unique_ptr<TPolyline> polyline_;
};

}  // namespace velmora
