/*
 * Shows the histories of a circuit's devices as a column of names beside their traces, and exports
 * them as a VCD file. Both areas are built on the same plot_, which the commands change before
 * they resize or repaint. SetDevices and RebuildAndReset fill its rows, Stepped follows the
 * simulation, and FitTraceArea sizes the areas. Run, stop, pause and step are passed on to
 * callbacks set from outside. The rows hold plain device pointers, so Forget has to be called for
 * a device that goes away.
 */
#include "tools/LogicAnalyserForm.h"

#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QStatusBar>
#include <QToolBar>
#include <algorithm>
#include <exception>

#include "cli/cSignals.h"
#include "cli/cText.h"
#include "devices/cinput.h"
#include "platform/cFilePaths.h"
#include "platform/cModalDialogs.h"
#include "platform/cWin1252.h"
#include "tools/cHistoryExport.h"

namespace velmora {

namespace {

// Any kind but Other counts as a clock when RowsChanged sets HasClock. The clock is tested first,
// so it would win for a device that matched both casts.
TTraceKind KindOf(const THistoryDevice& device) {
  if (dynamic_cast<const TClockDevice*>(&device) != nullptr) return TTraceKind::Clock;
  if (dynamic_cast<const TBitGenerator*>(&device) != nullptr) return TTraceKind::Generator;
  return TTraceKind::Other;
}

// Makes one row per device, in the order given. A device without a label gets a placeholder, and
// the last field records whether the label is real. Labels and names are converted from
// Windows-1252.
std::vector<THistoryRow> RowsOf(const TMacro& level, const std::vector<THistoryDevice*>& devices) {
  const std::vector<TNamedDevice> named = NameDevices(level);
  std::vector<THistoryRow> rows;
  for (THistoryDevice* device : devices) {
    const std::string label = device->GetLabelText();
    rows.push_back({device, label.empty() ? TAnalyserForm::tr("[untitled]") : FromWin1252(label),
                    Utf8FromWin1252(NameOf(named, device)), KindOf(*device), !label.empty()});
  }
  return rows;
}

// The display mode's button: a square wave.
QIcon WaveIcon() {
  QPixmap picture(16, 16);
  picture.fill(Qt::transparent);
  QPainter painter(&picture);
  painter.setPen(QColor(0, 0, 128));
  painter.drawPolyline(QPolygon({{1, 12}, {4, 12}, {4, 3}, {9, 3}, {9, 12}, {14, 12}}));
  return QIcon(picture);
}

}  // namespace

TAnalyserForm::TAnalyserForm(QWidget* parent)
    : QMainWindow(parent, Qt::Tool | Qt::WindowStaysOnTopHint) {
  setObjectName(QStringLiteral("AnalyserForm"));
  setWindowTitle(tr("Logic History"));
  CreateMenus();
  CreateToolBar();
  CreateAreas();
  status_ = new QLabel(this);
  status_->setObjectName(QStringLiteral("StatusPanel"));
  // As wide as its longest text needs in the font of this desktop, 108 pixels at least.
  status_->setFixedWidth(
      std::max(108, status_->fontMetrics().horizontalAdvance(tr("Cycle 256 completed")) + 8));
  statusBar()->addWidget(status_);
  // The range box got its value before its signal was connected, so the first cycle length is set
  // here: 1 << 5 = 32. This has to follow CreateAreas and the status label, since DrawSamples uses
  // both.
  RangeClick();
  resize(500, 186);
}

void TAnalyserForm::CreateMenus() {
  QMenu* file = menuBar()->addMenu(tr("&File"));
  QAction* exportVcd = file->addAction(tr("&Export VCD..."));
  exportVcd->setObjectName(QStringLiteral("AnalyserExportVcd"));
  connect(exportVcd, &QAction::triggered, this, [this] { Guarded([this] { ExportVcdClick(); }); });
  file->addSeparator();
  QAction* close = file->addAction(tr("&Close"));
  close->setObjectName(QStringLiteral("AnalyserClose"));
  connect(close, &QAction::triggered, this, [this] { Close1Click(); });

  QMenu* options = menuBar()->addMenu(tr("&Options"));
  highlight_ = options->addAction(tr("&Highlight When Clock High"));
  highlight_->setObjectName(QStringLiteral("AnalyserHighlight"));
  highlight_->setCheckable(true);
  highlight_->setChecked(true);
  connect(highlight_, &QAction::triggered, this, [this] { MenuHighlightClick(); });
  readable_ = options->addAction(tr("&Readable Layout"));
  readable_->setObjectName(QStringLiteral("AnalyserReadable"));
  readable_->setCheckable(true);
  readable_->setChecked(plot_.Readable);
  connect(readable_, &QAction::triggered, this, [this] { MenuReadableClick(); });
  connect(options, &QMenu::aboutToShow, this, [this] { MenuOptionsClick(); });

  QMenu* help = menuBar()->addMenu(tr("&Help"));
  helpTopics_ = help->addAction(tr("&Help Topics..."));
  helpTopics_->setObjectName(QStringLiteral("AnalyserHelpTopics"));
  connect(helpTopics_, &QAction::triggered, this,
          [this] { Guarded([this] { HelpTopicsClick(); }); });
  // Checked whenever the menu opens, since OnHelp may be set after the window is built.
  connect(help, &QMenu::aboutToShow, this, [this] { helpTopics_->setEnabled(bool(OnHelp)); });
}

void TAnalyserForm::CreateToolBar() {
  QToolBar* bar = addToolBar(tr("Logic History"));
  bar->setMovable(false);
  // Makes a button whose handler runs inside Guarded, so that an exception from a callback ends in
  // a message box. Qt flips a checkable action before it emits triggered, so the handlers can read
  // the new state from isChecked.
  const auto add = [this, bar](const char* name, const QString& caption, bool toggle,
                               void (TAnalyserForm::*handler)()) {
    QAction* action = bar->addAction(caption);
    action->setObjectName(QString::fromLatin1(name));
    action->setCheckable(toggle);
    connect(action, &QAction::triggered, this,
            [this, handler] { Guarded([&] { (this->*handler)(); }); });
    return action;
  };
  run_ = add("AnalyserRun", tr("Run"), true, &TAnalyserForm::SpeedRunClick);
  stop_ = add("AnalyserStop", tr("Stop"), false, &TAnalyserForm::SpeedStopClick);
  pause_ = add("AnalyserPause", tr("Pause"), true, &TAnalyserForm::SpeedPauseClick);
  step_ = add("AnalyserStep", tr("Step"), false, &TAnalyserForm::SpeedStepClick);
  bar->addSeparator();
  display_ =
      add("AnalyserDisplay", tr("Toggle Display Mode"), true, &TAnalyserForm::SpeedDisplayClick);
  display_->setChecked(true);
  display_->setIcon(WaveIcon());
  bar->addSeparator();

  cycleLength_ = new QLineEdit(bar);
  cycleLength_->setObjectName(QStringLiteral("CycleLength"));
  cycleLength_->setToolTip(tr("Cycle Length"));
  cycleLength_->setReadOnly(true);
  cycleLength_->setFixedWidth(40);
  cycleLength_->setAlignment(Qt::AlignRight);
  bar->addWidget(cycleLength_);
  range_ = new QSpinBox(bar);
  range_->setObjectName(QStringLiteral("Range"));
  range_->setToolTip(tr("Clock Cycle Range"));
  // Together with RangeClick this allows cycle lengths from 4 (1 << 2) to 256 (1 << 8).
  range_->setRange(2, 8);
  range_->setValue(5);
  bar->addWidget(range_);
  connect(range_, &QSpinBox::valueChanged, this, [this] { RangeClick(); });
}

void TAnalyserForm::CreateAreas() {
  auto* areas = new QWidget(this);
  auto* layout = new QHBoxLayout(areas);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  names_ = new QScrollArea(areas);
  traces_ = new QScrollArea(areas);
  nameColumn_ = new TNameColumn(plot_, names_);
  traceArea_ = new TTraceArea(plot_, traces_);
  names_->setObjectName(QStringLiteral("NameColumn"));
  traces_->setObjectName(QStringLiteral("TraceArea"));
  for (QScrollArea* area : {names_, traces_})
    area->setFrameShape(QFrame::NoFrame);
  plot_.TextHeight = nameColumn_->fontMetrics().height();
  names_->setWidget(nameColumn_);
  traces_->setWidget(traceArea_);
  // The names scroll up and down with the traces, never on their own.
  names_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  names_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // No width until RowsChanged measures the names. A fixed width also sets the maximum width,
  // which FitTraceArea reads back to size the column.
  names_->setFixedWidth(0);
  connect(traces_->verticalScrollBar(), &QScrollBar::valueChanged, names_->verticalScrollBar(),
          &QScrollBar::setValue);
  layout->addWidget(names_);
  layout->addWidget(traces_, 1);
  setCentralWidget(areas);
}

// Keeps exceptions from leaving a slot, as Qt does not support throwing through its event loop.
void TAnalyserForm::Guarded(const std::function<void()>& command) {
  try {
    command();
  } catch (const std::exception& error) {
    ShowMessageBox(TMessageKind::Error, QString::fromLocal8Bit(error.what()), QMessageBox::Ok,
                   QMessageBox::NoButton, this);
  }
}

// ---------------------------------------------------------------------------------------------
// The rows

void TAnalyserForm::SetDevices(const TMacro& level, const std::string& circuitName,
                               const std::vector<THistoryDevice*>& devices) {
  // Replaces the rows but keeps the cycle counter and the scroll range; RebuildAndReset is the one
  // that starts both afresh.
  circuitName_ = circuitName;
  plot_.Rows = RowsOf(level, devices);
  RowsChanged();
}

void TAnalyserForm::RebuildAndReset(const TMacro& level, const std::string& circuitName,
                                    const std::vector<THistoryDevice*>& devices) {
  // The counters and devices are reset before SetDevices, which works out the status text and the
  // area's size from the values it finds. A counter of 1 gives 1 / 2 = 0 completed cycles and so
  // an empty status.
  scrollRange_ = 0;
  cycleCounter_ = 1;
  for (THistoryDevice* device : devices)
    device->Reset();
  SetDevices(level, circuitName, devices);
  // The repaint requested in SetDevices has only been scheduled, so it will already use this
  // margin.
  plot_.LeftMargin = 10;
}

void TAnalyserForm::Forget(const TGraphicObject& object) {
  // Compares addresses and calls nothing on the device. An object without a row changes nothing
  // and causes no repaint.
  const auto gone = std::erase_if(plot_.Rows, [&](const THistoryRow& row) {
    return static_cast<const TGraphicObject*>(row.Device) == &object;
  });
  if (gone > 0) RowsChanged();
}

void TAnalyserForm::RowsChanged() {
  plot_.HasClock = std::any_of(plot_.Rows.begin(), plot_.Rows.end(), [](const THistoryRow& row) {
    return row.Kind != TTraceKind::Other;
  });
  // Comes before FitTraceArea, which takes the width of the name column from this setting.
  names_->setFixedWidth(nameColumn_->NeededWidth());
  FitTraceArea(scrollRange_, false);
  status_->setText(StatusText());
  PaintPaint();
}

// Counts half cycles, even while the window is hidden; FormShow then catches up with the drawing.
// The samples are drawn before the count goes up, so from a counter of 1 the first call shows no
// completed cycle and the second shows cycle 1.
void TAnalyserForm::Stepped() {
  if (isVisible()) DrawSamples();
  ++cycleCounter_;
}

QString TAnalyserForm::StatusText() const {
  if (plot_.Rows.empty()) return {};
  // Two steps make a cycle, and the number shown stops at the cycle length. With a length of 32, a
  // counter of 80 gives 40 completed cycles but the text says 32.
  const int completed = cycleCounter_ / 2;
  if (plot_.CycleLength < completed) return tr("Cycle %1 completed").arg(plot_.CycleLength);
  if (completed == 0) return {};
  return tr("Cycle %1 completed").arg(completed);
}

void TAnalyserForm::DrawSamples() {
  status_->setText(StatusText());
  const int width = plot_.TraceWidth();
  // The area only grows here, once the traces no longer fit, and then scrolls to the newest
  // samples. Otherwise a repaint is enough, and the user's scroll position stays.
  if (traceArea_->width() < width) FitTraceArea(width, true);
  traceArea_->update();
}

void TAnalyserForm::FitTraceArea(int width, bool far) {
  // Remembered so that a later refit, on showing or resizing the window or changing the rows,
  // keeps the same width.
  scrollRange_ = width;
  // The view loses a scroll bar's width to the rows that do not fit in its height, and a scroll
  // bar's height to the samples that do not fit in its width.
  const QSize room = traces_->maximumViewportSize();
  const int rowsHeight = plot_.Height() + THistoryPlot::kTopMargin;
  const int barWidth = traces_->verticalScrollBar()->sizeHint().width();
  const int barHeight = traces_->horizontalScrollBar()->sizeHint().height();
  // The height is judged first, since a vertical bar narrows the view. In a room of 400 by 120
  // with rows 150 high and bars of 16, the view is 384 wide. Traces of 390 would fit in 400 but
  // not in 384, so a horizontal bar is counted as well and the view is 104 high.
  const int viewWidth = room.width() - (rowsHeight > room.height() ? barWidth : 0);
  const int viewHeight = room.height() - (width > viewWidth ? barHeight : 0);
  const int height = std::max(rowsHeight, viewHeight);
  traceArea_->resize(std::max(width, viewWidth), height);
  // The names may scroll as far as the traces under their horizontal scroll bar.
  nameColumn_->resize(names_->maximumWidth(), height + barHeight);
  // Done after the resize, because the scroll bar's maximum follows from the new size.
  if (far) traces_->horizontalScrollBar()->setValue(traces_->horizontalScrollBar()->maximum());
}

void TAnalyserForm::PaintPaint() {
  traceArea_->update();
  nameColumn_->update();
}

// Lets exceptions through to the caller; when started from the menu, Guarded shows them.
void TAnalyserForm::ExportVcd(const QString& path) const {
  WriteHistoryVcd(ToPath(path), Utf8FromWin1252(circuitName_), plot_.Rows);
}

// ---------------------------------------------------------------------------------------------
// The window and its commands

void TAnalyserForm::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  FormShow();
}

