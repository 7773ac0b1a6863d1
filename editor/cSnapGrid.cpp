#include "editor/cSnapGrid.h"

namespace velmora {

namespace {

// Truncating division, so a negative coordinate's remainder is negative too and it snaps toward
// zero. A step of one (or none) leaves every point where it is: each integer is on such a grid.
int SnapCoordinate(int v, int step) {
  if (step <= 1) return v;
  const int q = v / step;
  const int r = v % step;
  return r < step / 2 ? q * step : q * step + step;
}

}  // namespace

TPoint TGrid::SnapPoint(TPoint p) const {
  if (!SnapToGrid) return p;
  return {SnapCoordinate(p.X, GridSize), SnapCoordinate(p.Y, GridSize)};
}

float TGrid::SnapAngle(float degrees) const {
  if (!SnapToGrid || RotationStep <= 0) return degrees;
  const int b = RoundToInt(degrees);
  const int c = b / RotationStep;
  const bool down = static_cast<double>(RotationStep) / 2 > b % RotationStep;
  return static_cast<float>((down ? c : c + 1) * RotationStep);
}

}  // namespace velmora
