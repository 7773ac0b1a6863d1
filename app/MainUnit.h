#pragma once

// MainUnit.h: TMainForm, the main window.
// Layer: the application, at the top. The window hosts the drawing surface TDigitalDrawing
// (editor/CDDraw) in the widget TDrawingView (editor/ui) and is split by job over MainActions,
// MainEditing, MainFileCommands and MainSimulation.
//
// The main window: the drawing surface in its scroll box, the menus, toolbars and device palette,
// the simulation clock, the file commands and the user's settings.

#include <QActionGroup>
#include <QMainWindow>
#include <QMessageBox>
#include <QStringList>
#include <QTimer>
#include <exception>
#include <functional>
#include <memory>

#include "app/cSettings.h"
#include "app/cToolWindows.h"
#include "editor/cSurfaceHost.h"
#include "model/cUtils.h"
#include "platform/cFilePaths.h"

class QFileDialog;
class QKeyEvent;
class QLabel;
class QMenu;
class QScrollArea;

namespace velmora {

class TAnalyserForm;
class TCombinationalForm;
class TAssociateHelpDialog;
class TChangeMemoryDialog;
class TDatasheetPathDialog;
class TDigitalDrawing;
class TDrawingView;
class TEditContentsDialog;
class TEditSequenceDialog;
class TEditSwitchDialog;
class TEditTextDialog;
class TFileStatusDialog;
class TGraphicObject;
class TGridSetupDialog;
class TNameMacroDialog;
class TNumberOutDialog;
class TPartsForm;
class TPrintPreview;
class TRenameDialog;
class TTemplateForm;
struct TPaletteTool;

// A circuit file's name up to the first dot; empty for none.
QString CircuitName(const QString& fileName);
// The window title for a circuit file: its name; "Untitled" for none.
QString CircuitTitle(const QString& fileName);

class TMainForm : public QMainWindow {
  Q_OBJECT

 public:
  // arguments: the command line without the program's name; programFolder: where the program's
  // own library, templates and datasheets are read from.
  explicit TMainForm(QStringList arguments = {}, QString programFolder = RunningProgramFolder(),
                     QWidget* parent = nullptr);
  ~TMainForm() override;

  TDrawingView& View() { return *view_; }
  TDigitalDrawing& Surface();
  const TDigitalDrawing& Surface() const;
  // A command of the menus or toolbars by its handler's name ("SpeedRun", "MenuCut", ...).
  QAction* Command(const char* name) const;

  // The simulation clock: enabled by Run, each tick evaluates once while Run is down and Pause
  // is up.
  QTimer Clock;
  bool HalfCycleStepping = true;
  // The tool windows of later work, filled in as they come.
  TToolWindows ToolWindows;
  // Where the libraries, templates and datasheets are looked for; only read, never written.
  QString ProgramFolder;
  QString DatasheetPath;
  // The folder the Open, Save and Export dialogs were last accepted in.
  QString LastFolder;
  QStringList RecentFiles;

  // File commands.
  void SpeedNewClick();
  // The New command's path with a built circuit in place of an empty one: offers to save the
  // circuit shown first, and does nothing when that is cancelled.
  void NewCircuit(std::unique_ptr<TMacro> root);
  void SpeedOpenClick();
  void SpeedSaveClick();
  void MenuSaveAsClick();
  void ReopenFileClick(const QString& path);
  void OpenForEditing(const QString& path) { ReopenFileClick(path); }
  void MenuFileClick();

  // Simulation.
  void SpeedRunClick();
  void MenuRunClick();
  void SpeedStopClick();
  void MenuPauseClick();
  void SpeedStepClick();
  void RunCircuit();
  void SetClockInterval(int milliseconds) { Clock.setInterval(milliseconds); }

  // Palette, tools and editing.
  void SpeedUpdateClick(QAction* sender = nullptr);
  void SpeedWireToolClick();
  void DrawingMouseDown(TMouseButton button, TShiftState shift, int x, int y);
  void MenuCutClick();
  void MenuCopyClick();
  void MenuPasteClick();
  void EditSelectAllClick();
  // F2: the selected device's label, or with nothing selected the just placed device's, is
  // written in place.
  void EditLabelClick();
  void DeleteClick();
  void MenuEditClick();
  void UndoClick();
  void RedoClick();
  void MenuShowGridClick();
  void MenuSnaptoGridClick();
  void MenuGridSetupClick();
  void MenuViewClick();
  void SpeedCloseMacroClick();
  void MenuAboutClick();
  // Help for a new user: the Parts Centre's examples, the selector that flips inputs while the
  // circuit runs, and the hint on the empty canvas of a first start.
  void MenuExamplesClick();
  void MenuFlipWithSelectorClick();
  QLabel& StartHint() const { return *startHint_; }

