// The menus, toolbars and palette of the main window: every command with its caption, hint,
// shortcut and handler.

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

struct TClockSpeed {
  const char* Name;
  const char* Caption;
  int Interval;
};

constexpr TClockSpeed kClockSpeeds[] = {
    {"HertzOne", "1 Hertz", 500}, {"HertzTwo", "2 Hertz", 250},   {"HertzFive", "5 Hertz", 100},
    {"HertzTen", "10 Hertz", 50}, {"HertzFifty", "50 Hertz", 10},
};

QAction* WithLook(QAction* action, const QString& hint, const QIcon& icon) {
  action->setToolTip(hint);
  action->setIcon(icon);
  return action;
}

}  // namespace

QAction* TMainForm::AddCommand(QWidget* owner, const char* name, const QString& caption,
                               const QKeySequence& shortcut, void (TMainForm::*handler)()) {
  return AddCommand(
      owner, name, caption, shortcut,
      handler == nullptr ? std::function<void()>() : [this, handler] { (this->*handler)(); });
}

QAction* TMainForm::AddCommand(QWidget* owner, const char* name, const QString& caption,
                               const QKeySequence& shortcut, const std::function<void()>& handler) {
  auto* action = new QAction(caption, this);
  action->setObjectName(QString::fromLatin1(name));
  action->setShortcut(shortcut);
  addAction(action);  // its shortcut works wherever the focus is in the window
  owner->addAction(action);
  if (handler) connect(action, &QAction::triggered, this, [this, handler] { Guarded(handler); });
  return action;
}

// Commands of windows that do not exist yet.
QAction* TMainForm::AddLaterCommand(QWidget* owner, const QString& caption) {
  auto* action = new QAction(caption, this);
  owner->addAction(action);
  action->setEnabled(false);
  return action;
}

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
  QMenu* fileMenu = menuBar()->addMenu(QStringLiteral("&File"));
  newCircuit_ = WithLook(AddCommand(fileMenu, "SpeedNew", QStringLiteral("&New Circuit"),
                                    QKeySequence(Qt::CTRL | Qt::Key_N), &TMainForm::SpeedNewClick),
                         QStringLiteral("New"), CommandIcon(TCommandIcon::New));
  open_ = WithLook(AddCommand(fileMenu, "SpeedOpen", QStringLiteral("&Open"),
                              QKeySequence(Qt::CTRL | Qt::Key_O), &TMainForm::SpeedOpenClick),
                   QStringLiteral("Open"), CommandIcon(TCommandIcon::Open));
  save_ = WithLook(AddCommand(fileMenu, "SpeedSave", QStringLiteral("&Save"),
                              QKeySequence(Qt::CTRL | Qt::Key_S), &TMainForm::SpeedSaveClick),
                   QStringLiteral("Save"), CommandIcon(TCommandIcon::Save));
  AddCommand(fileMenu, "MenuSaveAs", QStringLiteral("S&ave As..."), {},
             &TMainForm::MenuSaveAsClick);
  CreateExportCommand(*fileMenu);
  fileMenu->addSeparator();
  reopenMenu_ = fileMenu->addMenu(QStringLiteral("&Reopen"));
  for (int i = 0; i < 5; ++i) {
    QAction* item = reopenMenu_->addAction(QString());
    item->setObjectName(QStringLiteral("ReopenFile%1").arg(i + 1));
    item->setVisible(false);
    connect(item, &QAction::triggered, this,
            [this, item] { Guarded([&] { ReopenFileClick(item->data().toString()); }); });
    reopenItems_.append(item);
  }
  fileMenu->addSeparator();
  AddCommand(fileMenu, "MenuPrintSetup", QStringLiteral("Print Set&up..."), {},
             &TMainForm::MenuPrintSetupClick);
  AddCommand(fileMenu, "MenuPrintPreview", QStringLiteral("Print Pre&view..."), {},
             &TMainForm::MenuPrintPreviewClick);
  print_ = WithLook(AddCommand(fileMenu, "SpeedPrint", QStringLiteral("&Print"),
                               QKeySequence(Qt::CTRL | Qt::Key_P), &TMainForm::SpeedPrintClick),
                    QStringLiteral("Print"), CommandIcon(TCommandIcon::Print));
  fileMenu->addSeparator();
  AddCommand(fileMenu, "MenuExit", QStringLiteral("E&xit"), {}, nullptr);
  connect(Command("MenuExit"), &QAction::triggered, this, &QWidget::close);
  connect(fileMenu, &QMenu::aboutToShow, this, [this] { Guarded([this] { MenuFileClick(); }); });
}

