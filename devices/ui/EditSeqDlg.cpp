/*
 * Edits a bit pattern as text, typed on an on-screen keypad or on the keyboard, in binary or
 * hexadecimal. EditSequence stores the caller's pattern, showEvent puts it in the field in the
 * chosen mode, and on OK the field is turned back into binary. The field is read-only, and both
 * kinds of input end in Append, Back or Edit. The keyboard focus stays on the chosen mode's
 * button, where an event filter catches the keys.
 */
#include "devices/ui/EditSeqDlg.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "devices/ui/cDialogParts.h"
#include "model/cUtils.h"
#include "platform/cWindowTitle.h"

namespace velmora {

namespace {

const QString kHexDigits = QStringLiteral("0123456789ABCDEF");

QPushButton* KeypadButton(const QString& caption, int width) {
  auto* button = new QPushButton(caption);
  // A click must not take the focus from the mode button, or the next typed digit would miss the
  // event filter.
  button->setFocusPolicy(Qt::NoFocus);
  button->setFixedSize(width, 28);
  button->setStyleSheet(
      QStringLiteral("QPushButton { border: 1px solid palette(dark); border-radius: 13px;"
                     " background: palette(button); color: palette(button-text); }"
                     "QPushButton:pressed { background: palette(mid); }"));
  return button;
}

}  // namespace

TEditSequenceDialog::TEditSequenceDialog(QWidget* parent)
    : QDialog(parent),
      field_(new QLineEdit),
      bin_(new QRadioButton(tr("Bin"))),
      hex_(new QRadioButton(tr("Hex"))) {
  setWindowTitle(tr("Edit Sequence"));
  field_->setReadOnly(true);
  field_->setFocusPolicy(Qt::NoFocus);
  field_->setAlignment(Qt::AlignRight);
  hex_->setChecked(true);
  auto* modes = new QButtonGroup(this);
  modes->addButton(bin_);
  modes->addButton(hex_);
  // Connected after the initial setChecked, so that setting the starting mode converts nothing.
  // One button's signal is enough, as the other changes with it.
  connect(hex_, &QRadioButton::toggled, this, GuardedHandler(*this, [this] { ModeChosen(); }));
  for (QRadioButton* mode : {bin_, hex_})
    mode->installEventFilter(this);

  auto* keypad = new QGridLayout;
  for (int i = 0; i < kHexDigits.size(); ++i) {
    const QChar digit = kHexDigits[i];
    QPushButton* button = KeypadButton(digit, 32);
    button->setObjectName(QStringLiteral("Key") + digit);
    connect(button, &QPushButton::clicked, this,
            GuardedHandler(*this, [this, digit] { Append(digit); }));
    // Four keys to a row in digit order: "A" has index 10 and lands in row 2, column 2, counted
    // from 0.
    keypad->addWidget(button, i / 4, i % 4);
  }
  QPushButton* clear = KeypadButton(tr("Clear"), 68);
  QPushButton* back = KeypadButton(tr("Back"), 68);
  clear->setObjectName(QStringLiteral("KeyClear"));
  back->setObjectName(QStringLiteral("KeyBack"));
  connect(clear, &QPushButton::clicked, this, [this] { Edit(QString()); });
  connect(back, &QPushButton::clicked, this, [this] { Back(); });
  // Clear and Back share the row below the sixteen digits, each across two columns.
  keypad->addWidget(clear, 4, 0, 1, 2);
  keypad->addWidget(back, 4, 2, 1, 2);
  // Its keys stay together when the dialog is wider than they are.
  keypad->setAlignment(Qt::AlignHCenter);

  auto* modeRow = new QHBoxLayout;
  modeRow->addWidget(bin_);
  modeRow->addWidget(hex_);
  modeRow->addStretch();
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(field_);
  layout->addLayout(modeRow);
  layout->addLayout(keypad);
  layout->addWidget(OkCancelButtons(*this));
  KeepTitleWhole(*this, *layout);
  layout->setSizeConstraint(QLayout::SetFixedSize);
}

// The field is filled by showEvent, which exec() brings about. On cancel the caller's text is not
// touched; on OK it receives binary text whichever mode was in use.
bool TEditSequenceDialog::EditSequence(std::string& sequence) {
  pattern_ = sequence;
  if (exec() != QDialog::Accepted) return false;
  const std::string entered = field_->text().toStdString();
  sequence = HexMode() ? HexToBin(entered) : entered;
  return true;
}

bool TEditSequenceDialog::HexMode() const {
  return hex_->isChecked();
}

void TEditSequenceDialog::Show(const std::string& text) {
  field_->setText(QString::fromStdString(text));
}

void TEditSequenceDialog::showEvent(QShowEvent* event) {
  Guarded(*this, [this] { Show(HexMode() ? BinToHex(pattern_) : pattern_); });
  QDialog::showEvent(event);
  ChosenMode()->setFocus();
}

// The mode has already changed when this runs, while the field still holds text of the former one.
// Hexadecimal chosen now therefore means that the text is binary.
void TEditSequenceDialog::ModeChosen() {
  const std::string shown = field_->text().toStdString();
  Show(HexMode() ? BinToHex(shown) : HexToBin(shown));
}

// The position in kHexDigits is the digit's value: "A" gives 10, valid below 16 but not below 2. A
// lower-case letter is not found and gives -1, so callers convert to upper case first.
bool TEditSequenceDialog::IsModeDigit(QChar digit) const {
  const int value = kHexDigits.indexOf(digit);
  return value >= 0 && value < (HexMode() ? 16 : 2);
}

// Digits beyond the limit and digits the mode does not know are refused.
void TEditSequenceDialog::Append(QChar digit) {
  // Eight hexadecimal digits make the same 32 bits as the binary limit. A longer pattern from the
  // caller is shown uncut and merely takes no further digits.
  const bool room = field_->text().size() < (HexMode() ? MaxHexDigits : MaxBinDigits);
  // A refused digit still goes through Edit with the text unchanged, so that the focus returns to
  // the mode button.
  Edit(IsModeDigit(digit) && room ? field_->text() + digit : field_->text());
}

void TEditSequenceDialog::Back() {
  QString text = field_->text();
  // On an empty text this does nothing, so Back needs no check.
  text.chop(1);
  Edit(text);
}

// After every key the chosen mode's button has the keyboard again.
void TEditSequenceDialog::Edit(const QString& text) {
  field_->setText(text);
  ChosenMode()->setFocus();
}

// The chosen mode's button takes the keyboard: digits, in hexadecimal also the letters A to F in
// either case, Backspace for "Back" and Delete for "Clear".
bool TEditSequenceDialog::eventFilter(QObject* watched, QEvent* event) {
  // Returning true uses the key up; any other key goes on to the usual handling, which leaves the
  // dialog's own keys working.
  if (event->type() != QEvent::KeyPress) return QDialog::eventFilter(watched, event);
  const auto& key = static_cast<const QKeyEvent&>(*event);
  if (key.key() == Qt::Key_Backspace) {
    Back();
    return true;
  }
  if (key.key() == Qt::Key_Delete) {
    Edit(QString());
    return true;
  }
  const QString typed = key.text();
  if (typed.size() == 1 && IsModeDigit(typed[0].toUpper())) {
    Guarded(*this, [this, digit = typed[0].toUpper()] { Append(digit); });
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

}  // namespace velmora
