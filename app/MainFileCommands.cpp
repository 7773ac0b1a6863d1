// The File menu: New, Open, Save, Save As, Reopen, the unsaved-changes question, the recent-files
// list, the title and the circuit named on the command line.

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>

#include "app/MainUnit.h"
#include "app/cRecentFiles.h"
#include "devices/cGText.h"
#include "devices/ui/EditMemoryDlg.h"
#include "editor/ui/DrawingView.h"
#include "platform/cFilePaths.h"
#include "platform/cWin1252.h"
#include "tools/PartsUnit.h"

namespace velmora {

namespace {

const char* const kChangedQuestion =
    QT_TRANSLATE_NOOP("velmora::TMainForm", "Circuit has changed, save current circuit?");
const char* const kLevelWarning = QT_TRANSLATE_NOOP(
    "velmora::TMainForm",
    "This action will save to file the circuit at its current level, not its root level.  Do "
    "you want to proceed?");

// The first text of a macro's outline: the name its chip shows.
std::string OutlineCaption(const TMacro& macro) {
  for (const TSerialize* item : *macro.Items) {
    const auto* text = dynamic_cast<const TGraphicText*>(item);
    if (text != nullptr && !text->Text.empty()) return text->Text;
  }
  return {};
}

// A text as a file name: no folders, no control characters, not too long.
QString FileNameOf(const std::string& text) {
  QString name = FromWin1252(text).left(64);
  for (QChar& c : name) {
    if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.category() == QChar::Other_Control)
      c = QLatin1Char('_');
  }
  return name.trimmed();
}

}  // namespace

QString CircuitName(const QString& fileName) {
  return QFileInfo(fileName).fileName().section('.', 0, 0);
}

QString CircuitTitle(const QString& fileName) {
  if (fileName.isEmpty()) return TMainForm::tr("Velmora - Untitled");
  return QStringLiteral("Velmora - ") + CircuitName(fileName);
}

void TMainForm::SetTitleFromFile() {
  setWindowTitle(CircuitTitle(FromPath(Surface().FileName)));
}

void TMainForm::RefreshWindows() {
  repaint();
}

