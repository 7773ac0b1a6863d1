// The windows follow the desktop's palette: on a dark one the Parts Centre's list, the help
// pages and the sequence keypad take its colours, and on a light one they look as they always
// did.

#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QStyle>
#include <QStyleFactory>
#include <QTextBrowser>

#include "UiTestSupport.h"
#include "devices/ui/EditSeqDlg.h"
#include "platform/cHelpViewer.h"
#include "tools/PartsUnit.h"

namespace velmora::test {
namespace {

// Fusion with a dark palette, as a dark desktop gives it, for the length of a test.
class DarkDesktop : public MainWindow {
 protected:
  DarkDesktop() : light_(QApplication::palette()), style_(QApplication::style()->name()) {
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QPalette dark;
    dark.setColor(QPalette::Window, QColor(45, 45, 48));
    dark.setColor(QPalette::WindowText, QColor(225, 225, 225));
    dark.setColor(QPalette::Base, QColor(30, 30, 32));
    dark.setColor(QPalette::AlternateBase, QColor(50, 50, 55));
    dark.setColor(QPalette::Text, QColor(225, 225, 225));
    dark.setColor(QPalette::Button, QColor(60, 60, 64));
    dark.setColor(QPalette::ButtonText, QColor(225, 225, 225));
    dark.setColor(QPalette::Link, QColor(120, 170, 255));
    QApplication::setPalette(dark);
  }
  ~DarkDesktop() override {
    QApplication::setStyle(QStyleFactory::create(style_));
    QApplication::setPalette(light_);
  }
  static bool IsDark(const QColor& colour) { return colour.lightness() < 100; }
  static QColor At(QWidget& widget, QPoint at) { return widget.grab().toImage().pixelColor(at); }

 private:
  QPalette light_;
  QString style_;
};

TEST_F(DarkDesktop, ThePartsListTakesThePalettesColours) {
  Start();
  QWidget& list = *form->PartsCentre().List().viewport();
  list.resize(200, 200);
  EXPECT_TRUE(IsDark(At(list, {190, 190})));
}

TEST_F(DarkDesktop, HelpPagesAreLightOnDark) {
  THelpWindow help;
  help.ShowTopic(QString());
  help.resize(500, 400);
  help.show();
  QWidget& page = *help.Browser().viewport();
  EXPECT_TRUE(IsDark(At(page, {page.width() - 5, page.height() - 5})));
  EXPECT_NE(help.Browser().document()->defaultStyleSheet().indexOf(QStringLiteral("#e1e1e1")),
            -1);  // the palette's text colour
}

TEST_F(DarkDesktop, TheKeypadOfTheSequenceDialogIsDark) {
  TEditSequenceDialog dialog;
  dialog.show();
  QPushButton* key = nullptr;
  for (QPushButton* button : dialog.findChildren<QPushButton*>()) {
    if (button->text() == QStringLiteral("0")) key = button;
  }
  ASSERT_NE(key, nullptr);
  EXPECT_TRUE(IsDark(At(*key, {key->width() / 2, 4})));
}

using LightDesktop = MainWindow;

TEST_F(LightDesktop, ThePartsListAndHelpPagesKeepTheirOwnLightColours) {
  Start();
  QWidget& list = *form->PartsCentre().List().viewport();
  list.resize(200, 200);
  EXPECT_EQ(list.grab().toImage().pixelColor(190, 190), QColor(0xff, 0xff, 0xf0));
  THelpWindow help;
  help.ShowTopic(QString());
  EXPECT_EQ(help.Browser().document()->defaultStyleSheet().indexOf(QStringLiteral("#e1e1e1")), -1);
}

}  // namespace
}  // namespace velmora::test
