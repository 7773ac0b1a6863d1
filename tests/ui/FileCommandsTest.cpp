#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QTest>
#include <string>
#include <vector>

#include "UiTestSupport.h"
#include "app/cCommandLine.h"
#include "app/cIcons.h"
#include "app/cRecentFiles.h"
#include "devices/cGateDevice.h"
#include "devices/cOutput.h"
#include "persistence/cCircuitFile.h"
#include "tools/PartsUnit.h"

namespace velmora::test {
namespace {

const QString kChanged = QStringLiteral("Circuit has changed, save current circuit?");
const QString kLevelWarning = QStringLiteral(
    "This action will save to file the circuit at its current level, not its root level.  Do you "
    "want to proceed?");

TEST(RecentFiles, OnePathOnceAtTheFrontAndNoMoreThanFive) {
  QStringList files;
  for (const char* path : {"/c/1.vlx", "/c/2.vlx", "/c/3.vlx", "/c/4.vlx", "/c/5.vlx"}) {
    AddRecentFile(files, QString::fromLatin1(path));
  }
  AddRecentFile(files, QStringLiteral("/C/3.VLX"));  // the same file in other letter case
  EXPECT_EQ(files, QStringList({"/C/3.VLX", "/c/5.vlx", "/c/4.vlx", "/c/2.vlx", "/c/1.vlx"}));
  AddRecentFile(files, QStringLiteral("/c/6.vlx"));
  EXPECT_EQ(files, QStringList({"/c/6.vlx", "/C/3.VLX", "/c/5.vlx", "/c/4.vlx", "/c/2.vlx"}));
}

TEST(Title, IsTheFileNameUpToItsFirstDot) {
  EXPECT_EQ(CircuitTitle({}), QStringLiteral("Velmora - Untitled"));
  EXPECT_EQ(CircuitTitle(QStringLiteral("/home/u/adder.vlx")), QStringLiteral("Velmora - adder"));
  EXPECT_EQ(CircuitTitle(QStringLiteral("/home/u.v/adder.v2.vlx")),
            QStringLiteral("Velmora - adder"));
  EXPECT_EQ(CircuitTitle(QStringLiteral("/home/u/adder")), QStringLiteral("Velmora - adder"));
}

class FileCommands : public MainWindow {
 protected:
  FileCommands() { Start(); }
  int DeviceCount() { return Surface().CurrentMacro->Devices->Count(); }
  // A circuit of one gate saved through Save's dialog.
  QString SaveOneGate(const QString& name) {
    Place("SpeedANDGate", {100, 100});
    const QString path = PathOf(name);
    TModalAnswers answers({Choose(path)});
    Click("SpeedSave");
    EXPECT_EQ(answers.Seen, QStringList{"Save Circuit"});
    return path;
  }
};

TEST_F(FileCommands, SaveNewAndReopenFromTheRecentList) {
  const QString path = SaveOneGate(QStringLiteral("one gate.vlx"));
  EXPECT_TRUE(QFileInfo::exists(path));
  EXPECT_FALSE(Surface().Modified);
  EXPECT_EQ(form->windowTitle(), QStringLiteral("Velmora - one gate"));

  Click("SpeedNew");  // nothing to ask: the circuit is saved
  EXPECT_EQ(DeviceCount(), 0);
  EXPECT_EQ(form->windowTitle(), QStringLiteral("Velmora - Untitled"));

  {
    TModalAnswers answers({Choose(path)});
    Key(Qt::Key_O, Qt::ControlModifier);
    EXPECT_EQ(answers.Seen, QStringList{"Open Circuit"});
  }
  EXPECT_EQ(DeviceCount(), 1);
  EXPECT_EQ(form->RecentFiles, QStringList{path});

  Click("SpeedNew");
  form->MenuFileClick();
  QAction* first = form->findChild<QAction*>(QStringLiteral("ReopenFile1"));
  ASSERT_TRUE(first->isVisible());
  EXPECT_EQ(first->text(), path);
  EXPECT_FALSE(form->findChild<QAction*>(QStringLiteral("ReopenFile2"))->isVisible());
  first->trigger();
  EXPECT_EQ(DeviceCount(), 1);
  EXPECT_EQ(form->windowTitle(), QStringLiteral("Velmora - one gate"));
  EXPECT_EQ(form->RecentFiles, QStringList{path});
}

TEST_F(FileCommands, NewAsksAboutUnsavedChanges) {
  Place("SpeedANDGate", {100, 100});
  {
    TModalAnswers answers({Press(QMessageBox::Cancel)});
    Click("SpeedNew");
    EXPECT_EQ(answers.Seen, QStringList{kChanged});
  }
  EXPECT_EQ(DeviceCount(), 1);
  TModalAnswers answers({Press(QMessageBox::No)});
  Click("SpeedNew");
  EXPECT_EQ(DeviceCount(), 0);
  EXPECT_FALSE(Surface().Modified);
}

// Every command that would discard the circuit asks first; a Yes that saved nothing stops it.
class UnsavedQuestion : public FileCommands {
 protected:
  enum TCommand { cmNew, cmOpen, cmReopen, cmExit };
  enum TNothingSaved { nsDialogCancelled, nsLevelWarningDeclined, nsWriteFailed };

