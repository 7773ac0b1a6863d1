#pragma once

// The "Numeric Output" dialog: the display format, the number of input lines and the side of the
// pins of a numeric display, with a preview. Made once and kept, so that its settings persist.

#include <QDialog>
#include <cstdint>
#include <memory>

#include "devices/cOutput.h"

class QCheckBox;
class QGroupBox;
class QRadioButton;

namespace velmora {

class TDevicePicture;
class TPowerOfTwoUpDown;

struct TNumericSettings {
  std::int32_t DisplayFormat = 0;
  std::int32_t LineCount = 0;
  bool PinsBottom = false;
};

class TNumberOutDialog : public QDialog {
  Q_OBJECT

 public:
  explicit TNumberOutDialog(QWidget* parent = nullptr);

  // For a display about to be placed: the settings last used, the number of lines included.
  // False when cancelled.
  bool ChooseNew(TNumericSettings& settings);
  // For a display placed before: its settings are shown, its number of lines cannot change. On
  // OK the format and the side of the pins become the ones chosen. False when cancelled.
  bool EditProperties(TNumericSettings& settings);

  // The controls and the preview, for tests.
  QRadioButton* FormatButton(std::int32_t format) const;
  QCheckBox* TwosComplementBox() const { return twosComplement_; }
  QCheckBox* SuppressBox() const { return suppress_; }
  QCheckBox* PinsBottomBox() const { return pinsBottom_; }
  TPowerOfTwoUpDown* LinesUpDown() const { return lines_; }
  QGroupBox* SizeGroup() const { return sizeGroup_; }
  const TNumericDevice& Preview() const { return *preview_; }

 private:
  bool Run(bool offerSize, TNumericSettings& settings);
  void Load(const TNumericSettings& settings);
  TNumericSettings Chosen() const;
  void UpdatePreview();

  QRadioButton* binary_;
  QRadioButton* hexadecimal_;
  QRadioButton* decimal_;
  QCheckBox* twosComplement_;
  QGroupBox* sizeGroup_;
  TPowerOfTwoUpDown* lines_;
  TDevicePicture* picture_;
  QCheckBox* suppress_;
  QCheckBox* pinsBottom_;
  std::unique_ptr<TNumericDevice> preview_;
};

}  // namespace velmora
