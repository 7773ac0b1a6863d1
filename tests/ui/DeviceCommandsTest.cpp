// The commands of the device and tag menus that need no dialog of their own, macro levels, the
// windows of later work reached through their interface, and Delete.

#include <QColorDialog>
#include <QTest>

#include "UiTestSupport.h"
#include "circuit/cTagDevice.h"
#include "devices/cGateDevice.h"
#include "devices/cInteractive.h"
#include "devices/cMemory.h"
#include "devices/cOutput.h"
#include "devices/cinput.h"
#include "devices/ui/EditMemoryDlg.h"

namespace velmora::test {
namespace {

// Tests run menu commands against a live main window: each places devices directly on the drawing
// surface, opens the menu for one with MenuFor, triggers a command by name and reads the result
// back from the device or the current level. SetModified(false) comes after the set-up, so a
// Modified flag seen later comes from the command. A TModalAnswers has to exist before the command
// that opens a question. Callbacks in form->ToolWindows are replaced by lambdas that record their
// arguments in locals.
class DeviceCommands : public MainWindow {
 protected:
  DeviceCommands() { Start(); }
  // Looks only in the Devices list of the level shown; outputs and tags are counted in lists of
  // their own.
  TGraphicObject* Device(int i) { return Surface().CurrentMacro->Devices->Item(i); }
};

TEST_F(DeviceCommands, MoreInputsReplaceAnUnwiredGateInPlace) {
  auto& gate = Add<T2NorGate>({203, 148});
  const TPointF centre = gate.GetCentre();
  // The expected place is worked out before the command, from the old gate's centre rounded and
  // snapped to the grid. After the trigger another object stands in its place, so the gate
  // reference must not be used again.
  const TPoint expected = Surface().Snap({RoundToInt(centre.X), RoundToInt(centre.Y)});
  MenuFor(gate);
  Surface().SetModified(false);
  Trigger("Pop3Inputs");
  ASSERT_EQ(Surface().CurrentMacro->Devices->Count(), 1);
  auto* sized = dynamic_cast<T3NorGate*>(Device(0));
  ASSERT_NE(sized, nullptr);
  EXPECT_EQ(sized->PosX, expected.X);
  EXPECT_EQ(sized->PosY, expected.Y);
  // The selection pointed at the gate that was replaced, so it has to be empty rather than keep
  // the old object.
  EXPECT_EQ(Surface().Handles.Selected(), nullptr);
  EXPECT_TRUE(Surface().Modified);

  MenuFor(*sized);
  Trigger("Pop3Inputs");  // the count it has already
  // The same pointer shows that asking for the present count builds no new gate.
  EXPECT_EQ(Device(0), sized);
}

TEST_F(DeviceCommands, ColoursAndTheCommonPinChangeTheSelectedOutput) {
  auto& led = Add<TLEDDevice>({200, 200});
  MenuFor(led);
  Surface().SetModified(false);
  Trigger("PopYellow");
  EXPECT_EQ(led.Color, RGB(255, 255, 0));
  EXPECT_TRUE(Surface().Modified);
  EXPECT_EQ(Surface().Handles.Selected(), &led);

  {
    TModalAnswers answers({Cancel()});
    Trigger("PopCustom");
    // One window seen proves that the colour dialog did open, so the unchanged colour is due to
    // Cancel.
    EXPECT_EQ(answers.Seen.size(), 1);
  }
  EXPECT_EQ(led.Color, RGB(255, 255, 0));
  {
    // Three different components would reveal a swap of red and blue on the way from QColor to
    // RGB.
    TModalAnswers answers(
        {Fill<QColorDialog>([](QColorDialog& d) { d.setCurrentColor(QColor(1, 2, 3)); })});
    Trigger("PopCustom");
  }
  EXPECT_EQ(led.Color, RGB(1, 2, 3));

  auto& digit = Add<TLEDSegmentDevice>({400, 200});
  MenuFor(digit);
  Surface().SetModified(false);
  Trigger("PopAnode");
  EXPECT_FALSE(digit.CommonCathode);
  EXPECT_TRUE(Surface().Modified);
  // Runs after the anode command has cleared the flag, so the check that follows sees a real
  // change.
  Trigger("PopCathode");
  EXPECT_TRUE(digit.CommonCathode);
}

TEST_F(DeviceCommands, TextStylesMoveTheLabelsOfDevicesAndTags) {
  auto& clock = Add<TClockDevice>({200, 200});
  MenuFor(clock);
  Trigger("PopBottom");
  EXPECT_EQ(clock.LabelSide, TTextDevice::lsBottom);
  // Y grows downwards, so a larger Y puts the label below the dot.
  EXPECT_GT(clock.Label->GetCentre().Y, clock.StateDot().GetCentre().Y);

  auto& tag = Add<TTagDevice>({400, 200});
  tag.SetNumber(2);
  MenuFor(tag);
  Surface().SetModified(false);
  Trigger("PopTagRight");
  EXPECT_EQ(tag.LabelPosition, 1);
  EXPECT_GT(tag.LabelText().GetCentre().X, tag.GetPin()->GetCentre().X);
  EXPECT_TRUE(Surface().Modified);
}

TEST_F(DeviceCommands, FlagsOfTheHistoryAndOfPulsingAreNoChangeToTheCircuit) {
  std::vector<std::vector<THistoryDevice*>> rebuilt;
  form->ToolWindows.RebuildHistory = [&](const std::vector<THistoryDevice*>& traced) {
    rebuilt.push_back(traced);
  };
  auto& input = Add<TInteractiveInput>({200, 200});
  MenuFor(input);
  Surface().SetModified(false);
  Trigger("PopHistory");
  EXPECT_TRUE(input.Traced);
  ASSERT_EQ(rebuilt.size(), 1u);
  // The callback gets the whole list of traced devices each time, not just the one that changed;
  // switching tracing off therefore hands over an empty list.
  EXPECT_EQ(rebuilt.back(), std::vector<THistoryDevice*>{&input});
  Trigger("PopPulseInput");
  EXPECT_TRUE(input.PulseMode);
  Trigger("PopHistory");
  EXPECT_FALSE(input.Traced);
  EXPECT_TRUE(rebuilt.back().empty());
  EXPECT_FALSE(Surface().Modified);

  // No answers are queued: an unmodified circuit must close without a question about saving.
  TModalAnswers answers;
  EXPECT_TRUE(form->close());
  EXPECT_TRUE(answers.Seen.isEmpty());
}

TEST_F(DeviceCommands, DeleteAsksOnceForOneObjectOrForAGroup) {
  auto& gate = Add<TNotGate>({200, 200});
  Add<TLEDDevice>({400, 200});
  {
    MenuFor(gate);
    TModalAnswers answers({Press(QMessageBox::Yes)});
    Trigger("PopDelete");
    EXPECT_EQ(answers.Seen, QStringList{"Are you sure you want to delete this object?"});
  }
  // The LED is still there, but it counts under Outputs, so zero here means just the gate has
  // gone.
  EXPECT_EQ(Surface().CurrentMacro->Devices->Count(), 0);
  // A second gate joins the LED, so that select all takes two objects and the group question is
  // asked.
  Add<TNotGate>({200, 200});
  Key(Qt::Key_A, Qt::ControlModifier);
  {
    TModalAnswers answers({Press(QMessageBox::No)});
    Key(Qt::Key_Delete);
    EXPECT_EQ(answers.Seen,
              QStringList{"Are you sure you want to delete all of the selected objects?"});
  }
  EXPECT_EQ(Surface().CurrentMacro->Outputs->Count(), 1);

  auto& tag = Add<TTagDevice>({300, 300});
  MenuFor(tag);
  TModalAnswers answers({Press(QMessageBox::Yes)});
  Trigger("PopTagDelete");
  EXPECT_EQ(Surface().CurrentMacro->Tags->Count(), 0);
}

TEST_F(DeviceCommands, MacroLevelsOpenFromTheMenuAndByDoubleClick) {
  std::vector<std::size_t> rebuilt;
  form->ToolWindows.RebuildHistory = [&](const std::vector<THistoryDevice*>& traced) {
    rebuilt.push_back(traced.size());
  };
  auto& macro = Add<TMacro>({300, 300});
  MenuFor(macro);
  Trigger("EditMacro");
  EXPECT_EQ(Surface().CurrentMacro, &macro);
  EXPECT_FALSE(macro.Closed);
  EXPECT_TRUE(form->Command("SpeedCloseMacro")->isVisible());
  // One rebuild on entering the macro and a second on leaving it, since the traced devices depend
  // on the level shown.
  EXPECT_EQ(rebuilt.size(), 1u);
  Click("SpeedCloseMacro");
  EXPECT_TRUE(macro.Closed);
  EXPECT_FALSE(Surface().IsInsideMacro());
  EXPECT_EQ(rebuilt.size(), 2u);

  Surface().Handles.Select(&macro);
  form->ObjectDblClick(&macro);
  EXPECT_EQ(Surface().CurrentMacro, &macro);
  Click("SpeedCloseMacro");

  auto& memory = Add<TMemoryDevice>({600, 300});
  Surface().Handles.Select(&memory);
  // The macro's double click calls the handler directly; this one sends a mouse event to the
  // device's centre and so covers the hit test too.
  const QPoint on = Centre(memory);
  QTest::mouseDClick(&View(), Qt::LeftButton, Qt::NoModifier, on);
  EXPECT_TRUE(form->MemoryEditor().isVisible());
  EXPECT_EQ(form->MemoryEditor().Device(), &memory);
}

TEST_F(DeviceCommands, TheTemplateEditorAndDatasheetsAreReachedThroughTheirInterface) {
  TMacro* edited = nullptr;
  TTagDevice* given = nullptr;
  form->ToolWindows.EditTemplate = [&](TMacro& level, TTagDevice* tag) {
    edited = &level;
    given = tag;
    return true;
  };
  std::string opened;
  form->ToolWindows.ViewDatasheet = [&](const std::string& reference, const std::string&) {
    opened = reference;
  };
  auto& tag = Add<TTagDevice>({200, 200});
  MenuFor(tag);
  Surface().SetModified(false);
  Trigger("PopTemplateEditor");
  EXPECT_EQ(edited, &Surface().Root());
  EXPECT_EQ(given, &tag);
  EXPECT_TRUE(Surface().Modified);
  EXPECT_FALSE(Surface().HasSelection());
  EXPECT_TRUE(Surface().Root().Current);

  auto macro = std::make_unique<TMacro>();
  // Set while the pointer still owns the macro; the move into Add leaves it null.
  macro->Datasheet = "counter.htm";
  MenuFor(Add(std::move(macro), {400, 400}));
  Trigger("PopViewDatasheet");
  EXPECT_EQ(opened, "counter.htm");
}

}  // namespace
}  // namespace velmora::test