void TAnalyserForm::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  FormResize();
}

// Brings the window up to date with what happened while it was hidden: callbacks set since then
// enable their buttons, and DrawSamples takes in the steps that Stepped counted without drawing.
void TAnalyserForm::FormShow() {
  cycleLength_->setText(QString::number(plot_.CycleLength));
  highlight_->setEnabled(!plot_.Waveform);
  run_->setEnabled(bool(OnRun));
  stop_->setEnabled(bool(OnStop));
  pause_->setEnabled(bool(OnPause));
  step_->setEnabled(bool(OnStep));
  helpTopics_->setEnabled(bool(OnHelp));
  FitTraceArea(scrollRange_, false);
  DrawSamples();
}

void TAnalyserForm::FormResize() {
  FitTraceArea(scrollRange_, false);
}

void TAnalyserForm::SetRange(int range) {
  // The spin box cuts the value to 2..8 and signals only a real change, which then runs
  // RangeClick.
  range_->setValue(range);
}

void TAnalyserForm::RangeClick() {
  plot_.CycleLength = 1 << range_->value();
  cycleLength_->setText(QString::number(plot_.CycleLength));
  DrawSamples();
}

void TAnalyserForm::SetRunDown(bool down) {
  // setChecked does not emit triggered, so showing the state from outside does not call OnRun
  // back. The same holds for the pause button below.
  run_->setChecked(down);
}

