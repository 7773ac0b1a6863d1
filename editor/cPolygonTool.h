#pragma once

// cPolygonTool.h: TPolygonTool, which draws a polygon of a macro's outline point by point; a
// press on its first point closes it, and so does a double click. A one-shot tool: the surface
// leaves it when the polygon is done.
// Layer: the editor logic, plain C++.

#include <memory>

#include "editor/cSegmentTool.h"
#include "model/Csegment.h"

namespace velmora {

class TPolygonTool final : public TSegmentTool {
 public:
  using TSegmentTool::TSegmentTool;
  TToolKind Kind() const override { return TToolKind::Polygon; }

  void DblClick(int x, int y) override;

 private:
  TSegment* InProgress() const override { return polygon_.get(); }
  void DropInProgress() override { polygon_.reset(); }
  void AddAnchor() override;
  void StartShape() override;
  void Finish(bool byDoubleClick);

  std::unique_ptr<TPolygon> polygon_;
};

}  // namespace velmora
