// Wiring with pins that can be seen and hit: the mark on the free pin under the pointer, the
// catch distance in screen pixels at every zoom, the nearest pin winning, what a miss says, and
// wires dragged from pin to pin.

#include <gtest/gtest.h>

#include <string>

#include "EditorTestSupport.h"
#include "devices/cGateDevice.h"
#include "persistence/cCircuitFile.h"

namespace velmora {
namespace {

using namespace test;

class PinCatch : public ::testing::Test, public TSurfaceFixture {
 public:
  void SetUp() override {
    And = Put<T2AndGate>({100, 100});
    Not = Put<TNotGate>({300, 100});
    Surface.SetWiringMode(true);
  }
  TPoint Out() const { return CentreOf(*And->Pin(0)); }
  TPoint In() const { return CentreOf(*Not->Pin(1)); }

  T2AndGate* And = nullptr;
  TNotGate* Not = nullptr;
};

// Away from the pin to the right by `units`, where no other pin or wire is.
TPoint Beside(TPoint pin, int units) {
  return {pin.X + units, pin.Y};
}

TEST_F(PinCatch, TheMarkAppearsWithinSixScreenPixelsAtEveryZoom) {
  struct Case {
    double zoom;
    int within;  // drawing units still caught
  };
  for (const Case c : {Case{1.0, 6}, Case{2.0, 3}, Case{0.5, 12}, Case{4.0, 1}}) {
    SCOPED_TRACE(c.zoom);
    Surface.Zoom = c.zoom;
    MoveTo(Beside(Out(), c.within));
    ASSERT_TRUE(Surface.PinMark().has_value());
    EXPECT_EQ(*Surface.PinMark(), Out());
    EXPECT_TRUE(Surface.HoverActive());
    MoveTo(Beside(Out(), c.within + 2));
    EXPECT_FALSE(Surface.PinMark().has_value());
  }
}

TEST_F(PinCatch, TheNearestFreePinWinsAndAWiredPinIsNotMarked) {
  TPoint a = CentreOf(*And->Pin(1));
  TPoint b = CentreOf(*And->Pin(2));
  if (a.Y > b.Y) std::swap(a, b);  // a above b
  Surface.Zoom = 0.5;              // 12 units of reach: both inputs are within it from between them
  ASSERT_LE(std::abs(a.Y - b.Y), 22);
  const int middle = (a.Y + b.Y) / 2;
  MoveTo({a.X, middle - 1});
  EXPECT_EQ(Surface.PinMark(), std::optional<TPoint>(a));
  MoveTo({a.X, middle + 1});
  EXPECT_EQ(Surface.PinMark(), std::optional<TPoint>(b));

  Wire(*And->Pin(0), *Not->Pin(1));
  MoveTo(Out());
  EXPECT_FALSE(Surface.PinMark().has_value());
}

TEST_F(PinCatch, AClickNearAPinStartsTheWireThere) {
  Surface.Zoom = 2.0;
  Click(Beside(Out(), 3));
  ASSERT_TRUE(Surface.DrawingInProgress());
  Click(Beside(In(), -3));
  EXPECT_FALSE(Surface.DrawingInProgress());
  ASSERT_EQ(Level().Wires->Count(), 1);
  EXPECT_TRUE(And->Pin(0)->HasWire());
  EXPECT_TRUE(Not->Pin(1)->HasWire());
}

TEST_F(PinCatch, AMissSaysWhy) {
  std::string said;
  Surface.OnWiringMiss = [&said](const std::string& reason) { said = reason; };
  Click({500, 500});
  EXPECT_EQ(said, "A wire starts on a free pin or on a wire.");
  EXPECT_FALSE(Surface.DrawingInProgress());
  said.clear();
  Wire(*And->Pin(0), *Not->Pin(1));
  EXPECT_EQ(said, "");
  Click(CentreOf(*Not->Pin(0)));  // the inverter's output is free: a wire starts, no miss
  EXPECT_EQ(said, "");
  EXPECT_TRUE(Surface.DrawingInProgress());
}

TEST_F(PinCatch, AClickOnAWiredPinSaysSo) {
  Wire(*And->Pin(0), *Not->Pin(1));
  std::string said;
  Surface.OnWiringMiss = [&said](const std::string& reason) { said = reason; };
  // Inside the gate's outline, away from its free inputs: the wired output is what is hit.
  Click(Beside(Out(), -1));
  EXPECT_EQ(said, "This pin has a wire already: click its wire to branch from it.");
}

// A drag from pin to pin is the same wire as two clicks; a release on empty canvas is a bend.
TEST_F(PinCatch, ADragFromPinToPinMakesTheWireTwoClicksMake) {
  Click(Out());
  Click(In());
  const std::string clicked = WriteObjectStream(Level());
  ASSERT_EQ(Level().Wires->Count(), 1);

  Surface.Clear();
  SetUp();
  Drag(Out(), In());
  EXPECT_FALSE(Surface.DrawingInProgress());
  EXPECT_EQ(WriteObjectStream(Level()), clicked);
  EXPECT_EQ(Surface.UndoSteps.UndoName(), "Wire");

  Surface.Clear();
  SetUp();
  Drag(Out(), {200, 200});
  EXPECT_TRUE(Surface.DrawingInProgress());
  Click(In());
  ASSERT_EQ(Level().Wires->Count(), 1);
  const auto& wire = static_cast<const TWire&>(*Level().Wires->Item(0));
  EXPECT_EQ(wire.Vertices.Count(), 3);
  EXPECT_EQ(wire.GetVertex(1), Surface.Snap({200, 200}));

  // Pressed and let go on the pin: the click-then-click gesture, waiting for the second click.
  Surface.Clear();
  SetUp();
  Drag(Out(), Beside(Out(), 2));
  EXPECT_TRUE(Surface.DrawingInProgress());
  EXPECT_EQ(Level().Wires->Count(), 0);
}

}  // namespace
}  // namespace velmora