  // An edited circuit that the given way of answering Yes does not save; the answers it takes
  // after the first question.
  std::deque<TAnswer> EditSoThatNothingIsSaved(TNothingSaved way) {
    switch (way) {
      case nsDialogCancelled:
        Place("SpeedANDGate", {100, 100});
        return {Choose(QString())};
      case nsLevelWarningDeclined:
        OpenLevel();
        Place("SpeedORGate", {300, 300});
        return {Press(QMessageBox::No)};
      case nsWriteFailed:
        Place("SpeedANDGate", {100, 100});
        Surface().FileName = PathOf(QStringLiteral("no such folder/lost.vlx")).toStdString();
        return {Press(QMessageBox::Ok)};  // the error's report
    }
    return {};
  }
  // Shows the inside of a macro inserted from a file of one gate.
  TMacro* OpenLevel() {
    const QString macroPath = SaveOneGate(QStringLiteral("inner %1.vlx").arg(++levels_));
    Click("SpeedNew");
    TMacro* macro = Surface().InsertMacroFile(macroPath.toStdString(), 200, 200, true);
    EXPECT_NE(macro, nullptr);
    form->EditMacroClick();
    EXPECT_TRUE(Surface().IsInsideMacro());
    return macro;
  }
  // True when the command went on past the question.
  bool Run(TCommand command, const QString& other) {
    switch (command) {
      case cmNew:
        Click("SpeedNew");
        return Surface().CurrentMacro->Devices->Count() == 0;
      case cmOpen: {
        TModalAnswers dialog({Choose(QString())});
        Click("SpeedOpen");
        return dialog.Seen.contains(QStringLiteral("Open Circuit"));
      }
      case cmReopen:
        form->ReopenFileClick(other);
        return Surface().FileName == other.toStdString();
      case cmExit:
        return form->close();
    }
    return true;
  }

