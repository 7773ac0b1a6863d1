#pragma once

// Pieces the device dialogs share: the OK and Cancel buttons, up-down controls, and the guard
// that keeps an error inside a dialog's handler from leaving it.

#include <QSpinBox>
#include <QString>
#include <functional>

#include "model/cUtils.h"

class QDialog;
class QDialogButtonBox;
class QWidget;

namespace velmora {

// "&Ok" (the default, accepting the dialog) and "&Cancel" (rejecting it), translated.
QDialogButtonBox* OkCancelButtons(QDialog& dialog);

// The colour dialog, opened at the colour; on OK the colour becomes the one chosen. False when
// cancelled.
bool ChooseColor(TColor& color, QWidget* parent);

// An up-down whose field can be stepped or typed in, within its range.
class TUpDown : public QSpinBox {
  Q_OBJECT

 public:
  TUpDown(int minimum, int maximum, int position, QWidget* parent = nullptr);
};

// An up-down over positions whose field shows 2 to the power of the position: 1, 2, 4, ...
class TPowerOfTwoUpDown : public TUpDown {
  Q_OBJECT

 public:
  TPowerOfTwoUpDown(int minimum, int maximum, int position, QWidget* parent = nullptr);
  // The number the field shows.
  int Number() const { return 1 << value(); }
  // Takes the position of a number the field can show; false for any other number.
  bool SetNumber(int number);

 protected:
  QString textFromValue(int value) const override;
  int valueFromText(const QString& text) const override;
  QValidator::State validate(QString& text, int& position) const override;

 private:
  // The position whose number the text is; -1 for none.
  int PositionOf(int number) const;
};

// Runs the work of an event handler. An error it raises ends the work and is shown, once the
// event is over, in a box with the error's own text.
void Guarded(QWidget& owner, const std::function<void()>& work);

// The work as a handler for a signal, run through Guarded.
template <class TWork>
auto GuardedHandler(QWidget& owner, TWork work) {
  return [&owner, work] { Guarded(owner, work); };
}

}  // namespace velmora
