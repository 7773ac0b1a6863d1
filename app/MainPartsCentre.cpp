// The main window: the Parts Centre, and macro files dropped on the canvas.

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QScrollArea>

#include "app/MainUnit.h"
#include "app/cScreenPlace.h"
#include "editor/CDDraw.h"
#include "editor/ui/DrawingView.h"
#include "platform/cFilePaths.h"
#include "tools/PartsUnit.h"

namespace velmora {

namespace {

const QString kLibraryFolder = QStringLiteral("Parts Centre");

}  // namespace

void TMainForm::CreatePartsCentre() {
  partsCentre_ = new TPartsForm(this);
  RootPartsCentre();
  partsCentre_->OnOpenForEditing = [this](const QString& path) {
    Guarded([&] { OpenForEditing(path); });
  };
  // The one datasheet viewer, for the Parts Centre and the device menu alike.
  ToolWindows.ViewDatasheet = [this](const std::string& reference, const std::string& contextId) {
    Guarded([&] { ViewDatasheet(reference, contextId); });
  };
  partsCentre_->OnViewDatasheet = ToolWindows.ViewDatasheet;
  view_->OnDragOver = [this](const QString& path) { return AcceptsDroppedFile(path); };
  view_->OnDragDrop = [this](const QString& path, TPoint at) { DrawingDragDrop(path, at); };
}

// The program's library, which is only read, and the user's own, where macros may be added.
void TMainForm::RootPartsCentre() {
  partsCentre_->SetRoots(
      {{tr("Program Library"), QDir(ProgramFolder).filePath(kLibraryFolder), true},
       {tr("My Library"), UserLibraryFolder(), false}});
}

QString TMainForm::UserLibraryFolder() {
  return QDir(UserDataFolder()).filePath(kLibraryFolder);
}

void TMainForm::MenuExamplesClick() {
  partsCentre_->ChooseRoot(0);  // the program's library, which holds them
  partsCentre_->GoToFolder(
      QDir(QDir(ProgramFolder).filePath(kLibraryFolder)).filePath(QStringLiteral("Examples")));
  ShowPartsCentreClick();
}

void TMainForm::ShowPartsCentreClick() {
  partsCentre_->show();
  partsCentre_->raise();
  KeepFrameOnScreen(*partsCentre_);
}

void TMainForm::ApplyPartsCentreSettings(const TToolWindowSettings& settings) {
  partsCentre_->ShowStatusBar(settings.StatusVisible);
  PlaceWindow(*partsCentre_, settings.Bounds, settings.Visible);
}

TToolWindowSettings TMainForm::PartsCentreSettings() const {
  return {QRect(partsCentre_->pos(), partsCentre_->size()), partsCentre_->isVisible(),
          partsCentre_->StatusBarShown()};
}

// Macro files: from the Parts Centre, or from the desktop's file manager.
bool TMainForm::AcceptsDroppedFile(const QString& path) const {
  const QFileInfo file(path);
  return file.isFile() && file.suffix().compare(QLatin1String("vlx"), Qt::CaseInsensitive) == 0;
}

// The macro goes in closed where it was dropped, selected; its datasheet is pointed out.
void TMainForm::DrawingDragDrop(const QString& path, TPoint at) {
  TDigitalDrawing& surface = Surface();
  TMacro* macro = surface.InsertMacroFile(ToPath(path), at.X, at.Y, true);
  if (macro == nullptr) return;
  PressSelector();
  SpeedUpdateClick();
  activateWindow();
  scrollArea_->setFocus();
  statusText_->clear();
  if (!macro->Datasheet.empty()) surface.ShowMessageAtSelection("Datasheet available");
}

}  // namespace velmora
