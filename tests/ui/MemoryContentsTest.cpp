// The memory contents window: editing words, clearing, memory map files, following a running
// circuit, and letting go of a memory that is deleted.

#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableView>
#include <QTest>

#include "UiTestSupport.h"
#include "devices/cGateDevice.h"
#include "devices/cInteractive.h"
#include "devices/cMemory.h"
#include "devices/cinput.h"
#include "devices/ui/EditMemoryDlg.h"
#include "platform/cFilePaths.h"

namespace velmora::test {
namespace {

class MemoryContents : public MainWindow {
 protected:
  MemoryContents() { Start(); }
  TEditContentsDialog& Window() { return form->MemoryEditor(); }
  QTableView& Table() { return *Window().Table(); }
  // A RAM placed without its dialog and shown in the window.
  TMemoryDevice& ShowMemory(int addressLines, int dataLines) {
    auto memory = std::make_unique<TMemoryDevice>();
    // The number of words is two to the power of the address lines, so 4 lines give 16 words and 8
    // lines give 256.
    memory->SetSize(true, addressLines, dataLines);
    TMemoryDevice& placed = Add(std::move(memory), {300, 300});
    MenuFor(placed);
    Trigger("PopEditMemory");
    EXPECT_TRUE(Window().isVisible());
    return placed;
  }
  // Column 0 holds the address and column 1 the word.
  QString Shown(int address) { return Table().model()->index(address, 1).data().toString(); }
  // Opens the in-place editor on a word and empties it.
  QLineEdit* EditWord(int address) {
    const QModelIndex word = Table().model()->index(address, 1);
    Table().setCurrentIndex(word);
    Table().edit(word);
    // The result is null when no line editor was opened, so callers check it first. The text is
    // cleared because a full word would refuse further digits.
    auto* editor = qobject_cast<QLineEdit*>(Table().indexWidget(word));
    if (editor != nullptr) editor->clear();
    return editor;
  }
  void RunCommand(const char* name, std::deque<TAnswer> answers) {
    // The answers must be in place before the command runs, since its dialogs block. An answer
    // left over means that an expected dialog never came.
    TModalAnswers modal(std::move(answers));
    Window().Command(name)->trigger();
    EXPECT_TRUE(modal.AllUsed()) << name;
  }
};

TEST_F(MemoryContents, AWordTypedInBinaryIsStoredByDownWhichMovesOn) {
  TMemoryDevice& memory = ShowMemory(8, 8);
  EXPECT_EQ(Table().model()->rowCount(), 256);
  EXPECT_EQ(Table().currentIndex(), Table().model()->index(0, 1));
  EXPECT_EQ(Table().model()->index(63, 0).data().toString(), "$003F");
  EXPECT_EQ(Shown(5), "00000000");

  QLineEdit* editor = EditWord(5);
  ASSERT_NE(editor, nullptr);
  QTest::keyClicks(editor, "1021x0");  // 2 and x are no binary digits
  EXPECT_EQ(editor->text(), "1010");
  // Binary 1010 is 10. Down stores the word and also moves to the next row, whereas Return, in the
  // next test, stores and stays.
  QTest::keyClick(editor, Qt::Key_Down);
  EXPECT_EQ(memory.ReadWord(5), 10);
  EXPECT_EQ(Table().currentIndex().row(), 6);
  EXPECT_EQ(Shown(5), "00001010");
}

TEST_F(MemoryContents, AFullWordTakesNoMoreDigitsAndLeavingStoresNothing) {
  TMemoryDevice& memory = ShowMemory(4, 8);
  QLineEdit* editor = EditWord(2);
  ASSERT_NE(editor, nullptr);
  // Eight data lines allow eight digits, so the ninth 1 is dropped.
  QTest::keyClicks(editor, "111111111");
  EXPECT_EQ(editor->text(), "11111111");
  // Neither Escape nor moving to another row stores what was typed; only the keys that finish a
  // word do.
  QTest::keyClick(editor, Qt::Key_Escape);
  EXPECT_EQ(memory.ReadWord(2), 0);

  editor = EditWord(3);
  ASSERT_NE(editor, nullptr);
  QTest::keyClicks(editor, "11");
  Table().setCurrentIndex(Table().model()->index(7, 1));  // leaving by another row
  EXPECT_EQ(memory.ReadWord(3), 0);

  editor = EditWord(4);
  ASSERT_NE(editor, nullptr);
  QTest::keyClicks(editor, "11");
  QTest::keyClick(editor, Qt::Key_Return);
  EXPECT_EQ(memory.ReadWord(4), 3);
  EXPECT_EQ(Table().currentIndex().row(), 4);
}

TEST_F(MemoryContents, HexadecimalNeedsFourDataLines) {
  struct Case {
    int dataLines;
    bool hexadecimal;
    QString shown;  // word 0 holding 1, in hexadecimal where it may be
  } cases[] = {{1, false, "1"}, {2, false, "01"}, {4, true, "1"}, {16, true, "0001"}};
  // A hexadecimal digit stands for four data lines, so 16 lines show 1 as "0001". With fewer than
  // four the button is disabled, the click does nothing and the word stays binary, padded to its
  // width.
  for (const Case& c : cases) {
    // Marked as saved so that New has no changes to ask about.
    Surface().SetModified(false);
    Click("SpeedNew");
    TMemoryDevice& memory = ShowMemory(4, c.dataLines);
    memory.WriteWord(0, 1);
    Window().HexadecimalButton()->click();
    EXPECT_EQ(Window().HexadecimalButton()->isEnabled(), c.hexadecimal) << c.dataLines;
    EXPECT_EQ(Window().HexadecimalButton()->isChecked(), c.hexadecimal) << c.dataLines;
    EXPECT_EQ(Shown(0), c.shown) << c.dataLines;
  }
  TMemoryDevice& memory = ShowMemory(4, 16);
  Window().HexadecimalButton()->click();
  QLineEdit* editor = EditWord(1);
  ASSERT_NE(editor, nullptr);
  // The G is passed over and the other four characters fill the word. Up then stores it and moves
  // from row 1 to row 0.
  QTest::keyClicks(editor, "fG0a1");  // G is no hex digit; a fifth digit is refused
  EXPECT_EQ(editor->text(), "f0a1");
  QTest::keyClick(editor, Qt::Key_Up);
  EXPECT_EQ(memory.ReadWord(1), 0xF0A1);
  EXPECT_EQ(Table().currentIndex().row(), 0);
}

// Typed digits replace the digits selected, as in any text field; the limit judges the word as
// it is once they are replaced.
TEST_F(MemoryContents, TypingReplacesTheSelectedDigits) {
  // The fourth case starts from "0000" with the last two digits selected. The first 1 replaces
  // both and gives "001", the second gives "0011", and the third is refused because the word is
  // full. In the last case the first e replaces one zero, and the second finds no room.
  struct Case {
    const char* name;
    int dataLines;
    bool hexadecimal;
    bool byKey;  // the word is typed on without a double-click first
    int selectFrom;
    int selectLength;  // -1: as the double-click left it
    const char* typed;
    QString shown;
    int stored;
  } cases[] = {
      {"a whole hex word", 8, true, false, 0, -1, "55", "55", 0x55},
      {"a whole binary word", 4, false, false, 0, -1, "101", "101", 5},
      {"typed on a word", 8, true, true, 0, -1, "a7", "A7", 0xA7},
      {"two of four digits", 4, false, false, 2, 2, "111", "0011", 3},
      {"one digit of a full word", 16, true, false, 1, 1, "ee", "0E00", 0x0E00},
  };
  for (const Case& c : cases) {
    Surface().SetModified(false);
    Click("SpeedNew");
    TMemoryDevice& memory = ShowMemory(4, c.dataLines);
    (c.hexadecimal ? Window().HexadecimalButton() : Window().BinaryButton())->click();
    const QModelIndex word = Table().model()->index(3, 1);
    const QPoint at = Table().visualRect(word).center();
    // A double-click is a press and release, then the second press that Qt reports as such.
    QTest::mouseClick(Table().viewport(), Qt::LeftButton, {}, at);
    if (c.byKey) {
      // The first character goes to the table itself, which opens the editor with it; the
      // remaining ones are sent to the editor below.
      QTest::keyClick(&Table(), c.typed[0]);
    } else {
      QTest::mouseDClick(Table().viewport(), Qt::LeftButton, {}, at);
      QTest::mouseRelease(Table().viewport(), Qt::LeftButton, {}, at);
    }
    auto* editor = qobject_cast<QLineEdit*>(Table().indexWidget(word));
    ASSERT_NE(editor, nullptr) << c.name;
    if (c.selectLength >= 0) editor->setSelection(c.selectFrom, c.selectLength);
    // A double-click has to leave the word selected, or typing could not replace it.
    if (!c.byKey) {
      EXPECT_FALSE(editor->selectedText().isEmpty()) << c.name;
    }
    QTest::keyClicks(editor, QString::fromLatin1(c.typed).mid(c.byKey ? 1 : 0));
    // The editor may keep small letters as typed, so the text is compared in capitals.
    EXPECT_EQ(editor->text().toUpper(), c.shown) << c.name;
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_EQ(memory.ReadWord(3), c.stored) << c.name;
  }
}

TEST_F(MemoryContents, SavedClearedAndLoadedBackTheWordsAreTheSame) {
  TMemoryDevice& memory = ShowMemory(4, 16);
  for (int address = 0; address < 16; ++address)
    memory.WriteWord(address, 0x1111u * static_cast<unsigned>(address) + 7);
  // The words are copied from the memory and not worked out again: at address 15 the sum is
  // 0x10006, which no longer fits in 16 bits.
  const std::vector<std::uint16_t> saved(memory.Contents().begin(), memory.Contents().end());
  const QString path = PathOf(QStringLiteral("words.map"));

  RunCommand("SaveMemoryMap", {Choose(path)});
  // A map is 8 bytes followed by 4 bytes for each of the 16 words, 72 in all.
  EXPECT_EQ(QFileInfo(path).size(), 8 + 16 * 4);
  RunCommand("ClearMemory", {Press(QMessageBox::No)});
  EXPECT_EQ(memory.ReadWord(3), saved[3]);
  RunCommand("ClearMemory", {Press(QMessageBox::Yes)});
  EXPECT_EQ(memory.ReadWord(3), 0);
  EXPECT_EQ(Shown(3), QString(16, '0'));
  RunCommand("OpenMemoryMap", {Choose(path)});
  EXPECT_TRUE(std::equal(saved.begin(), saved.end(), memory.Contents().begin()));
  // Word 1 is 0x1111 + 7 = 0x1118, shown in binary.
  EXPECT_EQ(Shown(1), "0001000100011000");
}

// The map dialogs start in the documents folder at first, then where a file dialog of the
// program was last used, which the main window's dialogs follow too.
TEST_F(MemoryContents, TheMapDialogsStartWhereTheUserWasLast) {
  ShowMemory(4, 8);
  form->LastFolder.clear();
  const QString maps = PathOf(QStringLiteral("maps"));
  ASSERT_TRUE(QDir().mkpath(maps));
  const QString path = maps + QStringLiteral("/words.map");
  RunCommand("SaveMemoryMap", {ChooseFrom(DocumentsFolder(), path)});
  EXPECT_EQ(QDir(form->LastFolder).canonicalPath(), QDir(maps).canonicalPath());
  RunCommand("OpenMemoryMap", {ChooseFrom(maps, path)});
  // Stands for another dialog of the program having been used elsewhere. The next map dialog must
  // start there, and afterwards the folder of the chosen file is remembered again.
  form->LastFolder = files.path();
  RunCommand("OpenMemoryMap", {ChooseFrom(files.path(), path)});
  EXPECT_EQ(QDir(form->LastFolder).canonicalPath(), QDir(maps).canonicalPath());
}

TEST_F(MemoryContents, AFileThatIsNoMemoryMapIsRefusedAndChangesNothing) {
  TMemoryDevice& memory = ShowMemory(4, 8);
  memory.WriteWord(9, 99);
  const QString path = PathOf(QStringLiteral("not a map.map"));
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  // The length is given because the bytes contain zeros, at which a plain string would end. With
  // the 64 bytes added, the file is as long as the map saved for 16 words above.
  file.write(QByteArray("\xCD\xAB\x00\x01\x10\x00\x00\x00", 8) + QByteArray(64, '\1'));
  file.close();
  TModalAnswers answers({Choose(path), Press(QMessageBox::Ok)});
  Window().Command("OpenMemoryMap")->trigger();
  // Both the dialog and the message have to appear, in this order.
  EXPECT_EQ(answers.Seen, QStringList({"Open Memory Map", "This is not a valid Memory Map file."}));
  EXPECT_EQ(memory.ReadWord(9), 99);
  // Each byte after the first eight is 1, so a word 0 that is still zero shows that nothing was
  // loaded before the refusal.
  EXPECT_EQ(memory.ReadWord(0), 0);
}

TEST_F(MemoryContents, TheWindowLetsGoOfAMemoryThatIsDeleted) {
  enum TWay { wySingle, wyGroup, wyCut, wyMacro, wyNew };
  for (TWay way : {wySingle, wyGroup, wyCut, wyMacro, wyNew}) {
    Surface().SetModified(false);
    Click("SpeedNew");
    TMemoryDevice* memory = &ShowMemory(4, 4);
    // A second device on the level, so that selecting everything gives a group and not a single
    // memory.
    Add<TNotGate>({100, 100});
    if (way == wyMacro) {
      // The memory inside a macro on the level shown.
      auto macro = std::make_unique<TMacro>();
      auto inner = std::make_unique<TMemoryDevice>();
      // The plain pointer is taken before ownership moves into the macro; afterwards "inner" is
      // empty.
      memory = inner.get();
      macro->AddObject(std::move(inner));
      Surface().Handles.ClearSelection();
      TMacro& holder = Add(std::move(macro), {500, 500});
      // The window is pointed at the nested memory directly, while the selection holds the macro
      // around it. Deleting the macro must then be noticed for a memory that was never selected
      // itself.
      Window().SetDevice(memory);
      Surface().Handles.Select(&holder);
    }
    // One Yes is ready for whichever way asks for confirmation; whether it was used is not
    // checked.
    TModalAnswers answers({Press(QMessageBox::Yes)});
    switch (way) {
      case wySingle:
      case wyMacro:
        Key(Qt::Key_Delete);
        break;
      case wyGroup:
        Key(Qt::Key_A, Qt::ControlModifier);
        Key(Qt::Key_Delete);
        break;
      case wyCut:
        Key(Qt::Key_X, Qt::ControlModifier);
        break;
      case wyNew:
        Surface().SetModified(false);
        Click("SpeedNew");
        break;
    }
    EXPECT_FALSE(Window().isVisible()) << way;
    // From here on "memory" may point to a destroyed device, so only the window is asked, not the
    // memory.
    EXPECT_EQ(Window().Device(), nullptr) << way;
    EXPECT_EQ(Table().model()->rowCount(), 0) << way;
  }
}

// The example's RAM stores the data inputs at the address inputs while "write" is high and reads
// them back while it is low; the window follows its address.
TEST_F(MemoryContents, TheWindowFollowsTheAddressOfARunningMemory) {
  form->OpenForEditing(QStringLiteral(VELMORA_SOURCE_DIR "/examples/ram.vlx"));
  TMacro& root = Surface().Root();
  TMemoryDevice* memory = nullptr;
  for (int i = 0; i < root.Devices->Count(); ++i) {
    if (auto* found = dynamic_cast<TMemoryDevice*>(root.Devices->Item(i))) memory = found;
  }
  ASSERT_NE(memory, nullptr);
  const auto input = [&](const std::string& label) -> TInteractiveInput& {
    for (int i = 0; i < root.Inputs->Count(); ++i) {
      auto* device = dynamic_cast<TInteractiveInput*>(root.Inputs->Item(i));
      if (device != nullptr && device->GetLabelText() == label) return *device;
    }
    // A reference has to be returned, so a missing label ends the test with an exception.
    throw std::runtime_error("no input " + label);
  };
  Surface().Handles.Select(memory);
  form->PopEditMemoryClick();
  // A2 and A0 make the address 101, which is 5, and D1 and D0 make the data 0011, which is 3.
  input("A2").Press();
  input("A0").Press();
  input("D1").Press();
  input("D0").Press();
  Click("SpeedRun");
  // The ticks are made by direct calls, so the test does not wait for the clock's timer.
  for (int tick = 0; tick < 4; ++tick)
    form->RunCircuit();
  EXPECT_EQ(memory->LastAddress(), 5);
  // The row selected follows the memory's last address, although the test never touches the table.
  EXPECT_EQ(Table().currentIndex().row(), 5);
  EXPECT_EQ(memory->ReadWord(5), 3);
  EXPECT_EQ(Shown(5), "0011");
}

}  // namespace
}  // namespace velmora::test