void TMainForm::CreateEditMenu() {
  QMenu* editMenu = menuBar()->addMenu(QStringLiteral("&Edit"));
  CreateUndoCommands(*editMenu);
  cut_ = WithLook(AddCommand(editMenu, "MenuCut", QStringLiteral("&Cut"),
                             QKeySequence(Qt::CTRL | Qt::Key_X), &TMainForm::MenuCutClick),
                  QStringLiteral("Cut"), CommandIcon(TCommandIcon::Cut));
  copy_ = WithLook(AddCommand(editMenu, "MenuCopy", QStringLiteral("C&opy"),
                              QKeySequence(Qt::CTRL | Qt::Key_C), &TMainForm::MenuCopyClick),
                   QStringLiteral("Copy"), CommandIcon(TCommandIcon::Copy));
  paste_ = WithLook(AddCommand(editMenu, "MenuPaste", QStringLiteral("&Paste"),
                               QKeySequence(Qt::CTRL | Qt::Key_V), &TMainForm::MenuPasteClick),
                    QStringLiteral("Paste"), CommandIcon(TCommandIcon::Paste));
  for (QAction* action : {cut_, copy_, paste_})
    action->setEnabled(false);
  delete_ = AddCommand(editMenu, "Delete", QStringLiteral("&Delete"), QKeySequence(Qt::Key_Delete),
                       &TMainForm::DeleteClick);
  AddCommand(editMenu, "EditLabel", QStringLiteral("Edit &Label"), QKeySequence(Qt::Key_F2),
             &TMainForm::EditLabelClick)
      ->setStatusTip(QStringLiteral(
          "Write the selected device's label on the canvas, or name the device just placed"));
  AddCommand(editMenu, "EditSelectAll", QStringLiteral("&Select All"),
             QKeySequence(Qt::CTRL | Qt::Key_A), &TMainForm::EditSelectAllClick);
  connect(editMenu, &QMenu::aboutToShow, this, &TMainForm::MenuEditClick);
}

void TMainForm::CreateCircuitMenu() {
  QMenu* menu = menuBar()->addMenu(QStringLiteral("&Circuit"));
  AddCommand(menu, "MenuRun", QStringLiteral("&Run"), QKeySequence(Qt::Key_F9),
             &TMainForm::MenuRunClick);
  AddCommand(menu, "MenuStop", QStringLiteral("&Stop"), QKeySequence(Qt::Key_F10),
             &TMainForm::SpeedStopClick);
  AddCommand(menu, "MenuPause", QStringLiteral("&Pause"), QKeySequence(Qt::Key_F11),
             &TMainForm::MenuPauseClick);
  AddCommand(menu, "MenuStep", QStringLiteral("S&tep Circuit"), QKeySequence(Qt::Key_F12),
             &TMainForm::SpeedStepClick);
  menu->addMenu(CreateClockSpeedMenu());
  menu->addSeparator();
  flipWithSelector_ =
      AddCommand(menu, "MenuFlipWithSelector", QStringLiteral("&Flip Inputs With the Selector"), {},
                 &TMainForm::MenuFlipWithSelectorClick);
  flipWithSelector_->setCheckable(true);
  flipWithSelector_->setStatusTip(
      QStringLiteral("While the circuit runs, a click of the Object Selector flips switches and "
                     "interactive inputs as the hand does"));
}

QMenu* TMainForm::CreateClockSpeedMenu() {
  auto* menu = new QMenu(QStringLiteral("&Clock Speed"), this);
  for (const TClockSpeed& speed : kClockSpeeds) {
    QAction* item = menu->addAction(QString::fromLatin1(speed.Caption));
    item->setObjectName(QString::fromLatin1(speed.Name));
    item->setCheckable(true);
    item->setData(speed.Interval);
    connect(item, &QAction::triggered, this,
            [this, item] { SetClockInterval(item->data().toInt()); });
    clockSpeeds_.append(item);
  }
  connect(menu, &QMenu::aboutToShow, this, [this] {
    for (QAction* item : clockSpeeds_)
      item->setChecked(item->data().toInt() == Clock.interval());
  });
  return menu;
}

QMenu* TMainForm::CreateStepMenu() {
  auto* menu = new QMenu(this);
  auto* cycles = new QActionGroup(menu);
  halfCycle_ = cycles->addAction(QStringLiteral("&Half Clock Cycle"));
  fullCycle_ = cycles->addAction(QStringLiteral("&Full Clock Cycle"));
  halfCycle_->setObjectName(QStringLiteral("PopHalfCycle"));
  fullCycle_->setObjectName(QStringLiteral("PopFullCycle"));
  for (QAction* item : cycles->actions()) {
    item->setCheckable(true);
    menu->addAction(item);
  }
  connect(halfCycle_, &QAction::triggered, this, [this] { HalfCycleStepping = true; });
  connect(fullCycle_, &QAction::triggered, this, [this] { HalfCycleStepping = false; });
  connect(menu, &QMenu::aboutToShow, this, [this] {
    halfCycle_->setChecked(HalfCycleStepping);
    fullCycle_->setChecked(!HalfCycleStepping);
  });
  return menu;
}