void TAnalyserForm::SetPauseDown(bool down) {
  pause_->setChecked(down);
}

void TAnalyserForm::SpeedRunClick() {
  if (OnRun) OnRun(run_->isChecked());
}

void TAnalyserForm::SpeedStopClick() {
  if (OnStop) OnStop();
}

void TAnalyserForm::SpeedPauseClick() {
  if (OnPause) OnPause(pause_->isChecked());
}

void TAnalyserForm::SpeedStepClick() {
  if (OnStep) OnStep();
}

void TAnalyserForm::Close1Click() {
  // The window is hidden, not destroyed, so its rows and cycle counter live on.
  hide();
}

void TAnalyserForm::SpeedDisplayClick() {
  plot_.Waveform = display_->isChecked();
  highlight_->setEnabled(!plot_.Waveform);
  // A width of 0 drops the width remembered from the other mode and fits the area to the view.
  // DrawSamples widens it again when the traces need more.
  FitTraceArea(0, false);
  PaintPaint();
}

void TAnalyserForm::MenuReadableClick() {
  plot_.Readable = readable_->isChecked();
  // The layout itself changes, so the names and areas are measured again rather than just
  // repainted.
  RowsChanged();
}

void TAnalyserForm::MenuOptionsClick() {
  highlight_->setEnabled(!plot_.Waveform);
}

void TAnalyserForm::MenuHighlightClick() {
  plot_.HighlightClockHigh = highlight_->isChecked();
  PaintPaint();
}

void TAnalyserForm::HelpTopicsClick() {
  if (OnHelp) OnHelp(kHelpTopic);
}

void TAnalyserForm::ExportVcdClick() {
  // Made on first use and kept, so it can open again where the user left it. The form is its
  // parent and deletes it.
  if (exportDialog_ == nullptr) {
    exportDialog_ =
        new QFileDialog(this, tr("Export VCD"), QString(), tr("Value change dumps (*.vcd)"));
    exportDialog_->setAcceptMode(QFileDialog::AcceptSave);
    exportDialog_->setOption(QFileDialog::DontUseNativeDialog);
    exportDialog_->setDefaultSuffix(QStringLiteral("vcd"));
  }
  if (!RunFileDialogWith(RunFileDialog, *exportDialog_)) return;
  // value(0) gives an empty string for an empty list, in which case nothing is written.
  const QString file = exportDialog_->selectedFiles().value(0);
  if (!file.isEmpty()) ExportVcd(file);
}

}  // namespace velmora
