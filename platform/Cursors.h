#pragma once

// The drawing surface's pointer shapes, by the numbers the editor registers them under.

#include <QCursor>

namespace velmora {

enum TCursorNumber : int {
  crDigitalArrow = 100,  // over a vertex while editing vertices
  crDigitalHand = 101,   // over the rotate knob of the selection
  crHand = 200,          // interaction tool
  crProbeFloat = 201,    // logic probe, nothing read
  crProbeOn = 202,       // logic probe reading high
  crProbeOff = 203,      // logic probe reading low
  crPartDrag = 204,      // a part dragged from the parts library
  crWireDefault = 300,   // wiring tool
  crWireConnect = 301,   // wiring tool over a free pin or a wire
  crWireIsWiring = 302,  // wiring tool while a wire is being drawn
};

// A cursor drawn here for each number above; any other number gives the ordinary arrow.
QCursor CursorForNumber(int number);

}  // namespace velmora
