/*
 * Lets the user edit a name kept as Windows-1252 bytes, in a modal dialog with one small text
 * field. EditName converts the name to Unicode for the field, runs the dialog and converts the
 * text back only after OK. The constructor installs the dialog as the field's event filter, which
 * is how Enter reaches the dialog instead of the text.
 */
#include "app/NameMacroDlg.h"

#include <QDialogButtonBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include "devices/ui/cDialogParts.h"
#include "platform/cWin1252.h"
#include "platform/cWindowTitle.h"

namespace velmora {

namespace {

// Only marked for translation here and looked up by tr() in the constructor. The context must stay
// the full class name, or tr() finds no translation.
const char* const kNote = QT_TRANSLATE_NOOP(
    "velmora::TNameMacroDialog",
    "Name Macro can be used to display a more meaningful name when the 'Macro Name' view option "
    "is selected from the parts centre main menu.");

}  // namespace

TNameMacroDialog::TNameMacroDialog(QWidget* parent) : QDialog(parent), field_(new QPlainTextEdit) {
  setWindowTitle(tr("Name Macro"));
  field_->setFixedSize(280, 60);
  field_->installEventFilter(this);
  auto* group = new QGroupBox(tr("Text"));
  auto* groupLayout = new QVBoxLayout(group);
  groupLayout->addWidget(field_);
  auto* note = new QLabel(tr(kNote));
  note->setWordWrap(true);
  note->setFixedWidth(280);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(group);
  layout->addWidget(note);
  layout->addWidget(OkCancelButtons(*this));
  KeepTitleWhole(*this, *layout);
  // The window keeps to the size its layout asks for, so the user cannot resize it.
  layout->setSizeConstraint(QLayout::SetFixedSize);
}

bool TNameMacroDialog::EditName(std::string& name) {
  field_->setPlainText(FromWin1252(name));
  // Leaves before the assignment, so a cancelled edit keeps the caller's name as it was.
  if (exec() != QDialog::Accepted) return false;
  name = ToWin1252(field_->toPlainText());
  return true;
}

void TNameMacroDialog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  field_->setFocus();
}

// The field takes no line breaks: Enter goes to the dialog, whose default button is OK.
bool TNameMacroDialog::eventFilter(QObject* watched, QEvent* event) {
  if (watched == field_ && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      keyPressEvent(static_cast<QKeyEvent*>(event));
      // True ends the event here; otherwise the field would also put in a line break.
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

}  // namespace velmora
