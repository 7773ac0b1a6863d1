/*
 * Edits the text and overbar of a label in a small modal dialog. EditLabel fills both controls
 * from its arguments, runs the dialog, and writes the arguments back only on OK. The text is
 * converted from Windows-1252 on the way in and back to it on the way out.
 */
#include "devices/ui/RenameDlg.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QVBoxLayout>

#include "devices/ui/cDialogParts.h"
#include "platform/cWin1252.h"
#include "platform/cWindowTitle.h"

namespace velmora {

TRenameDialog::TRenameDialog(QWidget* parent)
    : QDialog(parent), field_(new QLineEdit), overbar_(new QCheckBox(tr("Overbar"))) {
  setWindowTitle(tr("Edit Text"));
  field_->setMinimumWidth(200);
  auto* group = new QGroupBox(tr("Text"));
  auto* groupLayout = new QVBoxLayout(group);
  groupLayout->addWidget(field_);
  groupLayout->addWidget(overbar_);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(group);
  layout->addWidget(OkCancelButtons(*this));
  KeepTitleWhole(*this, *layout);
  layout->setSizeConstraint(QLayout::SetFixedSize);
}

bool TRenameDialog::EditLabel(std::string& text, bool& overbar) {
  field_->setText(FromWin1252(text));
  overbar_->setChecked(overbar);
  if (exec() != QDialog::Accepted) return false;
  text = ToWin1252(field_->text());
  overbar = overbar_->isChecked();
  return true;
}

// Runs at each showing, so a dialog used again starts in the text field and not on the control
// that had the focus when it closed.
void TRenameDialog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  field_->setFocus();
}

}  // namespace velmora
