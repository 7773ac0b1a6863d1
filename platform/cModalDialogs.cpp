/*
 * Shows message boxes whose icon and title both follow from the message kind, and puts pictures on
 * the clipboard. ShowMessageBox takes its title from MessageTitle and does not return until the
 * box is closed.
 */
#include "platform/cModalDialogs.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>

namespace velmora {

QString MessageTitle(TMessageKind kind) {
  switch (kind) {
    case TMessageKind::Warning:
      return QCoreApplication::translate("velmora::MessageTitle", "Warning");
    case TMessageKind::Error:
      return QCoreApplication::translate("velmora::MessageTitle", "Error");
    case TMessageKind::Information:
      return QCoreApplication::translate("velmora::MessageTitle", "Information");
    // Confirm shares the return below the switch, which also gives a value outside the enumeration
    // a title.
    case TMessageKind::Confirm:
      break;
  }
  return QCoreApplication::translate("velmora::MessageTitle", "Confirm");
}

QMessageBox::StandardButton ShowMessageBox(TMessageKind kind, const QString& text,
                                           QMessageBox::StandardButtons buttons,
                                           QMessageBox::StandardButton defaultButton,
                                           QWidget* parent) {
  // Confirm keeps this icon, as its case below changes nothing.
  QMessageBox::Icon icon = QMessageBox::Question;
  switch (kind) {
    case TMessageKind::Warning:
      icon = QMessageBox::Warning;
      break;
    case TMessageKind::Error:
      icon = QMessageBox::Critical;
      break;
    case TMessageKind::Information:
      icon = QMessageBox::Information;
      break;
    case TMessageKind::Confirm:
      break;
  }
  QMessageBox box(icon, MessageTitle(kind), text, buttons, parent);
  // The text may name a file or quote one: it is never read as markup.
  box.setTextFormat(Qt::PlainText);
  // With NoButton the choice of default is left to QMessageBox.
  if (defaultButton != QMessageBox::NoButton) box.setDefaultButton(defaultButton);
  // exec returns the pressed standard button as an int, hence the cast.
  return static_cast<QMessageBox::StandardButton>(box.exec());
}

void PutPictureOnClipboard(const QImage& picture) {
  QGuiApplication::clipboard()->setImage(picture);
}

}  // namespace velmora
