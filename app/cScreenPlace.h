#pragma once

// cScreenPlace.h: ScreenAreas, PlaceWindow and KeepFrameOnScreen, windows on the real screens.
// The settings reader fits a window's place into a screen; here the screens are asked for, and
// the window's frame, which only the shown window knows, is kept on its screen as well.

#include <QRect>
#include <vector>

#include "app/cSettings.h"

class QWidget;

namespace velmora {

// The screens of the desktop, the primary first.
std::vector<TScreenArea> ScreenAreas();
// Puts a top-level window at bounds, as the settings keep them (the frame's top-left corner, the
// inside's size), and shows or hides it.
void PlaceWindow(QWidget& window, const QRect& bounds, bool visible);
// A top-level window that shows (not maximized) is moved, and made smaller where it must, so that
// its frame too lies within its screen's available area.
void KeepFrameOnScreen(QWidget& window);

}  // namespace velmora
