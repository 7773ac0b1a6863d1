#pragma once

// GridSetupDlg.h: TGridSetupDialog, the "Grid Setup" dialog.
// The "Grid Setup" dialog: grid spacing, dot frequency, rotation step, snap and show flags.

#include <QDialog>

#include "editor/cSnapGrid.h"

class QCheckBox;
class QLineEdit;
class QSpinBox;

namespace velmora {

class TGridSetupDialog : public QDialog {
  Q_OBJECT

 public:
  explicit TGridSetupDialog(QWidget* parent = nullptr);

  // Exchange fields, copied in by the caller before showing and back by "&Ok".
  bool SnapToGrid = true;
  bool ShowGrid = true;
  int RotationAngle = 5;
  int GridSize = 10;
  int DisplayFrequency = 1;

  // Shows the dialog for the grid and, on OK, copies the fields into it. True when the surface
  // must be repainted: the show flag, the grid size or the display frequency changed.
  bool EditGrid(TGrid& grid);

  // The controls, for tests.
  QSpinBox* GridUpDown() const { return grid_; }
  QSpinBox* DisplayUpDown() const { return display_; }
  QSpinBox* AngleUpDown() const { return angle_; }
  QLineEdit* DisplayEdit() const { return displayEdit_; }
  QCheckBox* SnapBox() const { return snap_; }
  QCheckBox* ShowBox() const { return show_; }

 public slots:
  // "&Ok": the controls go back into the exchange fields.
  void accept() override;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void UpdateDisplayEdit();

  QSpinBox* grid_;
  QSpinBox* display_;
  QSpinBox* angle_;
  QLineEdit* displayEdit_;
  QCheckBox* snap_;
  QCheckBox* show_;
};

}  // namespace velmora