  // Device commands, on the single selected object of their kind.
  void PrepareDeviceMenu();
  QMenu* HandlesMenu() const { return handlesMenu_; }
  void DeviceMenuPopup();
  void InputsPopup();
  void ChangeColorPopup();
  void TextStylePopup();
  void TagTextStylePopup();
  void CommonPopup();
  void MenuToolsClick();
  void SetInputCount(int count);
  void SetColor(TColor color);
  void PopCustomClick();
  void SetCommonCathode(bool commonCathode);
  void PopNameClick();
  void SetLabelSide(int side);
  void SetTagLabelSide(int side);
  void SetSwitchTypeClick();
  void EditSequence();
  void PopPropertiesClick();
  void PopEditMemoryClick();
  void EditAnnotationClick();
  void PopNameMacroClick();
  void OptionsNameMacroClick();
  void PopHistoryClick();
  void PopPulseInputClick();
  void EditMacroClick();
  void PopViewDatasheetClick();
  void ToolsTemplateEditorClick();
  void ToolsCombinationalAnalysisClick();
  TCombinationalForm& CombinationalAnalysis() { return *combinational_; }
  void SpeedProbeWindowClick();
  void ObjectDblClick(TGraphicObject* selected);
  TEditContentsDialog& MemoryEditor() const { return *memoryEditor_; }
  TPrintPreview& PrintPreview() const { return *printPreview_; }

  // The Parts Centre, the datasheets and the help.
  TPartsForm& PartsCentre() const { return *partsCentre_; }
  void ShowPartsCentreClick();
  // Opens a datasheet; tells the user when it cannot.
  void ViewDatasheet(const std::string& reference, const std::string& contextId);
  void OptionsAttachDatasheetClick();
  void OptionsSetDatasheetPathClick();
  // The language the editor starts in, kept in the settings at once.
  void OptionsLanguageClick();
  void MenuHelpTopicsClick();
  // F1: the datasheet of the selected macro or of the level shown, or the selected device's help.
  void HelpKeyDown();

  // The status bar's hint line.
  QString StatusHint() const;

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // Creation.
  void ConnectSurface();
  void CreateMenus();
  void CreateFileMenu();
  void CreateEditMenu();
  void CreateCircuitMenu();
  void CreateViewMenu();
  void CreateToolsMenu();
  void CreateHelpMenu();
  void CreateToolBars();
  void CreatePalette();
  void CreateDialogs();
  QAction* AddCommand(QWidget* owner, const char* name, const QString& caption,
                      const QKeySequence& shortcut, void (TMainForm::*handler)());
  QAction* AddCommand(QWidget* owner, const char* name, const QString& caption,
                      const QKeySequence& shortcut, const std::function<void()>& handler);
  void CreateDeviceMenu();
  void CreateTagMenu();
  QMenu* AddSubmenu(QMenu& menu, const char* name, const QString& caption,
                    void (TMainForm::*popup)());
  void AddSideItems(QMenu& menu, const char* prefix, void (TMainForm::*setSide)(int));
  QAction* AddLaterCommand(QWidget* owner, const QString& caption);
  QMenu* CreateStepMenu();
  QMenu* CreateClockSpeedMenu();

  // Start and end.
  void FormShow();
  void ApplySettings(const TSettings& settings);
  TSettings CollectSettings() const;
  void OpenCommandLine();

  // Files.
  QMessageBox::StandardButton AskToSaveChanges();
  bool OfferToSave(bool wholeCircuit);
  bool OfferToSaveCommand();
  bool LevelSaveAccepted();
  // True when the circuit was written.
  bool SaveCommand(bool alwaysAskPath);
  QString SuggestedSaveName(bool wholeCircuit) const;
  QString AskSavePath(bool wholeCircuit = false);
  bool RunFileDialog(QFileDialog& dialog, const QString& startFolder = {});
  // RunFileDialog for the windows that keep file dialogs of their own.
  TFileDialogRunner FileDialogRunner();
  bool SavesInPlace(bool wholeCircuit) const;
  // Whether the file lies in the program's folder, which is never written.
  bool IsProgramFile(const QString& path) const;
  void SaveCircuit(const QString& path, bool wholeCircuit = false);
  void LoadCircuit(const QString& path);
  void OpenFromCommandLine(const QString& path);
  void SetTitleFromFile();
  void RefreshWindows();

