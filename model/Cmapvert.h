#pragma once

// Cmapvert.h: TMapVertices, the vertex cache.
// The integer vertex cache through which shapes paint and hit-test.

#include <vector>

#include "model/cCanvas.h"
#include "model/cUtils.h"

namespace velmora {

class TMapVertices {
 public:
  // Discards the array and makes room for n points at the origin.
  void SetLength(int n) { points_.assign(static_cast<std::size_t>(n), TPoint{}); }
  void Clear() { points_.clear(); }
  int Count() const { return static_cast<int>(points_.size()); }
  TPoint GetPoint(int i) const { return points_.at(static_cast<std::size_t>(i)); }
  void SetPoint(int i, int x, int y) { points_.at(static_cast<std::size_t>(i)) = {x, y}; }
  const std::vector<TPoint>& Points() const { return points_; }

  void DrawPolygon(TCanvas& canvas) const { canvas.Polygon(points_); }
  void DrawPolyline(TCanvas& canvas) const { canvas.Polyline(points_); }
  // The handle squares, all vertices or (skipEnds) all but the first and the last.
  void DrawHandles(TCanvas& canvas, int handleSize, bool skipEnds) const;

  // Even-odd rule, with the edges counted as a filled region counts them: left and top in,
  // right and bottom out.
  bool PtInPolygon(int x, int y) const;
  bool HitVertex(int x, int y, bool skipEnds, int& index, int handleSize) const;
  // First segment whose squared distance to (x, y) is within tolerance, with its foot point.
  bool HitEdge(int x, int y, int& segment, TPoint& point, float tolerance) const;

 private:
  // Index range of the vertices that carry handles.
  int FirstHandle(bool skipEnds) const { return skipEnds ? 1 : 0; }
  int LastHandle(bool skipEnds) const { return skipEnds ? Count() - 2 : Count() - 1; }
  static TRect HandleSquare(TPoint vertex, int handleSize);

  std::vector<TPoint> points_;
};

}  // namespace velmora
