/*
 * Collects the format, line count and pin side of a numeric display, and shows a live example
 * built from a real TNumericDevice. The controls are the only store of the settings: Load fills
 * them, Chosen reads them, and Run joins the two around exec. Each change of a setting goes
 * through UpdatePreview, which replaces the whole example device. ChooseNew starts from the
 * controls as they stand, while EditProperties loads them first and hides the size group.
 */
#include "devices/ui/NumberOutDlg.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

#include "devices/ui/cDevicePicture.h"
#include "devices/ui/cDialogParts.h"
#include "platform/cWindowTitle.h"

namespace velmora {

// The up-down counts in powers of two: positions 1 to 4 stand for 2, 4, 8 and 16 lines, and it
// starts at position 2, which is 4 lines.
TNumberOutDialog::TNumberOutDialog(QWidget* parent)
    : QDialog(parent),
      binary_(new QRadioButton(tr("Binary"))),
      hexadecimal_(new QRadioButton(tr("Hexadecimal"))),
      decimal_(new QRadioButton(tr("Decimal"))),
      twosComplement_(new QCheckBox(tr("Two's complement interpretation"))),
      sizeGroup_(new QGroupBox(tr("Size"))),
      lines_(new TPowerOfTwoUpDown(1, 4, 2)),
      picture_(new TDevicePicture(QSize(220, 60))),
      suppress_(new QCheckBox(tr("Suppress leading zero"))),
      pinsBottom_(new QCheckBox(tr("Connection pins at bottom"))) {
  setWindowTitle(tr("Numeric Output"));
  // The starting state is set before the signals are connected, so that no preview is built until
  // the layout is complete.
  binary_->setChecked(true);
  twosComplement_->setEnabled(false);
  suppress_->setChecked(true);

  auto* formats = new QButtonGroup(this);
  auto* formatGroup = new QGroupBox(tr("Display Format"));
  auto* formatLayout = new QVBoxLayout(formatGroup);
  for (QRadioButton* button : {binary_, hexadecimal_, decimal_}) {
    formats->addButton(button);
    formatLayout->addWidget(button);
  }
  formatLayout->addWidget(twosComplement_);

  auto* sizeLayout = new QHBoxLayout(sizeGroup_);
  sizeLayout->addWidget(new QLabel(tr("Input Lines")));
  sizeLayout->addWidget(lines_);
  sizeLayout->addStretch();

  auto* example = new QGroupBox(tr("Example"));
  auto* exampleLayout = new QVBoxLayout(example);
  exampleLayout->addWidget(picture_, 0, Qt::AlignCenter);
  exampleLayout->addWidget(suppress_);
  exampleLayout->addWidget(pinsBottom_);

  // Only the enabled state follows the decimal button; the box keeps its check mark while another
  // format is chosen.
  connect(decimal_, &QRadioButton::toggled, twosComplement_, &QCheckBox::setEnabled);
  for (QAbstractButton* control : std::initializer_list<QAbstractButton*>{
           binary_, hexadecimal_, decimal_, twosComplement_, suppress_, pinsBottom_}) {
    // Changing the format toggles two radio buttons, the old one off and the new one on, so the
    // preview is rebuilt for both.
    connect(control, &QAbstractButton::toggled, this,
            GuardedHandler(*this, [this] { UpdatePreview(); }));
  }
  connect(lines_, &QSpinBox::valueChanged, this,
          GuardedHandler(*this, [this] { UpdatePreview(); }));

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(formatGroup);
  layout->addWidget(sizeGroup_);
  layout->addWidget(example);
  layout->addWidget(OkCancelButtons(*this));
  KeepTitleWhole(*this, *layout);
  layout->setSizeConstraint(QLayout::SetFixedSize);
  // Builds the first device, which Preview() relies on when it dereferences preview_.
  UpdatePreview();
}

QRadioButton* TNumberOutDialog::FormatButton(std::int32_t format) const {
  // Compares the whole value, so a format that still carries the two's complement or zero
  // suppression flag does not find its button.
  switch (format) {
    case dfBinary:
      return binary_;
    case dfHexadecimal:
      return hexadecimal_;
    case dfDecimal:
      return decimal_;
    default:
      return nullptr;
  }
}

bool TNumberOutDialog::ChooseNew(TNumericSettings& settings) {
  return Run(true, settings);
}

bool TNumberOutDialog::EditProperties(TNumericSettings& settings) {
  Load(settings);
  const std::int32_t lineCount = settings.LineCount;
  if (!Run(false, settings)) return false;
  // Chosen reports the number in the hidden up-down, which need not be the display's own:
  // SetNumber refuses a count such as 1 and leaves the old position. Putting the saved count back
  // keeps the display's size whatever the control holds.
  settings.LineCount = lineCount;
  return true;
}

// Settings are written only on OK, so a cancelled dialog leaves the caller's values untouched.
bool TNumberOutDialog::Run(bool offerSize, TNumericSettings& settings) {
  sizeGroup_->setVisible(offerSize);
  if (exec() != QDialog::Accepted) return false;
  settings = Chosen();
  return true;
}

// The format the display shows: decimal before hexadecimal before binary, as it reads the bits.
void TNumberOutDialog::Load(const TNumericSettings& settings) {
  const std::int32_t format = settings.DisplayFormat;
  QRadioButton* chosen = (format & dfDecimal)       ? decimal_
                         : (format & dfHexadecimal) ? hexadecimal_
                                                    : binary_;
  chosen->setChecked(true);
  twosComplement_->setChecked((format & dfTwosComplement) != 0);
  suppress_->setChecked((format & dfSuppressZeros) != 0);
  pinsBottom_->setChecked(settings.PinsBottom);
  lines_->SetNumber(settings.LineCount);
}

TNumericSettings TNumberOutDialog::Chosen() const {
  std::int32_t format = suppress_->isChecked() ? dfSuppressZeros : 0;
  if (binary_->isChecked()) {
    format |= dfBinary;
  } else if (hexadecimal_->isChecked()) {
    format |= dfHexadecimal;
  } else {
    format |= dfDecimal;
    // The box may still be checked while disabled, so its flag counts only under decimal. Decimal
    // with both boxes checked gives dfSuppressZeros | dfDecimal | dfTwosComplement.
    if (twosComplement_->isChecked()) format |= dfTwosComplement;
  }
  return {format, lines_->Number(), pinsBottom_->isChecked()};
}

// A display of the chosen kind with every input high.
void TNumberOutDialog::UpdatePreview() {
  const TNumericSettings chosen = Chosen();
  auto preview = std::make_unique<TNumericDevice>();
  preview->SetLineCount(chosen.LineCount);
  preview->SetPinsBottom(chosen.PinsBottom);
  preview->DisplayFormat = chosen.DisplayFormat;
  // Runs after the line count is set, so that it covers the pins of the chosen size. With 4 lines
  // the inputs are 1111, which is 15, or -1 as two's complement.
  for (int i = 0; i < preview->PinCount(); ++i)
    preview->Pin(i)->Value = 1;
  EvalResult result;
  preview->Calculate(result);
  preview->UpdateVertices();
  // The picture holds a bare pointer, so it must be given the new device before the assignment
  // below destroys the old one.
  picture_->SetObject(preview.get());
  preview_ = std::move(preview);
}

}  // namespace velmora
