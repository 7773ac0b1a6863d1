/*
 * Answers where a point lies relative to a shape's integer vertices and draws the handles on them.
 * Handles and vertex hits share one index range and one square, so what is drawn is what can be
 * grabbed. Polygon and edge tests work on the same array, so they see a model change only once the
 * owning shape has refreshed it.
 */
#include "model/Cmapvert.h"

#include <cstdint>

namespace velmora {

TRect TMapVertices::HandleSquare(TPoint vertex, int handleSize) {
  int h = handleSize / 2;
  return {vertex.X - h, vertex.Y - h, vertex.X + 2 * h, vertex.Y + 2 * h};
}

void TMapVertices::DrawHandles(TCanvas& canvas, int handleSize, bool skipEnds) const {
  // Puts the caller's pen and brush back on return.
  TPenBrushKeeper keep(canvas);
  canvas.Pen = TPen{};
  canvas.Brush = TBrush{clWhite, TBrushStyle::Solid};
  for (int i = FirstHandle(skipEnds); i <= LastHandle(skipEnds); ++i) {
    canvas.Rectangle(HandleSquare(GetPoint(i), handleSize));
  }
}

bool TMapVertices::PtInPolygon(int x, int y) const {
  bool inside = false;
  std::size_t n = points_.size();
  for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
    const TPoint& a = points_[i];
    const TPoint& b = points_[j];
    // An end exactly at y counts as not below it, so a corner shared by two edges is counted once.
    // Horizontal edges are skipped too, which keeps dy from being zero.
    if ((a.Y > y) == (b.Y > y)) continue;
    // Crossing of the edge with the horizontal line through y, compared with x exactly.
    std::int64_t dy = std::int64_t{b.Y} - a.Y;
    std::int64_t lhs = (std::int64_t{x} - a.X) * dy;
    std::int64_t rhs = (std::int64_t{y} - a.Y) * (std::int64_t{b.X} - a.X);
    // The comparison flips with the sign of dy because both sides were multiplied by it. Only
    // crossings strictly right of x toggle: with a square from 0 to 10 and y 5, x 0 is inside and
    // x 10 is outside.
    if (dy > 0 ? lhs < rhs : lhs > rhs) inside = !inside;
  }
  return inside;
}

bool TMapVertices::HitVertex(int x, int y, bool skipEnds, int& index, int handleSize) const {
  for (int i = FirstHandle(skipEnds); i <= LastHandle(skipEnds); ++i) {
    TRect square = HandleSquare(GetPoint(i), handleSize);
    if (x >= square.Left && x < square.Right && y >= square.Top && y < square.Bottom) {
      index = i;
      return true;
    }
  }
  return false;
}

bool TMapVertices::HitEdge(int x, int y, int& segment, TPoint& point, float tolerance) const {
  // The first segment within tolerance wins, not the nearest; on a miss segment and point stay
  // untouched.
  for (int i = 0; i + 1 < Count(); ++i) {
    TPoint a = GetPoint(i);
    TPoint b = GetPoint(i + 1);
    TSegmentDistance d = SegmentDistance(a, b, x, y);
    if (d.D2 <= tolerance && d.T >= 0 && d.T <= 1) {
      segment = i;
      point = {RoundToInt(a.X + d.T * static_cast<float>(b.X - a.X)),
               RoundToInt(a.Y + d.T * static_cast<float>(b.Y - a.Y))};
      return true;
    }
  }
  return false;
}

}  // namespace velmora
