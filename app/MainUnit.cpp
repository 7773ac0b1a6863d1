/*
 * Builds the main window, turns the drawing surface's callbacks into menu, hint and undo updates,
 * and carries the user's settings from start to close. The constructor makes each window and hooks
 * up its events; the first show then applies the stored settings and opens the command line. An
 * event filter on the whole application sees input before the widgets do, so undo steps are
 * synchronised and wire-cancelling keys caught in time. Commands that can fail run through
 * Guarded, which turns an exception into a message box.
 */
#include "app/MainUnit.h"

#include <QApplication>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QScrollArea>
#include <QStatusBar>

#include "app/FileStatusDlg.h"
#include "app/LanguageDlg.h"
#include "app/NameMacroDlg.h"
#include "app/cScreenPlace.h"
#include "devices/ui/ChangeMemoryDlg.h"
#include "devices/ui/EditMemoryDlg.h"
#include "devices/ui/EditSeqDlg.h"
#include "devices/ui/EditSwitchDlg.h"
#include "devices/ui/EditTextDlg.h"
#include "devices/ui/NumberOutDlg.h"
#include "devices/ui/RenameDlg.h"
#include "editor/ui/DrawingView.h"
#include "editor/ui/GridSetupDlg.h"
#include "platform/cModalDialogs.h"
#include "tools/LogicAnalyserForm.h"

