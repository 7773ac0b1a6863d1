/*
 * Lets the user pick a memory type and size while a sample device is redrawn to match. Each change
 * of a control runs SizeSample, which resizes the one sample object that the picture shows. The
 * caller runs ChooseSize and, when it returns true, reads the result from Sample().
 */
#include "devices/ui/ChangeMemoryDlg.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QVBoxLayout>

#include "devices/ui/cDevicePicture.h"
#include "devices/ui/cDialogParts.h"
#include "platform/cWindowTitle.h"

namespace velmora {

TChangeMemoryDialog::TChangeMemoryDialog(QWidget* parent)
    : QDialog(parent),
      ram_(new QRadioButton(tr("RAM"))),
      rom_(new QRadioButton(tr("ROM"))),
      address_(new TUpDown(TMemoryDevice::MinAddressLines, TMemoryDevice::MaxAddressLines, 8)),
      data_(new TPowerOfTwoUpDown(0, 4, 3)),
      picture_(new TDevicePicture(QSize(150, 210))) {
  setWindowTitle(tr("Select Memory Device"));
  ram_->setChecked(true);

  auto* types = new QButtonGroup(this);
  auto* typeGroup = new QGroupBox(tr("Type"));
  auto* typeLayout = new QVBoxLayout(typeGroup);
  // The button group makes the two exclusive, so choosing ROM also switches RAM off. That is why a
  // handler on the RAM button alone notices both choices.
  for (QRadioButton* button : {ram_, rom_}) {
    types->addButton(button);
    typeLayout->addWidget(button);
  }
  auto* sizeGroup = new QGroupBox(tr("Size"));
  auto* sizeLayout = new QFormLayout(sizeGroup);
  sizeLayout->addRow(tr("Address Lines"), address_);
  sizeLayout->addRow(tr("Data Lines"), data_);
  auto* example = new QGroupBox(tr("Example"));
  auto* exampleLayout = new QVBoxLayout(example);
  exampleLayout->addWidget(picture_, 0, Qt::AlignCenter);

  connect(ram_, &QRadioButton::toggled, this, GuardedHandler(*this, [this] { SizeSample(); }));
  // The casts give the two different spin box classes one common type for the loop.
  for (QSpinBox* upDown : {static_cast<QSpinBox*>(address_), static_cast<QSpinBox*>(data_)}) {
    connect(upDown, &QSpinBox::valueChanged, this, GuardedHandler(*this, [this] { SizeSample(); }));
  }

  auto* settings = new QVBoxLayout;
  settings->addWidget(typeGroup);
  settings->addWidget(sizeGroup);
  settings->addStretch();
  auto* groups = new QHBoxLayout;
  groups->addLayout(settings);
  groups->addWidget(example);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(groups);
  layout->addWidget(OkCancelButtons(*this));
  KeepTitleWhole(*this, *layout);
  layout->setSizeConstraint(QLayout::SetFixedSize);
  // Sizes the sample from the starting values before the picture receives it, since no control has
  // changed yet.
  SizeSample();
  picture_->SetObject(&sample_);
}

// Cancelling does not undo anything: the controls and the sample keep the last values tried, and
// the next opening starts from them.
bool TChangeMemoryDialog::ChooseSize() {
  return exec() == QDialog::Accepted;
}

// The vertices are updated after the new size is set and before the repaint, so that the picture
// draws the new shape.
void TChangeMemoryDialog::SizeSample() {
  sample_.SetSize(ram_->isChecked(), address_->value(), data_->Number());
  sample_.UpdateVertices();
  picture_->update();
}

}  // namespace velmora
