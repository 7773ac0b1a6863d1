/*
 * Turns presses and pointer moves into a segment. A left press snaps the anchor, starts a shape
 * when none is in progress and appends the anchor; moves carry only the loose end of the rubber
 * line. The derived tool owns the segment, and its InProgress decides whether anything is being
 * drawn.
 */
#include "editor/cSegmentTool.h"

#include "editor/CDDraw.h"

namespace velmora {

void TSegmentTool::MouseMove(TShiftState /*shift*/, int x, int y) {
  if (!Drawing()) return;
  // The old line's rectangle has to be invalidated before rubber_ changes, or its pixels could
  // stay.
  Invalidate(RubberLineRect());
  rubber_ = Surface().Snap({x, y});
  Invalidate(RubberLineRect());
  Surface().SetModified(true);
}

void TSegmentTool::Leave() {
  CancelDrawing();
}

void TSegmentTool::PaintDrawn(TCanvas& canvas) const {
  if (TSegment* drawn = InProgress()) drawn->Paint(canvas);
}

void TSegmentTool::PaintMarks(TCanvas& canvas) const {
  if (!Drawing()) return;
  TPenBrushKeeper keep(canvas);
  canvas.Pen = TPen{};
  canvas.MoveTo(anchor_.X, anchor_.Y);
  if (const std::optional<TPoint> corner = RubberCorner()) canvas.LineTo(corner->X, corner->Y);
  canvas.LineTo(rubber_.X, rubber_.Y);
}

void TSegmentTool::AnchorAt(int x, int y) {
  anchor_ = Surface().Snap({x, y});
  // On a first press MouseDown has not called StartShape yet, so the rubber line begins with no
  // length.
  if (!Drawing()) rubber_ = anchor_;
}

void TSegmentTool::AddDrawingPoint() {
  AddAnchor();
  Surface().SetModified(true);
}

void TSegmentTool::CancelDrawing() {
  TSegment* drawn = InProgress();
  if (drawn == nullptr) return;
  drawn->AddPoint(anchor_);
  // Copied out first, since drawn must not be used after DropInProgress.
  const TRect bounds = drawn->GetBounds();
  DropInProgress();
  InvalidateErase(bounds);
  Invalidate(RubberLineRect());
}

void TSegmentTool::MouseDown(TMouseButton button, TShiftState /*shift*/, int x, int y,
                             TGraphicObject* /*hit*/) {
  if (button != TMouseButton::Left) return;
  AnchorAt(x, y);
  if (!Drawing()) {
    StartShape();
    Surface().SetModified(true);
  }
  AddDrawingPoint();
}

void TSegmentTool::ShapeDone() {
  TDigitalDrawing& surface = Surface();
  // This may replace the tool, so what follows uses the local reference and no member.
  surface.SetTool(Kind(), false);
  surface.CommitEdit("Draw");
  if (surface.OnEndDrawing) surface.OnEndDrawing();
}

// A corner lies in the rectangle of the two ends.
TRect TSegmentTool::RubberLineRect() const {
  TRect r = RectFromPoints(anchor_, rubber_);
  InflateRectBy(r, TPen{}.Width);
  return r;
}

}  // namespace velmora
