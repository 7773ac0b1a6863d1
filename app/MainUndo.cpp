// The main window: undo and redo of the edits of the circuit.

#include <QAction>
#include <QMenu>

#include "app/MainUnit.h"
#include "app/cIcons.h"
#include "devices/ui/EditMemoryDlg.h"
#include "editor/CDDraw.h"

namespace velmora {

void TMainForm::CreateUndoCommands(QMenu& editMenu) {
  undo_ = AddCommand(&editMenu, "EditUndo", tr("&Undo"), QKeySequence(Qt::CTRL | Qt::Key_Z),
                     &TMainForm::UndoClick);
  redo_ = AddCommand(&editMenu, "EditRedo", tr("&Redo"), QKeySequence(Qt::CTRL | Qt::Key_Y),
                     &TMainForm::RedoClick);
  redo_->setShortcuts(
      {QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});
  undo_->setIcon(CommandIcon(TCommandIcon::Undo));
  redo_->setIcon(CommandIcon(TCommandIcon::Redo));
  editMenu.addSeparator();
}

void TMainForm::UndoClick() {
  if (!speedRun_->isChecked()) Surface().Undo();
}

void TMainForm::RedoClick() {
  if (!speedRun_->isChecked()) Surface().Redo();
}

// The commands name the step they take back or make again ("Undo Move"); none is offered while
// the circuit runs.
void TMainForm::UpdateUndoCommands() {
  const TUndoStack& steps = Surface().UndoSteps;
  const bool running = speedRun_->isChecked();
  const auto name = [](const QString& command, const std::string& step) {
    return step.empty() ? command
                        : QStringLiteral("%1 %2").arg(command, QString::fromStdString(step));
  };
  undo_->setText(name(tr("&Undo"), steps.UndoName()));
  redo_->setText(name(tr("&Redo"), steps.RedoName()));
  undo_->setToolTip(name(tr("Undo"), steps.UndoName()));
  redo_->setToolTip(name(tr("Redo"), steps.RedoName()));
  undo_->setEnabled(!running && steps.CanUndo());
  redo_->setEnabled(!running && steps.CanRedo());
}

// Undo or redo put other objects in the circuit's place: nothing may keep the old ones.
void TMainForm::CircuitReplaced() {
  memoryEditor_->Release();
  closeMacro_->setVisible(Surface().IsInsideMacro());
  RebuildHistory();
  UpdateClipboardButtons();
  SpeedUpdateClick();
}

void TMainForm::Edited(const std::string& name) {
  Surface().SetModified(true);
  Surface().CommitEdit(name);
}

}  // namespace velmora