void TMainForm::CreateViewMenu() {
  QMenu* viewMenu = menuBar()->addMenu(QStringLiteral("&View"));
  showGrid_ = AddCommand(viewMenu, "MenuShowGrid", QStringLiteral("&Show Grid"), {},
                         &TMainForm::MenuShowGridClick);
  snapToGrid_ = AddCommand(viewMenu, "MenuSnaptoGrid", QStringLiteral("S&nap To Grid"), {},
                           &TMainForm::MenuSnaptoGridClick);
  showGrid_->setCheckable(true);
  snapToGrid_->setCheckable(true);
  AddCommand(viewMenu, "MenuGridSetup", QStringLiteral("&Grid Setup..."), {},
             &TMainForm::MenuGridSetupClick);
  CreateZoomCommands(*viewMenu);
  connect(viewMenu, &QMenu::aboutToShow, this, &TMainForm::MenuViewClick);
}

void TMainForm::CreateToolsMenu() {
  QMenu* menu = menuBar()->addMenu(QStringLiteral("&Tools"));
  probeWindow_ = AddCommand(menu, "SpeedProbeWindow", QStringLiteral("Logic &History..."), {},
                            &TMainForm::SpeedProbeWindowClick);
  probeWindow_->setCheckable(true);
  templateEditor_ = AddCommand(menu, "ToolsTemplateEditor", QStringLiteral("&Template Editor..."),
                               {}, &TMainForm::ToolsTemplateEditorClick);
  AddCommand(menu, "ToolsCombinationalAnalysis", QStringLiteral("&Combinational Analysis..."), {},
             &TMainForm::ToolsCombinationalAnalysisClick);
  QMenu* options = menu->addMenu(QStringLiteral("&Options"));
  attachDatasheet_ =
      AddCommand(options, "OptionsAttachDatasheet", QStringLiteral("&Attach Datasheet..."), {},
                 &TMainForm::OptionsAttachDatasheetClick);
  nameMacro_ = AddCommand(options, "OptionsNameMacro", QStringLiteral("&Name Macro..."), {},
                          &TMainForm::OptionsNameMacroClick);
  AddCommand(options, "OptionsSetDatasheetPath", QStringLiteral("&Set Datasheet Path..."), {},
             &TMainForm::OptionsSetDatasheetPathClick);
  connect(menu, &QMenu::aboutToShow, this, [this] { Guarded([this] { MenuToolsClick(); }); });
  MenuToolsClick();
}

void TMainForm::CreateHelpMenu() {
  QMenu* menu = menuBar()->addMenu(QStringLiteral("&Help"));
  AddCommand(menu, "MenuHelpTopics", QStringLiteral("&Help Topics..."), {},
             &TMainForm::MenuHelpTopicsClick);
  AddCommand(menu, "MenuExamples", QStringLiteral("&Examples"), {}, &TMainForm::MenuExamplesClick)
      ->setStatusTip(QStringLiteral("Show the example circuits in the Parts Centre"));
  AddCommand(menu, "MenuAbout", QStringLiteral("&About..."), {}, &TMainForm::MenuAboutClick);
}

