/*
 * Supplies the buttons, colour choice, up-downs and error guard that the dialogs are built from.
 * The power-of-two up-down stores a position as its spin box value and converts only at the edges:
 * textFromValue turns it into a number to show, and PositionOf searches the range for the way
 * back. Guarded catches an exception where it arises and leaves the message to a later turn of the
 * event loop.
 */
#include "devices/ui/cDialogParts.h"

#include <QColorDialog>
#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <exception>

#include "platform/cModalDialogs.h"
#include "platform/cQtCanvas.h"

namespace velmora {

QDialogButtonBox* OkCancelButtons(QDialog& dialog) {
  auto* buttons = new QDialogButtonBox(&dialog);
  QPushButton* ok = buttons->addButton(
      QCoreApplication::translate("velmora::OkCancelButtons", "&Ok"), QDialogButtonBox::AcceptRole);
  buttons->addButton(QCoreApplication::translate("velmora::OkCancelButtons", "&Cancel"),
                     QDialogButtonBox::RejectRole);
  ok->setDefault(true);
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  return buttons;
}

bool ChooseColor(TColor& color, QWidget* parent) {
  const QColor chosen =
      QColorDialog::getColor(ToQColor(color), parent, QString(), QColorDialog::DontUseNativeDialog);
  // A cancelled colour dialog returns an invalid colour, and the caller's colour then stays as it
  // was.
  if (!chosen.isValid()) return false;
  color = RGB(chosen.red(), chosen.green(), chosen.blue());
  return true;
}

TUpDown::TUpDown(int minimum, int maximum, int position, QWidget* parent) : QSpinBox(parent) {
  setRange(minimum, maximum);
  setValue(position);
  setWrapping(false);
}

TPowerOfTwoUpDown::TPowerOfTwoUpDown(int minimum, int maximum, int position, QWidget* parent)
    : TUpDown(minimum, maximum, position, parent) {
  setValue(value());  // shows the number, now that the field's text comes from here
}

// Over positions 1 to 4, the number 8 gives 3, while 6 and 32 give -1.
int TPowerOfTwoUpDown::PositionOf(int number) const {
  for (int position = minimum(); position <= maximum(); ++position) {
    if (1 << position == number) return position;
  }
  return -1;
}

bool TPowerOfTwoUpDown::SetNumber(int number) {
  const int position = PositionOf(number);
  if (position < 0) return false;
  setValue(position);
  return true;
}

QString TPowerOfTwoUpDown::textFromValue(int value) const {
  return QString::number(1 << value);
}

int TPowerOfTwoUpDown::valueFromText(const QString& text) const {
  const int position = PositionOf(text.toInt());
  // Text that is no number of the range, such as an unfinished 1, falls back to the current
  // position.
  return position < 0 ? value() : position;
}

// A text on its way to a number the field shows (the 1 of 16) is kept while it is typed.
QValidator::State TPowerOfTwoUpDown::validate(QString& text, int&) const {
  // Over 2, 4, 8 and 16, "16" is acceptable, "1" is intermediate as the start of 16, and "3" is
  // invalid. An empty field is intermediate too, since every number starts with it, so the user
  // can clear it before typing.
  QValidator::State state = QValidator::Invalid;
  for (int position = minimum(); position <= maximum(); ++position) {
    const QString number = textFromValue(position);
    if (number == text) return QValidator::Acceptable;
    if (number.startsWith(text)) state = QValidator::Intermediate;
  }
  return state;
}

void Guarded(QWidget& owner, const std::function<void()>& work) {
  try {
    work();
  } catch (const std::exception& error) {
    // Shown after the event: a box opened from inside a paint or a key event would nest in it.
    const QString text = QString::fromLocal8Bit(error.what());
    // The text is copied because the exception is gone by the time the timer fires. With the owner
    // as context, the call is dropped if the owner is destroyed first.
    QTimer::singleShot(0, &owner, [&owner, text] {
      ShowMessageBox(TMessageKind::Error, text, QMessageBox::Ok, QMessageBox::NoButton, &owner);
    });
  }
}

}  // namespace velmora
