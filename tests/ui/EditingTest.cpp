/*
 * Drives the editor through its buttons, keys and canvas clicks, and checks what happens to the
 * circuit. A test picks a tool by its button's name, clicks the canvas, then reads the current
 * macro's lists, the selection and which buttons are down. The wiring tests share a helper that
 * leaves a wire in progress for them to end or cancel. Where a question may appear, a
 * TModalAnswers object has to exist before the key that raises it.
 */
#include <QLabel>
#include <QStatusBar>
#include <QTest>

#include "UiTestSupport.h"
#include "circuit/cTagDevice.h"
#include "devices/cGText.h"
#include "devices/cGateDevice.h"
#include "devices/cMemory.h"
#include "devices/cOutput.h"

namespace velmora::test {
namespace {

class Editing : public MainWindow {
 protected:
  Editing() { Start(); }
  int DeviceCount() { return Surface().CurrentMacro->Devices->Count(); }
  // A NOT gate placed at (200, 100), with a wire started at its output.
  TNotGate& StartWireAtInverter() {
    // The cast to a reference throws if the palette button placed something other than a NOT gate,
    // so a wrong setup ends the test at once.
    auto& gate = dynamic_cast<TNotGate&>(*Place("SpeedNOTGate", {200, 100}));
    Click("SpeedWireTool");
    ClickCanvas(Centre(*PinOfKind(gate, pkOutput)));
    EXPECT_TRUE(Surface().DrawingInProgress());
    return gate;
  }
};

TEST_F(Editing, APlainClickPlacesOnceAndCtrlClicksKeepTheTool) {
  Click("SpeedANDGate");
  EXPECT_FALSE(Down("SpeedSelect"));
  ClickCanvas({100, 100}, Qt::LeftButton, Qt::ControlModifier);
  ClickCanvas({100, 200}, Qt::LeftButton, Qt::ControlModifier);
  EXPECT_EQ(DeviceCount(), 2);
  EXPECT_TRUE(Down("SpeedANDGate"));

  // Without Ctrl the click still places a gate, but the palette then gives way to the select tool.
  // The new gate is the third device, index 2, and becomes the selection.
  ClickCanvas({100, 300});
  EXPECT_EQ(DeviceCount(), 3);
  EXPECT_FALSE(Down("SpeedANDGate"));
  EXPECT_TRUE(Down("SpeedSelect"));
  EXPECT_EQ(Surface().Handles.Selected(), Surface().CurrentMacro->Devices->Item(2));
  EXPECT_TRUE(Surface().Modified);
}

TEST_F(Editing, ARightClickPlacesTooAndPointsSnapToTheGrid) {
  Click("SpeedORGate");
  ClickCanvas({107, 102}, Qt::RightButton);
  ASSERT_EQ(DeviceCount(), 1);
  const auto& gate = static_cast<TDevice&>(*Surface().CurrentMacro->Devices->Item(0));
  const TPoint snapped = Surface().Snap({107, 102});
  // Makes sure the clicked point is off the grid. Otherwise the two checks below would pass
  // without any snapping.
  EXPECT_NE(snapped, (TPoint{107, 102}));
  EXPECT_EQ(gate.PosX, snapped.X);
  EXPECT_EQ(gate.PosY, snapped.Y);
}

TEST_F(Editing, AModeButtonReleasesThePalette) {
  Click("SpeedLED");
  Click("SpeedInteract");
  EXPECT_FALSE(Down("SpeedLED"));
  EXPECT_TRUE(Surface().InteractMode());
  ClickCanvas({100, 100});
  EXPECT_TRUE(Surface().CurrentMacro->Outputs->Count() == 0);
}

TEST_F(Editing, ARightClickWhileWiringEndsTheWireOnANewTag) {
  StartWireAtInverter();
  ClickCanvas({300, 150}, Qt::RightButton);
  ASSERT_EQ(Surface().CurrentMacro->Tags->Count(), 1);
  auto& tag = static_cast<TTagDevice&>(*Surface().CurrentMacro->Tags->Item(0));
  ASSERT_EQ(Surface().CurrentMacro->Wires->Count(), 1);
  // Counting one tag and one wire would not show that they are joined, so the tag's pin is checked
  // too.
  EXPECT_EQ(tag.GetPin()->Wire, Surface().CurrentMacro->Wires->Item(0));
  EXPECT_FALSE(Surface().DrawingInProgress());
  EXPECT_TRUE(Down("SpeedSelect"));
  EXPECT_FALSE(Down("SpeedWireTool"));
}

TEST_F(Editing, ReleasingTheWiringToolDiscardsTheWireInProgress) {
  StartWireAtInverter();
  // Clicking the tool that is already down releases it, which ends wiring mode as well as the
  // wire.
  Click("SpeedWireTool");
  EXPECT_FALSE(Surface().DrawingInProgress());
  EXPECT_FALSE(Surface().WiringMode());
  EXPECT_EQ(Surface().CurrentMacro->Wires->Count(), 0);
}

TEST_F(Editing, DeleteAndEscapeCancelAWireInProgressWithoutAsking) {
  for (Qt::Key key : {Qt::Key_Delete, Qt::Key_Escape}) {
    TNotGate& gate = StartWireAtInverter();
    // No answers are supplied, and Seen records the questions asked, so an empty list proves that
    // the key cancelled without one.
    TModalAnswers answers;
    Key(key);
    EXPECT_FALSE(Surface().DrawingInProgress()) << key;
    EXPECT_TRUE(Surface().WiringMode()) << key;
    EXPECT_FALSE(PinOfKind(gate, pkOutput)->Wire) << key;
    EXPECT_TRUE(answers.Seen.isEmpty()) << key;
    // Cancelling leaves wiring mode on, so the select tool is restored before the next pass places
    // its gate. Two passes leave two gates, which shows that Delete removed the wire and not the
    // inverter.
    Click("SpeedSelect");
  }
  EXPECT_EQ(DeviceCount(), 2);
}

TEST_F(Editing, DeleteAsksBeforeDeletingTheSelection) {
  Place("SpeedNANDGate", {100, 100});
  {
    // The block ends this set of answers before the next is created, so each Delete meets its own
    // reply.
    TModalAnswers answers({Press(QMessageBox::No)});
    Key(Qt::Key_Delete);
    EXPECT_EQ(answers.Seen, QStringList{"Are you sure you want to delete this object?"});
  }
  EXPECT_EQ(DeviceCount(), 1);
  TModalAnswers answers({Press(QMessageBox::Yes)});
  Key(Qt::Key_Delete);
  EXPECT_EQ(DeviceCount(), 0);
  EXPECT_TRUE(answers.AllUsed());
}

TEST_F(Editing, ArrowKeysNudgeTheSelectionByOneUnit) {
  TGraphicObject* gate = Place("SpeedXORGate", {100, 100});
  const TRect before = gate->GetBounds();
  Key(Qt::Key_Right);
  Key(Qt::Key_Down);
  Key(Qt::Key_Down);
  // Each key press moves by a single unit and not by a grid step: one press right adds 1 to Left,
  // two presses down add 2 to Top.
  EXPECT_EQ(gate->GetBounds().Left, before.Left + 1);
  EXPECT_EQ(gate->GetBounds().Top, before.Top + 2);
}

TEST_F(Editing, CopyAndPasteFollowTheSelection) {
  EXPECT_FALSE(form->Command("MenuCopy")->isEnabled());
  Place("SpeedNORGate", {100, 100});
  EXPECT_TRUE(form->Command("MenuCopy")->isEnabled());
  EXPECT_FALSE(form->Command("MenuPaste")->isEnabled());
  Key(Qt::Key_C, Qt::ControlModifier);
  EXPECT_TRUE(form->Command("MenuPaste")->isEnabled());
  Click("MenuPaste");
  EXPECT_EQ(DeviceCount(), 2);
  Key(Qt::Key_A, Qt::ControlModifier);
  EXPECT_EQ(Surface().Handles.SelectionCount(), 2);
}

TEST_F(Editing, TheStatusBarTellsInRedWhatTheLeftButtonWillDo) {
  auto& gate = dynamic_cast<TNotGate&>(*Place("SpeedNOTGate", {200, 100}));
  Click("SpeedWireTool");
  auto* hint = form->statusBar()->findChild<QLabel*>(QStringLiteral("StatusHint"));
  QTest::mouseMove(&View(), Centre(*PinOfKind(gate, pkInput)));
  EXPECT_EQ(hint->text(), QStringLiteral("Use the left mouse button to begin wiring"));
  EXPECT_EQ(hint->palette().color(QPalette::WindowText), QColor(Qt::red));
  // Nothing lies at (400, 400), so the hint must go away and not linger from the pin.
  QTest::mouseMove(&View(), {400, 400});
  EXPECT_TRUE(hint->text().isEmpty());
}

TEST_F(Editing, ShowGridFlipsTheGridAndItsCheck) {
  QAction* showGrid = form->Command("MenuShowGrid");
  // Runs the View menu's handler before each reading of the check, so the check is compared with
  // the grid's present state.
  form->MenuViewClick();
  EXPECT_TRUE(showGrid->isChecked());
  showGrid->trigger();
  EXPECT_FALSE(Surface().Grid().ShowGrid);
  form->MenuViewClick();
  EXPECT_FALSE(showGrid->isChecked());
}

}  // namespace
}  // namespace velmora::test
