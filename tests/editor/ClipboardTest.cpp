#include <gtest/gtest.h>

#include "EditorTestSupport.h"
#include "devices/cGateDevice.h"

namespace velmora {
namespace {

using namespace test;

class Clipboard : public ::testing::Test, public TSurfaceFixture {
 protected:
  // Two wired gates, and a third far below wired to the first.
  void SetUp() override {
    And = Put<T2AndGate>({100, 100});
    Not = Put<TNotGate>({300, 100});
    Far = Put<TNotGate>({300, 600});
    Wire(*And->Pin(0), *Not->Pin(1));
    Surface.SetWiringMode(false);
    Surface.SetWiringMode(true);
    Click({280, 600});
    Click({200, 100});  // joins the first wire with a joint
    Surface.SetSelectMode(true);
  }
  void SelectBoth() {
    Drag({60, 60}, {350, 140});
    ASSERT_EQ(Surface.Handles.SelectionCount(), 5);  // two gates, the joint, two wire halves
  }
  T2AndGate* And = nullptr;
  TNotGate* Not = nullptr;
  TNotGate* Far = nullptr;
};

TEST_F(Clipboard, CopyTakesTheRegionAndLeavesWiresThatLeaveIt) {
  SelectBoth();
  ASSERT_TRUE(Surface.Clipboard.CopySelection());
  TMacro& copied = *Surface.Clipboard.ClipboardMacro;
  EXPECT_EQ(copied.Devices->Count(), 2);
  // The joint's third wire left the region, so the joint merged its two halves away.
  EXPECT_EQ(copied.Solders->Count(), 0);
  ASSERT_EQ(copied.Wires->Count(), 1);
  EXPECT_EQ(static_cast<TWire*>(copied.Wires->Item(0))->EndCount(), 2);
  EXPECT_EQ(Host.ClipboardPictures.size(), 1u);
  EXPECT_EQ(Level().Solders->Count(), 1);  // the circuit itself is untouched
}

TEST_F(Clipboard, PastesCascadeByTwentyAndANewCopyStartsOver) {
  SelectBoth();
  ASSERT_TRUE(Surface.Clipboard.CopySelection());
  const TPoint original = CentreOf(*And);
  for (int paste = 1; paste <= 2; ++paste) {
    Surface.Clipboard.PasteClipboard();
    ASSERT_EQ(Level().Devices->Count(), 3 + 2 * paste);
    auto* pastedAnd = static_cast<TDevice*>(Level().Devices->Item(3 + 2 * (paste - 1)));
    EXPECT_EQ(CentreOf(*pastedAnd), (TPoint{original.X + 20 * paste, original.Y + 20 * paste}));
    EXPECT_EQ(Surface.Handles.SelectionCount(), 3);  // the pasted objects, selected together
    EXPECT_FALSE(pastedAnd->Pin(0)->Wire == And->Pin(0)->Wire);
  }
  EXPECT_TRUE(Surface.Modified);
  Surface.Handles.Select(And);
  Surface.Clipboard.CopySelection();
  EXPECT_EQ(Surface.Clipboard.PasteOffset, (TPoint{20, 20}));
}

TEST_F(Clipboard, WiresAndJointsAloneAreNotCopied) {
  Click({250, 100});  // a wire half
  ASSERT_NE(dynamic_cast<TWire*>(Surface.Handles.Selected()), nullptr);
  EXPECT_FALSE(Surface.Clipboard.CanCopy());
  Surface.Clipboard.CutSelection();
  EXPECT_EQ(Level().Wires->Count(), 3);

  SelectBoth();
  Surface.Clipboard.CutSelection();
  EXPECT_EQ(Level().Devices->Count(), 1);  // only the far gate is left
  EXPECT_EQ(Level().Wires->Count(), 0);    // its wire lost its other end and went
  EXPECT_EQ(Level().Solders->Count(), 0);
  EXPECT_TRUE(Surface.Clipboard.CanPaste());
}

TEST_F(Clipboard, APastedTagIsUnlinkedAndUnnumbered) {
  TSubMacro sub = AddSubMacro(Level(), {1000, 1000}, {TTagDevice::tdInput, TTagDevice::tdOutput});
  sub.Macro->Closed = false;
  Surface.OpenMacroLevel(*sub.Macro);
  TTagDevice* original = sub.TagsInside[1];
  Surface.Handles.Select(original);
  ASSERT_TRUE(Surface.Clipboard.CopySelection());
  Surface.Clipboard.PasteClipboard();

  ASSERT_EQ(sub.Macro->Tags->Count(), 3);
  auto* pasted = static_cast<TTagDevice*>(sub.Macro->Tags->Item(2));
  EXPECT_EQ(pasted->LinkPin->Partner, nullptr);
  EXPECT_EQ(pasted->GetNumber(), -1);
  EXPECT_EQ(pasted->LabelText().Text, "");
  EXPECT_EQ(original->LinkPin->Partner, sub.Outline[1]);
  EXPECT_EQ(original->GetNumber(), 1);
}

TEST_F(Clipboard, OutlinePinsPasteAsNewUnlinkedPins) {
  TSubMacro sub = AddSubMacro(Level(), {1000, 1000}, {TTagDevice::tdInput});
  Surface.OpenMacroLevel(*sub.Macro);  // shown as its outline, as the Template Editor does
  Surface.Handles.Select(sub.Outline[0]);
  ASSERT_TRUE(Surface.Clipboard.CopyTemplateSelection());
  Surface.Clipboard.PasteTemplateSelection();
  ASSERT_EQ(sub.Macro->PinCount(), 2);
  auto* pasted = static_cast<TMacroPin*>(sub.Macro->Pin(1));
  EXPECT_EQ(pasted->Partner, nullptr);
  const TPoint was = CentreOf(*sub.Outline[0]);
  EXPECT_EQ(CentreOf(*pasted), (TPoint{was.X + 20, was.Y + 20}));
  EXPECT_EQ(sub.TagsInside[0]->LinkPin->Partner, sub.Outline[0]);
}

}  // namespace
}  // namespace velmora
