// The main window: datasheets and help.

#include "app/AssociateHelpDlg.h"
#include "app/DatasheetPathDlg.h"
#include "app/MainUnit.h"
#include "app/cHelpUnit.h"
#include "editor/CDDraw.h"
#include "platform/cHelpViewer.h"
#include "platform/cShellServices.h"

namespace velmora {

// Opens datasheets and help topics. HelpKeyDown chooses the source: the level shown when nothing
// is selected, a selected macro's own datasheet, or else the help topic of the selected object.
// ViewDatasheet hands over the program folder and DatasheetPath as folders, and tells the user
// when the datasheet cannot be opened.
void TMainForm::ViewDatasheet(const std::string& reference, const std::string& /*contextId*/) {
  Surface().HideMessage();
  if (!velmora::ViewDatasheet(reference, {ProgramFolder, DatasheetPath},
                              {OpenWithDesktop, ShowDatasheetPage}))
    Ask(TMessageKind::Information, tr(kUnableToOpenDatasheet), QMessageBox::Ok);
}

// The datasheet belongs to the circuit as a whole: it is attached at the root level only.
void TMainForm::OptionsAttachDatasheetClick() {
  TDigitalDrawing& surface = Surface();
  if (surface.IsInsideMacro()) return;
  TMacro& root = *surface.CurrentMacro;
  // The dialog works on copies, so cancelling leaves the circuit as it was and records no edit.
  std::string reference = root.Datasheet;
  std::string contextId = root.HelpTopic;
  // Made on first use and then kept; the window is its parent and deletes it.
  if (associateHelp_ == nullptr) associateHelp_ = new TAssociateHelpDialog(this);
  if (!associateHelp_->Execute(reference, contextId)) return;
  root.Datasheet = reference;
  root.HelpTopic = contextId;
  Edited("Attach Datasheet");
}

void TMainForm::OptionsSetDatasheetPathClick() {
  if (datasheetPathDialog_ == nullptr) datasheetPathDialog_ = new TDatasheetPathDialog(this);
  datasheetPathDialog_->Execute(DatasheetPath);
}

void TMainForm::MenuHelpTopicsClick() {
  ShowHelpTopic();
}

void TMainForm::HelpKeyDown() {
  TDigitalDrawing& surface = Surface();
  if (!surface.HasSelection()) {
    ViewDatasheet(surface.CurrentMacro->Datasheet, surface.CurrentMacro->HelpTopic);
    return;
  }
  const TGraphicObject* selected = SelectedObject();
  if (const auto* macro = dynamic_cast<const TMacro*>(selected)) {
    ViewDatasheet(macro->Datasheet, macro->HelpTopic);
    return;
  }
  // Without a single object to ask, the topic is empty.
  ShowHelpTopic(selected != nullptr ? QString::fromStdString(selected->HelpTopic) : QString());
}

}  // namespace velmora
