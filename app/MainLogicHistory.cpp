// The main window and the Logic History: the window made once, fed the traced devices of the
// level shown, told of every step, and its Run, Stop, Pause and Step kept in step with the
// simulation's.

#include <QAction>

#include "app/MainUnit.h"
#include "app/cIcons.h"
#include "app/cScreenPlace.h"
#include "editor/CDDraw.h"
#include "platform/cHelpViewer.h"
#include "tools/LogicAnalyserForm.h"

namespace velmora {

void TMainForm::ConnectLogicHistory() {
  analyser_->OnRun = [this](bool down) {
    speedRun_->setChecked(down);
    Guarded([this] { SpeedRunClick(); });
  };
  analyser_->OnStop = [this] { SpeedStopClick(); };
  analyser_->OnPause = [this](bool down) { speedPause_->setChecked(down); };
  analyser_->OnStep = [this] { Guarded([this] { SpeedStepClick(); }); };
  analyser_->OnHelp = [](const std::string& topic) {
    ShowHelpTopic(QString::fromStdString(topic));
  };
  connect(speedRun_, &QAction::toggled, analyser_, &TAnalyserForm::SetRunDown);
  connect(speedPause_, &QAction::toggled, analyser_, &TAnalyserForm::SetPauseDown);
  for (const auto& [name, icon] : {std::pair{"AnalyserRun", TCommandIcon::Run},
                                   {"AnalyserStop", TCommandIcon::Stop},
                                   {"AnalyserPause", TCommandIcon::Pause},
                                   {"AnalyserStep", TCommandIcon::Step}}) {
    analyser_->findChild<QAction*>(QString::fromLatin1(name))->setIcon(CommandIcon(icon));
  }

  ToolWindows.RebuildHistory = [this](const std::vector<THistoryDevice*>& traced) {
    analyser_->RebuildAndReset(*Surface().CurrentMacro, Surface().Description, traced);
  };
  ToolWindows.HistoryStepped = [this] { analyser_->Stepped(); };
  ToolWindows.Forget = [this](const TGraphicObject& object) { analyser_->Forget(object); };
}

// Shows the window with the traced devices of the level shown, their records as they are; or
// hides it.
void TMainForm::SpeedProbeWindowClick() {
  if (analyser_->isVisible()) {
    analyser_->hide();
    return;
  }
  TDigitalDrawing& surface = Surface();
  analyser_->SetDevices(*surface.CurrentMacro, surface.Description,
                        surface.CollectHistoryDevices());
  analyser_->show();
  KeepFrameOnScreen(*analyser_);
}

void TMainForm::ApplyLogicHistorySettings(const TToolWindowSettings& settings) {
  PlaceWindow(*analyser_, settings.Bounds, settings.Visible);
}

TToolWindowSettings TMainForm::LogicHistorySettings() const {
  return {QRect(analyser_->pos(), analyser_->size()), analyser_->isVisible(), false};
}

}  // namespace velmora