namespace velmora {

namespace {

// The macro only marks these texts for the translation tools; tr() looks them up when they are
// shown. The context must stay velmora::TMainForm, or tr() in this class finds no translation.
const char* const kBeginWiringHint =
    QT_TRANSLATE_NOOP("velmora::TMainForm", "Use the left mouse button to begin wiring");
const char* const kFinishWiringHint =
    QT_TRANSLATE_NOOP("velmora::TMainForm", "Use the left mouse button to finish wiring");
const char* const kInteractionHint =
    QT_TRANSLATE_NOOP("velmora::TMainForm", "Use the left mouse button to change device state");
const char* const kFlipWithHandHint = QT_TRANSLATE_NOOP(
    "velmora::TMainForm",
    "The hand (Object Interaction) flips switches and interactive inputs while the circuit runs");

}  // namespace

TMainForm::TMainForm(QStringList arguments, QString programFolder, QWidget* parent)
    : QMainWindow(parent),
      ProgramFolder(std::move(programFolder)),
      arguments_(std::move(arguments)),
      scrollArea_(new QScrollArea(this)),
      view_(new TDrawingView(*scrollArea_)),
      statusText_(new QLabel(this)) {
  setCentralWidget(scrollArea_);
  setWindowTitle(tr("Velmora - Untitled"));
  // The order of the steps matters. The dialogs come first because the Template Editor takes
  // gridSetup_ and the surface's hooks use memoryEditor_. The start hint reads the shortcut of
  // MenuRun, and the Logic History connects to speedRun_ and speedPause_, so these actions must
  // exist by then.
  CreateDialogs();
  CreateTemplateEditor();
  CreateCombinationalAnalysis();
  CreatePrintPreview();
  CreateMenus();
  CreateToolBars();
  CreatePalette();
  ConnectSurface();
  CreateStartHint();
  ConnectLogicHistory();
  CreatePartsCentre();
  UpdateUndoCommands();

  statusText_->setObjectName(QStringLiteral("StatusHint"));
  QPalette hintColours = statusText_->palette();
  hintColours.setColor(QPalette::WindowText, Qt::red);
  statusText_->setPalette(hintColours);
  statusBar()->addWidget(statusText_, 1);

  // The timer may go on ticking after Stop, since RunCircuit itself checks Run and Pause. Guarded
  // keeps an exception from leaving the slot, which Qt's event loop does not support.
  connect(&Clock, &QTimer::timeout, this, [this] { Guarded([this] { RunCircuit(); }); });
  // Installed on the application, not on this window, so that input to the dialogs and tool
  // windows passes through eventFilter too.
  qApp->installEventFilter(this);
  scrollArea_->setFocus();
}

TMainForm::~TMainForm() {
  // First of all, so that events sent during the teardown no longer enter a half-destroyed window.
  // The memory editor then lets go of its memory before the circuit is deleted.
  qApp->removeEventFilter(this);
  memoryEditor_->Release();
  // The surface goes first, while everything its events reach still exists.
  delete scrollArea_;
}

TDigitalDrawing& TMainForm::Surface() {
  return view_->Surface();
}

const TDigitalDrawing& TMainForm::Surface() const {
  return view_->Surface();
}

QAction* TMainForm::Command(const char* name) const {
  // Searches by object name through all descendants; null when no action has that name, so a
  // misspelt name shows up only at the caller.
  return findChild<QAction*>(QString::fromLatin1(name));
}

void TMainForm::ConnectSurface() {
  TDigitalDrawing& surface = Surface();
  surface.OnObjectSelected = [this](TMouseButton, TShiftState, int, int) {
    UpdateClipboardButtons();
  };
  surface.OnObjectDeSelected = [this] { UpdateClipboardButtons(); };
  // Set on each move, also to an empty text, which is how an old hint disappears.
  surface.OnMouseMove = [this](TShiftState, int, int) { statusText_->setText(StatusHint()); };
  surface.OnMouseDown = [this](TMouseButton button, TShiftState shift, int x, int y) {
    Guarded([&] { DrawingMouseDown(button, shift, x, y); });
  };
  surface.OnObjectDblClick = [this](TGraphicObject* selected) {
    Guarded([&] { ObjectDblClick(selected); });
  };
  surface.OnDeleting = [this](const TGraphicObject& object) { ObjectDeleting(object); };
  surface.LabelEdit.OnChanged = [this](TTextDevice& device) {
    UpdateUndoCommands();
    RebuildHistoryFor(device);
  };
  // Both depend on whether there is a step to undo: the hint is over for good once a non-empty
  // circuit has one.
  surface.OnUndoChanged = [this] {
    UpdateUndoCommands();
    UpdateStartHint();
  };
  surface.OnSelectorOnInteractive = [this] {
    // A temporary message covers statusText_ for its 5000 ms, after which the hint line shows
    // again.
    statusBar()->showMessage(tr(kFlipWithHandHint), 5000);
  };
  surface.OnWiringMiss = [this](const std::string& reason) {
    statusBar()->showMessage(QString::fromStdString(reason), 5000);
  };
  surface.OnCircuitReplaced = [this] { CircuitReplaced(); };
  // Edited marks the circuit modified and commits a step, so the undo command can name the change.
  memoryEditor_->OnContentsEdited = [this] { Edited("Memory Contents"); };
  surface.Handles.OnSetItem = [this] { PrepareDeviceMenu(); };
  surface.Handles.OnPopup = [this](int x, int y) {
    if (handlesMenu_ != nullptr) handlesMenu_->popup(view_->ToGlobal({x, y}));
  };
}

// Each made once and kept, so that their settings persist between uses.
void TMainForm::CreateDialogs() {
  gridSetup_ = new TGridSetupDialog(this);
  textDialog_ = new TEditTextDialog(this);
  sequenceDialog_ = new TEditSequenceDialog(this);
  switchDialog_ = new TEditSwitchDialog(this);
  renameDialog_ = new TRenameDialog(this);
  memoryDialog_ = new TChangeMemoryDialog(this);
  memoryEditor_ = new TEditContentsDialog(this);
  fileStatus_ = new TFileStatusDialog(this);
  nameMacroDialog_ = new TNameMacroDialog(this);
  numberDialog_ = new TNumberOutDialog(this);
  analyser_ = new TAnalyserForm(this);
  memoryEditor_->RunFileDialog = FileDialogRunner();
  analyser_->RunFileDialog = FileDialogRunner();
  view_->OnShowFileStatus = [this](const std::string& text) {
    fileStatus_->ShowStatus(QString::fromLocal8Bit(text));
    // Paints at once instead of waiting for the event loop to get round to it.
    fileStatus_->repaint();
  };
  view_->OnFileProgress = [this](int percent) { fileStatus_->Progress(percent); };
  view_->OnHideFileStatus = [this] { fileStatus_->hide(); };

  const QString filter = tr("Macro Files (*.vlx)");
  openDialog_ = new QFileDialog(this, tr("Open Circuit"), QString(), filter);
  openDialog_->setAcceptMode(QFileDialog::AcceptOpen);
  openDialog_->setFileMode(QFileDialog::ExistingFile);
  saveDialog_ = new QFileDialog(this, tr("Save Circuit"), QString(), filter);
  saveDialog_->setAcceptMode(QFileDialog::AcceptSave);
  saveDialog_->selectFile(QStringLiteral("Macro"));
  for (QFileDialog* dialog : {openDialog_, saveDialog_}) {
    // A name typed without an extension gets this one: "Adder" becomes "Adder.vlx".
    dialog->setDefaultSuffix(QStringLiteral("vlx"));
    dialog->setOption(QFileDialog::DontUseNativeDialog);
  }
}

// ---------------------------------------------------------------------------------------------
// First show and closing

void TMainForm::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  if (shown_) return;
  // Set before FormShow, which places this window and may so bring another show event. It also
  // means that a failed start is reported once and not tried again at the next show.
  shown_ = true;
  Guarded([this] { FormShow(); });
}

