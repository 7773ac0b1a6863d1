// The Parts Centre on the real main window: what a library folder lists and in which order,
// moving between folders, the views, the filter, deleting a macro, the outline tooltip, and a
// macro dragged from the list onto the canvas; and a library that tries to lead it astray.

#include <sys/stat.h>

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileDialog>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QTest>
#include <algorithm>
#include <filesystem>

#include "UiTestSupport.h"
#include "model/Csegment.h"
#include "persistence/cCircuitFile.h"
#include "persistence/cFileIO.h"
#include "platform/cFilePaths.h"
#include "tools/PartsUnit.h"

namespace velmora::test {
namespace {

namespace fs = std::filesystem;

const fs::path kExamples = fs::path(VELMORA_SOURCE_DIR) / "examples";
const QString kDeleteQuestion = QStringLiteral("Are you sure you want to delete this macro?");

// An example circuit saved again under another display name and datasheet.
void SaveExample(const char* example, const fs::path& path, const std::string& displayName,
                 const std::string& datasheet) {
  TCircuitFile file = ReadCircuit(ReadFileBytes(kExamples / example));
  file.Macro->Datasheet = datasheet;
  WriteFileAtomically(path, WriteCircuit(*file.Macro, displayName));
}

class PartsCentre : public MainWindow {
 protected:
  // The library: a subfolder, a macro whose file keeps no display name, one named with a
  // datasheet, a file that only looks like a macro, and a text file.
  void SetUp() override {
    Start();
    QDir(files.path()).mkpath(QStringLiteral("Library/Gates"));
    library = PathOf(QStringLiteral("Library"));
    root = library.toStdString();
    SaveExample("full-adder.vlx", root / "alpha.VLX", "", "");
    SaveExample("half-adder.vlx", root / "Beta.vlx", "Half Adder", "half-adder.pdf");
    SaveExample("half-adder.vlx", root / "Gates" / "nand.vlx", "Nand Pair", "");
    QFile bad(library + "/broken.vlx");
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("not a circuit at all");
    bad.close();
    QFile text(library + "/readme.txt");
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.close();
    Parts().SetRoot(library);
  }

  TPartsForm& Parts() { return form->PartsCentre(); }

  // The captions the list shows, in its order.
  QStringList Captions() {
    QStringList captions;
    for (int row = 0; row < Parts().List().count(); ++row) {
      if (!Parts().List().item(row)->isHidden()) captions.append(Parts().List().item(row)->text());
    }
    return captions;
  }
  QListWidgetItem* ItemNamed(const QString& caption) {
    const QList<QListWidgetItem*> found = Parts().List().findItems(caption, Qt::MatchExactly);
    return found.size() == 1 ? found.front() : nullptr;
  }
  void Select(const QString& caption) {
    QListWidgetItem* item = ItemNamed(caption);
    ASSERT_NE(item, nullptr) << caption.toStdString();
    Parts().List().setCurrentItem(item);
  }
  QAction* PartsCommand(const char* name) {
    return Parts().findChild<QAction*>(QString::fromLatin1(name));
  }

