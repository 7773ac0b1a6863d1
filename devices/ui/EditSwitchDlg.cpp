/*
 * Chooses a switch type and lets the user try it on a live sample. The radio buttons and the
 * sample are kept in step through TypeChosen, and pressing the picture operates the sample itself.
 * EditSwitchType loads the caller's type, runs the dialog and, on OK, takes the type from the
 * sample and not from the buttons.
 */
#include "devices/ui/EditSwitchDlg.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QVBoxLayout>

#include "devices/ui/cDevicePicture.h"
#include "devices/ui/cDialogParts.h"
#include "platform/cWindowTitle.h"

namespace velmora {

namespace {

constexpr double kSampleScale = 2.0;

}  // namespace

TEditSwitchDialog::TEditSwitchDialog(QWidget* parent)
    : QDialog(parent),
      picture_(new TDevicePicture(QSize(96, 96))),
      group_(new QButtonGroup(this)),
      buttons_{} {
  setWindowTitle(tr("Edit Switch Type"));
  sample_.UpdateVertices();
  picture_->SetObject(&sample_, kSampleScale);
  // The press and release handlers change the same sample that the picture draws, so a repaint is
  // enough to show the new state.
  picture_->OnPress = [this] {
    sample_.Press();
    picture_->update();
  };
  picture_->OnRelease = [this] {
    sample_.Release();
    picture_->update();
  };

  auto* types = new QGroupBox(tr("Types"));
  auto* typeList = new QVBoxLayout(types);
  // In the order the dialog lists them.
  for (auto [type, caption] : {std::pair{TInteractiveSwitch::stToggle, QT_TR_NOOP("Toggle")},
                               {TInteractiveSwitch::stPushToMake, QT_TR_NOOP("Push To Make")},
                               {TInteractiveSwitch::stPushToBreak, QT_TR_NOOP("Push To Break")}}) {
    auto* button = new QRadioButton(tr(caption));
    connect(button, &QRadioButton::toggled, this, [this, type](bool on) {
      // The signal comes from the button switched off as well as from the one switched on; only
      // the latter names the new type.
      if (on) TypeChosen(type);
    });
    typeList->addWidget(button);
    group_->addButton(button);
    // Indexed by type, not by place in the list, so that TypeButton can look a button up directly.
    buttons_[type] = button;
  }
  auto* test = new QGroupBox(tr("Test"));
  auto* testLayout = new QVBoxLayout(test);
  testLayout->addWidget(picture_, 0, Qt::AlignCenter);

  auto* groups = new QHBoxLayout;
  groups->addWidget(types);
  groups->addWidget(test);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(groups);
  layout->addWidget(OkCancelButtons(*this));
  KeepTitleWhole(*this, *layout);
  // Done after the connections and the array are in place, so that this first choice also sets the
  // sample's type.
  TypeButton(TInteractiveSwitch::stToggle)->setChecked(true);
  layout->setSizeConstraint(QLayout::SetFixedSize);
}

// Gives null for a type outside 0 to 2, which EditSwitchType uses to detect a type without a
// button.
QRadioButton* TEditSwitchDialog::TypeButton(std::int32_t type) const {
  return type >= 0 && type < 3 ? buttons_[type] : nullptr;
}

bool TEditSwitchDialog::EditSwitchType(std::int32_t& type) {
  // Called directly because a button that is already checked sends no signal, and a type such as 7
  // has no button to send one.
  TypeChosen(type);
  if (QRadioButton* button = TypeButton(type)) {
    button->setChecked(true);
  } else {
    // A type outside the three (read from a file) shows as none chosen and stays unless one is.
    group_->setExclusive(false);
    if (QAbstractButton* chosen = group_->checkedButton()) chosen->setChecked(false);
    group_->setExclusive(true);
  }
  if (exec() != QDialog::Accepted) return false;
  type = sample_.SwitchType;
  return true;
}

void TEditSwitchDialog::TypeChosen(std::int32_t type) {
  sample_.SetSwitchType(type);
  picture_->update();
}

}  // namespace velmora
