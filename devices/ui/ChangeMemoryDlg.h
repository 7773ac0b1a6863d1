#pragma once

// The "Select Memory Device" dialog: RAM or ROM, the address and data lines, and a sample device
// of the size chosen. Made once and kept, with its sample.

#include <QDialog>

#include "devices/cMemory.h"

class QRadioButton;

namespace velmora {

class TDevicePicture;
class TPowerOfTwoUpDown;
class TUpDown;

class TChangeMemoryDialog : public QDialog {
  Q_OBJECT

 public:
  explicit TChangeMemoryDialog(QWidget* parent = nullptr);

  // Shows the dialog; on OK the sample has the type and size chosen. False when cancelled.
  bool ChooseSize();
  const TMemoryDevice& Sample() const { return sample_; }

  // The controls, for tests.
  QRadioButton* RamButton() const { return ram_; }
  QRadioButton* RomButton() const { return rom_; }
  TUpDown* AddressUpDown() const { return address_; }
  TPowerOfTwoUpDown* DataUpDown() const { return data_; }

 private:
  void SizeSample();

  TMemoryDevice sample_;
  QRadioButton* ram_;
  QRadioButton* rom_;
  TUpDown* address_;
  TPowerOfTwoUpDown* data_;
  TDevicePicture* picture_;
};

}  // namespace velmora