  QString library;
  fs::path root;
};

TEST_F(PartsCentre, ListsFoldersThenReadableMacrosByNameWithoutRegardToCase) {
  EXPECT_EQ(Captions(), QStringList({"Gates", "alpha", "Half Adder"}));
  Parts().SetViewStyle(TPartsForm::vsLargeIcons);
  EXPECT_EQ(Captions(), QStringList({"Gates", "alpha", "Beta"}));
  Parts().SetViewStyle(TPartsForm::vsSmallIcons);
  EXPECT_EQ(Captions(), QStringList({"Gates", "alpha", "Beta"}));
  Parts().SetViewStyle(TPartsForm::vsMacroName);
  EXPECT_EQ(Captions(), QStringList({"Gates", "alpha", "Half Adder"}));

  const TFileData& named = Parts().DataOf(*ItemNamed(QStringLiteral("Half Adder")));
  EXPECT_EQ(named.FileName, "Beta.vlx");
  EXPECT_EQ(named.Datasheet, "half-adder.pdf");
  EXPECT_FALSE(Parts().DataOf(*ItemNamed(QStringLiteral("alpha"))).HasDatasheet());
}

// Part numbers sort as numbers: 7427 before 74266, as a reader of a data book expects.
TEST_F(PartsCentre, NumbersInMacroNamesSortByTheirValue) {
  QDir(library).mkpath(QStringLiteral("TTL"));
  for (const char* name : {"74266.vlx", "7427.vlx", "7421.VLX", "7408.vlx", "74ls04.vlx"})
    SaveExample("half-adder.vlx", root / "TTL" / name, "", "");
  Parts().GoToFolder(QStringLiteral("TTL"));
  const QStringList numbered({"74ls04", "7408", "7421", "7427", "74266"});
  EXPECT_EQ(Captions(), numbered);
  Parts().SetViewStyle(TPartsForm::vsSmallIcons);
  EXPECT_EQ(Captions(), numbered);
}

TEST_F(PartsCentre, AClickOnAFolderEntersItAndTheButtonsLeadBack) {
  QAction* up = PartsCommand("SpeedChangeLevel");
  EXPECT_FALSE(up->isEnabled());
  Parts().show();
  QListWidget& list = Parts().List();
  QTest::mouseClick(list.viewport(), Qt::LeftButton, {},
                    list.visualItemRect(ItemNamed(QStringLiteral("Gates"))).center());
  ASSERT_TRUE(QTest::qWaitFor([&] { return Captions() == QStringList({"Nand Pair"}); }))
      << Captions().join(',').toStdString();
  EXPECT_EQ(Parts().CurrentFolder(), QDir(library + "/Gates").canonicalPath());
  EXPECT_TRUE(up->isEnabled());

  up->trigger();
  EXPECT_EQ(Captions(), QStringList({"Gates", "alpha", "Half Adder"}));
  EXPECT_FALSE(up->isEnabled());
  Parts().GoToFolder(QStringLiteral("Gates"));
  PartsCommand("SpeedRoot")->trigger();
  EXPECT_EQ(Parts().CurrentFolder(), Parts().RootFolder());
}

TEST_F(PartsCentre, TheFilterNarrowsTheMacrosByDisplayNameOrFileName) {
  const struct {
    const char* Typed;
    QStringList Shown;
  } cases[] = {
      {"half", {"Gates", "Half Adder"}},  // display name, any letter case
      {"bet", {"Gates", "Half Adder"}},   // file name
      {"ALP", {"Gates", "alpha"}},
      {"adder x", {"Gates"}},
      {"", {"Gates", "alpha", "Half Adder"}},
  };
  for (const auto& c : cases) {
    Parts().Filter().clear();
    QTest::keyClicks(&Parts().Filter(), QString::fromLatin1(c.Typed));
    EXPECT_EQ(Captions(), c.Shown) << c.Typed;
  }
  // A relist keeps the filter.
  QTest::keyClicks(&Parts().Filter(), QStringLiteral("half"));
  Parts().Relist();
  EXPECT_EQ(Captions(), QStringList({"Gates", "Half Adder"}));
}

TEST_F(PartsCentre, DeleteAsksAndRemovesTheFileOnlyOnYes) {
  const QString file = library + "/Beta.vlx";
  Select(QStringLiteral("Half Adder"));
  {
    TModalAnswers answers({Press(QMessageBox::No)});
    Parts().PopDeleteClick();
    EXPECT_EQ(answers.Seen, QStringList({kDeleteQuestion + "\nBeta.vlx"}));
  }
  EXPECT_TRUE(QFile::exists(file));
  EXPECT_EQ(Captions(), QStringList({"Gates", "alpha", "Half Adder"}));

  Select(QStringLiteral("Half Adder"));
  {
    TModalAnswers answers({Press(QMessageBox::Yes)});
    Parts().PopDeleteClick();
    EXPECT_TRUE(answers.AllUsed());
  }
  EXPECT_FALSE(QFile::exists(file));
  EXPECT_EQ(Captions(), QStringList({"Gates", "alpha"}));

  // A folder is never deleted, and nothing is asked.
  Select(QStringLiteral("Gates"));
  TModalAnswers none;
  Parts().PopDeleteClick();
  EXPECT_FALSE(none.Unexpected);
  EXPECT_TRUE(QDir(library + "/Gates").exists());
}

// A macro whose file went meanwhile: the system's reason is shown and the list follows.
TEST_F(PartsCentre, AFailedDeleteIsReportedWithTheSystemsReason) {
  Select(QStringLiteral("Half Adder"));
  fs::remove(root / "Beta.vlx");
  TModalAnswers answers({Press(QMessageBox::Yes), Press(QMessageBox::Ok)});
  Parts().PopDeleteClick();
  EXPECT_EQ(answers.Seen, QStringList({kDeleteQuestion + "\nBeta.vlx",
                                       "Unable to delete this macro.\n" + Parts().RootFolder() +
                                           "/Beta.vlx: No such file or directory"}));
  EXPECT_EQ(Captions(), QStringList({"Gates", "alpha"}));
}

// 100 names of one macro whose display name takes 4 MB: each is listed by its file name, from a
// front of bounded size, so that the listing fits in far less memory than the names would take.
TEST_F(PartsCentre, AHugeDisplayNameListsByFileNameInBoundedMemory) {
  fs::create_directory(root / "Huge");
  SaveExample("half-adder.vlx", root / "Huge" / "huge 0.vlx", std::string(4 << 20, 'N'), "");
  for (int i = 1; i < 100; ++i)
    fs::create_hard_link(root / "Huge" / "huge 0.vlx",
                         root / "Huge" / ("huge " + std::to_string(i) + ".vlx"));
  {
    TMemoryCeiling limit(std::size_t{128} << 20);
    Parts().GoToFolder(QStringLiteral("Huge"));
  }
  ASSERT_EQ(Parts().List().count(), 100);
  for (const QString& caption : Captions())
    EXPECT_TRUE(caption.startsWith(QStringLiteral("huge "))) << caption.left(20).toStdString();
  EXPECT_FALSE(Parts().DataOf(*Parts().List().item(0)).HasDatasheet());
}

TEST_F(PartsCentre, EditMacroOpensTheFileInTheMainWindow) {
  EXPECT_FALSE(PartsCommand("SpeedEditMacro")->isEnabled());
  Select(QStringLiteral("Half Adder"));
  EXPECT_TRUE(PartsCommand("SpeedEditMacro")->isEnabled());
  PartsCommand("SpeedEditMacro")->trigger();
  EXPECT_EQ(form->windowTitle(), QStringLiteral("Velmora - Beta"));
  EXPECT_EQ(Surface().Description, "Half Adder");
}

// The item menu offers the datasheet only for a macro that has one; the request reaches the
// main window's viewer, which reports a datasheet it cannot find.
TEST_F(PartsCentre, TheItemMenuViewsTheMacrosDatasheet) {
  Parts().show();
  QListWidget& list = Parts().List();
  QAction* view = PartsCommand("PopViewDatasheet");
  const auto rightClick = [&](const QString& caption) {
    Select(caption);
    emit list.customContextMenuRequested(list.visualItemRect(ItemNamed(caption)).center());
    auto* menu = qobject_cast<QMenu*>(view->parent());
    const bool shown = menu != nullptr && menu->isVisible();
    if (menu != nullptr) menu->hide();
    return shown;
  };
  EXPECT_TRUE(rightClick(QStringLiteral("alpha")));
  EXPECT_FALSE(view->isVisible());
  EXPECT_FALSE(rightClick(QStringLiteral("Gates")));
  EXPECT_TRUE(rightClick(QStringLiteral("Half Adder")));
  EXPECT_TRUE(view->isVisible());

  form->ProgramFolder = files.path();
  TModalAnswers answers({Press(QMessageBox::Ok)});
  view->trigger();
  EXPECT_EQ(answers.Seen, QStringList({"Unable to open datasheet."}));
}

// Where the program finds its own folder, from the folder of its executable: in the build tree
// the library lies beside it; installed under any prefix, in share/velmora beside bin/.
TEST_F(PartsCentre, TheProgramFolderIsFoundFromTheExecutable) {
  const QDir top(files.path());
  ASSERT_TRUE(top.mkpath(QStringLiteral("build/app/Parts Centre")));
  ASSERT_TRUE(top.mkpath(QStringLiteral("opt/velmora/bin")));
  EXPECT_EQ(ProgramFolderOf(top.filePath(QStringLiteral("build/app"))),
            top.filePath(QStringLiteral("build/app")));
  EXPECT_EQ(ProgramFolderOf(top.filePath(QStringLiteral("opt/velmora/bin"))),
            top.filePath(QStringLiteral("opt/velmora/share/velmora")));
  EXPECT_EQ(ProgramFolderOf(top.filePath(QStringLiteral("opt/velmora/bin/"))),
            top.filePath(QStringLiteral("opt/velmora/share/velmora")));
}

// Started from a launcher, whose working folder is the home folder: the Parts Centre lists the
// installed program's library, whatever the working folder holds, even a folder of that name.
TEST_F(PartsCentre, StartedFromAnyWorkingFolderItListsTheProgramsLibrary) {
  const QDir top(files.path());
  const fs::path installed =
      (top.filePath(QStringLiteral("usr/share/velmora")) + "/Parts Centre").toStdString();
  ASSERT_TRUE(top.mkpath(QStringLiteral("usr/bin")));
  ASSERT_TRUE(top.mkpath(FromPath(installed / "Counters")));
  SaveExample("counter.vlx", installed / "counter.vlx", "Four Bit Counter", "");
  ASSERT_TRUE(top.mkpath(QStringLiteral("home/Music")));
  ASSERT_TRUE(top.mkpath(QStringLiteral("home/Parts Centre/Not The Library")));
  const QString workingFolder = QDir::currentPath();
  ASSERT_TRUE(QDir::setCurrent(top.filePath(QStringLiteral("home"))));

  Start({}, ProgramFolderOf(top.filePath(QStringLiteral("usr/bin"))));
  EXPECT_EQ(form->ProgramFolder, top.filePath(QStringLiteral("usr/share/velmora")));
  EXPECT_EQ(Captions(), QStringList({"Counters", "Four Bit Counter"}));
  form->ShowPartsCentreClick();
  EXPECT_EQ(Captions(), QStringList({"Counters", "Four Bit Counter"}));
  QDir::setCurrent(workingFolder);
}

// Two roots: the program's library, only read, and the user's own in the user's data folder,
// made when first needed. A macro of the program's library, edited and saved, goes to the user's.
TEST_F(PartsCentre, TheProgramsLibraryIsOnlyReadAndTheUsersOwnTakesWhatIsSaved) {
  const QDir top(files.path());
  const QString installed = top.filePath(QStringLiteral("usr/share/velmora/Parts Centre"));
  ASSERT_TRUE(top.mkpath(installed));
  ASSERT_TRUE(top.mkpath(QStringLiteral("usr/bin")));
  const fs::path counter = ToPath(installed) / "counter.vlx";
  SaveExample("counter.vlx", counter, "Four Bit Counter", "");
  const std::string original = ReadFileBytes(counter);
  const QByteArray dataHome = qgetenv("XDG_DATA_HOME");
  qputenv("XDG_DATA_HOME", top.filePath(QStringLiteral("data")).toLocal8Bit());
  const QString mine = top.filePath(QStringLiteral("data/Brisko/Velmora/Parts Centre"));

  Start({}, ProgramFolderOf(top.filePath(QStringLiteral("usr/bin"))));
  ASSERT_EQ(Parts().Roots().size(), 2U);
  EXPECT_TRUE(Parts().Roots()[0].ReadOnly);
  EXPECT_FALSE(Parts().Roots()[1].ReadOnly);
  EXPECT_EQ(Parts().Roots()[1].Folder, mine);
  EXPECT_FALSE(QFileInfo::exists(mine));

  // No Delete in the program's library, neither offered nor done.
  Parts().show();
  Select(QStringLiteral("Four Bit Counter"));
  QListWidget& list = Parts().List();
  emit list.customContextMenuRequested(
      list.visualItemRect(ItemNamed(QStringLiteral("Four Bit Counter"))).center());
  QAction* pop = PartsCommand("PopDelete");
  EXPECT_FALSE(pop->isVisible());
  qobject_cast<QMenu*>(pop->parent())->hide();
  {
    TModalAnswers answers({Press(QMessageBox::Yes)});
    Parts().PopDeleteClick();
    EXPECT_TRUE(answers.Seen.isEmpty());
  }
  EXPECT_EQ(ReadFileBytes(counter), original);

  // Edited and saved, it is offered a place in the user's library, made for it.
  Select(QStringLiteral("Four Bit Counter"));
  Parts().EditMacroClick();
  ASSERT_EQ(form->windowTitle(), QStringLiteral("Velmora - counter"));
  const QString saved = mine + QStringLiteral("/counter.vlx");
  {
    TModalAnswers answers({{QMessageBox::NoButton, saved, {}, [&](QWidget& modal) {
                              auto* dialog = qobject_cast<QFileDialog*>(&modal);
                              ASSERT_NE(dialog, nullptr);
                              EXPECT_EQ(dialog->directory().canonicalPath(),
                                        QFileInfo(mine).canonicalFilePath());
                            }}});
    Click("SpeedSave");
    EXPECT_TRUE(answers.AllUsed());
  }
  EXPECT_EQ(ReadFileBytes(counter), original);
  EXPECT_TRUE(QFileInfo(saved).isFile());

  // "Parts Centre Root" offers both; the user's lists what was saved there.
  PartsCommand("Root1")->trigger();
  EXPECT_EQ(Parts().RootFolder(), QFileInfo(mine).canonicalFilePath());
  EXPECT_EQ(Captions(), QStringList({"Four Bit Counter"}));
  PartsCommand("Root0")->trigger();
  EXPECT_EQ(Parts().RootFolder(), QFileInfo(installed).canonicalFilePath());
  dataHome.isNull() ? qunsetenv("XDG_DATA_HOME") : qputenv("XDG_DATA_HOME", dataHome);
}

// The list's drag carries the file; the canvas inserts it closed, centred on the drop point,
// selected, and points out its datasheet.
TEST_F(PartsCentre, AMacroDroppedOnTheCanvasIsInsertedAtTheDropPoint) {
  std::unique_ptr<QMimeData> data(
      Parts().List().DragDataFor(*ItemNamed(QStringLiteral("Half Adder"))));
  const QPoint drop(300, 220);
  QDragEnterEvent enter(drop, Qt::CopyAction, data.get(), Qt::LeftButton, {});
  QApplication::sendEvent(&View(), &enter);
  ASSERT_TRUE(enter.isAccepted());
  QDropEvent dropped(QPointF(drop), Qt::CopyAction, data.get(), Qt::LeftButton, {});
  QApplication::sendEvent(&View(), &dropped);

  ASSERT_EQ(Surface().CurrentMacro->Devices->Count(), 1);
  auto* macro = dynamic_cast<TMacro*>(Surface().CurrentMacro->Devices->Item(0));
  ASSERT_NE(macro, nullptr);
  EXPECT_TRUE(macro->Closed);
  EXPECT_EQ(macro->Datasheet, "half-adder.pdf");
  EXPECT_EQ(Surface().Handles.SelectionCount(), 1);
  EXPECT_EQ(Surface().Handles.Selected(), macro);
  const TRect bounds = macro->GetBounds();
  const int grid = Surface().Grid().GridSize;
  EXPECT_NEAR((bounds.Left + bounds.Right) / 2, drop.x(), grid + 1);
  EXPECT_NEAR((bounds.Top + bounds.Bottom) / 2, drop.y(), grid + 1);
  EXPECT_TRUE(Surface().MessageBalloon.Visible);
  EXPECT_EQ(Surface().MessageBalloon.Lines, std::vector<std::string>({"Datasheet available"}));
  EXPECT_TRUE(Down("SpeedSelect"));
  EXPECT_TRUE(Surface().Modified);

  // A file that is not a macro is not taken.
  QMimeData text;
  text.setUrls({QUrl::fromLocalFile(library + "/readme.txt")});
  QDragEnterEvent refused(drop, Qt::CopyAction, &text, Qt::LeftButton, {});
  QApplication::sendEvent(&View(), &refused);
  EXPECT_FALSE(refused.isAccepted());
}

TEST_F(PartsCentre, TheTooltipPictureIsTheMacrosOutline) {
  const QImage outline = Parts().OutlinePicture(*ItemNamed(QStringLiteral("Half Adder")));
  ASSERT_FALSE(outline.isNull());
  int ink = 0;
  for (int y = 0; y < outline.height(); ++y) {
    for (int x = 0; x < outline.width(); ++x)
      ink += qGray(outline.pixel(x, y)) < 128 ? 1 : 0;
  }
  EXPECT_GT(ink, 50);
  EXPECT_TRUE(Parts().OutlinePicture(*ItemNamed(QStringLiteral("Gates"))).isNull());

  // The tooltip comes over a macro, not over a folder, and goes when the pointer leaves.
  Parts().show();
  QWidget* viewport = Parts().List().viewport();
  const auto hover = [&](const QString& caption) {
    const QPoint at = Parts().List().visualItemRect(ItemNamed(caption)).center();
    QHelpEvent tip(QEvent::ToolTip, at, viewport->mapToGlobal(at));
    QApplication::sendEvent(viewport, &tip);
  };
  hover(QStringLiteral("Half Adder"));
  ASSERT_NE(Parts().OutlineTip(), nullptr);
  const QImage shown = Parts().OutlineTip()->grab().toImage();
  EXPECT_GT(shown.width(), outline.width());
  EXPECT_GT(shown.height(), outline.height());
  hover(QStringLiteral("Gates"));
  EXPECT_EQ(Parts().OutlineTip(), nullptr);
  hover(QStringLiteral("alpha"));
  EXPECT_NE(Parts().OutlineTip(), nullptr);
  QEvent leave(QEvent::Leave);
  QApplication::sendEvent(viewport, &leave);
  EXPECT_EQ(Parts().OutlineTip(), nullptr);
}

// The library as a hostile archive may bring it: a link out of it to a folder that holds a victim
// macro, a link to the disk's root and one to itself, a pipe, a device and a dangling link named
// as macros, and a macro whose file name is not UTF-8.
class HostileLibrary : public PartsCentre {
 protected:
  void SetUp() override {
    PartsCentre::SetUp();
    outside = PathOf(QStringLiteral("Outside")).toStdString();
    fs::create_directory(outside);
    fs::copy_file(kExamples / "full-adder.vlx", outside / "victim.vlx");
    fs::create_directory_symlink(outside, root / "Escape");
    fs::create_directory_symlink("/", root / "RootOfDisk");
    fs::create_directory_symlink(".", root / "Loop");
    fs::create_symlink("/dev/zero", root / "zero.vlx");
    fs::create_symlink("/nowhere/x.vlx", root / "dangling.vlx");
    ASSERT_EQ(::mkfifo((root / "pipe.vlx").c_str(), 0644), 0);
    latin = root / "latin-\xFF\xFE.vlx";
    SaveExample("half-adder.vlx", latin, "", "");
    Parts().Relist();
  }

