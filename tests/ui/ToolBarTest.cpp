// The toolbars keep every command in sight in a narrow window, as on a screen scaled to 2x.

#include <QTest>
#include <QToolBar>

#include "UiTestSupport.h"

namespace velmora::test {
namespace {

class ToolBars : public MainWindow {
 protected:
  ToolBars() { Start(); }
  // Commands whose button is not shown: behind a toolbar's overflow button.
  QStringList Hidden() {
    QStringList hidden;
    for (QToolBar* bar : form->findChildren<QToolBar*>(QString(), Qt::FindDirectChildrenOnly)) {
      for (QAction* action : bar->actions()) {
        if (action->isSeparator() || !action->isVisible()) continue;
        QWidget* button = bar->widgetForAction(action);
        if (button == nullptr || !button->isVisible()) hidden.append(action->objectName());
      }
    }
    return hidden;
  }
  int IconWidth() {
    return form->findChildren<QToolBar*>(QString(), Qt::FindDirectChildrenOnly)
        .front()
        ->iconSize()
        .width();
  }
  // The window resized, once its toolbars have laid out the new width.
  void ResizeTo(int width) {
    form->resize(width, 700);
    EXPECT_TRUE(QTest::qWaitFor([&] { return form->width() == width; })) << width;
    QApplication::sendPostedEvents();
  }
};

TEST_F(ToolBars, ANarrowWindowShrinksTheIconsRatherThanHidingCommands) {
  ResizeTo(1100);
  EXPECT_EQ(Hidden(), QStringList());
  const int wide = IconWidth();

  ResizeTo(700);
  EXPECT_TRUE(QTest::qWaitFor([&] { return IconWidth() < wide; })) << IconWidth();
  EXPECT_EQ(Hidden(), QStringList());

  ResizeTo(1100);
  EXPECT_TRUE(QTest::qWaitFor([&] { return IconWidth() == wide; })) << IconWidth();
  EXPECT_EQ(Hidden(), QStringList());
}

}  // namespace
}  // namespace velmora::test
