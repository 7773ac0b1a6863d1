#pragma once

// cSnapGrid.h: TGrid, the snap grid.

#include "model/cUtils.h"

namespace velmora {

// The snap grid of a drawing surface: every point the user places and every angle the user turns
// to goes through it.
class TGrid {
 public:
  int GridSize = 10;     // snap step in drawing units
  int RotationStep = 5;  // angle step in degrees
  bool ShowGrid = true;
  bool SnapToGrid = true;
  int DisplayFrequency = 1;  // dots every this many steps

  TPoint SnapPoint(TPoint p) const;
  float SnapAngle(float degrees) const;
  // Distance between grid dots.
  int DotSpacing() const { return GridSize * DisplayFrequency; }
};

}  // namespace velmora
