#include <gtest/gtest.h>

#include "EditorTestSupport.h"
#include "devices/cGateDevice.h"

namespace velmora {
namespace {

using namespace test;

class Editing : public ::testing::Test, public TSurfaceFixture {
 protected:
  // An AND gate at (100, 100) (output pin at (130, 100)) and an inverter at (300, 100) (input
  // pin at (280, 100), output pin at (330, 100)).
  void SetUp() override {
    And = Put<T2AndGate>({100, 100});
    Not = Put<TNotGate>({300, 100});
  }
  T2AndGate* And = nullptr;
  TNotGate* Not = nullptr;
};

TEST_F(Editing, AWireFromAnOutputToAFreeInputIsAccepted) {
  Wire(*And->Pin(0), *Not->Pin(1));
  ASSERT_EQ(Level().Wires->Count(), 1);
  auto* wire = static_cast<TWire*>(Level().Wires->Item(0));
  EXPECT_EQ(wire->EndA, And->Pin(0));
  EXPECT_EQ(wire->EndB, Not->Pin(1));
  EXPECT_EQ(wire->FirstVertex(), (TPoint{130, 100}));
  EXPECT_EQ(wire->LastVertex(), (TPoint{280, 100}));
  EXPECT_EQ(Not->Pin(1)->Wire, wire);
  EXPECT_FALSE(Surface.DrawingInProgress());
  EXPECT_EQ(Surface.WireInProgress(), nullptr);
}

TEST_F(Editing, TwoOutputsAreNeverJoined) {
  T2AndGate* other = Put<T2AndGate>({100, 300});
  Surface.SetWiringMode(true);
  Click({130, 300});  // starts at the second gate's output
  Click({200, 200});  // a bend
  Click({330, 100});  // the inverter's output: refused
  EXPECT_TRUE(Surface.MessageBalloon.Visible);
  ASSERT_EQ(Surface.MessageBalloon.Lines.size(), 1u);
  EXPECT_EQ(Surface.MessageBalloon.Lines[0], "Unable to connect two outputs");
  EXPECT_EQ(Surface.MessageBalloon.Anchor(), (TPoint{330, 100}));
  EXPECT_TRUE(Surface.DrawingInProgress());  // the wire stays in progress
  EXPECT_EQ(Surface.WireInProgress()->PointCount(), 2);
  EXPECT_FALSE(Not->Pin(0)->HasWire());
  EXPECT_EQ(Surface.AnchorPoint(), (TPoint{200, 200}));  // back to the last fixed point

  MoveTo({250, 150});  // the next move hides the balloon
  EXPECT_FALSE(Surface.MessageBalloon.Visible);
  Click({280, 100});  // the free input is fine
  EXPECT_EQ(Not->Pin(1)->Wire->EndA, other->Pin(0));
}

TEST_F(Editing, EndingOnAWireChecksTheOutputDrivingIt) {
  Wire(*And->Pin(0), *Not->Pin(1));
  T2AndGate* other = Put<T2AndGate>({100, 300});
  TNotGate* second = Put<TNotGate>({300, 300});

  Surface.SetWiringMode(true);
  Click({130, 300});
  Click({200, 100});  // the wire is driven by the first gate: refused
  EXPECT_TRUE(Surface.MessageBalloon.Visible);
  EXPECT_EQ(Level().Solders->Count(), 0);

  Surface.SetWiringMode(false);
  Surface.SetWiringMode(true);
  Click({280, 300});  // from the second inverter's input ...
  Click({200, 100});  // ... onto the wire: a joint joins them
  EXPECT_EQ(Level().Solders->Count(), 1);
  EXPECT_EQ(Level().Wires->Count(), 3);
  EXPECT_FALSE(Surface.DrawingInProgress());
  (void)other;
  (void)second;
}

TEST_F(Editing, StartingOnAWireSplitsItAndCancellingMergesItBack) {
  Wire(*And->Pin(0), *Not->Pin(1));
  Surface.SetWiringMode(false);
  Surface.SetWiringMode(true);
  Press({203, 102});
  ASSERT_EQ(Level().Solders->Count(), 1);
  auto* joint = static_cast<TSolder*>(Level().Solders->Item(0));
  EXPECT_EQ(CentreOf(*joint), (TPoint{200, 100}));
  EXPECT_EQ(joint->WireCount(), 3);  // two halves and the wire in progress
  EXPECT_EQ(Level().Wires->Count(), 2);
  Release({203, 102});

  Surface.SetWiringMode(false);
  EXPECT_EQ(Level().Solders->Count(), 0);
  ASSERT_EQ(Level().Wires->Count(), 1);
  auto* merged = static_cast<TWire*>(Level().Wires->Item(0));
  EXPECT_EQ(merged->EndA, And->Pin(0));
  EXPECT_EQ(merged->EndB, Not->Pin(1));
  EXPECT_EQ(merged->Vertices.Points(), (std::vector<TPoint>{{130, 100}, {200, 100}, {280, 100}}));
}

TEST_F(Editing, AnOccupiedPinIsNotOfferedAndTakesABend) {
  Wire(*And->Pin(0), *Not->Pin(1));
  MoveTo({280, 100});
  EXPECT_FALSE(Surface.HoverActive());
  EXPECT_EQ(Host.Cursor, crWireDefault);
  MoveTo({330, 100});
  EXPECT_TRUE(Surface.HoverActive());
  EXPECT_EQ(Host.Cursor, crWireConnect);

  Click({330, 100});  // start at the inverter's output
  Click({280, 100});  // its occupied input: a bend only
  EXPECT_TRUE(Surface.DrawingInProgress());
  EXPECT_EQ(Surface.WireInProgress()->LastVertex(), (TPoint{280, 100}));
  Click({500, 500});  // nothing there: another bend
  EXPECT_EQ(Surface.WireInProgress()->PointCount(), 3);
}

TEST_F(Editing, RubberBandSelectsWhatLiesWhollyInside) {
  Surface.SetSelectMode(true);
  int selections = 0;
  Surface.OnObjectSelected = [&](TMouseButton, TShiftState, int, int) { ++selections; };
  const TRect bounds = And->GetBounds();
  Surface.Grid().SnapToGrid = false;  // band corners exactly where the pointer is
  Drag({bounds.Left, bounds.Top}, {bounds.Right, bounds.Bottom});
  EXPECT_EQ(Surface.Handles.Selected(), And);
  Surface.Handles.ClearSelection();
  Drag({bounds.Left + 1, bounds.Top}, {bounds.Right, bounds.Bottom});
  EXPECT_EQ(Surface.Handles.Selected(), nullptr);
  Drag({0, 0}, {400, 200});
  EXPECT_TRUE(Surface.HasGroupSelection());
  EXPECT_EQ(Surface.Handles.SelectionCount(), 2);
  Surface.Handles.ClearSelection();
  Drag({1000, 1000}, {1100, 1100});  // nothing inside, still reported
  EXPECT_EQ(selections, 4);
  EXPECT_TRUE(Host.Direct.CallsOf("DrawFocusRect").size() >= 4);
}

// The release of a right press on the selection goes to the pop-up menu it opens, never to the
// surface: the next press elsewhere starts afresh, and its band ends where it is let go.
TEST_F(Editing, ARightPressWhoseReleaseTheMenuTookLeavesTheNextBandWhole) {
  Surface.SetSelectMode(true);
  int popups = 0;
  Surface.Handles.OnPopup = [&](int, int) { ++popups; };
  Click({100, 100});
  Press({100, 100}, TMouseButton::Right);
  EXPECT_EQ(popups, 1);
  Drag({1000, 1000}, {1100, 1100});
  EXPECT_FALSE(Surface.BandActive());
  Drag({0, 0}, {400, 200});
  EXPECT_EQ(Surface.Handles.SelectionCount(), 2);
}

TEST_F(Editing, ARightPressSelectsButNeverStartsABand) {
  Surface.SetSelectMode(true);
  TMouseButton reported = TMouseButton::Left;
  Surface.OnObjectSelected = [&](TMouseButton button, TShiftState, int, int) { reported = button; };
  Click({100, 100}, TMouseButton::Right);
  EXPECT_EQ(Surface.Handles.Selected(), And);
  EXPECT_EQ(reported, TMouseButton::Right);
  Click({1000, 1000}, TMouseButton::Right);
  EXPECT_FALSE(Surface.BandActive());
  EXPECT_EQ(Surface.Handles.Selected(), nullptr);
}

TEST_F(Editing, MovingASelectionFollowsTheGridAndItsWires) {
  Wire(*And->Pin(0), *Not->Pin(1));
  Surface.SetSelectMode(true);
  Click({300, 100});
  ASSERT_EQ(Surface.Handles.Selected(), Not);
  Drag({300, 100}, {313, 127});
  EXPECT_EQ(CentreOf(*Not->Pin(1)), (TPoint{290, 130}));
  EXPECT_EQ(Not->Pin(1)->Wire->LastVertex(), (TPoint{290, 130}));  // the wire end followed
  EXPECT_TRUE(Surface.Modified);
}

TEST_F(Editing, RotatingInQuarterTurns) {
  Surface.SetSelectMode(true);
  Surface.Grid().RotationStep = 90;
  Click({300, 100});
  const TRect control = Surface.Handles.Bounds;
  const TPoint knob{control.Right - 3, control.Top + control.Height() / 2};
  const TPoint below{control.Left + control.Width() / 2, control.Bottom + 40};
  MoveTo(knob);
  Press(knob);
  MoveTo(below);
  Release(below);
  // A quarter turn clockwise about the centre: the output now points down.
  const TPoint centre = CentreOf(*Not);
  const TPoint out = CentreOf(*Not->Pin(0));
  EXPECT_EQ(out.X, centre.X);
  EXPECT_GT(out.Y, centre.Y);
  EXPECT_TRUE(Not->StoreDrawing);
}

TEST_F(Editing, SizingFromTheTopLeftStopsAtTheMinimum) {
  Surface.SetSelectMode(true);
  auto* box = static_cast<TPolygon*>(Surface.AddObject(std::make_unique<TPolygon>(), 0, 0, true));
  box->AddPoints({{500, 500}, {560, 500}, {560, 540}, {500, 540}});
  box->UpdateVertices();
  Click({530, 520});
  ASSERT_EQ(Surface.Handles.Selected(), box);
  const TPoint corner{Surface.Handles.Bounds.Left + 1, Surface.Handles.Bounds.Top + 1};
  MoveTo(corner);
  Press(corner);
  MoveTo({700, 700});
  Release({700, 700});
  // Each side stops the minimum size (14) from the opposite side of the handles, snapped:
  // 560 - 14 = 546 becomes 550, 540 - 14 = 526 becomes 530.
  EXPECT_EQ(box->GetExtent(), (FloatExtent{550, 560, 530, 540}));
}

TEST_F(Editing, DraggingAWireBendInVertexEditing) {
  Surface.SetWiringMode(true);
  Click({130, 100});
  Click({200, 150});  // a bend
  Click({280, 100});
  auto* wire = static_cast<TWire*>(Level().Wires->Item(0));
  ASSERT_EQ(wire->PointCount(), 3);
  Surface.SetSelectMode(true);
  Click({165, 125});  // on the first segment
  ASSERT_EQ(Surface.Handles.Selected(), wire);
  ASSERT_TRUE(Surface.Handles.VertexEditing());
  Drag({200, 150}, {212, 187});
  EXPECT_EQ(wire->GetVertex(1), (TPoint{210, 190}));
  EXPECT_EQ(wire->FirstVertex(), (TPoint{130, 100}));  // the ends stay on their pins
  EXPECT_EQ(wire->LastVertex(), (TPoint{280, 100}));
}

TEST_F(Editing, DeletingADeviceTidiesItsWiresAndJoints) {
  TNotGate* lower = Put<TNotGate>({300, 300});
  Wire(*And->Pin(0), *Not->Pin(1));
  Surface.SetWiringMode(false);
  Surface.SetWiringMode(true);
  Click({280, 300});
  Click({200, 100});  // a joint on the first wire
  ASSERT_EQ(Level().Solders->Count(), 1);
  ASSERT_EQ(Level().Wires->Count(), 3);

  Surface.SetSelectMode(true);
  Click({300, 300});
  ASSERT_EQ(Surface.Handles.Selected(), lower);
  Surface.DeleteSelection();
  EXPECT_EQ(Level().Devices->Count(), 2);
  EXPECT_EQ(Level().Solders->Count(), 0);  // the joint left with two wires merged them
  ASSERT_EQ(Level().Wires->Count(), 1);
  auto* wire = static_cast<TWire*>(Level().Wires->Item(0));
  EXPECT_EQ(wire->EndA, And->Pin(0));
  EXPECT_EQ(wire->EndB, Not->Pin(1));
}

TEST_F(Editing, ProbeReadsWiresAndPins) {
  Wire(*And->Pin(0), *Not->Pin(1));
  Surface.SetProbeMode(true);
  Click({200, 100});
  EXPECT_EQ(Surface.ProbeState, TDigitalDrawing::psOff);
  EXPECT_EQ(Host.Cursor, crProbeOff);
  Surface.StepCircuit();  // an AND with open inputs drives 0; the inverter's input reads it
  Click({330, 100});      // the inverter's output pin reads 1
  EXPECT_EQ(Surface.ProbeState, TDigitalDrawing::psOn);
  Click({1000, 1000});
  EXPECT_EQ(Surface.ProbeState, TDigitalDrawing::psFloating);
  EXPECT_EQ(Host.Cursor, crProbeFloat);
}

TEST_F(Editing, PolygonsCloseNearTheirFirstPointAndPolylinesOnDoubleClick) {
  Level().Closed = true;  // the Template Editor draws on a closed macro
  const int outline = Level().Count();
  int finished = 0;
  Surface.OnEndDrawing = [&] { ++finished; };
  Surface.Grid().GridSize = 5;
  Surface.SetPolygonMode(true);
  // On a grid of 5 only the first point itself is near enough: (1, 1) snaps onto it.
  for (TPoint p : {TPoint{0, 0}, TPoint{40, 0}, TPoint{40, 40}, TPoint{1, 1}})
    Click(p);
  EXPECT_EQ(finished, 1);
  EXPECT_FALSE(Surface.PolygonMode());
  ASSERT_EQ(Level().Count(), outline + 1);
  auto* polygon = static_cast<TPolygon*>(Level().Item(outline));
  EXPECT_FALSE(polygon->Unfinished);
  EXPECT_EQ(polygon->PointCount(), 3);

  Surface.SetPolygonMode(true);
  Click({100, 100});
  Click({140, 100});
  Surface.DblClick(140, 100);  // two points only: discarded
  EXPECT_EQ(Level().Count(), outline + 1);

  Surface.SetPolylineMode(true);
  Click({200, 200});
  Surface.DblClick(200, 200);  // kept, even with one point
  EXPECT_EQ(Level().Count(), outline + 2);
  EXPECT_EQ(finished, 3);
  Level().Closed = false;
}

}  // namespace
}  // namespace velmora
