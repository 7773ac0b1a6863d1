#include "platform/cWindowTitle.h"

#include <QApplication>
#include <QFontMetrics>
#include <QSpacerItem>
#include <QStyle>
#include <QVBoxLayout>
#include <QWidget>
#include <algorithm>

namespace velmora {

namespace {

// Buttons of a title bar on its wider side.
constexpr int kTitleBarButtons = 3;

}  // namespace

int TitleBarWidth(const QWidget& window) {
  const QString title = window.windowTitle();
  const QFontMetrics titleBarFont(QApplication::font("QMdiSubWindowTitleBar"));
  const int text = std::max(titleBarFont.horizontalAdvance(title),
                            window.fontMetrics().horizontalAdvance(title));
  // Title-bar buttons are square, as tall as the bar.
  const int button = window.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &window);
  return text + 2 * kTitleBarButtons * button;
}

void KeepTitleWhole(QWidget& window, QVBoxLayout& layout) {
  const QMargins margins = layout.contentsMargins();
  const int width = TitleBarWidth(window) - margins.left() - margins.right();
  // A spacer takes no height and no spacing in a column; only its width counts.
  layout.addSpacerItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Fixed));
}

}  // namespace velmora
