/*
 * Checks the help that the window gives a newcomer: button texts, distinguishable icons, the
 * status bar's advice, the hint on an empty canvas and the way to the examples. The tests call
 * Start themselves, because some must first prepare the stored settings or a program folder. What
 * should outlast a run is tested by closing the window and starting again, with Modified cleared
 * before the close so that no question about saving holds it up.
 */
#include <QFile>
#include <QLabel>
#include <QStatusBar>
#include <QTest>
#include <QToolBar>
#include <cstdlib>

#include "UiTestSupport.h"
#include "app/cIcons.h"
#include "app/cPalette.h"
#include "devices/cInteractive.h"
#include "tools/PartsUnit.h"

namespace velmora::test {
namespace {

class Guidance : public MainWindow {
 protected:
  // Holds just the temporary message, and is empty when none is showing.
  QString StatusMessage() { return form->statusBar()->currentMessage(); }
};

TEST_F(Guidance, EveryPaletteButtonExplainsItselfInOneSentence) {
  Start();
  for (const TPaletteTool& tool : PaletteTools()) {
    SCOPED_TRACE(tool.Name);
    QAction* button = Item(tool.Name);
    ASSERT_NE(button, nullptr);
    const QString tip = button->toolTip();
    EXPECT_TRUE(tip.startsWith(QString::fromLatin1(tool.Hint) + QStringLiteral(": ")))
        << tip.toStdString();
    EXPECT_TRUE(tip.endsWith(u'.'));
    // A full stop followed by a space fails anywhere in the tip, even after an abbreviation.
    EXPECT_FALSE(tip.chopped(1).contains(QStringLiteral(". ")));  // one sentence
    // The button's status line reaches the window's status bar, as the pointer on it sends it.
    QToolButton* shown = ButtonOf(*form, tool.Name);
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(button->showStatusText(shown));
    // The status text has to be the same words as the tool tip.
    EXPECT_EQ(StatusMessage(), tip);
  }
  KeepScreenshot(form->findChild<QToolBar*>(QStringLiteral("Palette"))->grab().toImage(),
                 QStringLiteral("palette-%1x.png").arg(form->devicePixelRatioF()));
}

// The pictures of buttons that are easily confused differ in many of their pixels, at the
// toolbar's sizes and on a screen of twice the scale, where they are painted at that scale.
TEST_F(Guidance, LookAlikeDevicesHaveClearlyDifferentIcons) {
  Start();
  // Seven icons make 21 pairs, compared at two sizes and two scales.
  const char* const alike[] = {"SpeedORGate",   "SpeedNORGate",    "SpeedXORGate",
                               "SpeedXNORGate", "SpeedRSFlipFlop", "SpeedJKFlipFlop",
                               "SpeedDFlipFlop"};
  for (const int size : {kIconSize, kPaletteIconSize}) {
    for (const qreal scale : {1.0, 2.0}) {
      std::vector<QImage> pictures;
      for (const char* name : alike) {
        const QPixmap pixmap = Item(name)->icon().pixmap(QSize(size, size), scale);
        // The width is in device pixels: a size of 24 at scale 2 must give 48. An icon merely
        // enlarged on screen would keep the smaller width.
        ASSERT_EQ(pixmap.width(), qRound(size * scale)) << name;  // painted at the scale
        pictures.push_back(pixmap.toImage().convertToFormat(QImage::Format_ARGB32));
      }
      for (std::size_t a = 0; a < pictures.size(); ++a) {
        for (std::size_t b = a + 1; b < pictures.size(); ++b) {
          int differing = 0;
          for (int y = 0; y < pictures[a].height(); ++y) {
            for (int x = 0; x < pictures[a].width(); ++x) {
              // Compares opacity alone, so icons of the same shape in different colours count as
              // equal. The threshold of 96 out of 255 passes over slight differences at smoothed
              // edges.
              const int da = qAlpha(pictures[a].pixel(x, y)) - qAlpha(pictures[b].pixel(x, y));
              if (std::abs(da) > 96) ++differing;
            }
          }
          const int pixels = pictures[a].width() * pictures[a].height();
          // At least one pixel in 50, or 2 percent, must differ; multiplying avoids the rounding
          // of a division. A picture of 32 by 32 has 1024 pixels and needs 21, as 20 * 50 is only
          // 1000.
          EXPECT_GE(differing * 50, pixels)
              << alike[a] << " and " << alike[b] << " at " << size << " px, scale " << scale << ": "
              << differing << " of " << pixels << " pixels differ";
        }
      }
    }
  }
}

TEST_F(Guidance, WhileRunningTheSelectorPointsToTheHandOrFlipsWhenAsked) {
  Start();
  auto& input = Add<TInteractiveInput>({200, 200});
  const QPoint at = PointerAt(View(), {200, 200});
  EXPECT_FALSE(Item("MenuFlipWithSelector")->isChecked());  // off at first
  Click("SpeedRun");
  ClickCanvas(at);
  EXPECT_TRUE(StatusMessage().contains(QStringLiteral("Object Interaction")))
      << StatusMessage().toStdString();
  // With the option off, the click gives advice and leaves the input's state alone.
  EXPECT_EQ(input.UserState, 0);

  Trigger("MenuFlipWithSelector");
  // Drops whatever the first click may have selected, so the next one starts with nothing
  // selected.
  Surface().Handles.ClearSelection();
  ClickCanvas(at);
  EXPECT_NE(input.UserState, 0);
  Click("SpeedStop");
  ClickCanvas(at);  // stopped, the selector selects again
  EXPECT_TRUE(Surface().Handles.Holds(&input));

  Surface().SetModified(false);
  // The stored value is read after the close, and the second Start then has to pick it up from
  // there.
  form->close();
  EXPECT_EQ(StoredSetting(QStringLiteral("Guidance/Flip With Selector")).toInt(), 1);
  Start();
  EXPECT_TRUE(Item("MenuFlipWithSelector")->isChecked());
}

TEST_F(Guidance, AFirstStartHintsOnTheEmptyCanvasUntilSomethingIsPlaced) {
  // Must come before Start, as the window is expected to tell a first start by the settings it
  // finds.
  QSettings(QStringLiteral("Brisko"), QStringLiteral("Velmora")).clear();  // no settings at all
  Start();
  // This reference belongs to the present window; after the next Start the hint is fetched anew.
  QLabel& hint = form->StartHint();
  EXPECT_TRUE(hint.isVisible());
  EXPECT_TRUE(hint.text().contains(QStringLiteral("Run (F9)"))) << hint.text().toStdString();
  KeepScreenshot(form->grab().toImage(), QStringLiteral("first-start.png"));

  Place("SpeedANDGate", {200, 200});
  EXPECT_FALSE(hint.isVisible());
  Surface().SetModified(false);
  // New empties the canvas again, so a hidden hint now means that it was dismissed and not just
  // that a device is present.
  Click("SpeedNew");
  EXPECT_FALSE(form->StartHint().isVisible());  // never again, this run or the next
  Surface().SetModified(false);
  form->close();
  Start();
  EXPECT_FALSE(form->StartHint().isVisible());
}

TEST_F(Guidance, AStartWithSettingsOfAnEarlierRunShowsNoHint) {
  // Unlike the test above, nothing clears the settings first, so the window starts with those
  // already stored.
  Start();
  EXPECT_FALSE(form->StartHint().isVisible());
}

TEST_F(Guidance, HelpExamplesOpensTheExamplesOfTheProgramLibrary) {
  // A program folder whose library holds one example.
  ASSERT_TRUE(QDir(files.path()).mkpath(QStringLiteral("Parts Centre/Examples")));
  // The folder has to exist first, since copying creates none.
  ASSERT_TRUE(QFile::copy(QStringLiteral(VELMORA_SOURCE_DIR "/examples/half-adder.vlx"),
                          PathOf(QStringLiteral("Parts Centre/Examples/half-adder.vlx"))));
  // The temporary folder stands as the program's folder, so the library found is the one just
  // made.
  Start({}, files.path());
  Trigger("MenuExamples");
  EXPECT_TRUE(form->PartsCentre().isVisible());
  // Index 0 must be the root in use, with Examples opened below it, not merely some folder of that
  // name under another root.
  EXPECT_EQ(form->PartsCentre().RootIndex(), 0u);
  EXPECT_TRUE(form->PartsCentre().CurrentFolder().endsWith(QStringLiteral("Examples")))
      << form->PartsCentre().CurrentFolder().toStdString();
}

}  // namespace
}  // namespace velmora::test
