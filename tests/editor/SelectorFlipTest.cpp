#include <gtest/gtest.h>

#include "EditorTestSupport.h"
#include "devices/cInteractive.h"

namespace velmora {
namespace {

using namespace test;

// A toggle switch and an interactive input, pressed with the selector.
TEST(SelectorFlip, WhileRunningTheSelectorFlipsOnlyWhenAllowedAndTellsOtherwise) {
  struct TCase {
    bool Running;
    bool Flips;
    bool Flipped;  // the devices changed
    int Told;      // the window heard of a press on a device the hand flips, per device
  };
  const TCase cases[] = {
      {false, false, false, 0},
      {false, true, false, 0},
      {true, false, false, 1},
      {true, true, true, 0},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "running " << c.Running << ", flips " << c.Flips);
    TSurfaceFixture f;
    auto* contact = f.Put<TInteractiveSwitch>({100, 100});
    auto* input = f.Put<TInteractiveInput>({300, 100});
    f.Surface.SetSelectMode(true);
    f.Surface.Running = c.Running;
    f.Surface.FlipsWithSelector = c.Flips;
    int told = 0;
    f.Surface.OnSelectorOnInteractive = [&] { ++told; };
    for (TDevice* device : {static_cast<TDevice*>(contact), static_cast<TDevice*>(input)}) {
      told = 0;
      const bool closed = contact->ContactClosed;
      const auto level = input->UserState;
      f.Click(CentreOf(*device));
      EXPECT_EQ(told, c.Told);
      // Flipped, the device is left unselected; otherwise the selector took it.
      EXPECT_EQ(f.Surface.Handles.Holds(device), !c.Flipped);
      const bool changed =
          device == contact ? contact->ContactClosed != closed : input->UserState != level;
      EXPECT_EQ(changed, c.Flipped);
      f.Surface.Handles.ClearSelection();
    }
  }
}

}  // namespace
}  // namespace velmora
