// Undo and redo in the main window: the commands name their step, every device command is one
// step, the windows that held objects of the circuit let go, and nothing is undone while running.

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableView>
#include <QTest>

#include "UiTestSupport.h"
#include "app/NameMacroDlg.h"
#include "devices/cGateDevice.h"
#include "devices/cMemory.h"
#include "devices/cOutput.h"
#include "devices/cinput.h"
#include "devices/ui/EditMemoryDlg.h"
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
};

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
