#pragma once

// cPalette.h: TPaletteTool, the buttons of the device palette.
// The device palette of the main window, in toolbar order: each button's name and hint, and the
// object a click on the canvas creates with that button down.

#include <memory>
#include <span>

#include "model/Cgobject.h"

namespace velmora {

struct TPaletteTool {
  const char* Name;  // the button's name
  const char* Hint;
  // What the button gives, in one plain sentence: its tooltip and status-bar line.
  const char* Explanation;
  // A new object to place, before the dialog some devices open; none for the Wiring Tool, which
  // only switches a tool.
  std::unique_ptr<TGraphicObject> (*Create)();
  bool SelectAfterPlacing = false;  // sources the user usually goes on to edit
  // What the button shows, when not the object created (a long text would shrink to nothing).
  std::unique_ptr<TGraphicObject> (*Picture)() = nullptr;
  // Letters written large over the picture, where the device's own are too small to read.
  const char* Badge = nullptr;
};

std::span<const TPaletteTool> PaletteTools();

}  // namespace velmora
