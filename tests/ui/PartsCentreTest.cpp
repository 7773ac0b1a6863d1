// The Parts Centre on the real main window: what a library folder lists and in which order,
// moving between folders, the views, the filter, deleting a macro, the outline tooltip, and a
// macro dragged from the list onto the canvas.

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QHelpEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QTest>

#include "UiTestSupport.h"
#include "persistence/cCircuitFile.h"
#include "persistence/cFileIO.h"
#include "tools/PartsUnit.h"

namespace velmora::test {
namespace {

// An example circuit saved again under another display name and datasheet.
void SaveExample(const char* example, const QString& path, const std::string& displayName,
                 const std::string& datasheet) {
  TCircuitFile file =
      ReadCircuit(ReadFileBytes(std::string(VELMORA_SOURCE_DIR) + "/examples/" + example));
  file.Macro->Datasheet = datasheet;
  WriteFileAtomically(path.toStdString(), WriteCircuit(*file.Macro, displayName));
}

class PartsCentre : public MainWindow {
 protected:
  // The library: a subfolder, a macro whose file keeps no display name, one named with a
  // datasheet, a file that only looks like a macro, and a text file.
  void SetUp() override {
    Start();
    QDir(files.path()).mkpath(QStringLiteral("Library/Gates"));
    library = PathOf(QStringLiteral("Library"));
    SaveExample("full-adder.vlx", library + "/alpha.VLX", "", "");
    SaveExample("half-adder.vlx", library + "/Beta.vlx", "Half Adder", "half-adder.pdf");
    SaveExample("half-adder.vlx", library + "/Gates/nand.vlx", "Nand Pair", "");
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
    EXPECT_EQ(answers.Seen, QStringList({"Are you sure you want to delete this macro?"}));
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
