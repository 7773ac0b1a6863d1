#pragma once

// LogicAnalyserForm.h: TAnalyserForm, the Logic History window.
// Layer: the tool windows, above the dialogs and below the application, which hands the window
// its devices and connects its commands to the simulation.
//
// The Logic History plots the records of the traced devices of the level shown, one row each, as
// waveforms or as digits, over up to twice a chosen cycle length. The records live in the
// devices; the window chooses them, resets them and draws them. Its Run, Stop, Pause and Step act
// on the main window's simulation through the hooks below.

#include <QMainWindow>
#include <functional>
#include <string>
#include <vector>

#include "platform/cFilePaths.h"
#include "tools/cHistoryTraces.h"

class QAction;
class QFileDialog;
class QLabel;
class QLineEdit;
class QScrollArea;
class QSpinBox;

namespace velmora {

class TGraphicObject;
class TMacro;

class TAnalyserForm : public QMainWindow {
  Q_OBJECT

 public:
  static constexpr const char* kHelpTopic = "LogicHistory.htm";

  explicit TAnalyserForm(QWidget* parent = nullptr);

  // The traced devices of the level shown, in order; circuitName names the circuit in a dump.
  // Without a reset the records and the cycle count go on.
  void SetDevices(const TMacro& level, const std::string& circuitName,
                  const std::vector<THistoryDevice*>& devices);
  // The same, and every listed device is reset (its record emptied) and the count starts at 1.
  void RebuildAndReset(const TMacro& level, const std::string& circuitName,
                       const std::vector<THistoryDevice*>& devices);
  // An object is about to be destroyed: its row, if it has one, goes.
  void Forget(const TGraphicObject& object);
  // After each tick and each step of the simulation: the new samples while the window shows,
  // and one more cycle counted.
  void Stepped();
  void DrawSamples();

  // The main window's Run and Pause buttons changed: these follow without acting.
  void SetRunDown(bool down);
  void SetPauseDown(bool down);

  // The rows as a value change dump; throws EFileError.
  void ExportVcd(const QString& path) const;

  const THistoryPlot& Plot() const { return plot_; }
  int CycleCounter() const { return cycleCounter_; }
  QString StatusText() const;
  // "Clock Cycle Range": 2 to 8, the cycle length being 2 to that power.
  void SetRange(int range);

  // Commands on the main window's simulation, and help on a topic; a command without its hook
  // is disabled.
  std::function<void(bool down)> OnRun;
  std::function<void()> OnStop;
  std::function<void(bool down)> OnPause;
  std::function<void()> OnStep;
  std::function<void(const std::string& topic)> OnHelp;
  // Runs the "Export VCD" dialog, so that it starts where the user's file dialogs were last used.
  TFileDialogRunner RunFileDialog;

 protected:
  void showEvent(QShowEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void CreateMenus();
  void CreateToolBar();
  void CreateAreas();
  // Runs a command of the window; an error it raises is shown, not passed on.
  void Guarded(const std::function<void()>& command);

  void FormShow();
  void FormResize();
  void PaintPaint();
  void RangeClick();
  void SpeedRunClick();
  void SpeedStopClick();
  void SpeedPauseClick();
  void SpeedStepClick();
  void Close1Click();
  void SpeedDisplayClick();
  void MenuOptionsClick();
  void MenuHighlightClick();
  void MenuReadableClick();
  void HelpTopicsClick();
  void ExportVcdClick();

  // The rows were listed anew or lost one: the clock flag, the name column, the areas.
  void RowsChanged();
  // The trace area as wide as the samples need, or as its view; with far, scrolled to the right.
  void FitTraceArea(int width, bool far);

  THistoryPlot plot_;
  std::string circuitName_;
  int cycleCounter_ = 1;
  int scrollRange_ = 0;  // the trace area's width; 0: the view's

  QAction* run_;
  QAction* stop_;
  QAction* pause_;
  QAction* step_;
  QAction* display_;
  QAction* highlight_;
  QAction* readable_;
  QAction* helpTopics_;
  QLineEdit* cycleLength_;
  QSpinBox* range_;
  QScrollArea* names_;
  QScrollArea* traces_;
  TNameColumn* nameColumn_;
  TTraceArea* traceArea_;
  QLabel* status_;
  QFileDialog* exportDialog_ = nullptr;
};

}  // namespace velmora