  fs::path outside;
  fs::path latin;
  const QString latinCaption = QStringLiteral("latin-\\xFF\\xFE");
};

TEST_F(HostileLibrary, ListsOnlyWhatLiesInsideAndOpensOnlyRegularFiles) {
  QStringList folders = Captions().mid(0, 2);  // in the file system's order
  folders.sort();
  EXPECT_EQ(folders, QStringList({"Gates", "Loop"}));
  EXPECT_EQ(Captions().mid(2), QStringList({"alpha", "Half Adder", latinCaption}));
  Parts().SetViewStyle(TPartsForm::vsSmallIcons);
  EXPECT_EQ(Captions().mid(2), QStringList({"alpha", "Beta", latinCaption}));
}

TEST_F(HostileLibrary, OutwardLinksAreNotEnteredAndUpStopsAtTheRoot) {
  const QString top = Parts().RootFolder();
  QAction* up = PartsCommand("SpeedChangeLevel");
  for (const QString& outward :
       {QStringLiteral("Escape"), QStringLiteral("RootOfDisk"), QStringLiteral(".."),
        QStringLiteral("/"), QString::fromStdString(outside.string()), QStringLiteral("Loop")}) {
    Parts().GoToFolder(outward);
    EXPECT_EQ(Parts().CurrentFolder(), top) << outward.toStdString();
    EXPECT_FALSE(up->isEnabled());
  }
  Parts().GoToFolder(QStringLiteral("Gates"));
  Parts().GoToFolder(QStringLiteral("../Escape"));
  EXPECT_EQ(Captions(), QStringList({"Nand Pair"}));
  up->trigger();
  EXPECT_EQ(Parts().CurrentFolder(), top);
  Parts().SpeedChangeLevelClick();
  EXPECT_EQ(Parts().CurrentFolder(), top);
}

// A folder of the library swapped for a link out of it while its macro is listed: the delete
// judges the folder when it acts, and the file beyond the link stays.
TEST_F(HostileLibrary, DeleteActsOnlyOnARegularFileInsideTheLibrary) {
  Parts().GoToFolder(QStringLiteral("Gates"));
  Select(QStringLiteral("Nand Pair"));
  fs::rename(root / "Gates", root / "Gates.old");
  fs::copy_file(root / "Gates.old" / "nand.vlx", outside / "nand.vlx");
  fs::create_directory_symlink(outside, root / "Gates");
  {
    TModalAnswers answers({Press(QMessageBox::Yes), Press(QMessageBox::Ok)});
    Parts().PopDeleteClick();
    ASSERT_EQ(answers.Seen.size(), 2);
    EXPECT_EQ(answers.Seen[0], kDeleteQuestion + "\nnand.vlx");
    EXPECT_TRUE(answers.Seen[1].startsWith("Unable to delete this macro.\n"))
        << answers.Seen[1].toStdString();
    EXPECT_TRUE(answers.Seen[1].endsWith("not inside the Parts Centre library"))
        << answers.Seen[1].toStdString();
  }
  EXPECT_TRUE(fs::exists(outside / "nand.vlx"));
  EXPECT_EQ(Parts().CurrentFolder(), Parts().RootFolder());

  const fs::path top = Parts().RootFolder().toStdString();
  EXPECT_THROW(DeleteMacroFile(top, top / "Escape", "victim.vlx"), EFileError);
  EXPECT_THROW(DeleteMacroFile(top, top, "zero.vlx"), EFileError);  // a link, not a file
  EXPECT_THROW(DeleteMacroFile(top, top, "../Outside/victim.vlx"), EFileError);
  EXPECT_TRUE(fs::exists(outside / "victim.vlx"));
  EXPECT_TRUE(fs::exists("/dev/zero"));
}

// The main window takes a path as text, which a name in another encoding does not survive: the
// macro says so instead of opening something else; it shows its outline and deletes.
TEST_F(HostileLibrary, ANameThatIsNotUtf8ShowsEscapedDeletesAndTellsWhyItDoesNotOpen) {
  QListWidgetItem* item = ItemNamed(latinCaption);
  ASSERT_NE(item, nullptr);
  EXPECT_FALSE(Parts().OutlinePicture(*item).isNull());
  EXPECT_FALSE(item->flags() & Qt::ItemIsDragEnabled);
  const QString title = form->windowTitle();
  Select(latinCaption);
  {
    TModalAnswers answers({Press(QMessageBox::Ok)});
    PartsCommand("SpeedEditMacro")->trigger();
    ASSERT_EQ(answers.Seen.size(), 1);
    EXPECT_TRUE(answers.Seen[0].endsWith("\n" + latinCaption + ".vlx"))
        << answers.Seen[0].toStdString();
  }
  EXPECT_EQ(form->windowTitle(), title);

  Select(latinCaption);
  {
    TModalAnswers answers({Press(QMessageBox::Yes)});
    Parts().PopDeleteClick();
    EXPECT_EQ(answers.Seen, QStringList({kDeleteQuestion + "\n" + latinCaption + ".vlx"}));
    EXPECT_TRUE(answers.AllUsed());
  }
  EXPECT_FALSE(fs::exists(latin));
  EXPECT_EQ(ItemNamed(latinCaption), nullptr);
}

// An outline of 100,000 units square is pictured at the tooltip's size, and a display name that
// looks like markup is shown as it is.
TEST_F(PartsCentre, AVastOutlineIsPicturedSmallUnderItsNameAsPlainText) {
  TMacro vast;
  vast.Items->FreeAll();
  auto body = std::make_unique<TPolygon>();
  body->AddPoints({{0, 0}, {100000, 0}, {100000, 100000}, {0, 100000}});
  body->UpdateVertices();
  vast.Add(std::move(body));
  const std::string name = "<b>Vast</b><img src=\"vast.png\">";
  WriteFileAtomically(root / "vast.vlx", WriteCircuit(vast, name));
  Parts().Relist();
  QListWidgetItem* item = ItemNamed(QString::fromStdString(name));
  ASSERT_NE(item, nullptr);
  const QImage outline = Parts().OutlinePicture(*item);
  ASSERT_FALSE(outline.isNull());
  EXPECT_LE(std::max(outline.width(), outline.height()), 320);

  Parts().show();  // lists the folder again
  const QPoint at = Parts().List().visualItemRect(ItemNamed(QString::fromStdString(name))).center();
  QHelpEvent tip(QEvent::ToolTip, at, Parts().List().viewport()->mapToGlobal(at));
  QApplication::sendEvent(Parts().List().viewport(), &tip);
  ASSERT_NE(Parts().OutlineTip(), nullptr);
  auto* caption = Parts().OutlineTip()->findChild<QLabel*>();
  ASSERT_NE(caption, nullptr);
  EXPECT_EQ(caption->text(), QString::fromStdString(name));
  EXPECT_EQ(caption->textFormat(), Qt::PlainText);
}

// The window's place, whether it is open and whether its status bar shows are kept between runs.
class PartsCentreSettings : public MainWindow {};

TEST_F(PartsCentreSettings, PlaceVisibilityAndStatusBarAreKept) {
  const QString key = QStringLiteral("Parts Centre/");
  for (const auto& [name, value] : {std::pair{"Left", 40},
                                    {"Top", 50},
                                    {"Width", 260},
                                    {"Height", 300},
                                    {"Visible", 1},
                                    {"Status Visible", 1}}) {
    StoreSetting(key + QString::fromLatin1(name), value);
  }
  Start();
  TPartsForm& parts = form->PartsCentre();
  EXPECT_TRUE(parts.isVisible());
  EXPECT_TRUE(parts.StatusBarShown());
  EXPECT_EQ(parts.size(), QSize(260, 300));

  parts.resize(280, 320);
  parts.ShowStatusBar(false);
  parts.hide();
  form->close();
  EXPECT_EQ(StoredSetting(key + "Visible").toInt(), 0);
  EXPECT_EQ(StoredSetting(key + "Status Visible").toInt(), 0);
  EXPECT_EQ(StoredSetting(key + "Width").toInt(), 280);
  EXPECT_EQ(StoredSetting(key + "Height").toInt(), 320);
}

}  // namespace
}  // namespace velmora::test