  // After a tick or a step: the Logic History and the memory contents window catch up.
  void StepDone();
  // The memory contents window shows the address the memory used last.
  void FollowMemory();

  // Tools.
  void PressSelector();
  const TPaletteTool* DownPaletteTool() const;
  void EndWireOnNewTag(int x, int y);
  void UpdateClipboardButtons();
  bool AnyModeDown() const;
  void ReleaseGroup(QActionGroup& group);
  void CancelWire();

  // Placing and the device commands.
  std::unique_ptr<TGraphicObject> NewDevice(const TPaletteTool& tool);
  // The one object selected; none for no selection or a group.
  TGraphicObject* SelectedObject() const;
  // Changes the selected object: the handles let go of it while it changes and take it again to
  // fit its new shape; the circuit is marked modified and the change is an undo step
  // under the command's name.
  void ChangeSelected(const std::string& name, TGraphicObject& object,
                      const std::function<void()>& change);
  // The circuit was changed by a command of the window: it is modified, and the change is a step
  // that can be undone.
  void Edited(const std::string& name);

  void FitToolBars();

  void CreateStartHint();
  // Shown on an empty canvas until the user first places something.
  void UpdateStartHint();
  void ApplyGuidanceSettings(const TGuidanceSettings& settings);
  TGuidanceSettings GuidanceSettings() const;

  // The Parts Centre and its drop of a macro file on the canvas.
  void CreatePartsCentre();
  void RootPartsCentre();
  // The user's own library, where macros of the program's library are saved.
  static QString UserLibraryFolder();
  void ApplyPartsCentreSettings(const TToolWindowSettings& settings);
  TToolWindowSettings PartsCentreSettings() const;
  bool AcceptsDroppedFile(const QString& path) const;
  void DrawingDragDrop(const QString& path, TPoint at);

  // Export Picture.
  void CreateExportCommand(QMenu& fileMenu);
  void ExportPictureClick();
  void ExportVerilogClick();

  // The Template Editor. Its outline is another circuit's once a circuit is made or loaded, and
  // the changes it had are no longer offered for saving.
  void CreateTemplateEditor();
  void CreateCombinationalAnalysis();
  void InsertBuiltCircuit(TMacro& circuit);
  void ForgetTemplateChanges();

  // Printing the level shown, and its preview.
  void CreatePrintPreview();
  void MenuPrintSetupClick();
  void MenuPrintPreviewClick();
  void SpeedPrintClick();

  // Zoom.
  void CreateZoomCommands(QMenu& viewMenu);
  // The colour schemes, the marks on free pins and right-angle wiring.
  void CreateLookCommands(QMenu& viewMenu);
  void ApplyLook(const TDisplaySettings& display);
  void SetScheme(TSchemeKind scheme);
  void ShowZoom(int percent);

  // Undo and redo.
  void CreateUndoCommands(QMenu& editMenu);
  void UpdateUndoCommands();
  void CircuitReplaced();
  // The Logic History: its hooks, and its place and visibility in the settings.
  void ConnectLogicHistory();
  void ApplyLogicHistorySettings(const TToolWindowSettings& settings);
  TToolWindowSettings LogicHistorySettings() const;
  // The Logic History takes the traced devices of the level shown afresh.
  void RebuildHistory();
  void RebuildHistoryFor(const TGraphicObject& device);
  // The memory contents window lets go of its memory when the memory, or a macro holding it, is
  // deleted.
  void ObjectDeleting(const TGraphicObject& object);

  // Input of the user, before any widget handles it: the undo steps first take in what changed
  // without an edit.
  static bool MayStartAnEdit(const QEvent& event);
  // Keyboard.
  bool CancelsWire(const QKeyEvent& key) const;
  bool FormKeyDown(const QKeyEvent& key);
  // Menu items are brought up to date before a shortcut runs one, as when their menu opens.
  void UpdateMenus();

  QMessageBox::StandardButton Ask(TMessageKind kind, const QString& text,
                                  QMessageBox::StandardButtons buttons);
  // Runs a command; an exception it raises ends it with the error's own text in a message box.
  // False when it did.
  bool Guarded(const std::function<void()>& command);
  void ReportError(const std::exception& error);

  QStringList arguments_;
  bool shown_ = false;
  TUserSettingsStore settings_;
  TSettings storedSettings_;  // what the windows to come keep, written back unchanged

