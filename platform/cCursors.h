#pragma once

// cCursors.h: CursorForNumber, the pointer shapes.
// The drawing surface's pointer shapes, by the numbers the editor registers them under.

#include <QCursor>

#include "editor/cSurfaceHost.h"

namespace velmora {

// A cursor drawn here for each of the system's own cursor numbers (TCursorNumber, 100 and
// above); any other number gives the ordinary arrow.
QCursor CursorForNumber(int number);

}  // namespace velmora
