// The main window's Combinational Analysis window: made once, shown from the Tools menu, and
// opening the circuits it builds as new circuits or inserting them into the level shown.

#include "app/MainUnit.h"
#include "app/cScreenPlace.h"
#include "cli/cTables.h"
#include "editor/CDDraw.h"
#include "tools/CombinationalForm.h"

namespace velmora {

void TMainForm::CreateCombinationalAnalysis() {
  combinational_ = new TCombinationalForm(this);
  combinational_->setWindowFlag(Qt::Window);
  combinational_->OpenCircuit = [this](std::unique_ptr<TMacro> root) {
    NewCircuit(std::move(root));
  };
  combinational_->InsertCircuit = [this](std::unique_ptr<TMacro> root) {
    InsertBuiltCircuit(*root);
  };
  // The level shown, as velmora-cli table would tabulate it.
  combinational_->SetShownLevelTable([this] { return TableOfLevel(*Surface().CurrentMacro); });
}

// Below what the level holds, as one step that Undo takes back; a closed level takes nothing.
void TMainForm::InsertBuiltCircuit(TMacro& circuit) {
  TDigitalDrawing& surface = Surface();
  if (surface.CurrentMacro->Closed) return;
  TPoint offset{0, 0};
  if (!surface.CurrentMacro->IsEmpty()) {
    const TRect below = surface.CurrentMacro->GetBounds();
    offset.Y = (below.Bottom + 49) / 10 * 10 - circuit.GetBounds().Top / 10 * 10;
  }
  surface.Clipboard.PasteMacro(circuit, offset, "Insert Circuit");
  SpeedUpdateClick();
}

void TMainForm::ToolsCombinationalAnalysisClick() {
  combinational_->show();
  combinational_->raise();
  KeepFrameOnScreen(*combinational_);
}

}  // namespace velmora
