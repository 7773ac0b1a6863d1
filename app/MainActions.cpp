// The menus, toolbars and palette of the main window: every command with its caption, hint,
// shortcut and handler.

#include <QCoreApplication>
#include <QMenuBar>
#include <QToolBar>
#include <QToolButton>
#include <algorithm>

#include "app/MainUnit.h"
#include "app/cIcons.h"
#include "app/cPalette.h"
#include "editor/ui/DrawingView.h"

namespace velmora {

namespace {

// Builds the window's commands as QAction objects and hangs them in menus, toolbars and the
// palette. AddCommand names an action, gives it its shortcut and runs its handler through Guarded.
// Actions kept in members are shared: CreateToolBars puts those made for the File and Edit menus
// on its first bar, so CreateMenus has to run before it, and CreatePalette after it to start a new
// row below. Several menus bring their check marks and enabled states up to date as they open, and
// FitToolBars sizes the icons of each toolbar row to the window's width.
struct TClockSpeed {
  const char* Name;
  const char* Caption;
  // Half a clock period in milliseconds, since one cycle takes two ticks: 500 gives 1000 / (2 *
  // 500) = 1 Hertz, and 10 gives 50 Hertz.
  int Interval;
};

// QT_TRANSLATE_NOOP only marks a caption for translation; tr() in CreateClockSpeedMenu looks it up
// at run time, so the context written here has to stay the class name TMainForm.
constexpr TClockSpeed kClockSpeeds[] = {
    {"HertzOne", QT_TRANSLATE_NOOP("velmora::TMainForm", "1 Hertz"), 500},
    {"HertzTwo", QT_TRANSLATE_NOOP("velmora::TMainForm", "2 Hertz"), 250},
    {"HertzFive", QT_TRANSLATE_NOOP("velmora::TMainForm", "5 Hertz"), 100},
    {"HertzTen", QT_TRANSLATE_NOOP("velmora::TMainForm", "10 Hertz"), 50},
    {"HertzFifty", QT_TRANSLATE_NOOP("velmora::TMainForm", "50 Hertz"), 10},
};

// Returns the action it was given, so that a call can wrap AddCommand and still be assigned to a
// member.
QAction* WithLook(QAction* action, const QString& hint, const QIcon& icon) {
  action->setToolTip(hint);
  action->setIcon(icon);
  return action;
}

}  // namespace

// Binds a member function to this window and passes it to the overload below. A literal nullptr as
// handler selects this overload, because it converts directly to a member pointer; it becomes an
// empty function, and the caller then connects the action itself or just reads its checked state.
QAction* TMainForm::AddCommand(QWidget* owner, const char* name, const QString& caption,
                               const QKeySequence& shortcut, void (TMainForm::*handler)()) {
  return AddCommand(
      owner, name, caption, shortcut,
      handler == nullptr ? std::function<void()>() : [this, handler] { (this->*handler)(); });
}

QAction* TMainForm::AddCommand(QWidget* owner, const char* name, const QString& caption,
                               const QKeySequence& shortcut, const std::function<void()>& handler) {
  // The window is the parent and owns the action. Adding it to a menu or toolbar transfers no
  // ownership, which is why one action can stand in several places.
  auto* action = new QAction(caption, this);
  action->setObjectName(QString::fromLatin1(name));
  action->setShortcut(shortcut);
  addAction(action);  // its shortcut works wherever the focus is in the window
  owner->addAction(action);
  // The lambda holds its own copy of the handler, so the function passed in need not outlive this
  // call. An empty handler leaves the action unconnected.
  if (handler) connect(action, &QAction::triggered, this, [this, handler] { Guarded(handler); });
  return action;
}

// Commands of windows that do not exist yet.
QAction* TMainForm::AddLaterCommand(QWidget* owner, const QString& caption) {
  // It gets no object name, shortcut or handler, and being disabled it cannot be triggered.
  auto* action = new QAction(caption, this);
  owner->addAction(action);
  action->setEnabled(false);
  return action;
}

// The first six calls fix the order of the menu bar from left to right; the last two make context
// menus that are not part of it. The Tools menu has to exist before a selection is prepared,
// because PrepareDeviceMenu copies the state of templateEditor_.
void TMainForm::CreateMenus() {
  CreateFileMenu();
  CreateEditMenu();
  CreateCircuitMenu();
  CreateViewMenu();
  CreateToolsMenu();
  CreateHelpMenu();
  CreateDeviceMenu();
  CreateTagMenu();
}

void TMainForm::CreateFileMenu() {
  QMenu* fileMenu = menuBar()->addMenu(tr("&File"));
  newCircuit_ = WithLook(AddCommand(fileMenu, "SpeedNew", tr("&New Circuit"),
                                    QKeySequence(Qt::CTRL | Qt::Key_N), &TMainForm::SpeedNewClick),
                         tr("New"), CommandIcon(TCommandIcon::New));
  open_ = WithLook(AddCommand(fileMenu, "SpeedOpen", tr("&Open"),
                              QKeySequence(Qt::CTRL | Qt::Key_O), &TMainForm::SpeedOpenClick),
                   tr("Open"), CommandIcon(TCommandIcon::Open));
  save_ = WithLook(AddCommand(fileMenu, "SpeedSave", tr("&Save"),
                              QKeySequence(Qt::CTRL | Qt::Key_S), &TMainForm::SpeedSaveClick),
                   tr("Save"), CommandIcon(TCommandIcon::Save));
  AddCommand(fileMenu, "MenuSaveAs", tr("S&ave As..."), {}, &TMainForm::MenuSaveAsClick);
  CreateExportCommand(*fileMenu);
  fileMenu->addSeparator();
  reopenMenu_ = fileMenu->addMenu(tr("&Reopen"));
  // Five slots, ReopenFile1 to ReopenFile5, are made once and start hidden without a caption;
  // reopenItems_ keeps them so that they can be filled later.
  for (int i = 0; i < 5; ++i) {
    QAction* item = reopenMenu_->addAction(QString());
    item->setObjectName(QStringLiteral("ReopenFile%1").arg(i + 1));
    item->setVisible(false);
    // The file name is read from the item's data at the click and not captured here, so a slot can
    // be given another file without being connected again.
    connect(item, &QAction::triggered, this,
            [this, item] { Guarded([&] { ReopenFileClick(item->data().toString()); }); });
    reopenItems_.append(item);
  }
  fileMenu->addSeparator();
  AddCommand(fileMenu, "MenuPrintSetup", tr("Print Set&up..."), {},
             &TMainForm::MenuPrintSetupClick);
  AddCommand(fileMenu, "MenuPrintPreview", tr("Print Pre&view..."), {},
             &TMainForm::MenuPrintPreviewClick);
  print_ = WithLook(AddCommand(fileMenu, "SpeedPrint", tr("&Print"),
                               QKeySequence(Qt::CTRL | Qt::Key_P), &TMainForm::SpeedPrintClick),
                    tr("Print"), CommandIcon(TCommandIcon::Print));
  fileMenu->addSeparator();
  // Exit has no handler of its own: triggered goes straight to QWidget::close, which sends the
  // window a close event that may still be refused.
  AddCommand(fileMenu, "MenuExit", tr("E&xit"), {}, nullptr);
  connect(Command("MenuExit"), &QAction::triggered, this, &QWidget::close);
  connect(fileMenu, &QMenu::aboutToShow, this, [this] { Guarded([this] { MenuFileClick(); }); });
}

void TMainForm::CreateEditMenu() {
  QMenu* editMenu = menuBar()->addMenu(tr("&Edit"));
  CreateUndoCommands(*editMenu);
  cut_ = WithLook(AddCommand(editMenu, "MenuCut", tr("&Cut"), QKeySequence(Qt::CTRL | Qt::Key_X),
                             &TMainForm::MenuCutClick),
                  tr("Cut"), CommandIcon(TCommandIcon::Cut));
  copy_ = WithLook(AddCommand(editMenu, "MenuCopy", tr("C&opy"), QKeySequence(Qt::CTRL | Qt::Key_C),
                              &TMainForm::MenuCopyClick),
                   tr("Copy"), CommandIcon(TCommandIcon::Copy));
  paste_ = WithLook(AddCommand(editMenu, "MenuPaste", tr("&Paste"),
                               QKeySequence(Qt::CTRL | Qt::Key_V), &TMainForm::MenuPasteClick),
                    tr("Paste"), CommandIcon(TCommandIcon::Paste));
  // They start disabled. The toolbar shows these same actions, so enabling one later changes its
  // menu item and its button together.
  for (QAction* action : {cut_, copy_, paste_})
    action->setEnabled(false);
  delete_ = AddCommand(editMenu, "Delete", tr("&Delete"), QKeySequence(Qt::Key_Delete),
                       &TMainForm::DeleteClick);
  AddCommand(editMenu, "EditLabel", tr("Edit &Label"), QKeySequence(Qt::Key_F2),
             &TMainForm::EditLabelClick)
      ->setStatusTip(
          tr("Write the selected device's label on the canvas, or name the device just placed"));
  AddCommand(editMenu, "EditSelectAll", tr("&Select All"), QKeySequence(Qt::CTRL | Qt::Key_A),
             &TMainForm::EditSelectAllClick);
  connect(editMenu, &QMenu::aboutToShow, this, &TMainForm::MenuEditClick);
}

void TMainForm::CreateCircuitMenu() {
  QMenu* menu = menuBar()->addMenu(tr("&Circuit"));
  AddCommand(menu, "MenuRun", tr("&Run"), QKeySequence(Qt::Key_F9), &TMainForm::MenuRunClick);
  // Stop and Step use the same handlers as their toolbar buttons but are separate actions, so the
  // state of one is not carried over to the other.
  AddCommand(menu, "MenuStop", tr("&Stop"), QKeySequence(Qt::Key_F10), &TMainForm::SpeedStopClick);
  AddCommand(menu, "MenuPause", tr("&Pause"), QKeySequence(Qt::Key_F11),
             &TMainForm::MenuPauseClick);
  AddCommand(menu, "MenuStep", tr("S&tep Circuit"), QKeySequence(Qt::Key_F12),
             &TMainForm::SpeedStepClick);
  // Adding an existing menu does not change its owner; the window stays its parent.
  menu->addMenu(CreateClockSpeedMenu());
  menu->addSeparator();
  flipWithSelector_ = AddCommand(menu, "MenuFlipWithSelector", tr("&Flip Inputs With the Selector"),
                                 {}, &TMainForm::MenuFlipWithSelectorClick);
  flipWithSelector_->setCheckable(true);
  flipWithSelector_->setStatusTip(
      tr("While the circuit runs, a click of the Object Selector flips switches and "
         "interactive inputs as the hand does"));
}

// Each item carries its interval as data, which serves both to set the clock on a click and to
// find the current speed when the menu opens.
QMenu* TMainForm::CreateClockSpeedMenu() {
  auto* menu = new QMenu(tr("&Clock Speed"), this);
  for (const TClockSpeed& speed : kClockSpeeds) {
    QAction* item = menu->addAction(tr(speed.Caption));
    item->setObjectName(QString::fromLatin1(speed.Name));
    item->setCheckable(true);
    item->setData(speed.Interval);
    connect(item, &QAction::triggered, this,
            [this, item] { SetClockInterval(item->data().toInt()); });
    clockSpeeds_.append(item);
  }
  // The items are in no exclusive group, so a click alone would leave the former speed checked as
  // well. The marks are worked out again at each opening: an interval of 100 checks just
  // HertzFive, and one that is not in the table checks none.
  connect(menu, &QMenu::aboutToShow, this, [this] {
    for (QAction* item : clockSpeeds_)
      item->setChecked(item->data().toInt() == Clock.interval());
  });
  return menu;
}

// Both items stand for the single flag HalfCycleStepping; the action group, exclusive by default,
// keeps them from being checked together.
QMenu* TMainForm::CreateStepMenu() {
  auto* menu = new QMenu(this);
  auto* cycles = new QActionGroup(menu);
  halfCycle_ = cycles->addAction(tr("&Half Clock Cycle"));
  fullCycle_ = cycles->addAction(tr("&Full Clock Cycle"));
  halfCycle_->setObjectName(QStringLiteral("PopHalfCycle"));
  fullCycle_->setObjectName(QStringLiteral("PopFullCycle"));
  for (QAction* item : cycles->actions()) {
    item->setCheckable(true);
    menu->addAction(item);
  }
  connect(halfCycle_, &QAction::triggered, this, [this] { HalfCycleStepping = true; });
  connect(fullCycle_, &QAction::triggered, this, [this] { HalfCycleStepping = false; });
  // Setting a mark from code emits toggled but not triggered, so this refresh does not write
  // HalfCycleStepping back.
  connect(menu, &QMenu::aboutToShow, this, [this] {
    halfCycle_->setChecked(HalfCycleStepping);
    fullCycle_->setChecked(!HalfCycleStepping);
  });
  return menu;
}

void TMainForm::CreateViewMenu() {
  QMenu* viewMenu = menuBar()->addMenu(tr("&View"));
  showGrid_ =
      AddCommand(viewMenu, "MenuShowGrid", tr("&Show Grid"), {}, &TMainForm::MenuShowGridClick);
  snapToGrid_ = AddCommand(viewMenu, "MenuSnaptoGrid", tr("S&nap To Grid"), {},
                           &TMainForm::MenuSnaptoGridClick);
  // Qt flips the mark of a checkable action before it emits triggered, so the click handlers run
  // with the new state already in place.
  showGrid_->setCheckable(true);
  snapToGrid_->setCheckable(true);
  AddCommand(viewMenu, "MenuGridSetup", tr("&Grid Setup..."), {}, &TMainForm::MenuGridSetupClick);
  CreateZoomCommands(*viewMenu);
  connect(viewMenu, &QMenu::aboutToShow, this, &TMainForm::MenuViewClick);
}

void TMainForm::CreateToolsMenu() {
  QMenu* menu = menuBar()->addMenu(tr("&Tools"));
  probeWindow_ = AddCommand(menu, "SpeedProbeWindow", tr("Logic &History..."), {},
                            &TMainForm::SpeedProbeWindowClick);
  probeWindow_->setCheckable(true);
  templateEditor_ = AddCommand(menu, "ToolsTemplateEditor", tr("&Template Editor..."), {},
                               &TMainForm::ToolsTemplateEditorClick);
  AddCommand(menu, "ToolsCombinationalAnalysis", tr("&Combinational Analysis..."), {},
             &TMainForm::ToolsCombinationalAnalysisClick);
  QMenu* options = menu->addMenu(tr("&Options"));
  attachDatasheet_ = AddCommand(options, "OptionsAttachDatasheet", tr("&Attach Datasheet..."), {},
                                &TMainForm::OptionsAttachDatasheetClick);
  nameMacro_ = AddCommand(options, "OptionsNameMacro", tr("&Name Macro..."), {},
                          &TMainForm::OptionsNameMacroClick);
  AddCommand(options, "OptionsSetDatasheetPath", tr("&Set Datasheet Path..."), {},
             &TMainForm::OptionsSetDatasheetPathClick);
  AddCommand(options, "OptionsLanguage", tr("&Language..."), {}, &TMainForm::OptionsLanguageClick);
  connect(menu, &QMenu::aboutToShow, this, [this] { Guarded([this] { MenuToolsClick(); }); });
  // Sets the enabled states once before the menu has ever been opened. It reads Surface() and
  // analyser_, so both have to exist before the menus are created.
  MenuToolsClick();
}

void TMainForm::CreateHelpMenu() {
  QMenu* menu = menuBar()->addMenu(tr("&Help"));
  AddCommand(menu, "MenuHelpTopics", tr("&Help Topics..."), {}, &TMainForm::MenuHelpTopicsClick);
  AddCommand(menu, "MenuExamples", tr("&Examples"), {}, &TMainForm::MenuExamplesClick)
      ->setStatusTip(tr("Show the example circuits in the Parts Centre"));
  AddCommand(menu, "MenuAbout", tr("&About..."), {}, &TMainForm::MenuAboutClick);
}

// The first bar reuses the menu actions, so it adds no second shortcut and needs no code to keep
// button and menu item in step.
void TMainForm::CreateToolBars() {
  QToolBar* files = addToolBar(tr("File and Edit"));
  files->addActions({newCircuit_, open_, save_, print_});
  files->addSeparator();
  files->addActions({cut_, copy_, paste_});
  files->addSeparator();
  files->addActions({undo_, redo_});

  QToolBar* run = addToolBar(tr("Run"));
  speedRun_ = WithLook(AddCommand(run, "SpeedRun", tr("Run"), {}, &TMainForm::SpeedRunClick),
                       tr("Run"), CommandIcon(TCommandIcon::Run));
  WithLook(AddCommand(run, "SpeedStop", tr("Stop"), {}, &TMainForm::SpeedStopClick), tr("Stop"),
           CommandIcon(TCommandIcon::Stop));
  // Pause has no handler: it is a plain switch whose checked state holds the setting.
  speedPause_ = WithLook(AddCommand(run, "SpeedPause", tr("Pause"), {}, nullptr), tr("Pause"),
                         CommandIcon(TCommandIcon::Pause));
  speedStep_ = WithLook(AddCommand(run, "SpeedStep", tr("Step"), {}, &TMainForm::SpeedStepClick),
                        tr("Step"), CommandIcon(TCommandIcon::Step));
  speedRun_->setCheckable(true);
  // Connected to toggled and not to triggered, so that a change made by setChecked in code also
  // reaches the drawing surface and the undo commands.
  connect(speedRun_, &QAction::toggled, this, [this](bool running) {
    Surface().Running = running;
    UpdateUndoCommands();
  });
  speedPause_->setCheckable(true);
  speedStep_->setMenu(CreateStepMenu());
  // The bar creates the button for an action, so it has to be looked up after the action was
  // added. MenuButtonPopup splits it: the button itself steps, and its arrow opens the choice of
  // half or full cycle.
  if (auto* step = qobject_cast<QToolButton*>(run->widgetForAction(speedStep_))) {
    step->setPopupMode(QToolButton::MenuButtonPopup);
  }

  QToolBar* modes = addToolBar(tr("Modes"));
  // An exclusive group: choosing one mode releases the former one, and a click on the active mode
  // leaves it checked.
  modes_ = new QActionGroup(this);
  selector_ = WithLook(AddCommand(modes, "SpeedSelect", tr("Object Selector"), {}, nullptr),
                       tr("Object Selector"), CursorIcon(crDigitalArrow));
  interaction_ = WithLook(AddCommand(modes, "SpeedInteract", tr("Object Interaction"), {}, nullptr),
                          tr("Object Interaction"), CursorIcon(crHand));
  probe_ = WithLook(AddCommand(modes, "SpeedProbe", tr("Logic Probe"), {}, nullptr),
                    tr("Logic Probe"), CursorIcon(crProbeFloat));
  for (QAction* mode : {selector_, interaction_, probe_}) {
    mode->setCheckable(true);
    modes_->addAction(mode);
    connect(mode, &QAction::triggered, this,
            [this, mode] { Guarded([this, mode] { SpeedUpdateClick(mode); }); });
  }
  // The starting mode. setChecked emits no triggered, so SpeedUpdateClick does not run while the
  // bars are being built.
  selector_->setChecked(true);

  QToolBar* parts = addToolBar(tr("Parts"));
  parts->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  WithLook(AddCommand(parts, "SpeedPartsCentre", tr("Parts Centre"), {},
                      &TMainForm::ShowPartsCentreClick),
           tr("Show Parts Centre"), CommandIcon(TCommandIcon::PartsCentre));
  closeMacro_ = WithLook(
      AddCommand(parts, "SpeedCloseMacro", tr("Close Macro"), {}, &TMainForm::SpeedCloseMacroClick),
      tr("Close Macro"), CommandIcon(TCommandIcon::CloseMacro));
  // Hidden before the connection below is made, so this first change does not call FitToolBars.
  closeMacro_->setVisible(false);
  // A button that comes into sight makes its row wider.
  connect(closeMacro_, &QAction::visibleChanged, this, &TMainForm::FitToolBars);
}

// Every command stays in sight, none behind a toolbar's overflow button: when a row of toolbars
// is wider than the window, its icons shrink, down to 16 pixels.
void TMainForm::FitToolBars() {
  const QList<QToolBar*> bars = findChildren<QToolBar*>(QString(), Qt::FindDirectChildrenOnly);
  // The rows are told apart by the toolbar break that CreatePalette puts before its bar: bars
  // without a break form the upper row, those with one the palette row.
  for (const bool paletteRow : {false, true}) {
    QList<QToolBar*> row;
    for (QToolBar* bar : bars) {
      if (toolBarBreak(bar) == paletteRow) row.append(bar);
    }
    // Each pass starts again from the full size, so icons grow back when the window gets wider. A
    // start of 24 would try 24, 20 and 16; if even the last is too wide, it stays.
    for (int size = paletteRow ? kPaletteIconSize : kIconSize; size >= 16; size -= 4) {
      int width = 0;
      for (QToolBar* bar : row) {
        // The icon size has to be set before the width is read, because the bar's size hint
        // depends on it.
        bar->setIconSize(QSize(size, size));
        width += bar->sizeHint().width();
      }
      if (width <= this->width()) break;
    }
  }
}

void TMainForm::CreatePalette() {
  // The break has to come before the bar is added. It starts the new row, and FitToolBars
  // recognises the palette by it.
  addToolBarBreak();
  QToolBar* toolbar = addToolBar(tr("Palette"));
  toolbar->setObjectName(QStringLiteral("Palette"));
  palette_ = new QActionGroup(this);
  // Unlike a plain exclusive group, this one lets a click on the checked tool release it, so that
  // no tool is chosen.
  palette_->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
  for (const TPaletteTool& tool : PaletteTools()) {
    // Created without a handler, since the handler needs the button itself and is connected below.
    QAction* button =
        AddCommand(toolbar, tool.Name, QCoreApplication::translate("velmora::Palette", tool.Hint),
                   {}, nullptr);
    button->setToolTip(QCoreApplication::translate("velmora::Palette", tool.Explanation));
    button->setStatusTip(button->toolTip());
    // A tool without a Create entry is the wire tool: it gets a cursor as its icon, its own click
    // handler, and is remembered in wireTool_.
    if (tool.Create == nullptr) {
      button->setIcon(CursorIcon(crWireDefault));
    } else {
      // The picture is optional; without one the icon is drawn for the device that the tool
      // creates.
      button->setIcon(DeviceIcon(tool.Picture ? tool.Picture : tool.Create, tool.Badge));
    }
    button->setCheckable(true);
    palette_->addAction(button);
    // Filled in step with palette_, so the same index finds a button and its tool. Only the
    // address is kept, so the entries of PaletteTools() have to stay in place for as long as the
    // window uses them.
    paletteTools_.append(&tool);
    connect(button, &QAction::triggered, this, [this, button, wires = tool.Create == nullptr] {
      Guarded([&] { wires ? SpeedWireToolClick() : SpeedUpdateClick(button); });
    });
    if (tool.Create == nullptr) wireTool_ = button;
  }
}

}  // namespace velmora
