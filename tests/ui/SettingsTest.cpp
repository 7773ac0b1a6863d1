
/*
 * Checks how settings are stored, read back and applied to the windows. The first tests call
 * ReadSettings and WriteSettings directly, on the user's QSettings or on a store in memory, and
 * open no window. The next ones check FitInside and PlaceOnScreen, which bring a stored place onto
 * a screen, with numbers up to the limits of int. The last ones start the main window, often with
 * values stored beforehand: closing it writes the settings and the next Start reads them. The
 * user's settings outlive a single test, so tests that need them empty clear them first.
 */
#include <QFile>
#include <QScreen>
#include <QTest>
#include <climits>

#include "UiTestSupport.h"
#include "app/cSettings.h"
#include "devices/cGateDevice.h"
#include "tools/LogicAnalyserForm.h"
#include "tools/PartsUnit.h"

namespace velmora::test {
namespace {

// One screen with no panel: its whole area, given first, equals the area available to windows,
// given second. The numbers expected below follow from 800 by 600.
const TScreenArea kScreen[] = {{QRect(0, 0, 800, 600), QRect(0, 0, 800, 600)}};

// GoogleTest builds a new fixture for each test, so the constructor empties the user's settings
// before every test body and no test sees what another stored. The store works on those same
// settings.
class Settings : public ::testing::Test {
 protected:
  Settings() { QSettings(QStringLiteral("Brisko"), QStringLiteral("Velmora")).clear(); }
  TUserSettingsStore store;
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
  // The default place keeps 16 pixels free at the right edge: it starts at 584 and is 200 wide,
  // which leaves 800 - 784 = 16.
  EXPECT_EQ(settings.PartsCentre.Bounds, QRect(800 - 200 - 16, 16, 200, 360));
  EXPECT_FALSE(settings.PartsCentre.Visible);
  EXPECT_FALSE(settings.PartsCentre.StatusVisible);
  EXPECT_EQ(settings.LogicHistory.Bounds, QRect(16, 16, 500, 186));
  EXPECT_FALSE(settings.LogicHistory.Visible);
  EXPECT_TRUE(settings.RecentFiles.isEmpty());
  EXPECT_TRUE(settings.DatasheetPath.isEmpty());
}

// Writes every value of the View subkey, because a single missing one would make the reader drop
// the others. The grid is stored as off, the opposite of its default, so a test can tell a value
// that was read from one that was defaulted.
void StoreView(int snapSize, int displaySize, int angle) {
  StoreSetting(QStringLiteral("View/Show Grid"), 0);
  StoreSetting(QStringLiteral("View/Snap"), 1);
  StoreSetting(QStringLiteral("View/Snap Size"), snapSize);
  StoreSetting(QStringLiteral("View/Display Size"), displaySize);
  StoreSetting(QStringLiteral("View/Angle"), angle);
}

// A value that can be read but is not allowed is replaced alone, and the rest of its subkey still
// counts. The display size shows that the replacement need not be the default: 9 or 0 becomes 2,
// while a first start gives 4.
TEST_F(Settings, ValuesOutOfRangeAreReplaced) {
  struct TCase {
    int SnapSize, DisplaySize, Angle, Interval;
    int WantSnapSize, WantDisplaySize, WantAngle, WantInterval;
  };
  // Each row holds four stored values, then the four expected. The interval is matched against the
  // speeds offered and not only against limits: 150 lies between 10 and 500, both accepted, and
  // still becomes 100.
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
  // Overwrites the 45 just stored with text that is no number. The good values 20 and 3 are then
  // lost too, and the defaults 5 and 4 come back, unlike a number out of range, which is replaced
  // alone.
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
  // Once one entry exists the list has five places, the missing numbers 3 to 5 being empty
  // strings, so an entry's position still tells its number. With no history stored the list itself
  // is empty, as on a first start.
  EXPECT_EQ(ReadSettings(store, kScreen).RecentFiles,
            QStringList({"/circuits/b.vlx", "/circuits/a.vlx", "", "", ""}));
}

// Each value checked after reading must be one the reader accepts unchanged, or the comparison
// would fail for a reason other than storing. The window, for instance, ends at 30 + 700 = 730 and
// 40 + 500 = 540, inside 800 by 600, so it is not moved.
TEST_F(Settings, WrittenValuesReadBack) {
  TSettings written = DefaultSettings(kScreen);
  written.WindowBounds = QRect(30, 40, 700, 500);
  // The order is grid shown, snap, snap size, display size, angle.
  written.View = {false, false, 15, 3, 45};
  written.Interval = 250;
  written.PartsCentre = {QRect(1, 2, 3, 4), true, true};
  written.LogicHistory = {QRect(5, 6, 7, 8), true, false};
  written.RecentFiles = {"/x/one.vlx", "/x/two.vlx", "/x/three.vlx", "/x/four.vlx", "/x/five.vlx"};
  written.DatasheetPath = QStringLiteral("/data sheets");
  written.LastFolder = QStringLiteral("/my circuits");
  WriteSettings(store, written);

  // Reads through a new store object, so the values must come from the stored settings and not
  // from anything kept in the one that wrote them.
  const TSettings read = ReadSettings(TUserSettingsStore(), kScreen);
  EXPECT_EQ(read.WindowBounds, written.WindowBounds);
  EXPECT_EQ(read.View.SnapSize, 15);
  EXPECT_EQ(read.View.DisplaySize, 3);
  EXPECT_EQ(read.View.Angle, 45);
  EXPECT_FALSE(read.View.ShowGrid);
  EXPECT_EQ(read.Interval, 250);
  EXPECT_EQ(read.PartsCentre.Bounds, written.PartsCentre.Bounds);
  EXPECT_TRUE(read.PartsCentre.StatusVisible);
  EXPECT_EQ(read.LogicHistory.Bounds, written.LogicHistory.Bounds);
  EXPECT_EQ(read.RecentFiles, written.RecentFiles);
  EXPECT_EQ(read.DatasheetPath, written.DatasheetPath);
  EXPECT_EQ(read.LastFolder, written.LastFolder);
  EXPECT_EQ(StoredSetting(QStringLiteral("Window/Maximized")).toInt(), 0);
}

// Pins the exact text of the settings file. A renamed subkey or value would still pass a test that
// writes and reads with the same code, but settings already stored under the old name would no
// longer be found.
TEST_F(Settings, TheUserStoreKeepsTheSubkeysAndNamesOfTheTable) {
  TSettings written = DefaultSettings(kScreen);
  written.WindowBounds = QRect(30, 40, 700, 500);
  written.View = {false, true, 15, 3, 45};
  written.Display = {150, false, TSchemeKind::Dark, false, true};
  written.Interval = 250;
  written.PartsCentre = {QRect(1, 2, 3, 4), true, true};
  written.LogicHistory = {QRect(5, 6, 7, 8), true, false};
  // Two files give just the keys 1 and 2; no empty entries are written for the other three places.
  written.RecentFiles = {"/x/one.vlx", "/x/two words.vlx"};
  written.DatasheetPath = QStringLiteral("/data sheets");
  written.Guidance = {true, true};
  WriteSettings(store, written);

  // QSettings is asked only for the path. The file is then read as plain bytes, so the values must
  // have reached the disk by now.
  QFile file(QSettings(QStringLiteral("Brisko"), QStringLiteral("Velmora")).fileName());
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  // One section holds all the keys, sorted by name. QSettings writes the slash between subkey and
  // name as a backslash and a space in a key as %20, while spaces in values stay as they are.
  // Switches are stored as 0 or 1, and the dark scheme as 2.
  EXPECT_EQ(QString::fromUtf8(file.readAll()), QStringLiteral(R"([3.04]
Clock\Interval=250
Display\Colour%20Scheme=2
Display\Mark%20Free%20Pins=0
Display\Right-Angle%20Wiring=1
Display\Smooth%20Drawing=0
Display\Zoom=150
File%20History\1=/x/one.vlx
File%20History\2=/x/two words.vlx
Folders\Datasheet%20Path=/data sheets
Guidance\Flip%20With%20Selector=1
Guidance\Start%20Hint=1
Logic%20History\Height=8
Logic%20History\Left=5
Logic%20History\Top=6
Logic%20History\Visible=1
Logic%20History\Width=7
Parts%20Centre\Height=4
Parts%20Centre\Left=1
Parts%20Centre\Status%20Visible=1
Parts%20Centre\Top=2
Parts%20Centre\Visible=1
Parts%20Centre\Width=3
View\Angle=45
View\Display%20Size=3
View\Show%20Grid=0
View\Snap=1
View\Snap%20Size=15
Window\Height=500
Window\Left=30
Window\Maximized=0
Window\Top=40
Window\Width=700
)"));
}

// The fuzzer reads settings from memory: the same values there read as from the user's store.
TEST_F(Settings, TheMemoryStoreReadsAsTheUserStoreDoes) {
  // The entries mix good values with one of each kind of trouble: places off the screen, a height
  // of 0, a View subkey without its display size, a switch of 7, the largest int, a word where a
  // number belongs and a gap in the file history.
  const char* const entries[][3] = {
      {"Window", "Maximized", "0"},
      {"Window", "Left", "-20"},
      {"Window", "Top", "3000"},
      {"Window", "Width", "640"},
      {"Window", "Height", "0"},
      {"View", "Show Grid", "0"},
      {"View", "Snap", "1"},
      {"View", "Snap Size", "15"},
      {"View", "Angle", "45"},
      {"Clock", "Interval", "50"},
      {"Parts Centre", "Visible", "7"},
      {"Parts Centre", "Left", "2147483647"},
      {"Parts Centre", "Top", "16"},
      {"Parts Centre", "Width", "200"},
      {"Parts Centre", "Height", "360"},
      {"Parts Centre", "Status Visible", "1"},
      {"Logic History", "Visible", "yes"},
      {"File History", "1", "/a.vlx"},
      {"File History", "3", "/c.vlx"},
      {"Folders", "Datasheet Path", "/sheets"},
  };
  TMemorySettingsStore memory;
  for (const auto& [subkey, name, value] : entries) {
    // The user's store takes subkey and name joined by a slash, the memory store takes them apart.
    // Both get the same text, so a difference in the result can only come from the stores.
    StoreSetting(QString::fromLatin1(subkey) + '/' + name, QString::fromLatin1(value));
    memory.SetValue(subkey, name, QString::fromLatin1(value));
  }
  const TSettings fromFile = ReadSettings(TUserSettingsStore(), kScreen);
  EXPECT_EQ(ReadSettings(memory, kScreen), fromFile);
  // The height of 0 is replaced by the usual 450 before the window is fitted: the top of 3000 then
  // becomes 600 - 450 = 150, and the left of -20 becomes 0. Fitted first, the height would have
  // come out as 1.
  EXPECT_EQ(fromFile.WindowBounds, QRect(0, 150, 640, 450));  // on screen, its height the usual
  EXPECT_EQ(fromFile.View, TViewSettings{});                  // "Display Size" is missing
  // The largest int as left edge is pulled back to 800 - 200 = 600; the other three numbers
  // already fit.
  EXPECT_EQ(fromFile.PartsCentre.Bounds, QRect(600, 16, 200, 360));
  // The stored 7 counts as on: a switch need not be exactly 1.
  EXPECT_TRUE(fromFile.PartsCentre.Visible);
  EXPECT_EQ(fromFile.RecentFiles, QStringList({"/a.vlx", "", "/c.vlx", "", ""}));
}

// Placing stored windows --------------------------------------------------------------------------

TEST(WindowPlace, FitsInsideTheArea) {
  // The areas differ in where they start, so code that takes 0 for the left or top edge fails on
  // the second and third. The last one spans -1280 to -1 across and -100 to 923 down.
  const QRect screen(0, 0, 800, 600);
  const QRect secondScreen(1920, 0, 960, 540);
  const QRect leftOfPrimary(-1280, -100, 1280, 1024);
  struct TCase {
    const char* What;
    TStoredPlace Place;
    QRect Area;
    QRect Want;
  };
  // The size is brought between 1 and the area's size first, then the place is moved just far
  // enough. At negative places, the width 2000 becomes 1280 and the top 2000 becomes -100 + 1024 -
  // 50 = 874. In the overflowing rows left plus width exceeds INT_MAX, so the sum must not be
  // taken in plain int, where overflow is undefined.
  const TCase cases[] = {
      {"inside", {10, 20, 300, 200}, screen, QRect(10, 20, 300, 200)},
      {"the whole area", {0, 0, 800, 600}, screen, screen},
      {"too large", {0, 0, 100000, 100000}, screen, screen},
      {"largest int sizes", {0, 0, INT_MAX, INT_MAX}, screen, screen},
      {"off the left", {-500, 10, 300, 200}, screen, QRect(0, 10, 300, 200)},
      {"off the top", {10, -500, 300, 200}, screen, QRect(10, 0, 300, 200)},
      {"off the right", {700, 10, 300, 200}, screen, QRect(500, 10, 300, 200)},
      {"off the bottom", {10, 550, 300, 200}, screen, QRect(10, 400, 300, 200)},
      {"smallest int place", {INT_MIN, INT_MIN, 300, 200}, screen, QRect(0, 0, 300, 200)},
      {"overflowing sums",
       {INT_MAX - 100, INT_MAX - 100, 300, 200},
       screen,
       QRect(500, 400, 300, 200)},
      {"overflowing sums, too large", {INT_MAX, INT_MAX, INT_MAX, INT_MAX}, screen, screen},
      {"no size", {10, 20, 0, INT_MIN}, screen, QRect(10, 20, 1, 1)},
      {"a smaller screen", {1704, 16, 200, 360}, QRect(0, 0, 960, 540), QRect(760, 16, 200, 360)},
      {"a screen right of the place",
       {1704, 16, 200, 360},
       secondScreen,
       QRect(1920, 16, 200, 360)},
      {"a screen at negative places",
       {-2000, 2000, 2000, 50},
       leftOfPrimary,
       QRect(-1280, 874, 1280, 50)},
  };
  for (const TCase& c : cases) {
    const QRect fitted = FitInside(c.Place, c.Area);
    EXPECT_EQ(fitted, c.Want) << c.What;
    // Holds for every row whatever it expects, so a wrong expected value in the table that lies
    // outside the area is caught as well.
    EXPECT_TRUE(c.Area.contains(fitted)) << c.What;
  }
}

// The stored top left corner alone picks the screen; the size plays no part in that. The window is
// then fitted into that screen's available area.
TEST(WindowPlace, LandsOnTheScreenThatHoldsItsCornerOrElseOnThePrimary) {
  const TScreenArea screens[] = {
      {QRect(0, 0, 1920, 1080), QRect(0, 0, 1920, 1040)},  // the primary, a panel below
      {QRect(1920, 0, 1280, 1024), QRect(1920, 0, 1280, 1024)},
  };
  struct TCase {
    const char* What;
    TStoredPlace Place;
    QRect Want;
  };
  // Worked from the areas above: 900 + 300 passes the panel's edge at 1040, so the top becomes
  // 740. A corner at 3100 lies on the second screen, which ends at 3200, so the left becomes 3200
  // - 400 = 2800. A corner at 1030 is below that screen's 1024 rows and falls to the primary, at
  // 1920 - 400 = 1520.
  const TCase cases[] = {
      {"on the primary, kept off the panel", {100, 900, 400, 300}, QRect(100, 740, 400, 300)},
      {"on the second, as large as it is", {2000, 10, 5000, 5000}, QRect(1920, 0, 1280, 1024)},
      {"on the second, off its right", {3100, 10, 400, 300}, QRect(2800, 10, 400, 300)},
      {"below the second: the primary", {2000, 1030, 400, 300}, QRect(1520, 740, 400, 300)},
      {"on no screen: the primary", {-400, -400, 400, 300}, QRect(0, 0, 400, 300)},
  };
  for (const TCase& c : cases)
    EXPECT_EQ(PlaceOnScreen(c.Place, screens), c.Want) << c.What;
}

// Settings of any value, as a damaged or hostile file may hold them, read from memory.
TEST(HostileSettings, EveryWindowOpensWithinTheScreen) {
  // The available area starts 24 pixels down, so even a stored top of 0 has to be moved to pass.
  const TScreenArea screens[] = {{QRect(0, 0, 1024, 768), QRect(0, 24, 1024, 744)}};
  const QRect area = screens[0].Available;
  // Besides values at and near the limits of int, 99999999999 is too large for an int and 1e6 is
  // not written as a plain integer.
  const QString values[] = {"100000", "2147483647", "-2147483648", "-100000",
                            "0",      "2147483547", "99999999999", "1e6"};
  for (const QString& value : values) {
    TMemorySettingsStore hostile;
    hostile.SetValue("Window", "Maximized", "0");
    for (const char* subkey : {"Window", "Parts Centre", "Logic History"}) {
      for (const char* name : {"Left", "Top", "Width", "Height"}) {
        // Place and size get the same value, so large ones combine a far corner with a huge size,
        // where sums overflow most easily.
        hostile.SetValue(subkey, name, value);
      }
      hostile.SetValue(subkey, "Visible", "1");
      hostile.SetValue(subkey, "Status Visible", "1");
    }
    const TSettings settings = ReadSettings(hostile, screens);
    for (const QRect& bounds :
         {settings.WindowBounds, settings.PartsCentre.Bounds, settings.LogicHistory.Bounds}) {
      EXPECT_TRUE(area.contains(bounds)) << value.toStdString();
      // A size of 0 or less must still give a window at least one pixel wide and high, or there
      // would be nothing to see.
      EXPECT_FALSE(bounds.isEmpty()) << value.toStdString();
    }
  }
}

// A value must have a type the reader accepts, even if its content looks usable: the byte array
// holds the characters 10, which are read when they come as a string, and is still refused.
TEST(HostileSettings, AValueOfAnotherTypeIsUnreadable) {
  const TScreenArea screens[] = {{QRect(0, 0, 800, 600), QRect(0, 0, 800, 600)}};
  const TSettings defaults = DefaultSettings(screens);
  for (const QVariant& value : {QVariant(1e300), QVariant(-1e300), QVariant(QRect(0, 0, 9, 9)),
                                QVariant(QStringList{"1", "2"}), QVariant(QByteArray("10"))}) {
    TMemorySettingsStore store;
    // Fills the whole subkey with readable values first, so that the width replaced below is the
    // only reason for falling back to the defaults.
    for (const char* name : {"Left", "Top", "Width", "Height", "Visible", "Status Visible"}) {
      store.SetValue("Parts Centre", name, "10");
    }
    store.SetValue("Parts Centre", "Width", value);
    const TSettings settings = ReadSettings(store, screens);
    EXPECT_EQ(settings.PartsCentre.Bounds, defaults.PartsCentre.Bounds) << value.typeName();
    // The stored 10 would count as on, so a hidden window shows that the bad width dropped the
    // whole subkey and not just the bounds.
    EXPECT_FALSE(settings.PartsCentre.Visible) << value.typeName();
  }
}

// The window -------------------------------------------------------------------------------------

using StartAndClose = MainWindow;

TEST_F(StartAndClose, AFirstStartPlacesTheWindowAndTheGridByDefault) {
  QSettings(QStringLiteral("Brisko"), QStringLiteral("Velmora")).clear();
  Start();
  const QSize screen = form->screen()->size();
  EXPECT_EQ(form->pos(), QPoint(screen.width() / 8, screen.height() / 8));
  // The eighth is rounded down before it is multiplied. On a screen 1366 wide it is 170, giving
  // 1020, while 1366 * 6 / 8 would give 1024.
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
  // Place and size must fit the screen the tests run on, at least 720 by 730 pixels here, or the
  // next start would move or shrink the window and the checks below would fail.
  form->move(20, 30);
  form->resize(700, 700);
  Surface().Grid().GridSize = 20;
  Surface().Grid().ShowGrid = false;
  // An interval is half a clock cycle: 1000 / 10 / 2 = 50 for ten Hertz, as 100 stands for five.
  form->findChild<QAction*>(QStringLiteral("HertzTen"))->trigger();
  form->RecentFiles = QStringList{"/a.vlx"};
  // Closing is what writes the settings, so the second Start has nothing new to read unless this
  // succeeds.
  ASSERT_TRUE(form->close());
  EXPECT_FALSE(form->isVisible());

  Start();
  EXPECT_EQ(form->pos(), QPoint(20, 30));
  EXPECT_EQ(form->size(), QSize(700, 700));
  EXPECT_EQ(Surface().Grid().GridSize, 20);
  EXPECT_FALSE(Surface().Grid().ShowGrid);
  EXPECT_EQ(form->Clock.interval(), 50);
  // value(0) gives an empty string for an empty list, so a lost history fails the check instead of
  // stopping the program.
  EXPECT_EQ(form->RecentFiles.value(0), QStringLiteral("/a.vlx"));
}

TEST_F(StartAndClose, AMaximizedWindowWritesOnlyThatItWasMaximized) {
  // A marker: had closing written the place of the maximized window, this 33 would be gone.
  StoreSetting(QStringLiteral("Window/Top"), 33);
  Start();
  form->showMaximized();
  // The window system may maximize the window some time after the request, and closing before that
  // would store it as not maximized.
  ASSERT_TRUE(QTest::qWaitFor([&] { return form->isMaximized(); }));
  ASSERT_TRUE(form->close());
  EXPECT_EQ(StoredSetting(QStringLiteral("Window/Maximized")).toInt(), 1);
  EXPECT_EQ(StoredSetting(QStringLiteral("Window/Top")).toInt(), 33);

  Start();
  EXPECT_TRUE(form->isMaximized());
}

using HostileWindowPlaces = MainWindow;

// The cases of a settings file of hostile window places: each window opens within the screen,
// and showing the three takes little memory.
TEST_F(HostileWindowPlaces, EveryWindowOpensWithinTheScreen) {
  struct TCase {
    const char* What;
    const char* Subkey;
    int Left, Top, Width, Height;
  };
  // The last row is the default place of the Parts Centre on a screen 1920 wide: 1920 - 200 - 16 =
  // 1704.
  const TCase cases[] = {
      {"Parts Centre of 100000", "Parts Centre", 0, 0, 100000, 100000},
      {"Parts Centre of the largest int", "Parts Centre", 0, 0, INT_MAX, INT_MAX},
      {"main window of 100000", "Window", 0, 0, 100000, 100000},
      {"main window at the largest int", "Window", INT_MAX, INT_MAX, 500, 400},
      {"Logic History of the largest int", "Logic History", 0, 0, INT_MAX, INT_MAX},
      {"Logic History at negative places", "Logic History", -100000, INT_MIN, 500, 186},
      {"Logic History of negative sizes", "Logic History", 10, 10, -500, INT_MIN},
      {"Parts Centre whose right edge overflows", "Parts Centre", INT_MAX - 100, 16, 200, 360},
      {"Parts Centre stored on a wider screen", "Parts Centre", 1704, 16, 200, 360},
  };
  // One GiB. A window really opened at 100000 by 100000 would need about 40 GB at four bytes a
  // pixel, far beyond this, while the three fitted windows stay well below it.
  constexpr std::size_t kHeadroom = std::size_t{1} << 30;
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.What);
    // Drops what the round before stored, so that each round has just one bad place.
    FreshSettings();
    const auto storePlace = [](const QString& subkey, int left, int top, int width, int height) {
      StoreSetting(subkey + "/Left", left);
      StoreSetting(subkey + "/Top", top);
      StoreSetting(subkey + "/Width", width);
      StoreSetting(subkey + "/Height", height);
      StoreSetting(subkey + "/Visible", 1);
    };
    // Both tool windows first get a good place and are made visible, as by default they stay
    // hidden. The case then overwrites one of the three places, so this order must be kept.
    storePlace(QStringLiteral("Parts Centre"), 584, 16, 200, 360);
    StoreSetting(QStringLiteral("Parts Centre/Status Visible"), 1);
    storePlace(QStringLiteral("Logic History"), 16, 16, 500, 186);
    storePlace(QString::fromLatin1(c.Subkey), c.Left, c.Top, c.Width, c.Height);
    {
      TMemoryCeiling limit(kHeadroom);
      Start();
      // Lets the pending show and resize events run, so that the geometry checked is the one the
      // windows really took.
      QApplication::processEvents();
      const QRect area = form->screen()->availableGeometry();
      TPartsForm& parts = form->PartsCentre();
      TAnalyserForm& history = *form->findChild<TAnalyserForm*>();
      ASSERT_TRUE(parts.isVisible());
      ASSERT_TRUE(history.isVisible());
      for (const QWidget* window :
           {static_cast<QWidget*>(form.get()), static_cast<QWidget*>(&parts),
            static_cast<QWidget*>(&history)}) {
        // The frame includes the title bar and borders, and the available geometry leaves out
        // panels, so this asks more than that the contents lie on the screen.
        EXPECT_TRUE(area.contains(window->frameGeometry()))
            << window->metaObject()->className() << " at " << window->x() << ", " << window->y()
            << " of " << window->width() << " x " << window->height();
      }
      // Destroys the windows while the ceiling still holds; the ceiling ends with the block, and
      // the next round starts with neither.
      form.reset();
    }
  }
}

using ScreenLookCommands = MainWindow;

TEST_F(ScreenLookCommands, TheViewMenuSetsTheSchemeMarksAndRightAnglesAndTheNextStartKeepsThem) {
  Start();
  EXPECT_EQ(Surface().Scheme, TSchemeKind::Classic);  // the desktop of the tests is light
  EXPECT_TRUE(Surface().MarkFreePins);
  EXPECT_FALSE(Surface().RightAngleWiring);
  struct Case {
    const char* Command;
    TSchemeKind Scheme;
  };
  // High contrast comes first because Classic is already in force and choosing it would prove
  // nothing. Dark comes last, as it is the scheme the next start must find.
  for (const Case c : {Case{"ViewSchemeHighContrast", TSchemeKind::HighContrast},
                       Case{"ViewSchemeClassic", TSchemeKind::Classic},
                       Case{"ViewSchemeDark", TSchemeKind::Dark}}) {
    Trigger(c.Command);
    EXPECT_EQ(Surface().Scheme, c.Scheme) << c.Command;
    EXPECT_TRUE(Item(c.Command)->isChecked()) << c.Command;
  }
  // Both commands are toggles: marks start on and right angles off, so one trigger each leaves
  // both away from their defaults.
  Trigger("ViewMarkFreePins");
  Trigger("ViewRightAngleWiring");
  EXPECT_FALSE(Surface().MarkFreePins);
  EXPECT_TRUE(Surface().RightAngleWiring);
  ASSERT_TRUE(form->close());
  EXPECT_EQ(StoredSetting(QStringLiteral("Display/Colour Scheme")).toInt(), 2);

  Start();
  EXPECT_EQ(Surface().Scheme, TSchemeKind::Dark);
  EXPECT_TRUE(Item("ViewSchemeDark")->isChecked());
  EXPECT_FALSE(Surface().MarkFreePins);
  EXPECT_FALSE(Item("ViewMarkFreePins")->isChecked());
  EXPECT_TRUE(Surface().RightAngleWiring);
  EXPECT_TRUE(Item("ViewRightAngleWiring")->isChecked());
}

TEST_F(ScreenLookCommands, AFirstStartOnADarkDesktopTakesTheDarkScheme) {
  const QPalette light = QApplication::palette();
  QPalette dark = light;
  dark.setColor(QPalette::Window, QColor(40, 40, 40));
  dark.setColor(QPalette::WindowText, QColor(230, 230, 230));
  QApplication::setPalette(dark);
  Start();
  // Copied while the window is open, so that it can be checked after the palette, which the whole
  // application shares, has been put back for later tests.
  const TSchemeKind chosen = Surface().Scheme;
  ASSERT_TRUE(form->close());
  QApplication::setPalette(light);
  EXPECT_EQ(chosen, TSchemeKind::Dark);

  // A scheme once chosen stays, whatever the desktop.
  Start();
  EXPECT_EQ(Surface().Scheme, TSchemeKind::Dark);
}

// The number 7 names no scheme. Only the scheme is replaced, as with other numbers out of range,
// so the right angles stored beside it still count.
TEST_F(ScreenLookCommands, AnUnknownStoredSchemeFallsBackAndLeavesTheOtherValues) {
  StoreSetting(QStringLiteral("Display/Colour Scheme"), 7);
  StoreSetting(QStringLiteral("Display/Right-Angle Wiring"), 1);
  Start();
  EXPECT_EQ(Surface().Scheme, TSchemeKind::Classic);
  EXPECT_TRUE(Surface().RightAngleWiring);
}

TEST_F(ScreenLookCommands, SpaceFlipsTheLegsOfAWireBeingDrawnAtRightAngles) {
  Start();
  Trigger("ViewRightAngleWiring");
  auto& gate = Add<T2AndGate>(QPoint(100, 100));
  Click("SpeedWireTool");
  ClickCanvas(Centre(*gate.Pin(0)));
  ASSERT_TRUE(Surface().DrawingInProgress());
  ASSERT_NE(Surface().WireInProgress(), nullptr);
  // Pressed after the wire is begun and before the next click, since the click fixes the legs as
  // they are at that moment.
  Key(Qt::Key_Space);
  const QPoint start = Centre(*gate.Pin(0));
  // The two offsets are both nonzero and differ, so a corner is needed and its place tells the
  // order of the legs: 40 below the start for vertical first, 60 to its right for horizontal
  // first.
  const QPoint bend = start + QPoint(60, 40);
  ClickCanvas(bend);
  // One click adds two points, the corner and the point clicked, to the one at the pin. The wire
  // stays in progress because the click met no pin.
  ASSERT_EQ(Surface().WireInProgress()->PointCount(), 3);
  // Vertical first: the corner lies straight below the start.
  EXPECT_EQ(Surface().WireInProgress()->GetVertex(1), (TPoint{start.x(), bend.y()}));
}

}  // namespace
}  // namespace velmora::test