void TMainForm::FormShow() {
  // Settings go first, so that a circuit from the command line opens with the user's grid, zoom
  // and folders already in place.
  ApplySettings(ReadSettings(settings_, ScreenAreas()));
  Surface().SetSelectMode(selector_->isChecked());
  OpenCommandLine();
}

void TMainForm::ApplySettings(const TSettings& settings) {
  PlaceWindow(*this, settings.WindowBounds, true);
  // After the placing, so that the window has its normal bounds to return to. The flag is added to
  // the state, which keeps the other state bits.
  if (settings.Maximized) setWindowState(windowState() | Qt::WindowMaximized);
  TGrid& grid = Surface().Grid();
  grid.ShowGrid = settings.View.ShowGrid;
  grid.SnapToGrid = settings.View.Snap;
  grid.GridSize = settings.View.SnapSize;
  grid.DisplayFrequency = settings.View.DisplaySize;
  grid.RotationStep = settings.View.Angle;
  view_->SetZoom(settings.Display.Zoom);
  view_->SetSmooth(settings.Display.Smooth);
  smooth_->setChecked(settings.Display.Smooth);
  ApplyLook(settings.Display);
  Clock.setInterval(settings.Interval);
  RecentFiles = settings.RecentFiles;
  DatasheetPath = settings.DatasheetPath;
  LastFolder = settings.LastFolder;
  ApplyLogicHistorySettings(settings.LogicHistory);
  ApplyPartsCentreSettings(settings.PartsCentre);
  ApplyGuidanceSettings(settings.Guidance);
  // Kept whole as the base for CollectSettings, so a value that has no line there is written back
  // as it was read.
  storedSettings_ = settings;
}

void TMainForm::OptionsLanguageClick() {
  TLanguageDialog dialog(this);
  TLanguage language = LanguageOfKey(ReadLanguageKey(settings_));
  // Nothing is written when the dialog is not accepted.
  if (dialog.Execute(language)) WriteLanguageKey(settings_, LanguageKey(language));
}

TSettings TMainForm::CollectSettings() const {
  TSettings settings = storedSettings_;
  settings.Maximized = isMaximized();
  settings.WindowBounds = QRect(pos(), size());
  const TGrid& grid = Surface().Handles.Grid;
  // Filled by position: the values must follow the order of the fields in View.
  settings.View = {grid.ShowGrid, grid.SnapToGrid, grid.GridSize, grid.DisplayFrequency,
                   grid.RotationStep};
  settings.Display.Zoom = view_->Zoom();
  settings.Display.Smooth = view_->Smooth();
  settings.Display.Scheme = Surface().Scheme;
  settings.Display.MarkFreePins = Surface().MarkFreePins;
  settings.Display.RightAngleWiring = Surface().RightAngleWiring;
  settings.Interval = Clock.interval();
  settings.RecentFiles = RecentFiles;
  settings.DatasheetPath = DatasheetPath;
  settings.LastFolder = LastFolder;
  settings.LogicHistory = LogicHistorySettings();
  settings.PartsCentre = PartsCentreSettings();
  settings.Guidance = GuidanceSettings();
  return settings;
}

void TMainForm::closeEvent(QCloseEvent* event) {
  // A cancelled offer keeps the window open and leaves the stored settings untouched.
  if (!OfferToSaveCommand()) {
    event->ignore();
    return;
  }
  WriteSettings(settings_, CollectSettings());
  event->accept();
}

void TMainForm::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  statusBar()->setSizeGripEnabled(!isMaximized());
  FitToolBars();
}

// ---------------------------------------------------------------------------------------------
// Keyboard and hints

