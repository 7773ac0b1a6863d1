/*
 * Carries grid settings between a TGrid and the dialog's controls, with the exchange fields as the
 * stage in between. EditGrid fills the fields from the grid and runs the dialog, showEvent loads
 * them into the controls, accept reads the controls back, and EditGrid then writes the fields to
 * the grid. Cancel does not pass through accept, so the grid stays as it was.
 */
#include "editor/ui/GridSetupDlg.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "platform/cWindowTitle.h"

namespace velmora {

namespace {

// An up-down whose text can be stepped but not typed.
QSpinBox* UpDown(int minimum, int maximum, int step) {
  auto* spin = new QSpinBox;
  spin->setRange(minimum, maximum);
  spin->setSingleStep(step);
  spin->setWrapping(false);
  // Read-only goes on the inner line edit, because on the spin box itself it would stop the arrows
  // as well.
  if (auto* edit = spin->findChild<QLineEdit*>()) edit->setReadOnly(true);
  return spin;
}

}  // namespace

TGridSetupDialog::TGridSetupDialog(QWidget* parent)
    : QDialog(parent),
      grid_(UpDown(5, 60, 5)),
      display_(UpDown(1, 5, 1)),
      angle_(UpDown(5, 90, 5)),
      displayEdit_(new QLineEdit),
      snap_(new QCheckBox(tr("Snap to grid"))),
      show_(new QCheckBox(tr("Show grid"))) {
  setWindowTitle(tr("Grid Setup"));
  displayEdit_->setReadOnly(true);

  auto* group = new QGroupBox(tr("Grid Setup"));
  auto* fields = new QGridLayout(group);
  fields->addWidget(new QLabel(tr("Grid Frequency:")), 0, 0);
  fields->addWidget(grid_, 0, 1, 1, 2);
  fields->addWidget(new QLabel(tr("Display Frequency:")), 1, 0);
  fields->addWidget(displayEdit_, 1, 1);
  fields->addWidget(display_, 1, 2);
  fields->addWidget(new QLabel(tr("Rotation Angle")), 2, 0);
  fields->addWidget(angle_, 2, 1, 1, 2);
  auto* line = new QFrame;
  line->setFrameShape(QFrame::HLine);
  fields->addWidget(line, 3, 0, 1, 3);
  fields->addWidget(snap_, 4, 0, 1, 3);
  fields->addWidget(show_, 5, 0, 1, 3);

  auto* buttons = new QDialogButtonBox;
  QPushButton* ok = buttons->addButton(tr("&Ok"), QDialogButtonBox::AcceptRole);
  buttons->addButton(tr("&Cancel"), QDialogButtonBox::RejectRole);
  ok->setDefault(true);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(grid_, &QSpinBox::valueChanged, this, [this] { UpdateDisplayEdit(); });
  connect(display_, &QSpinBox::valueChanged, this, [this] { UpdateDisplayEdit(); });

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(group);
  layout->addWidget(buttons);
  KeepTitleWhole(*this, *layout);
  setFixedSize(sizeHint());
}

// The fields are filled before QDialog::accept ends the dialog, since EditGrid reads them as soon
// as exec returns.
void TGridSetupDialog::accept() {
  SnapToGrid = snap_->isChecked();
  ShowGrid = show_->isChecked();
  RotationAngle = angle_->value();
  GridSize = grid_->value();
  DisplayFrequency = display_->value();
  QDialog::accept();
}

// With a display frequency of 3 and a grid of 10 the edit reads 30.
void TGridSetupDialog::UpdateDisplayEdit() {
  // The edit shows the spacing of the dots in drawing units, not the frequency itself.
  displayEdit_->setText(QString::number(display_->value() * grid_->value()));
}

void TGridSetupDialog::showEvent(QShowEvent* event) {
  snap_->setChecked(SnapToGrid);
  show_->setChecked(ShowGrid);
  // setValue limits a value to the box's range: a grid size of 3 would show as 5, and OK would
  // then write 5 back.
  grid_->setValue(GridSize);
  display_->setValue(DisplayFrequency);
  angle_->setValue(RotationAngle);
  // Needed although both boxes are connected to it: a value equal to the one already held sends no
  // signal, as with 5 and 1 in fresh boxes, and the edit would stay empty.
  UpdateDisplayEdit();
  QDialog::showEvent(event);
}

bool TGridSetupDialog::EditGrid(TGrid& grid) {
  SnapToGrid = grid.SnapToGrid;
  ShowGrid = grid.ShowGrid;
  RotationAngle = grid.RotationStep;
  GridSize = grid.GridSize;
  DisplayFrequency = grid.DisplayFrequency;
  if (exec() != QDialog::Accepted) return false;
  // Compared before the grid is overwritten below. Snap and rotation step are left out because
  // they change nothing on screen.
  const bool repaint = grid.ShowGrid != ShowGrid || grid.GridSize != GridSize ||
                       grid.DisplayFrequency != DisplayFrequency;
  grid.ShowGrid = ShowGrid;
  grid.GridSize = GridSize;
  grid.SnapToGrid = SnapToGrid;
  grid.RotationStep = RotationAngle;
  grid.DisplayFrequency = DisplayFrequency;
  return repaint;
}

}  // namespace velmora
