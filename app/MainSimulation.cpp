// Simulation control: the clock ticks, Run, Stop, Pause and Step.

#include "app/MainUnit.h"
#include "devices/ui/EditMemoryDlg.h"
#include "editor/ui/DrawingView.h"

namespace velmora {

// Run has just changed state: a run always starts from a reset circuit.
void TMainForm::SpeedRunClick() {
  if (speedRun_->isChecked()) {
    Clock.start();
  } else {
    Clock.stop();
  }
  Surface().HideMessage();
  Surface().ResetCircuit();
  RebuildHistory();
}

void TMainForm::MenuRunClick() {
  speedRun_->setChecked(true);
  SpeedRunClick();
}

// Releases Run without stopping the timer or resetting: ticks just do nothing.
void TMainForm::SpeedStopClick() {
  speedRun_->setChecked(false);
}

void TMainForm::MenuPauseClick() {
  speedPause_->toggle();
}

// Works whether running, paused or stopped; the results are not examined.
void TMainForm::SpeedStepClick() {
  Surface().StepCircuit();
  if (!HalfCycleStepping) Surface().StepCircuit();
  StepDone();
}

void TMainForm::RunCircuit() {
  if (!speedRun_->isChecked() || speedPause_->isChecked()) return;
  // After a contention or a race the surface has reset the circuit and shown why.
  if (Surface().StepCircuit().Stops()) speedRun_->setChecked(false);
  StepDone();
}

void TMainForm::StepDone() {
  if (ToolWindows.HistoryStepped) ToolWindows.HistoryStepped();
  FollowMemory();
}

void TMainForm::FollowMemory() {
  if (memoryEditor_->isVisible()) memoryEditor_->FollowAddress();
}

}  // namespace velmora
