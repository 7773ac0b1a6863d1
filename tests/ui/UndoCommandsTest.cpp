// Undo and redo in the main window: the commands name their step, every device command is one
// step, the windows that held objects of the circuit let go, and nothing is undone while running.

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTableView>
#include <QTest>
#include <initializer_list>
#include <vector>

#include "UiTestSupport.h"
#include "app/NameMacroDlg.h"
#include "devices/cGateDevice.h"
#include "devices/cMemory.h"
#include "devices/cOutput.h"
#include "devices/cinput.h"
#include "devices/ui/EditMemoryDlg.h"
#include "devices/ui/RenameDlg.h"
#include "persistence/cCircuitFile.h"

namespace velmora::test {
namespace {

template <class T>
std::unique_ptr<TGraphicObject> New() {
  return std::make_unique<T>();
}

class UndoCommands : public MainWindow {
 protected:
  UndoCommands() { Start(); }
  std::string Circuit() { return WriteObjectStream(Surface().Root()); }
  QString Text(const char* command) { return Item(command)->text(); }
  bool Enabled(const char* command) { return Item(command)->isEnabled(); }
  // The circuit once the paints that are due have been made.
  std::string Shown() {
    QApplication::processEvents();
    return Circuit();
  }
  // A command of an object's menu, chosen as a user chooses it: a click selects the object, a
  // right click on it opens its menu, and a click on each item of the path opens a submenu or
  // runs the command.
  void ChooseFromMenu(const TGraphicObject& object, std::initializer_list<const char*> path) {
    ClickCanvas(Centre(object));
    ClickCanvas(Centre(object), Qt::RightButton);
    QMenu* menu = form->HandlesMenu();
    ASSERT_TRUE(menu != nullptr && menu->isVisible());
    for (const char* name : path) {
      QAction* item = Item(name);
      ASSERT_TRUE(item != nullptr && item->isVisible() && item->isEnabled()) << name;
      QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
      if (item->menu() == nullptr) break;
      menu = item->menu();
      ASSERT_TRUE(QTest::qWaitFor([menu] { return menu->isVisible(); })) << name;
    }
  }
  void DragOnCanvas(QPoint from, QPoint to) {
    QTest::mousePress(&View(), Qt::LeftButton, {}, from);
    QTest::mouseMove(&View(), to);
    QTest::mouseRelease(&View(), Qt::LeftButton, {}, to);
  }
  // A clock wired to an LED (a new wire is black), run until the wire has shown the clock low,
  // high and low again.
  TLEDDevice& RunAClockAndAnLed() {
    auto& clock = static_cast<TDevice&>(*Placed("SpeedClock", {100, 200}));
    auto& led = static_cast<TLEDDevice&>(*Placed("SpeedLED", {300, 200}));
    Wire(*PinOfKind(clock, pkOutput), *led.Pin(0));
    Click("SpeedSelect");
    auto& wire = static_cast<TWire&>(*Surface().CurrentMacro->Wires->Item(0));
    Click("SpeedRun");
    for (TColor colour : {clSilver, clBlack, clSilver})
      EXPECT_TRUE(QTest::qWaitFor([&wire, colour] { return wire.GetColor() == colour; }));
    return led;
  }
  // The canvas painted anew, as when its window comes back on screen: what the steps of a run
  // drew over the last picture leaves its edges a little darker.
  QImage Screen() {
    Surface().Host().InvalidateAll();
    QApplication::processEvents();
    return View().grab().toImage();
  }
  TGraphicObject* Placed(const char* paletteButton, QPoint at, std::deque<TAnswer> dialog = {}) {
    TModalAnswers answers(std::move(dialog));
    TGraphicObject* placed = Place(paletteButton, at);
    EXPECT_TRUE(answers.AllUsed() && !answers.Unexpected) << paletteButton;
    return placed;
  }
};

// A new user's ten edits, made with the palette, the mouse, the keys and the menus: each is one
// step, named after it, that takes back that edit alone, the placings whose dialogs open first
// and the move made with an arrow key included.
TEST_F(UndoCommands, EveryEditOfAUserIsAStepOfItsOwn) {
  std::vector<std::string> circuits{Shown()};
  std::vector<QString> steps;
  const auto edited = [&](const char* step) {
    circuits.push_back(Shown());
    steps.push_back(QString::fromLatin1(step));
    EXPECT_TRUE(circuits.back() != circuits[circuits.size() - 2]) << step;
    EXPECT_EQ(Text("EditUndo"), QStringLiteral("&Undo %1").arg(steps.back()));
  };

  TGraphicObject* gate = Placed("SpeedANDGate", {200, 160});
  ASSERT_NE(gate, nullptr);
  edited("Place AND Gate");
  ChooseFromMenu(*gate, {"PopInputs", "Pop4Inputs"});
  edited("Inputs");
  TGraphicObject* generator = Placed("SpeedBitGenerator", {100, 320}, {Ok()});
  ASSERT_NE(generator, nullptr);
  edited("Place Sequence Generator");
  ASSERT_NE(Placed("SpeedNumericDevice", {400, 320}, {Ok()}), nullptr);
  edited("Place Numeric Output");
  auto* led = dynamic_cast<TLEDDevice*>(Placed("SpeedLED", {260, 320}));
  ASSERT_NE(led, nullptr);
  edited("Place LED");
  ChooseFromMenu(*led, {"PopChangeColor", "PopYellow"});
  edited("Colour");
  DragOnCanvas(Centre(*led), Centre(*led) + QPoint(40, 0));
  edited("Move");
  Key(Qt::Key_Down);
  edited("Move");
  Wire(*PinOfKind(static_cast<TDevice&>(*generator), pkOutput), *led->Pin(0));
  edited("Wire");
  Click("SpeedSelect");
  TGraphicObject* wider = Surface().CurrentMacro->Devices->Item(0);
  ClickCanvas(Centre(*wider));
  {
    TModalAnswers answers({Press(QMessageBox::Yes)});
    Key(Qt::Key_Delete);
    EXPECT_TRUE(answers.AllUsed());
  }
  edited("Delete");
  {
    TModalAnswers answers({Fill<TRenameDialog>([](TRenameDialog& d) { d.Field()->setText("P"); })});
    ChooseFromMenu(*generator, {"PopName"});
    EXPECT_TRUE(answers.AllUsed());
  }
  edited("Label Text");

  for (std::size_t i = steps.size(); i > 0; --i) {
    SCOPED_TRACE(steps[i - 1].toStdString());
    EXPECT_EQ(Text("EditUndo"), QStringLiteral("&Undo %1").arg(steps[i - 1]));
    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_TRUE(Shown() == circuits[i - 1]);
  }
  EXPECT_FALSE(Enabled("EditUndo"));
  for (std::size_t i = 0; i < steps.size(); ++i) {
    Key(Qt::Key_Y, Qt::ControlModifier);
    EXPECT_TRUE(Shown() == circuits[i + 1]) << steps[i].toStdString();
  }
}

// Each command of the device menu, from the state before it: undo gives back exactly that
// circuit, redo exactly the one after, and the commands say what they take back.
TEST_F(UndoCommands, EachDeviceCommandIsOneStepNamedInTheEditMenu) {
  struct Case {
    const char* step;
    std::unique_ptr<TGraphicObject> (*make)();
    const char* command;
  };
  const Case cases[] = {
      {"Colour", New<TLEDDevice>, "PopYellow"},
      {"Common Pin", New<TLEDSegmentDevice>, "PopAnode"},
      {"Inputs", New<T2NorGate>, "Pop4Inputs"},
      {"Text Style", New<TClockDevice>, "PopBottom"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.step);
    Surface().Clear();
    TGraphicObject& object = Add(c.make(), {200, 200});
    Surface().CommitEdit("Place");
    const std::string before = Circuit();
    MenuFor(object);
    Trigger(c.command);
    const std::string after = Circuit();
    ASSERT_NE(after, before);
    EXPECT_EQ(Text("EditUndo"), QStringLiteral("&Undo %1").arg(QLatin1String(c.step)));
    EXPECT_TRUE(Enabled("EditUndo"));
    EXPECT_FALSE(Enabled("EditRedo"));

    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Circuit(), before);
    EXPECT_EQ(Text("EditRedo"), QStringLiteral("&Redo %1").arg(QLatin1String(c.step)));
    Key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(Circuit(), after);
    Trigger("EditUndo");
    Key(Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(Circuit(), after);
  }
}

TEST_F(UndoCommands, TheDisplayNameAndTheModifiedFlagComeBack) {
  Add<TNotGate>({200, 200});
  Surface().CommitEdit("Place");
  const QString file = PathOf("named.vlx");
  {
    TModalAnswers answers({Choose(file)});
    Click("SpeedSave");
  }
  ASSERT_FALSE(Surface().Modified);
  EXPECT_FALSE(Enabled("EditRedo"));
  EXPECT_EQ(Text("EditUndo"), "&Undo Place");
  {
    TModalAnswers answers({Fill<TNameMacroDialog>([](TNameMacroDialog& dialog) {
      dialog.Field()->setPlainText(QStringLiteral("Inverter"));
    })});
    Trigger("OptionsNameMacro");
  }
  EXPECT_EQ(Surface().Description, "Inverter");
  EXPECT_TRUE(Surface().Modified);
  Trigger("EditUndo");
  EXPECT_EQ(Surface().Description, "");
  EXPECT_FALSE(Surface().Modified);  // back where it was saved
  EXPECT_TRUE(Enabled("EditUndo"));  // the inverter's placing, before the save
}

// A word stored in the memory contents window is an edit: the circuit is modified and the word
// can be undone; the window lets go of the memory, whose object undo has replaced.
// Running and resetting changes the values and colours of the circuit, which no edit made: a
// command that changes nothing afterwards makes no step.
TEST_F(UndoCommands, AfterARunACommandThatChangesNothingMakesNoStep) {
  TLEDDevice& led = RunAClockAndAnLed();
  Click("SpeedRun");  // released: the circuit is reset
  ASSERT_FALSE(Down("SpeedRun"));
  ChooseFromMenu(led, {"PopChangeColor", "PopRed"});  // the colour it has
  EXPECT_EQ(Text("EditUndo"), "&Undo Wire");
  EXPECT_FALSE(Enabled("EditRedo"));
}

// Undoing an edit made after a run puts back the circuit as it was just before the edit, run
// values and all: the screen shows nothing else changed, and the run goes on from there.
TEST_F(UndoCommands, UndoingAnEditMadeAfterARunChangesNothingElse) {
  RunAClockAndAnLed();
  Key(Qt::Key_F10);  // stopped, not reset: the lamp and the wire show the last step
  ASSERT_FALSE(Down("SpeedRun"));
  ClickCanvas({600, 500});  // nothing selected
  const QImage screen = Screen();
  const std::string state = Surface().CaptureState().Bytes;
  Placed("SpeedANDGate", {500, 100});
  EXPECT_EQ(Text("EditUndo"), "&Undo Place AND Gate");
  Key(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_TRUE(Screen() == screen);
  EXPECT_TRUE(Surface().CaptureState().Bytes == state);
  EXPECT_EQ(Text("EditUndo"), "&Undo Wire");
}

// The file holds the state of the save: once two new edits have taken the place of the steps
// undone since, no step leads back to it, and undoing and redoing among the new ones leaves the
// circuit modified, as New shows by asking before it drops the changes.
TEST_F(UndoCommands, NewEditsAfterUndoingPastTheSaveKeepTheCircuitModified) {
  Placed("SpeedANDGate", {100, 100});
  Placed("SpeedORGate", {100, 200});
  Placed("SpeedNOTGate", {100, 300});
  {
    TModalAnswers answers({Choose(PathOf("saved.vlx"))});
    Key(Qt::Key_S, Qt::ControlModifier);
    EXPECT_TRUE(answers.AllUsed());
  }
  ASSERT_FALSE(Surface().Modified);
  Key(Qt::Key_Z, Qt::ControlModifier);
  Key(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_TRUE(Surface().Modified);
  Placed("SpeedXORGate", {300, 100});
  Placed("SpeedLED", {300, 200});
  const std::vector<Qt::KeyboardModifiers> undoThenRedo{
      Qt::ControlModifier, Qt::ControlModifier | Qt::ShiftModifier, Qt::ControlModifier,
      Qt::ControlModifier, Qt::ControlModifier | Qt::ShiftModifier};
  for (Qt::KeyboardModifiers modifiers : undoThenRedo) {
    Key(Qt::Key_Z, modifiers);
    EXPECT_TRUE(Surface().Modified) << Text("EditUndo").toStdString();
  }
  TModalAnswers answers({Press(QMessageBox::Cancel)});
  Click("SpeedNew");
  EXPECT_EQ(answers.Seen.size(), 1);
  EXPECT_EQ(Surface().CurrentMacro->Devices->Count(), 2);
}

TEST_F(UndoCommands, AMemoryWordIsAnEditAndUndoClosesTheWindow) {
  auto memory = std::make_unique<TMemoryDevice>();
  memory->SetSize(true, 4, 4);
  TMemoryDevice& placed = Add(std::move(memory), {300, 300});
  Surface().CommitEdit("Place");
  MenuFor(placed);
  Trigger("PopEditMemory");
  TEditContentsDialog& window = form->MemoryEditor();
  ASSERT_TRUE(window.isVisible());
  QTableView& table = *window.Table();
  const QModelIndex word = table.model()->index(3, 1);
  table.setCurrentIndex(word);
  table.edit(word);
  auto* editor = qobject_cast<QLineEdit*>(table.indexWidget(word));
  ASSERT_NE(editor, nullptr);
  editor->clear();
  QTest::keyClicks(editor, "101");
  QTest::keyClick(editor, Qt::Key_Return);
  EXPECT_EQ(placed.ReadWord(3), 5);
  EXPECT_TRUE(Surface().Modified);
  EXPECT_EQ(Text("EditUndo"), "&Undo Memory Contents");

  Trigger("EditUndo");
  EXPECT_FALSE(window.isVisible());
  EXPECT_EQ(window.Device(), nullptr);
  auto* restored = dynamic_cast<TMemoryDevice*>(Surface().CurrentMacro->Devices->Item(0));
  ASSERT_NE(restored, nullptr);
  EXPECT_EQ(restored->ReadWord(3), 0);
}

TEST_F(UndoCommands, NothingIsUndoneWhileTheCircuitRuns) {
  Add<TNotGate>({200, 200});
  Surface().CommitEdit("Place");
  EXPECT_TRUE(Enabled("EditUndo"));
  Trigger("MenuRun");
  EXPECT_FALSE(Enabled("EditUndo"));
  Key(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(Surface().CurrentMacro->Devices->Count(), 1);
  Trigger("SpeedStop");
  EXPECT_TRUE(Enabled("EditUndo"));
  Trigger("EditUndo");
  EXPECT_EQ(Surface().CurrentMacro->Devices->Count(), 0);
  EXPECT_FALSE(Enabled("EditUndo"));
  EXPECT_EQ(Text("EditUndo"), "&Undo");
}

}  // namespace
}  // namespace velmora::test
