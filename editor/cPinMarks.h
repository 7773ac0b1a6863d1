#pragma once

// cPinMarks.h: the marks that show on screen where the pins of a level are: every pin that
// holds no wire, and with a colour scheme every wired pin in the colour of its wire's state.
// Layer: the editor logic, plain C++.

#include <vector>

#include "circuit/cMacro.h"

namespace velmora {

// The devices of the level that have pins a wire can reach, in the order the wiring tool looks
// for them.
std::vector<TDevice*> DevicesWithPins(const TMacro& level);

// Half the side of a mark, in drawing units: two screen pixels, and never below a unit.
int PinMarkHalfSide(double pixelsPerUnit);

// The marks of the level's pins that the canvas's screen options ask for, over what is painted.
void PaintPinMarks(TCanvas& canvas, const TMacro& level);

}  // namespace velmora
