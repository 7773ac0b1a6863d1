#pragma once

// cSegmentTool.h: TSegmentTool, what the tools that draw a wire, a polygon or a polyline point
// by point share: the segment in progress, its last fixed point (the anchor) and the rubber line
// from there to the pointer.
// Layer: the editor logic, plain C++.

#include <optional>

#include "editor/cTool.h"
#include "model/Csegment.h"

namespace velmora {

class TSegmentTool : public TTool {
 public:
  using TTool::TTool;

  // A press of a polygon or polyline tool: a point of the shape, the first of a new one. The
  // wiring tool presses its own way.
  void MouseDown(TMouseButton button, TShiftState shift, int x, int y,
                 TGraphicObject* hit) override;
  void MouseMove(TShiftState shift, int x, int y) override;
  void CancelDrawing() override;
  void Leave() override;
  void PaintDrawn(TCanvas& canvas) const override;
  void PaintMarks(TCanvas& canvas) const override;
  bool Drawing() const final { return InProgress() != nullptr; }

  TPoint AnchorPoint() const { return anchor_; }

 protected:
  // The wire or shape being drawn, which the tool owns; none between two.
  virtual TSegment* InProgress() const = 0;
  virtual void DropInProgress() = 0;
  // Adds the anchor to the segment in progress.
  virtual void AddAnchor() = 0;
  // A polygon or polyline: a new one begins at the first press.
  virtual void StartShape() {}
  // Where the rubber line from the anchor to the pointer bends, if it does.
  virtual std::optional<TPoint> RubberCorner() const { return std::nullopt; }

  // A left press puts the anchor on the snapped point; the rubber line starts there with a new
  // segment.
  void AnchorAt(int x, int y);
  void AddDrawingPoint();
  TRect RubberLineRect() const;
  // The polygon or polyline is done (added to the level or not): the tool is left, and what it
  // drew is one edit.
  void ShapeDone();
  void SetAnchor(TPoint p) { anchor_ = p; }
  TPoint RubberPoint() const { return rubber_; }

 private:
  TPoint anchor_;
  TPoint rubber_;
};

}  // namespace velmora