// Whether to save the changes before they are discarded: Yes, No or Cancel; No when there are
// none.
QMessageBox::StandardButton TMainForm::AskToSaveChanges() {
  if (!Surface().Modified) return QMessageBox::No;
  return Ask(TMessageKind::Information, tr(kChangedQuestion),
             QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
}

// The question New and Open ask first; true when the command may go on: nothing was changed,
// the user chose not to save, or the circuit was saved. A Yes that saved nothing (a declined
// level warning, a cancelled Save dialog, a failed write) stops the command, so that the circuit
// on screen is never discarded unsaved. New empties the whole circuit, whatever level is shown,
// so its Yes saves the whole circuit; Open's saves the level shown, after the level warning.
bool TMainForm::OfferToSave(bool wholeCircuit) {
  const QMessageBox::StandardButton answer = AskToSaveChanges();
  if (answer != QMessageBox::Yes) return answer == QMessageBox::No;
  TDigitalDrawing& surface = Surface();
  if (!wholeCircuit) {
    if (!LevelSaveAccepted()) return false;
    RefreshWindows();
  }
  const QString path =
      SavesInPlace(wholeCircuit) ? FromPath(surface.FileName) : AskSavePath(wholeCircuit);
  return !path.isEmpty() && Guarded([&] { SaveCircuit(path, wholeCircuit); });
}

// The question Reopen and closing ask first; Yes runs the Save command. True when the command
// may go on, as for OfferToSave.
bool TMainForm::OfferToSaveCommand() {
  const QMessageBox::StandardButton answer = AskToSaveChanges();
  if (answer != QMessageBox::Yes) return answer == QMessageBox::No;
  RefreshWindows();
  bool saved = false;
  return Guarded([&] { saved = SaveCommand(false); }) && saved;
}

// At a macro level, whether the user agrees to save that level alone.
bool TMainForm::LevelSaveAccepted() {
  return !Surface().IsInsideMacro() || Ask(TMessageKind::Warning, tr(kLevelWarning),
                                           QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

// What the Save dialog offers, in the folder it was used in last: the whole circuit's own file;
// a level shown, the name on its outline; an untitled circuit, "Macro".
QString TMainForm::SuggestedSaveName(bool wholeCircuit) const {
  const TDigitalDrawing& surface = Surface();
  if (surface.IsInsideMacro() && !wholeCircuit) {
    const QString caption = FileNameOf(OutlineCaption(*surface.CurrentMacro));
    return caption.isEmpty() ? QStringLiteral("Macro") : caption;
  }
  return surface.RootHasOwnFile() ? FromPath(surface.FileName) : QStringLiteral("Macro");
}

// A macro of the program's library is saved as the user's own, in the user's library.
QString TMainForm::AskSavePath(bool wholeCircuit) {
  const QString suggested = SuggestedSaveName(wholeCircuit);
  if (IsProgramFile(FromPath(Surface().FileName))) {
    const QString library = UserLibraryFolder();
    QDir().mkpath(library);
    saveDialog_->selectFile(QFileInfo(suggested).fileName());
    if (!RunFileDialog(*saveDialog_, library)) return {};
  } else {
    saveDialog_->selectFile(suggested);
    if (!RunFileDialog(*saveDialog_)) return {};
  }
  return saveDialog_->selectedFiles().value(0);
}

// Whether saving writes over the circuit's own file: it has one, and it is not the program's.
bool TMainForm::SavesInPlace(bool wholeCircuit) const {
  const TDigitalDrawing& surface = Surface();
  const bool ownFile = wholeCircuit ? surface.RootHasOwnFile() : surface.HasOwnFile();
  return ownFile && !IsProgramFile(FromPath(surface.FileName));
}

bool TMainForm::IsProgramFile(const QString& path) const {
  return !path.isEmpty() && !FileInsideFolder(path, ProgramFolder).isEmpty();
}

// The dialog starts in the folder given, or the one used last, the user's documents at first:
// the program folder may be one nobody can write in.
bool TMainForm::RunFileDialog(QFileDialog& dialog, const QString& startFolder) {
  if (!startFolder.isEmpty()) {
    dialog.setDirectory(startFolder);
  } else {
    dialog.setDirectory(QFileInfo(LastFolder).isDir() ? LastFolder : DocumentsFolder());
  }
  if (dialog.exec() != QDialog::Accepted) return false;
  // The chosen file's folder: a path typed in full may lead elsewhere than the folder listed.
  LastFolder = QFileInfo(dialog.selectedFiles().value(0)).absolutePath();
  return true;
}

TFileDialogRunner TMainForm::FileDialogRunner() {
  return [this](QFileDialog& dialog, const QString& startFolder) {
    return RunFileDialog(dialog, startFolder);
  };
}

void TMainForm::SaveCircuit(const QString& path, bool wholeCircuit) {
  Surface().SaveToFile(ToPath(path), wholeCircuit);
  PartsCentre().Relist();
}

void TMainForm::SpeedNewClick() {
  NewCircuit(nullptr);
}

void TMainForm::NewCircuit(std::unique_ptr<TMacro> root) {
  if (!OfferToSave(true)) return;
  view_->SetBusy(true);
  if (root) {
    Surface().ShowNewCircuit(std::move(root));
  } else {
    Surface().Clear();
  }
  closeMacro_->setVisible(false);
  setWindowTitle(CircuitTitle({}));
  RebuildHistory();
  memoryEditor_->Release();
  ForgetTemplateChanges();
  view_->SetBusy(false);
  PressSelector();
  SpeedUpdateClick();
}

void TMainForm::LoadCircuit(const QString& path) {
  RefreshWindows();
  // A failure is reported and keeps the old circuit.
  if (Surface().LoadFromFile(ToPath(path))) {
    ForgetTemplateChanges();
    view_->ShowDrawing();
  }
  PressSelector();
  RebuildHistory();
  memoryEditor_->Release();
  if (!Surface().FileName.empty()) SetTitleFromFile();
  // The Open dialog now starts where it was used last, which it remembers itself.
  AddRecentFile(RecentFiles, path);
  // A failed load leaves the level that was shown open.
  closeMacro_->setVisible(Surface().IsInsideMacro());
}

void TMainForm::SpeedOpenClick() {
  if (!OfferToSave(false)) return;
  if (RunFileDialog(*openDialog_)) LoadCircuit(openDialog_->selectedFiles().value(0));
  SpeedUpdateClick();
}

void TMainForm::ReopenFileClick(const QString& path) {
  if (!OfferToSaveCommand()) return;
  LoadCircuit(path);
  SpeedUpdateClick();
}

void TMainForm::OpenFromCommandLine(const QString& path) {
  if (Surface().LoadFromFile(ToPath(path))) view_->ShowDrawing();
  PressSelector();
  RebuildHistory();
  if (!Surface().FileName.empty()) SetTitleFromFile();
  SpeedUpdateClick();
}

// The arguments joined with spaces name a circuit when they end in ".vlx".
void TMainForm::OpenCommandLine() {
  QString joined;
  for (const QString& argument : arguments_)
    joined += ' ' + argument;
  if (!joined.endsWith(QStringLiteral(".vlx"), Qt::CaseInsensitive)) return;
  OpenFromCommandLine(joined.trimmed());
}

void TMainForm::SpeedSaveClick() {
  SaveCommand(false);
}

void TMainForm::MenuSaveAsClick() {
  SaveCommand(true);
}

bool TMainForm::SaveCommand(bool alwaysAskPath) {
  SpeedUpdateClick();
  TDigitalDrawing& surface = Surface();
  if (!LevelSaveAccepted()) return false;
  if (!alwaysAskPath && SavesInPlace(false)) {
    SaveCircuit(FromPath(surface.FileName));
    return true;
  }
  const QString path = AskSavePath();
  if (path.isEmpty()) return false;
  RefreshWindows();
  SaveCircuit(path);
  SetTitleFromFile();
  return true;
}

void TMainForm::MenuFileClick() {
  if (RecentFiles.isEmpty()) {
    reopenMenu_->menuAction()->setEnabled(false);
    return;
  }
  if (Surface().IsInsideMacro()) return;
  reopenMenu_->menuAction()->setEnabled(true);
  for (int i = 0; i < reopenItems_.size(); ++i) {
    QAction* item = reopenItems_[i];
    const QString path = RecentFiles.value(i);
    item->setText(QString(path).replace('&', QStringLiteral("&&")));
    item->setData(path);
    item->setVisible(i < RecentFiles.size() && QFileInfo::exists(path));
  }
}

}  // namespace velmora
