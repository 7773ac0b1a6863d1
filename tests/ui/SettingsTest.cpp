#include <QTest>

#include "UiTestSupport.h"
#include "app/cSettings.h"

namespace velmora::test {
namespace {

const QSize kScreen(800, 600);

class Settings : public ::testing::Test {
 protected:
  Settings() { QSettings(QStringLiteral("Brisko"), QStringLiteral("Velmora")).clear(); }
  TSettingsStore store;
};

TEST_F(Settings, AFirstStartTakesEveryDefault) {
  const TSettings settings = ReadSettings(store, kScreen);
  EXPECT_FALSE(settings.Maximized);
  EXPECT_EQ(settings.WindowBounds, QRect(100, 75, 600, 450));  // an eighth in, six eighths big
  EXPECT_TRUE(settings.View.ShowGrid);
  EXPECT_TRUE(settings.View.Snap);
  EXPECT_EQ(settings.View.SnapSize, 5);
  EXPECT_EQ(settings.View.DisplaySize, 4);
  EXPECT_EQ(settings.View.Angle, 10);
  EXPECT_EQ(settings.Interval, 100);
  EXPECT_EQ(settings.PartsCentre.Bounds, QRect(800 - 200 - 16, 16, 200, 360));
  EXPECT_FALSE(settings.PartsCentre.Visible);
  EXPECT_FALSE(settings.PartsCentre.StatusVisible);
  EXPECT_EQ(settings.LogicHistory.Bounds, QRect(16, 16, 500, 186));
  EXPECT_FALSE(settings.LogicHistory.Visible);
  EXPECT_TRUE(settings.FileHistory.isEmpty());
  EXPECT_TRUE(settings.DatasheetPath.isEmpty());
}

void StoreView(int snapSize, int displaySize, int angle) {
  StoreSetting(QStringLiteral("View/Show Grid"), 0);
  StoreSetting(QStringLiteral("View/Snap"), 1);
  StoreSetting(QStringLiteral("View/Snap Size"), snapSize);
  StoreSetting(QStringLiteral("View/Display Size"), displaySize);
  StoreSetting(QStringLiteral("View/Angle"), angle);
}

TEST_F(Settings, ValuesOutOfRangeAreReplaced) {
  struct TCase {
    int SnapSize, DisplaySize, Angle, Interval;
    int WantSnapSize, WantDisplaySize, WantAngle, WantInterval;
  };
  const TCase cases[] = {
      {3, 9, 95, 150, 5, 2, 10, 100},  // all out of range
      {65, 0, 4, 11, 5, 2, 10, 100},   // the other sides
      {60, 1, 90, 10, 60, 1, 90, 10},  // the limits themselves
      {5, 5, 5, 500, 5, 5, 5, 500},
  };
  for (const TCase& c : cases) {
    StoreView(c.SnapSize, c.DisplaySize, c.Angle);
    StoreSetting(QStringLiteral("Clock/Interval"), c.Interval);
    const TSettings settings = ReadSettings(store, kScreen);
    EXPECT_EQ(settings.View.SnapSize, c.WantSnapSize) << c.SnapSize;
    EXPECT_EQ(settings.View.DisplaySize, c.WantDisplaySize) << c.DisplaySize;
    EXPECT_EQ(settings.View.Angle, c.WantAngle) << c.Angle;
    EXPECT_EQ(settings.Interval, c.WantInterval) << c.Interval;
    EXPECT_FALSE(settings.View.ShowGrid);  // read, not defaulted
  }
}

TEST_F(Settings, OneUnreadableValueGivesTheWholeSubkeyItsDefaults) {
  StoreView(20, 3, 45);
  StoreSetting(QStringLiteral("View/Angle"), QStringLiteral("steep"));
  StoreSetting(QStringLiteral("Parts Centre/Visible"), 1);  // the rest of its subkey is missing
  const TSettings settings = ReadSettings(store, kScreen);
  EXPECT_TRUE(settings.View.ShowGrid);
  EXPECT_EQ(settings.View.SnapSize, 5);
  EXPECT_EQ(settings.View.DisplaySize, 4);
  EXPECT_FALSE(settings.PartsCentre.Visible);
}

TEST_F(Settings, FileHistoryKeepsItsOrderAndReadsMissingNumbersAsEmpty) {
  StoreSetting(QStringLiteral("File History/1"), QStringLiteral("/circuits/b.vlx"));
  StoreSetting(QStringLiteral("File History/2"), QStringLiteral("/circuits/a.vlx"));
  EXPECT_EQ(ReadSettings(store, kScreen).FileHistory,
            QStringList({"/circuits/b.vlx", "/circuits/a.vlx", "", "", ""}));
}

TEST_F(Settings, WrittenValuesReadBack) {
  TSettings written = DefaultSettings(kScreen);
  written.WindowBounds = QRect(30, 40, 700, 500);
  written.View = {false, false, 15, 3, 45};
  written.Interval = 250;
  written.PartsCentre = {QRect(1, 2, 3, 4), true, true};
  written.LogicHistory = {QRect(5, 6, 7, 8), true, false};
  written.FileHistory = {"/x/one.vlx", "/x/two.vlx", "/x/three.vlx", "/x/four.vlx", "/x/five.vlx"};
  written.DatasheetPath = QStringLiteral("/data sheets");
  WriteSettings(store, written);

  const TSettings read = ReadSettings(TSettingsStore(), kScreen);
  EXPECT_EQ(read.WindowBounds, written.WindowBounds);
  EXPECT_EQ(read.View.SnapSize, 15);
  EXPECT_EQ(read.View.DisplaySize, 3);
  EXPECT_EQ(read.View.Angle, 45);
  EXPECT_FALSE(read.View.ShowGrid);
  EXPECT_EQ(read.Interval, 250);
  EXPECT_EQ(read.PartsCentre.Bounds, written.PartsCentre.Bounds);
  EXPECT_TRUE(read.PartsCentre.StatusVisible);
  EXPECT_EQ(read.LogicHistory.Bounds, written.LogicHistory.Bounds);
  EXPECT_EQ(read.FileHistory, written.FileHistory);
  EXPECT_EQ(read.DatasheetPath, written.DatasheetPath);
  EXPECT_EQ(StoredSetting(QStringLiteral("Window/Maximized")).toInt(), 0);
}

// The window -------------------------------------------------------------------------------------

using StartAndClose = MainWindow;

TEST_F(StartAndClose, AFirstStartPlacesTheWindowAndTheGridByDefault) {
  QSettings(QStringLiteral("Brisko"), QStringLiteral("Velmora")).clear();
  Start();
  const QSize screen = form->screen()->size();
  EXPECT_EQ(form->pos(), QPoint(screen.width() / 8, screen.height() / 8));
  EXPECT_EQ(form->size(), QSize(screen.width() / 8 * 6, screen.height() / 8 * 6));
  EXPECT_EQ(Surface().Grid().GridSize, 5);
  EXPECT_EQ(Surface().Grid().DisplayFrequency, 4);
  EXPECT_EQ(Surface().Grid().RotationStep, 10);
  EXPECT_TRUE(Surface().Grid().ShowGrid);
  EXPECT_EQ(form->Clock.interval(), 100);
  EXPECT_FALSE(form->Clock.isActive());
  EXPECT_TRUE(Surface().SelectMode());
  EXPECT_EQ(form->windowTitle(), QStringLiteral("Velmora - Untitled"));
}

TEST_F(StartAndClose, SettingsWrittenOnCloseAreReadByTheNextStart) {
  StoreSetting(QStringLiteral("Clock/Interval"), 150);  // not a speed offered: 5 Hertz
  Start();
  EXPECT_EQ(form->Clock.interval(), 100);
  form->move(20, 30);
  form->resize(900, 700);
  Surface().Grid().GridSize = 20;
  Surface().Grid().ShowGrid = false;
  form->findChild<QAction*>(QStringLiteral("HertzTen"))->trigger();
  form->RecentFiles = QStringList{"/a.vlx"};
  ASSERT_TRUE(form->close());
  EXPECT_FALSE(form->isVisible());

  Start();
  EXPECT_EQ(form->pos(), QPoint(20, 30));
  EXPECT_EQ(form->size(), QSize(900, 700));
  EXPECT_EQ(Surface().Grid().GridSize, 20);
  EXPECT_FALSE(Surface().Grid().ShowGrid);
  EXPECT_EQ(form->Clock.interval(), 50);
  EXPECT_EQ(form->RecentFiles.value(0), QStringLiteral("/a.vlx"));
}

TEST_F(StartAndClose, AMaximizedWindowWritesOnlyThatItWasMaximized) {
  StoreSetting(QStringLiteral("Window/Top"), 33);
  Start();
  form->showMaximized();
  ASSERT_TRUE(QTest::qWaitFor([&] { return form->isMaximized(); }));
  ASSERT_TRUE(form->close());
  EXPECT_EQ(StoredSetting(QStringLiteral("Window/Maximized")).toInt(), 1);
  EXPECT_EQ(StoredSetting(QStringLiteral("Window/Top")).toInt(), 33);

  Start();
  EXPECT_TRUE(form->isMaximized());
}

}  // namespace
}  // namespace velmora::test
