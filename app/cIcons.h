#pragma once

// cIcons.h: TCommandIcon, the pictures of the toolbars, and the application's icon.
// The toolbar pictures, all drawn here: the palette's are the devices themselves painted small,
// the mode buttons' are the pointers of their tools, the commands' are drawn by hand.

#include <QIcon>
#include <memory>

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
// The palette's pictures are larger: gates that differ by one curve or one letter must be told
// apart at a glance.
inline constexpr int kPaletteIconSize = 32;

QIcon CommandIcon(TCommandIcon icon);
// The drawing of the object the factory makes, fitted into the icon and painted afresh at every
// size and screen scale asked for, so that it stays sharp; the ends of its leads may be cut.
// A badge is written large over it.
QIcon DeviceIcon(std::unique_ptr<TGraphicObject> (*create)(), const char* badge = nullptr);
// The picture of a pointer of the drawing surface (TCursorNumber).
QIcon CursorIcon(int cursorNumber);
// The program's own icon, the one the launcher shows, for its windows.
QIcon ApplicationIcon();

}  // namespace velmora
