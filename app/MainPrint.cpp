// The main window: printing the level shown, its print preview and the printer's setup.

#include "app/MainUnit.h"
#include "editor/CDDraw.h"
#include "editor/ui/PrintPreviewForm.h"

namespace velmora {

void TMainForm::CreatePrintPreview() {
  printPreview_ = new TPrintPreview(this);
  // Always the level on screen, so that the preview never holds on to a circuit that was closed.
  printPreview_->MacroToPrint = [this]() -> const TMacro* { return Surface().CurrentMacro; };
}

void TMainForm::MenuPrintSetupClick() {
  printPreview_->PrintSetup();
}

void TMainForm::MenuPrintPreviewClick() {
  printPreview_->show();
  printPreview_->raise();
  printPreview_->activateWindow();
}

void TMainForm::SpeedPrintClick() {
  printPreview_->PrintMacro();
}

}  // namespace velmora