bool TMainForm::eventFilter(QObject* watched, QEvent* event) {
  // Comes before every early return, so it also covers mouse input and other windows. One click
  // can pass here several times, once for each object it is delivered to.
  if (MayStartAnEdit(*event)) Guarded([this] { Surface().SyncUndo(); });
  const bool isKey = event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress;
  const auto* widget = qobject_cast<QWidget*>(watched);
  // Keys in a dialog or a tool window stay with that window. Qt also sends keys to the native
  // window object, which is no QWidget and is passed over here; the key is handled when it reaches
  // the widget.
  if (!isKey || widget == nullptr || widget->window() != this) {
    return QMainWindow::eventFilter(watched, event);
  }
  const auto& key = static_cast<const QKeyEvent&>(*event);
  if (event->type() == QEvent::ShortcutOverride) {
    // Taking the override keeps Delete from reaching its menu item while a wire is drawn.
    if (CancelsWire(key)) {
      event->accept();
      return true;
    }
    UpdateMenus();
    // False lets the search for a shortcut go on, now against up-to-date menu items.
    return false;
  }
  if (CancelsWire(key)) {
    CancelWire();
    return true;
  }
  // True ends the key here; false passes it on to the focused widget.
  return FormKeyDown(key);
}

// Whatever the user does with the mouse or the keys, in any window, may edit the circuit; a drop
// from the Parts Centre too.
bool TMainForm::MayStartAnEdit(const QEvent& event) {
  switch (event.type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    // Needed beside KeyPress, because a key that runs a shortcut arrives as an override and never
    // as a press.
    case QEvent::ShortcutOverride:
    case QEvent::Drop:
      return true;
    default:
      return false;
  }
}

bool TMainForm::CancelsWire(const QKeyEvent& key) const {
  // Asked for the override and again for the press, so both must get the same answer; nothing may
  // end the wire between them.
  return Surface().DrawingInProgress() &&
         (key.key() == Qt::Key_Delete || key.key() == Qt::Key_Escape);
}

bool TMainForm::FormKeyDown(const QKeyEvent& key) {
  if (key.key() == Qt::Key_F1) {
    Guarded([this] { HelpKeyDown(); });
    return true;
  }
  // Space turns the legs of a wire being drawn at right angles the other way round.
  if (key.key() == Qt::Key_Space && Surface().FlipWiringCorner()) return true;
  // Also reached by Space when there was no corner to flip.
  return NudgeSelection(Surface(), key.key());
}

void TMainForm::UpdateMenus() {
  MenuFileClick();
  MenuEditClick();
  MenuViewClick();
}

QString TMainForm::StatusHint() const {
  const TDigitalDrawing& surface = Surface();
  if (surface.WiringMode() && surface.HoverActive()) {
    QString hint = tr(surface.DrawingInProgress() ? kFinishWiringHint : kBeginWiringHint);
    // The cast gives null both for nothing hit and for an object that is not a macro, so one test
    // covers the two.
    const auto* macro = dynamic_cast<const TMacro*>(surface.CurrentMacro->HitItem);
    if (macro != nullptr && macro->HitPin != nullptr) {
      // Pins are counted from 1 for the user: index 0 reads "pin 1".
      hint += tr(" - pin %1 available.").arg(macro->Pins->Items->IndexOf(macro->HitPin) + 1);
    }
    return hint;
  }
  if (surface.InteractMode() && surface.HoverActive()) return tr(kInteractionHint);
  return {};
}

// ---------------------------------------------------------------------------------------------
// Messages and errors

QMessageBox::StandardButton TMainForm::Ask(TMessageKind kind, const QString& text,
                                           QMessageBox::StandardButtons buttons) {
  return ShowMessageBox(kind, text, buttons, QMessageBox::NoButton, this);
}

// Only the rest of the command is skipped: what it did before the exception stays done. Exceptions
// not derived from std::exception pass through.
bool TMainForm::Guarded(const std::function<void()>& command) {
  try {
    command();
    return true;
  } catch (const std::exception& error) {
    ReportError(error);
    return false;
  }
}

void TMainForm::ReportError(const std::exception& error) {
  // The error's text is taken to be in the system's 8-bit encoding and is shown untranslated.
  ShowMessageBox(TMessageKind::Error, QString::fromLocal8Bit(error.what()), QMessageBox::Ok,
                 QMessageBox::NoButton, this);
}

void TMainForm::MenuAboutClick() {
  QMessageBox::about(this, tr("About Velmora"), tr("Velmora\nVersion 3.04.35"));
}

}  // namespace velmora