void TMainForm::CreateToolBars() {
  QToolBar* files = addToolBar(QStringLiteral("File and Edit"));
  files->addActions({newCircuit_, open_, save_, print_});
  files->addSeparator();
  files->addActions({cut_, copy_, paste_});
  files->addSeparator();
  files->addActions({undo_, redo_});

  QToolBar* run = addToolBar(QStringLiteral("Run"));
  speedRun_ =
      WithLook(AddCommand(run, "SpeedRun", QStringLiteral("Run"), {}, &TMainForm::SpeedRunClick),
               QStringLiteral("Run"), CommandIcon(TCommandIcon::Run));
  WithLook(AddCommand(run, "SpeedStop", QStringLiteral("Stop"), {}, &TMainForm::SpeedStopClick),
           QStringLiteral("Stop"), CommandIcon(TCommandIcon::Stop));
  speedPause_ = WithLook(AddCommand(run, "SpeedPause", QStringLiteral("Pause"), {}, nullptr),
                         QStringLiteral("Pause"), CommandIcon(TCommandIcon::Pause));
  speedStep_ =
      WithLook(AddCommand(run, "SpeedStep", QStringLiteral("Step"), {}, &TMainForm::SpeedStepClick),
               QStringLiteral("Step"), CommandIcon(TCommandIcon::Step));
  speedRun_->setCheckable(true);
  connect(speedRun_, &QAction::toggled, this, [this](bool running) {
    Surface().Running = running;
    UpdateUndoCommands();
  });
  speedPause_->setCheckable(true);
  speedStep_->setMenu(CreateStepMenu());
  if (auto* step = qobject_cast<QToolButton*>(run->widgetForAction(speedStep_))) {
    step->setPopupMode(QToolButton::MenuButtonPopup);
  }

  QToolBar* modes = addToolBar(QStringLiteral("Modes"));
  modes_ = new QActionGroup(this);
  selector_ =
      WithLook(AddCommand(modes, "SpeedSelect", QStringLiteral("Object Selector"), {}, nullptr),
               QStringLiteral("Object Selector"), CursorIcon(crDigitalArrow));
  interaction_ = WithLook(
      AddCommand(modes, "SpeedInteract", QStringLiteral("Object Interaction"), {}, nullptr),
      QStringLiteral("Object Interaction"), CursorIcon(crHand));
  probe_ = WithLook(AddCommand(modes, "SpeedProbe", QStringLiteral("Logic Probe"), {}, nullptr),
                    QStringLiteral("Logic Probe"), CursorIcon(crProbeFloat));
  for (QAction* mode : {selector_, interaction_, probe_}) {
    mode->setCheckable(true);
    modes_->addAction(mode);
    connect(mode, &QAction::triggered, this,
            [this, mode] { Guarded([this, mode] { SpeedUpdateClick(mode); }); });
  }
  selector_->setChecked(true);

  QToolBar* parts = addToolBar(QStringLiteral("Parts"));
  parts->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  WithLook(AddCommand(parts, "SpeedPartsCentre", QStringLiteral("Parts Centre"), {},
                      &TMainForm::ShowPartsCentreClick),
           QStringLiteral("Show Parts Centre"), CommandIcon(TCommandIcon::PartsCentre));
  closeMacro_ = WithLook(AddCommand(parts, "SpeedCloseMacro", QStringLiteral("Close Macro"), {},
                                    &TMainForm::SpeedCloseMacroClick),
                         QStringLiteral("Close Macro"), CommandIcon(TCommandIcon::CloseMacro));
  closeMacro_->setVisible(false);
  // A button that comes into sight makes its row wider.
  connect(closeMacro_, &QAction::visibleChanged, this, &TMainForm::FitToolBars);
}

// Every command stays in sight, none behind a toolbar's overflow button: when a row of toolbars
// is wider than the window, its icons shrink, down to 16 pixels.
void TMainForm::FitToolBars() {
  const QList<QToolBar*> bars = findChildren<QToolBar*>(QString(), Qt::FindDirectChildrenOnly);
  for (const bool paletteRow : {false, true}) {
    QList<QToolBar*> row;
    for (QToolBar* bar : bars) {
      if (toolBarBreak(bar) == paletteRow) row.append(bar);
    }
    for (int size = paletteRow ? kPaletteIconSize : kIconSize; size >= 16; size -= 4) {
      int width = 0;
      for (QToolBar* bar : row) {
        bar->setIconSize(QSize(size, size));
        width += bar->sizeHint().width();
      }
      if (width <= this->width()) break;
    }
  }
}

void TMainForm::CreatePalette() {
  addToolBarBreak();
  QToolBar* toolbar = addToolBar(QStringLiteral("Palette"));
  toolbar->setObjectName(QStringLiteral("Palette"));
  palette_ = new QActionGroup(this);
  palette_->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
  for (const TPaletteTool& tool : PaletteTools()) {
    QAction* button = AddCommand(toolbar, tool.Name, QString::fromLatin1(tool.Hint), {}, nullptr);
    button->setToolTip(QString::fromLatin1(tool.Explanation));
    button->setStatusTip(button->toolTip());
    if (tool.Create == nullptr) {
      button->setIcon(CursorIcon(crWireDefault));
    } else {
      button->setIcon(DeviceIcon(tool.Picture ? tool.Picture : tool.Create, tool.Badge));
    }
    button->setCheckable(true);
    palette_->addAction(button);
    paletteTools_.append(&tool);
    connect(button, &QAction::triggered, this, [this, button, wires = tool.Create == nullptr] {
      Guarded([&] { wires ? SpeedWireToolClick() : SpeedUpdateClick(button); });
    });
    if (tool.Create == nullptr) wireTool_ = button;
  }
}

}  // namespace velmora