  QScrollArea* scrollArea_;
  TDrawingView* view_;
  QLabel* statusText_;
  QLabel* startHint_ = nullptr;
  bool startHintDue_ = false;
  QAction* flipWithSelector_ = nullptr;
  TFileStatusDialog* fileStatus_ = nullptr;
  TGridSetupDialog* gridSetup_ = nullptr;
  TEditTextDialog* textDialog_ = nullptr;
  TEditSequenceDialog* sequenceDialog_ = nullptr;
  TEditSwitchDialog* switchDialog_ = nullptr;
  TRenameDialog* renameDialog_ = nullptr;
  TChangeMemoryDialog* memoryDialog_ = nullptr;
  TEditContentsDialog* memoryEditor_ = nullptr;
  TNameMacroDialog* nameMacroDialog_ = nullptr;
  TNumberOutDialog* numberDialog_ = nullptr;
  TAnalyserForm* analyser_ = nullptr;
  TCombinationalForm* combinational_ = nullptr;
  TAssociateHelpDialog* associateHelp_ = nullptr;
  TDatasheetPathDialog* datasheetPathDialog_ = nullptr;
  TPartsForm* partsCentre_ = nullptr;
  TTemplateForm* templateForm_ = nullptr;
  TPrintPreview* printPreview_ = nullptr;
  QFileDialog* openDialog_ = nullptr;
  QFileDialog* saveDialog_ = nullptr;
  QFileDialog* exportDialog_ = nullptr;
  QFileDialog* verilogDialog_ = nullptr;

  QMenu* reopenMenu_ = nullptr;
  QList<QAction*> reopenItems_;
  QAction* newCircuit_ = nullptr;
  QAction* open_ = nullptr;
  QAction* save_ = nullptr;
  QAction* print_ = nullptr;
  QAction* cut_ = nullptr;
  QAction* copy_ = nullptr;
  QAction* paste_ = nullptr;
  QAction* delete_ = nullptr;
  QLabel* zoomLabel_ = nullptr;
  QAction* smooth_ = nullptr;
  QList<QAction*> schemes_;  // in the order of TSchemeKind
  QAction* markFreePins_ = nullptr;
  QAction* rightAngles_ = nullptr;
  QAction* undo_ = nullptr;
  QAction* redo_ = nullptr;
  QAction* showGrid_ = nullptr;
  QAction* snapToGrid_ = nullptr;
  QAction* speedRun_ = nullptr;
  QAction* speedPause_ = nullptr;
  QAction* speedStep_ = nullptr;
  QAction* halfCycle_ = nullptr;
  QAction* fullCycle_ = nullptr;
  QList<QAction*> clockSpeeds_;
  QAction* selector_ = nullptr;
  QAction* interaction_ = nullptr;
  QAction* probe_ = nullptr;
  QAction* wireTool_ = nullptr;
  QAction* closeMacro_ = nullptr;
  QAction* templateEditor_ = nullptr;
  QAction* probeWindow_ = nullptr;
  QAction* nameMacro_ = nullptr;
  QAction* attachDatasheet_ = nullptr;

  // The context menus of the selection handles.
  QMenu* deviceMenu_ = nullptr;
  QMenu* tagMenu_ = nullptr;
  QMenu* handlesMenu_ = nullptr;
  QAction* popCut_ = nullptr;
  QAction* popCopy_ = nullptr;
  QAction* popPaste_ = nullptr;
  QAction* separatorOne_ = nullptr;
  QMenu* inputsMenu_ = nullptr;
  QAction* editMemory_ = nullptr;
  QAction* editAnnotation_ = nullptr;
  QAction* popNameMacro_ = nullptr;
  QAction* editSequence_ = nullptr;
  QAction* editMacro_ = nullptr;
  QAction* viewDatasheet_ = nullptr;
  QMenu* colorMenu_ = nullptr;
  QAction* white_ = nullptr;
  QAction* custom_ = nullptr;
  QAction* switchType_ = nullptr;
  QAction* popName_ = nullptr;
  QMenu* textStyleMenu_ = nullptr;
  QMenu* commonMenu_ = nullptr;
  QAction* properties_ = nullptr;
  QAction* separatorTwo_ = nullptr;
  QAction* logicHistory_ = nullptr;
  QAction* pulseInput_ = nullptr;
  QAction* separatorThree_ = nullptr;
  QAction* popTemplateEditor_ = nullptr;
  QMenu* tagTextStyleMenu_ = nullptr;
  QActionGroup* modes_ = nullptr;
  QActionGroup* palette_ = nullptr;
  QList<const TPaletteTool*> paletteTools_;  // by the index of the palette's actions
};

}  // namespace velmora
