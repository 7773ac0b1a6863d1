#pragma once

// cWindowTitle.h: TitleBarWidth and KeepTitleWhole.
// A dialog's width sets the width of its title bar, which a window manager elides when the title
// does not fit beside its buttons; a dialog kept at least as wide as its title needs shows it
// whole, at any scale.

class QVBoxLayout;
class QWidget;

namespace velmora {

// The width the window's title bar needs: the title, in the title bar's font or the window's
// where that is wider, centred with room on either side for three buttons (minimize, maximize
// and close on one side, the window icon and its margin on the other).
int TitleBarWidth(const QWidget& window);

// Keeps the window at least TitleBarWidth wide, through its top layout, so that a layout that
// fixes the window's size fixes it no narrower; the layout's items are laid out as before.
void KeepTitleWhole(QWidget& window, QVBoxLayout& layout);

}  // namespace velmora
