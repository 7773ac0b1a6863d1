#pragma once

// cIcons.h: TCommandIcon, the pictures of the toolbars, and the application's icon.
// The toolbar pictures, all drawn here: the palette's are the devices themselves painted small,
// the mode buttons' are the pointers of their tools, the commands' are drawn by hand.

#include <QIcon>

namespace velmora {

class TGraphicObject;

enum class TCommandIcon {
  New,
  Open,
  Save,
  Print,
  Cut,
  Copy,
  Paste,
  Run,
  Stop,
  Pause,
  Step,
  PartsCentre,
  CloseMacro,
  Undo,
  Redo,
};

inline constexpr int kIconSize = 24;

QIcon CommandIcon(TCommandIcon icon);
// The object's own drawing, fitted into an icon.
QIcon DeviceIcon(const TGraphicObject& object);
// The picture of a pointer of the drawing surface (TCursorNumber).
QIcon CursorIcon(int cursorNumber);
// The program's own icon, the one the launcher shows, for its windows.
QIcon ApplicationIcon();

}  // namespace velmora
