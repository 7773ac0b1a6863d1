// Right-angle wiring: each leg from the last point to the pointer is laid as a horizontal and a
// vertical run, the other way round after a flip; off, wires keep the points clicked.

#include <gtest/gtest.h>

#include <vector>

#include "EditorTestSupport.h"
#include "devices/cGateDevice.h"
#include "editor/cPinMarks.h"
#include "editor/cWiringTool.h"
#include "support/RecordingCanvas.h"

namespace velmora {
namespace {

using namespace test;

// The corner takes one coordinate from each end: (To.X, From.Y) when the horizontal run comes
// first, (From.X, To.Y) when the vertical one does. The second pair of cases runs to the left,
// from X 50 to X 10, so the rule is checked whichever way a leg goes.
TEST(RightAngleCorner, TurnsWhereTheRunsMeet) {
  struct Case {
    TPoint From, To;
    bool VerticalFirst;
    TPoint Want;
  };
  const Case cases[] = {
      {{0, 0}, {30, 20}, false, {30, 0}},    {{0, 0}, {30, 20}, true, {0, 20}},
      {{50, 40}, {10, 90}, false, {10, 40}}, {{50, 40}, {10, 90}, true, {50, 90}},
      {{5, 5}, {5, 60}, false, {5, 5}},  // already straight: the corner is an end
  };
  for (const Case& c : cases) {
    EXPECT_EQ(RightAngleCorner(c.From, c.To, c.VerticalFirst), c.Want)
        << c.From.X << "," << c.From.Y << " to " << c.To.X << "," << c.To.Y;
  }
}

// The two gates stand at different heights, 100 and 170, so a wire between them can't be one
// straight run and each leg to or from kBend needs a corner.
class RightAngleWiring : public ::testing::Test, public TSurfaceFixture {
 public:
  void SetUp() override {
    And = Put<T2AndGate>({100, 100});
    Not = Put<TNotGate>({300, 170});
    Surface.SetWiringMode(true);
  }
  TPoint Out() const { return CentreOf(*And->Pin(0)); }
  TPoint In() const { return CentreOf(*Not->Pin(1)); }
  // Out, then a bend at a point off both pins' lines, then In.
  void DrawWire() {
    // The click at kBend lands on empty surface and only adds a point; the one on the input pin
    // ends the wire.
    Click(Out());
    MoveTo(kBend);
    Click(kBend);
    MoveTo(In());
    Click(In());
  }
  std::vector<TPoint> WirePoints() {
    EXPECT_EQ(Level().Wires->Count(), 1);
    // Stops before Item(0) is read from a list that may be empty; the empty result then fails the
    // caller's comparison too.
    if (Level().Wires->Count() != 1) return {};
    const auto* wire = static_cast<const TWire*>(Level().Wires->Item(0));
    std::vector<TPoint> points;
    for (int i = 0; i < wire->PointCount(); ++i)
      points.push_back(wire->GetVertex(i));
    return points;
  }

  static constexpr TPoint kBend{200, 140};
  T2AndGate* And = nullptr;
  TNotGate* Not = nullptr;
};

TEST_F(RightAngleWiring, OffTheWireKeepsThePointsClicked) {
  DrawWire();
  EXPECT_EQ(WirePoints(), (std::vector<TPoint>{Out(), kBend, In()}));
}

TEST_F(RightAngleWiring, EachLegTurnsOnceHorizontalFirst) {
  Surface.RightAngleWiring = true;
  DrawWire();
  const TPoint out = Out();
  const TPoint in = In();
  // With Out at (130, 100) and In at (280, 170) this is (130, 100), (200, 100), (200, 140), (280,
  // 140), (280, 170).
  EXPECT_EQ(WirePoints(), (std::vector<TPoint>{out, {kBend.X, out.Y}, kBend, {in.X, kBend.Y}, in}));
}

TEST_F(RightAngleWiring, SpaceFlipsTheLegInProgress) {
  Surface.RightAngleWiring = true;
  EXPECT_FALSE(Surface.FlipWiringCorner());  // nothing is being drawn
  Click(Out());
  MoveTo(kBend);
  EXPECT_TRUE(Surface.FlipWiringCorner());
  Click(kBend);
  MoveTo(In());
  Click(In());
  // Expected now: (130, 100), (130, 140), (200, 140), (200, 170), (280, 170).
  const TPoint out = Out();
  const TPoint in = In();
  // Vertical first from the flip on, for the later leg too.
  EXPECT_EQ(WirePoints(), (std::vector<TPoint>{out, {out.X, kBend.Y}, kBend, {kBend.X, in.Y}, in}));
}

TEST_F(RightAngleWiring, TheFlipNeedsRightAnglesAndAWireInProgress) {
  Click(Out());
  EXPECT_FALSE(Surface.FlipWiringCorner());  // right angles off
  // The option is read when the flip is asked for, so a wire begun without it can still be
  // flipped.
  Surface.RightAngleWiring = true;
  EXPECT_TRUE(Surface.FlipWiringCorner());
  // Leaving wiring mode ends the wire in progress, so the flip is refused although right angles
  // are still on.
  Surface.SetWiringMode(false);
  EXPECT_FALSE(Surface.FlipWiringCorner());
}

TEST_F(RightAngleWiring, AStraightLegGetsNoCorner) {
  Surface.RightAngleWiring = true;
  const TPoint out = Out();
  // Same Y as the output pin, so the computed corner would fall on an end of the leg and is left
  // out: four points, not five.
  const TPoint level{out.X + 40, out.Y};
  Click(out);
  Click(level);
  Click(In());
  const TPoint in = In();
  EXPECT_EQ(WirePoints(), (std::vector<TPoint>{out, level, {in.X, level.Y}, in}));
}

TEST_F(RightAngleWiring, TheRubberLineShowsBothLegs) {
  Surface.RightAngleWiring = true;
  Click(Out());
  MoveTo(kBend);
  TRecordingCanvas canvas;
  Surface.PaintPart(canvas, {0, 0, 400, 300});
  const std::vector<TCanvasCall> lines = canvas.CallsOf("LineTo");
  // The index size() - 2 below is unsigned and would wrap round on a shorter list.
  ASSERT_GE(lines.size(), 2u);
  const TPoint corner{kBend.X, Out().Y};
  // Counted from the end, since the rest of the drawing may use LineTo as well.
  EXPECT_EQ(lines[lines.size() - 2].Points, (std::vector<TPoint>{corner}));
  EXPECT_EQ(lines.back().Points, (std::vector<TPoint>{kBend}));
}

TEST_F(RightAngleWiring, UndoTakesTheWholeWireWithItsCornersAndRedoBringsItBack) {
  Surface.RightAngleWiring = true;
  DrawWire();
  const std::vector<TPoint> drawn = WirePoints();
  ASSERT_EQ(drawn.size(), 5u);
  ASSERT_TRUE(Surface.Undo());
  EXPECT_EQ(Level().Wires->Count(), 0);
  // The devices are looked up afresh, because undoing replaces the objects and And and Not may no
  // longer point at live ones.
  for (const TDevice* device : DevicesWithPins(Level())) {
    for (int i = 0; i < device->PinCount(); ++i)
      EXPECT_FALSE(device->Pin(i)->HasWire());
  }
  ASSERT_TRUE(Surface.Redo());
  EXPECT_EQ(WirePoints(), drawn);
}

}  // namespace
}  // namespace velmora
