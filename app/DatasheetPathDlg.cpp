/*
 * Edits a search path in a single text field. Execute fills the field, runs the dialog modally and
 * writes the text back only on acceptance, so cancelling leaves the caller's string alone.
 */
#include "app/DatasheetPathDlg.h"

#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "devices/ui/cDialogParts.h"
#include "platform/cWindowTitle.h"

namespace velmora {

namespace {

// Marked for extraction under the dialog's context by name, since the literal stands outside the
// class; tr(kNote) translates it when the dialog is built.
const char* const kNote = QT_TRANSLATE_NOOP(
    "velmora::TDatasheetPathDialog",
    "The default Velmora path is searched first in an attempt to locate a datasheet.  If the "
    "search fails, the above search path is used.");

}  // namespace

TDatasheetPathDialog::TDatasheetPathDialog(QWidget* parent)
    : QDialog(parent), path_(new QLineEdit) {
  setWindowTitle(tr("Datasheet Path"));
  path_->setObjectName(QStringLiteral("PathField"));
  path_->setMinimumWidth(320);
  auto* group = new QGroupBox(tr("Path"));
  auto* groupLayout = new QVBoxLayout(group);
  groupLayout->addWidget(path_);
  auto* note = new QLabel(tr(kNote));
  note->setWordWrap(true);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(group);
  layout->addWidget(note);
  layout->addWidget(OkCancelButtons(*this));
  KeepTitleWhole(*this, *layout);
}

// The text goes back as typed: an empty field gives an empty path.
bool TDatasheetPathDialog::Execute(QString& path) {
  path_->setText(path);
  if (exec() != QDialog::Accepted) return false;
  path = path_->text();
  return true;
}

}  // namespace velmora
