/*
 * Exercises the in-place writing of labels through the surface's own calls: Begin or a double
 * click opens the writing, and Commit or Cancel closes it. The fixture tests share a starting
 * state of one committed input, then check the label, the undo steps, the saved file or the choice
 * of device. The two tests at the end need no such state: one asks unplaced objects whether their
 * label can be written, the other uses a new surface for each label side.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "EditorTestSupport.h"
#include "devices/cGText.h"
#include "devices/cGateDevice.h"
#include "devices/cInteractive.h"
#include "devices/cOutput.h"
#include "devices/cinput.h"

namespace velmora {
namespace {

using namespace test;

TPoint CentreOfBox(const TRect& r) {
  return {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
}

// An interactive input labelled "carry" at (200, 200), placed and committed as the main window
// does.
class LabelEdit : public ::testing::Test, public TSurfaceFixture {
 protected:
  // The label is set before CommitEdit, so placing and naming form one undo step and a single Undo
  // empties the level. Select mode comes last because the double click is expected to open the
  // writing with that tool.
  void SetUp() override {
    Gate = Put<TInteractiveInput>({200, 200});
    Gate->SetLabelText("carry");
    Surface.CommitEdit("Place");
    Surface.SetSelectMode(true);
  }
  // Looks the input up in the level each time, so it still finds the right object after an undo,
  // redo or load, when Gate may not be it. The level must hold at least one input, and the cast is
  // unchecked.
  TTextDevice& Shown() const {
    return *static_cast<TTextDevice*>(Surface.CurrentMacro->Inputs->Item(0));
  }
  TPoint LabelPoint() const { return CentreOfBox(Gate->Label->GetBounds()); }
  void DoubleClick(TPoint p) {
    Click(p);
    Surface.DblClick(p.X, p.Y);
  }

  TInteractiveInput* Gate = nullptr;
};

TEST_F(LabelEdit, ADoubleClickOnTheLabelWritesItInPlaceAsOneUndoStep) {
  int begun = 0;
  Surface.LabelEdit.OnBegin = [&] { ++begun; };
  DoubleClick(LabelPoint());
  ASSERT_TRUE(Surface.LabelEdit.Active());
  EXPECT_EQ(begun, 1);
  EXPECT_EQ(Surface.LabelEdit.Device(), Gate);
  const TRect box = Surface.LabelEdit.Box();
  EXPECT_EQ(box, Gate->Label->GetBounds());

  EXPECT_TRUE(Surface.LabelEdit.Commit("sum"));
  EXPECT_FALSE(Surface.LabelEdit.Active());
  EXPECT_EQ(Gate->GetLabelText(), "sum");
  EXPECT_TRUE(Surface.Modified);

  ASSERT_TRUE(Surface.Undo());
  EXPECT_EQ(Shown().GetLabelText(), "carry");
  ASSERT_TRUE(Surface.Undo());  // the step before is the placing: nothing in between
  EXPECT_EQ(Surface.CurrentMacro->Inputs->Count(), 0);
  // The first redo brings back the placing with "carry", the second the renaming, so the label
  // ends as "sum".
  ASSERT_TRUE(Surface.Redo());
  ASSERT_TRUE(Surface.Redo());
  EXPECT_EQ(Shown().GetLabelText(), "sum");
}

TEST_F(LabelEdit, EscapeAndAnUnchangedTextLeaveTheLabelAndTheUndoStepsAlone) {
  // Both passes run on the same surface, so each must end with the input placed and labelled
  // "carry" again.
  for (const bool escape : {true, false}) {
    SCOPED_TRACE(escape ? "escape" : "unchanged");
    ASSERT_TRUE(Surface.LabelEdit.Begin(*Gate));
    if (escape) {
      Surface.LabelEdit.Cancel();
      EXPECT_FALSE(Surface.LabelEdit.Commit("lost"));  // nothing left to keep
    } else {
      // Committing the text the label already has reports false, as it makes no change to undo.
      EXPECT_FALSE(Surface.LabelEdit.Commit("carry"));
    }
    EXPECT_FALSE(Surface.LabelEdit.Active());
    EXPECT_EQ(Gate->GetLabelText(), "carry");
    // Had either ending added a step, this undo would take back that step and leave the count at
    // 1.
    ASSERT_TRUE(Surface.Undo());  // the one step there is: the placing
    EXPECT_EQ(Surface.CurrentMacro->Inputs->Count(), 0);
    ASSERT_TRUE(Surface.Redo());
    // The next pass begins on the input that the redo put in the level, not on a pointer from
    // before the undo.
    Gate = static_cast<TInteractiveInput*>(&Shown());
  }
}

TEST_F(LabelEdit, OnlyTheLabelItselfStartsTheWriting) {
  DoubleClick({200, 200});  // the input's body
  EXPECT_FALSE(Surface.LabelEdit.Active());
  Surface.SetInteractMode(true);
  Surface.DblClick(LabelPoint().X, LabelPoint().Y);  // not with another tool
  EXPECT_FALSE(Surface.LabelEdit.Active());
}

TEST_F(LabelEdit, ADeviceThatLeavesTheLevelEndsTheWritingWithoutAChange) {
  int ended = 0;
  Surface.LabelEdit.OnEnd = [&] { ++ended; };
  ASSERT_TRUE(Surface.LabelEdit.Begin(*Gate));
  // Selects the input by its body while the writing is open, so that the deletion has something to
  // remove. The count of 1 below covers both actions: the end is reported once.
  Click({200, 200});
  Surface.DeleteSelection();
  EXPECT_FALSE(Surface.LabelEdit.Active());
  EXPECT_EQ(ended, 1);
  EXPECT_FALSE(Surface.LabelEdit.Commit("gone"));
}

TEST_F(LabelEdit, TheWrittenLabelIsSavedAndReadBack) {
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / "velmora-label-edit";
  std::filesystem::create_directories(folder);
  ASSERT_TRUE(Surface.LabelEdit.Begin(*Gate));
  ASSERT_TRUE(Surface.LabelEdit.Commit("A+B"));
  Surface.SaveToFile(folder / "named.vlx");
  // Empties the level, so the label read below can only come from the file.
  Surface.Clear();
  ASSERT_TRUE(Surface.LoadFromFile(folder / "named.vlx"));
  EXPECT_EQ(Shown().GetLabelText(), "A+B");
  std::filesystem::remove_all(folder);
}

TEST_F(LabelEdit, WithNothingSelectedTheDevicePlacedLastIsNamed) {
  auto* led = Put<TLEDDevice>({400, 200});
  Surface.LabelEdit.Placed(led);
  // The second argument tells whether anything is selected, the first is the one selected device
  // or null. Only null with false falls back to the device placed last.
  EXPECT_EQ(Surface.LabelEdit.Target(nullptr, false), led);
  EXPECT_EQ(Surface.LabelEdit.Target(Gate, true), Gate);        // a selection wins
  EXPECT_EQ(Surface.LabelEdit.Target(nullptr, true), nullptr);  // a group: nothing
  auto* vcc = Put<TSupply>({400, 300});
  // A selected device with a fixed label gives null; it does not fall back to the LED.
  EXPECT_EQ(Surface.LabelEdit.Target(vcc, true), nullptr);
  // Deleting the LED must also drop it as the fallback, or Target would return a device no longer
  // in the level.
  Surface.DeleteFromLevel(Level(), led);
  EXPECT_EQ(Surface.LabelEdit.Target(nullptr, false), nullptr);
}

TEST(LabelEditKinds, FixedLabelsAreNotWritten) {
  struct TCase {
    const char* Name;
    std::unique_ptr<TGraphicObject> Object;
    bool Editable;
  };
  TCase cases[] = {
      {"gate", std::make_unique<T2OrGate>(), false},
      {"switch", std::make_unique<TInteractiveSwitch>(), true},
      {"interactive input", std::make_unique<TInteractiveInput>(), true},
      {"LED", std::make_unique<TLEDDevice>(), true},
      {"7-segment LED", std::make_unique<TLEDSegmentDevice>(), true},
      {"Vcc", std::make_unique<TSupply>(), false},
      {"ground", std::make_unique<TGround>(), false},
      {"numeric output", std::make_unique<TNumericDevice>(), false},
      {"annotation", std::make_unique<TGraphicText>(), false},
  };
  // Taken by reference because each row owns its object through a unique_ptr and cannot be copied.
  for (const TCase& c : cases) {
    EXPECT_EQ(HasEditableLabel(c.Object.get()), c.Editable) << c.Name;
  }
}

// A device placed without a name is named the same way; the box waits on its label's side.
TEST(LabelEditEmpty, TheBoxOfAnEmptyLabelSitsOnTheLabelsSide) {
  struct TCase {
    int Side;
    // Y grows downwards, so above means the box's Bottom is at most the body's Top. Touching edges
    // pass.
    bool (*Where)(const TRect& box, const TRect& body);
  };
  const TCase cases[] = {
      {TTextDevice::lsLeft, [](const TRect& b, const TRect& d) { return b.Right <= d.Left; }},
      {TTextDevice::lsRight, [](const TRect& b, const TRect& d) { return b.Left >= d.Right; }},
      {TTextDevice::lsTop, [](const TRect& b, const TRect& d) { return b.Bottom <= d.Top; }},
      {TTextDevice::lsBottom, [](const TRect& b, const TRect& d) { return b.Top >= d.Bottom; }},
  };
  for (const TCase& c : cases) {
    TSurfaceFixture f;
    auto* led = f.Put<TLEDDevice>({300, 300});
    led->SetLabelSide(c.Side);
    ASSERT_TRUE(f.Surface.LabelEdit.Begin(*led));
    const TRect box = f.Surface.LabelEdit.Box();
    EXPECT_TRUE(c.Where(box, led->GetBounds())) << c.Side;
    // The label is still empty here, so the width cannot come from its text.
    EXPECT_GT(box.Width(), 0);
    ASSERT_TRUE(f.Surface.LabelEdit.Commit("Q"));
    EXPECT_EQ(led->GetLabelText(), "Q");
  }
}

}  // namespace
}  // namespace velmora
