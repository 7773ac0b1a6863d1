/*
 * Links the settings' plain rectangles to Qt's live windows: the screen list feeds the fitting,
 * and a window is moved, sized and shown before its frame is measured, since the frame check skips
 * hidden windows.
 */
#include "app/cScreenPlace.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace velmora {

std::vector<TScreenArea> ScreenAreas() {
  const QScreen* primary = QGuiApplication::primaryScreen();
  std::vector<TScreenArea> areas{{primary->geometry(), primary->availableGeometry()}};
  for (const QScreen* screen : QGuiApplication::screens()) {
    if (screen != primary) areas.push_back({screen->geometry(), screen->availableGeometry()});
  }
  return areas;
}

void PlaceWindow(QWidget& window, const QRect& bounds, bool visible) {
  window.move(bounds.topLeft());
  window.resize(bounds.size());
  window.setVisible(visible);
  KeepFrameOnScreen(window);
}

void KeepFrameOnScreen(QWidget& window) {
  if (!window.isVisible() || window.isMaximized() || window.isFullScreen()) return;
  const QRect frame = window.frameGeometry();
  // The frame counts title bar and borders while resize takes the inside, so this difference is
  // taken off the fitted size below.
  const QSize border = frame.size() - window.size();
  const QRect fitted = FitInside({frame.x(), frame.y(), frame.width(), frame.height()},
                                 window.screen()->availableGeometry());
  if (fitted == frame) return;
  window.move(fitted.topLeft());
  window.resize(fitted.size() - border);
}

}  // namespace velmora
