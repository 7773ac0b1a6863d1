#pragma once

// The "Edit Sequence" dialog: the pattern of a sequence generator entered on a keypad, in
// binary or in hexadecimal. Made once and kept, so that the Bin/Hex choice persists.

#include <QDialog>
#include <string>

class QLineEdit;
class QRadioButton;

namespace velmora {

class TEditSequenceDialog : public QDialog {
  Q_OBJECT

 public:
  static constexpr int MaxBinDigits = 32;
  static constexpr int MaxHexDigits = 8;

  explicit TEditSequenceDialog(QWidget* parent = nullptr);

  // Shows the dialog on a pattern of "0" and "1"; on OK the pattern becomes the one entered.
  // False when cancelled.
  bool EditSequence(std::string& sequence);

  // The controls, for tests.
  QLineEdit* Field() const { return field_; }
  QRadioButton* BinButton() const { return bin_; }
  QRadioButton* HexButton() const { return hex_; }

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool HexMode() const;
  QRadioButton* ChosenMode() const { return HexMode() ? hex_ : bin_; }
  // A digit, in upper case, of the chosen mode.
  bool IsModeDigit(QChar digit) const;
  void Append(QChar digit);
  void Back();
  void Edit(const QString& text);
  void ModeChosen();
  void Show(const std::string& text);

  QLineEdit* field_;
  QRadioButton* bin_;
  QRadioButton* hex_;
  std::string pattern_;  // given by the caller, shown when the dialog opens
};

}  // namespace velmora
