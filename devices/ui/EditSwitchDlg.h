#pragma once

// The "Edit Switch Type" dialog: toggle, push to make or push to break, with a sample switch
// that the user can press to try the type.

#include <QDialog>
#include <cstdint>

#include "devices/cInteractive.h"

class QButtonGroup;
class QRadioButton;

namespace velmora {

class TDevicePicture;

class TEditSwitchDialog : public QDialog {
  Q_OBJECT

 public:
  explicit TEditSwitchDialog(QWidget* parent = nullptr);

  // Shows the dialog on a switch type; on OK the type becomes the one chosen. False when
  // cancelled.
  bool EditSwitchType(std::int32_t& type);

  // For tests: the sample and the picture it is drawn in.
  const TInteractiveSwitch& Sample() const { return sample_; }
  TDevicePicture* Picture() const { return picture_; }
  QRadioButton* TypeButton(std::int32_t type) const;

 private:
  void TypeChosen(std::int32_t type);

  TInteractiveSwitch sample_;
  TDevicePicture* picture_;
  QButtonGroup* group_;
  QRadioButton* buttons_[3];  // by switch type
};

}  // namespace velmora
