// The main window's Combinational Analysis window: made once, shown from the Tools menu, and
// opening the circuits it builds as new circuits.

#include "app/MainUnit.h"
#include "app/cScreenPlace.h"
#include "tools/CombinationalForm.h"

namespace velmora {

void TMainForm::CreateCombinationalAnalysis() {
  combinational_ = new TCombinationalForm(this);
  combinational_->setWindowFlag(Qt::Window);
  combinational_->OpenCircuit = [this](std::unique_ptr<TMacro> root) {
    NewCircuit(std::move(root));
  };
}

void TMainForm::ToolsCombinationalAnalysisClick() {
  combinational_->show();
  combinational_->raise();
  KeepFrameOnScreen(*combinational_);
}

}  // namespace velmora
