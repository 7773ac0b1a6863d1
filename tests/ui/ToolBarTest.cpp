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
};

TEST_F(ToolBars, ANarrowWindowShrinksTheIconsRatherThanHidingCommands) {
  form->resize(1100, 700);
  QTest::qWait(50);
  EXPECT_EQ(Hidden(), QStringList());
  const int wide = form->findChildren<QToolBar*>(QString(), Qt::FindDirectChildrenOnly)
                       .front()
                       ->iconSize()
                       .width();

  form->resize(700, 700);
  QTest::qWait(50);
  EXPECT_EQ(Hidden(), QStringList());
  EXPECT_LT(form->findChildren<QToolBar*>(QString(), Qt::FindDirectChildrenOnly)
                .front()
                ->iconSize()
                .width(),
            wide);

  form->resize(1100, 700);
  QTest::qWait(50);
  EXPECT_EQ(form->findChildren<QToolBar*>(QString(), Qt::FindDirectChildrenOnly)
                .front()
                ->iconSize()
                .width(),
            wide);
}

}  // namespace
}  // namespace velmora::test