 private:
  int levels_ = 0;
};

TEST_F(UnsavedQuestion, AYesThatSavedNothingStopsTheCommand) {
  const QString other = SaveOneGate(QStringLiteral("other.vlx"));
  for (TCommand command : {cmNew, cmOpen, cmReopen, cmExit}) {
    for (TNothingSaved way : {nsDialogCancelled, nsLevelWarningDeclined, nsWriteFailed}) {
      SCOPED_TRACE(testing::Message() << "command " << command << ", way " << way);
      Start();
      std::deque<TAnswer> answers = EditSoThatNothingIsSaved(way);
      const int devices = DeviceCount();
      answers.push_front(Press(QMessageBox::Yes));
      TModalAnswers modal(answers);
      EXPECT_FALSE(Run(command, other));
      EXPECT_TRUE(modal.AllUsed());
      EXPECT_FALSE(modal.Unexpected);
      EXPECT_EQ(DeviceCount(), devices);
      EXPECT_TRUE(Surface().Modified);
      EXPECT_EQ(Surface().IsInsideMacro(), way == nsLevelWarningDeclined);
      Surface().SetModified(false);  // lets the next Start close this window
    }
  }
}

// The Save dialog, as it shows: the name it offers and its folder; then the file chosen (none
// cancels).
TAnswer Offered(const QString& name, const QString& folder, const QString& choose = {}) {
  return {QMessageBox::NoButton, choose, {}, [name, folder](QWidget& modal) {
            auto* dialog = qobject_cast<QFileDialog*>(&modal);
            ASSERT_NE(dialog, nullptr);
            EXPECT_EQ(dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->text(), name);
            EXPECT_EQ(QDir(dialog->directory()).canonicalPath(), QDir(folder).canonicalPath());
          }};
}

const std::string kChip = VELMORA_SOURCE_DIR "/resources/Parts Centre/Gates/7400.vlx";

// New while a chip's level is shown starts a new, empty circuit: the levels close and the root
// is cleared, never the chip's inside alone. The question is about the whole circuit: its Yes
// saves the whole of it, with no warning about levels.
TEST_F(FileCommands, NewInsideAChipsLevelStartsAnEmptyCircuit) {
  for (bool save : {false, true}) {
    SCOPED_TRACE(save ? "saved" : "not saved");
    Place("SpeedORGate", {500, 500});
    ASSERT_NE(Surface().InsertMacroFile(kChip, 200, 200, true), nullptr);
    form->EditMacroClick();
    ASSERT_TRUE(Surface().IsInsideMacro());
    const int inside = Surface().CurrentMacro->Devices->Count();
    const QString whole = PathOf(QStringLiteral("whole.vlx"));
    TModalAnswers answers(save ? std::deque<TAnswer>{Press(QMessageBox::Yes),
                                                     Offered("Macro", DocumentsFolder(), whole)}
                               : std::deque<TAnswer>{Press(QMessageBox::No)});
    Click("SpeedNew");
    EXPECT_TRUE(answers.AllUsed());
    EXPECT_FALSE(answers.Unexpected);
    EXPECT_EQ(answers.Seen.value(0), kChanged);
    EXPECT_FALSE(Surface().IsInsideMacro());
    EXPECT_TRUE(Surface().Root().IsEmpty());
    EXPECT_FALSE(Surface().Modified);
    EXPECT_FALSE(form->Command("SpeedCloseMacro")->isVisible());
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Velmora - Untitled"));
    if (save) {
      const TCircuitFile file = ReadCircuit(ReadFileBytes(whole.toStdString()));
      ASSERT_EQ(file.Macro->Devices->Count(), 2);  // the gate and the chip, with its inside
      const auto* chip = dynamic_cast<const TMacro*>(file.Macro->Devices->Item(1));
      ASSERT_NE(chip, nullptr);
      EXPECT_EQ(chip->Devices->Count(), inside);
    }
  }
}

// The Save dialog offers what is to be saved, in the folder it was used in last: "Macro" for an
// untitled circuit, whatever was saved before; a circuit's own file on Save As; the chip's name
// for a chip's level.
TEST_F(FileCommands, TheSaveDialogOffersTheNameOfWhatIsSaved) {
  const QString folder = PathOf(QStringLiteral("elsewhere"));
  ASSERT_TRUE(QDir().mkpath(folder));
  const QString used = SaveOneGate(QStringLiteral("elsewhere/macrouse.vlx"));
  {
    TModalAnswers answers({Offered("macrouse.vlx", folder)});
    Trigger("MenuSaveAs");
    EXPECT_TRUE(answers.AllUsed());
  }
  Click("SpeedNew");
  Place("SpeedANDGate", {100, 100});
  {
    TModalAnswers answers({Offered("Macro", folder)});
    Click("SpeedSave");
    EXPECT_TRUE(answers.AllUsed());
  }
  ASSERT_NE(Surface().InsertMacroFile(kChip, 300, 300, true), nullptr);
  form->EditMacroClick();
  TModalAnswers answers({Press(QMessageBox::Yes), Offered("7400", folder)});
  Click("SpeedSave");
  EXPECT_TRUE(answers.AllUsed());
  EXPECT_EQ(answers.Seen.value(0), kLevelWarning);
}

TEST_F(FileCommands, AFileSavedFromALevelIsNotOverwrittenFromTheRoot) {
  const QString macroPath = SaveOneGate(QStringLiteral("inner.vlx"));
  Click("SpeedNew");
  ASSERT_NE(Surface().InsertMacroFile(macroPath.toStdString(), 200, 200, true), nullptr);
  form->EditMacroClick();
  const QString cell = PathOf(QStringLiteral("cell.vlx"));
  {
    TModalAnswers answers({Press(QMessageBox::Yes), Choose(cell)});
    Click("SpeedSave");
    EXPECT_TRUE(answers.AllUsed());
  }
  Click("SpeedCloseMacro");
  Place("SpeedORGate", {500, 500});
  {
    // A plain Save at the root asks where the whole circuit goes.
    TModalAnswers answers({Choose(QString())});
    Click("SpeedSave");
    EXPECT_EQ(answers.Seen, QStringList{"Save Circuit"});
  }
  EXPECT_EQ(ReadCircuit(ReadFileBytes(cell.toStdString())).Macro->Devices->Count(), 1);
  EXPECT_TRUE(Surface().Modified);

  const QString whole = PathOf(QStringLiteral("whole.vlx"));
  TModalAnswers answers({Choose(whole)});
  Click("SpeedSave");
  EXPECT_EQ(ReadCircuit(ReadFileBytes(whole.toStdString())).Macro->Devices->Count(), 2);
  // Now the file is the root's own: Save writes it without asking.
  Place("SpeedORGate", {600, 600});
  Click("SpeedSave");
  EXPECT_FALSE(Surface().Modified);
  EXPECT_EQ(ReadCircuit(ReadFileBytes(whole.toStdString())).Macro->Devices->Count(), 3);
}

TEST_F(UnsavedQuestion, AFailedOpenInsideALevelLeavesItOpenWithItsCloseButton) {
  OpenLevel();
  const QString broken = PathOf(QStringLiteral("broken.vlx"));
  QFile file(broken);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("not a circuit at all");
  file.close();
  TModalAnswers answers({Press(QMessageBox::No), Choose(broken), Press(QMessageBox::Ok)});
  Click("SpeedOpen");
  EXPECT_TRUE(answers.AllUsed());
  EXPECT_TRUE(Surface().IsInsideMacro());
  EXPECT_TRUE(form->Command("SpeedCloseMacro")->isVisible());
  Click("SpeedCloseMacro");
  EXPECT_FALSE(Surface().IsInsideMacro());
  EXPECT_FALSE(form->Command("SpeedCloseMacro")->isVisible());
}

TEST_F(FileCommands, ClosingAsksAndCancelKeepsTheWindowWithoutWritingSettings) {
  Place("SpeedANDGate", {100, 100});
  QSettings(QStringLiteral("Brisko"), QStringLiteral("Velmora")).clear();
  TModalAnswers answers({Press(QMessageBox::Cancel)});
  EXPECT_FALSE(form->close());
  EXPECT_EQ(answers.Seen, QStringList{kChanged});
  EXPECT_TRUE(form->isVisible());
  EXPECT_FALSE(StoredSetting(QStringLiteral("Window/Maximized")).isValid());
}

TEST_F(FileCommands, AFailedSaveWhileClosingIsReportedAndKeepsTheWindowOpen) {
  Place("SpeedANDGate", {100, 100});
  Surface().FileName = PathOf(QStringLiteral("no such folder/lost.vlx")).toStdString();
  TModalAnswers answers({Press(QMessageBox::Yes), Press(QMessageBox::Ok)});
  EXPECT_FALSE(form->close());
  ASSERT_EQ(answers.Seen.size(), 2);
  EXPECT_TRUE(answers.Seen[1].contains(QStringLiteral("lost.vlx")))
      << answers.Seen[1].toStdString();
  EXPECT_TRUE(form->isVisible());
  EXPECT_TRUE(Surface().Modified);
}

TEST_F(FileCommands, ClosingWithYesSavesAndWithNoLeavesTheFileAsItWas) {
  struct TCase {
    QMessageBox::StandardButton Answer;
    int DevicesInFile;
  };
  for (const TCase c : {TCase{QMessageBox::No, 1}, TCase{QMessageBox::Yes, 2}}) {
    const QString path = SaveOneGate(QStringLiteral("closed with %1.vlx").arg(c.Answer));
    Place("SpeedORGate", {300, 100});
    {
      TModalAnswers answers({Press(c.Answer)});
      EXPECT_TRUE(form->close());
      EXPECT_EQ(answers.Seen, QStringList{kChanged});  // the file is known: no dialog
      EXPECT_EQ(StoredSetting(QStringLiteral("Window/Maximized")).toInt(), 0);
    }
    Start();
    TModalAnswers reopened({Choose(path)});
    Click("SpeedOpen");
    EXPECT_EQ(DeviceCount(), c.DevicesInFile) << c.Answer;
    Click("SpeedNew");
  }
}

TEST_F(FileCommands, ACircuitNamedOnTheCommandLineOpensAtStart) {
  const QString path = SaveOneGate(QStringLiteral("two words.vlx"));
  Click("SpeedNew");
  const QString folder = QFileInfo(path).absolutePath();
  // Started from elsewhere than the program's folder, as from a file manager.
  const QString workingFolder = QDir::currentPath();
  QDir::setCurrent(folder);
  Start({folder + QStringLiteral("/two"), QStringLiteral("words.vlx")});
  EXPECT_EQ(DeviceCount(), 1);
  EXPECT_EQ(form->windowTitle(), QStringLiteral("Velmora - two words"));
  EXPECT_TRUE(form->RecentFiles.isEmpty());
  // The program's own folder is the executable's, wherever it was started from.
  EXPECT_EQ(form->ProgramFolder, RunningProgramFolder());
  EXPECT_NE(form->ProgramFolder, QDir::currentPath());

  Start({path.chopped(4)});  // not a circuit: ignored
  EXPECT_EQ(DeviceCount(), 0);
  EXPECT_EQ(form->ProgramFolder, RunningProgramFolder());
  QDir::setCurrent(workingFolder);
}

// "--help" and "--version" first are answered and end the program; every other command line,
// a circuit's name among them, is left to the window.
TEST(EditorCommandLine, HelpAndVersionAreAnsweredAndAnythingElseGoesToTheWindow) {
  using TArguments = std::vector<std::string>;
  EXPECT_EQ(EditorCommandLineAnswer(TArguments{"--version"}), "velmora " VELMORA_VERSION "\n");
  for (const char* help : {"--help", "-h"}) {
    const std::string answer = EditorCommandLineAnswer(TArguments{help, "circuit.vlx"});
    EXPECT_TRUE(answer.starts_with("usage: velmora [CIRCUIT.vlx]\n")) << help;
  }
  for (const TArguments& arguments :
       {TArguments{}, TArguments{"circuit.vlx"}, TArguments{"my", "--help.vlx"},
        TArguments{"circuit.vlx", "--version"}}) {
    EXPECT_EQ(EditorCommandLineAnswer(arguments), "") << arguments.size();
  }
}

// The windows' icon is the launcher's picture, drawn from the program itself.
TEST(EditorCommandLine, TheApplicationIconIsDrawn) {
  const QImage icon = ApplicationIcon().pixmap(48).toImage();
  ASSERT_FALSE(icon.isNull());
  int opaque = 0;
  for (int y = 0; y < icon.height(); ++y) {
    for (int x = 0; x < icon.width(); ++x)
      opaque += qAlpha(icon.pixel(x, y)) == 255 ? 1 : 0;
  }
  EXPECT_GT(opaque, icon.width() * icon.height() / 2);
}

// The dialog as it shows: the folder it lists; then the file chosen (none cancels).
TAnswer InFolder(const QString& folder, const QString& choose) {
  return {QMessageBox::NoButton, choose, {}, [folder](QWidget& modal) {
            auto* dialog = qobject_cast<QFileDialog*>(&modal);
            ASSERT_NE(dialog, nullptr);
            EXPECT_EQ(QDir(dialog->directory()).canonicalPath(), QDir(folder).canonicalPath());
          }};
}

// An installed program's folder, which nobody may write in: the first Save dialog starts in the
// user's documents, every later Save and Open dialog where the last file went, also after the
// program started again; nothing lands in the program's folder.
TEST_F(FileCommands, FileDialogsStartInTheUsersFoldersNeverInTheProgramFolder) {
  const QDir top(files.path());
  ASSERT_TRUE(top.mkpath(QStringLiteral("usr/share/velmora/Parts Centre")));
  ASSERT_TRUE(top.mkpath(QStringLiteral("usr/bin")));
  ASSERT_TRUE(top.mkpath(QStringLiteral("work")));
  const QString program = ProgramFolderOf(top.filePath(QStringLiteral("usr/bin")));
  ASSERT_EQ(program, top.filePath(QStringLiteral("usr/share/velmora")));
  const QFile::Permissions readOnly = QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup |
                                      QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther;
  ASSERT_TRUE(QFile::setPermissions(program, readOnly));
  const QString first = top.filePath(QStringLiteral("work/first.vlx"));
  const QString second = top.filePath(QStringLiteral("work/second.vlx"));

  Start({}, program);
  Place("SpeedANDGate", {100, 100});
  {
    TModalAnswers answers({InFolder(DocumentsFolder(), first)});
    Click("SpeedSave");
    EXPECT_TRUE(answers.AllUsed());
  }
  {
    TModalAnswers answers({InFolder(top.filePath(QStringLiteral("work")), second)});
    form->MenuSaveAsClick();
    EXPECT_TRUE(answers.AllUsed());
  }
  EXPECT_TRUE(QFileInfo::exists(first));
  EXPECT_TRUE(QFileInfo::exists(second));
  EXPECT_TRUE(form->close());

  Start({}, program);
  {
    TModalAnswers answers({InFolder(top.filePath(QStringLiteral("work")), first)});
    Click("SpeedOpen");
    EXPECT_TRUE(answers.AllUsed());
  }
  EXPECT_EQ(DeviceCount(), 1);
  EXPECT_EQ(QDir(program).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
            QStringList{QStringLiteral("Parts Centre")});
  QFile::setPermissions(program, readOnly | QFile::WriteOwner);  // so that it can be removed
}

TEST_F(FileCommands, ACircuitWithALabelOfMegabytesOpensAndShowsItsLabel) {
  TMacro root;
  root.Closed = false;
  auto led = std::make_unique<TLEDDevice>();
  led->Move(600, 100);
  led->UpdateVertices();
  led->SetLabelText(std::string(16 << 20, 'W'));  // ends at the LED, starts far off the canvas
  root.AddObject(std::move(led));
  const QString path = PathOf(QStringLiteral("long label.vlx"));
  WriteFileAtomically(path.toStdString(), WriteCircuit(root, ""));

  Start({path});
  EXPECT_EQ(Surface().CurrentMacro->Outputs->Count(), 1);
  const QImage shown = View().grab(QRect(400, 80, 160, 40)).toImage();
  int ink = 0;
  for (int x = 0; x < shown.width(); ++x) {
    for (int y = 0; y < shown.height(); ++y)
      ink += shown.pixelColor(x, y).lightness() < 128;
  }
  EXPECT_GT(ink, 200);  // the last of the Ws, left of the LED
}

}  // namespace
}  // namespace velmora::test
