/*
 * Checks the message boxes and the picture clipboard against a live Qt application. ShowMessageBox
 * blocks until its box is closed, so each case first queues a timer callback that finds the open
 * box, records its title and icon, and presses the button. The pressed button must then come back
 * as the return value.
 */
#include "platform/cModalDialogs.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QTimer>

namespace velmora {
namespace {

// Presses a button of the next message box to open, once it is up.
void PressWhenShown(QMessageBox::StandardButton button, QString* title, QMessageBox::Icon* icon) {
  // The callback runs from the box's own event loop, while the caller is still blocked, so the
  // title and icon pointers must stay valid until then.
  QTimer::singleShot(0, [=] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    // If the timer fires before the box is up, it queues itself again for another turn.
    if (!box) {
      PressWhenShown(button, title, icon);
      return;
    }
    *title = box->windowTitle();
    *icon = box->icon();
    box->button(button)->click();
  });
}

TEST(ModalDialogs, EachKindHasItsTitleAndReturnsThePressedButton) {
  struct TCase {
    TMessageKind Kind;
    const char* Title;
    QMessageBox::Icon Icon;
    QMessageBox::StandardButtons Buttons;
    QMessageBox::StandardButton Pressed;
  };
  const TCase cases[] = {
      {TMessageKind::Warning, "Warning", QMessageBox::Warning, QMessageBox::Ok, QMessageBox::Ok},
      {TMessageKind::Error, "Error", QMessageBox::Critical, QMessageBox::Ok, QMessageBox::Ok},
      {TMessageKind::Information, "Information", QMessageBox::Information,
       QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Cancel},
      {TMessageKind::Confirm, "Confirm", QMessageBox::Question,
       QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::No},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Title);
    QString title;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    PressWhenShown(c.Pressed, &title, &icon);
    EXPECT_EQ(ShowMessageBox(c.Kind, QStringLiteral("Save changes?"), c.Buttons), c.Pressed);
    EXPECT_EQ(title, c.Title);
    EXPECT_EQ(icon, c.Icon);
  }
}

TEST(ModalDialogs, PictureReachesTheClipboard) {
  // The red pixel is off centre, so a mirrored picture would differ. The result is converted back
  // to RGB32 because QImage compares images of different formats as unequal.
  QImage picture(12, 8, QImage::Format_RGB32);
  picture.fill(Qt::white);
  picture.setPixel(3, 4, qRgb(255, 0, 0));
  PutPictureOnClipboard(picture);
  QImage back = QGuiApplication::clipboard()->image().convertToFormat(QImage::Format_RGB32);
  EXPECT_EQ(back, picture);
}

}  // namespace
}  // namespace velmora
