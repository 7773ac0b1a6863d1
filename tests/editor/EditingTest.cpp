#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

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

// What painting the surface draws, call by call: the operation and its points.
std::vector<std::string> Picture(TDigitalDrawing& surface) {
  TRecordingCanvas canvas;
  surface.Paint(canvas);
  std::vector<std::string> calls;
  for (const TCanvasCall& call : canvas.Calls) {
    std::string text = call.Op;
    for (TPoint p : call.Points)
      text += " " + std::to_string(p.X) + "," + std::to_string(p.Y);
    calls.push_back(text);
  }
  return calls;
}

// A gesture left half done by a change of tool ends as if it never began: nothing it drew stays
// in the circuit or on the screen, and a pin it started on is free again.
TEST(ToolSwitch, EndsAGestureUnderWayLeavingTheCircuitAsItWas) {
  struct Gesture {
    const char* name;
    TToolKind tool;
    TPoint last;  // the last point it fixed
    // Painted as before afterwards; a wire split at a joint that goes is joined again, keeping
    // the joint's point as a bend.
    bool samePicture;
    // Draws into the surface, the AND gate's output pin at (130, 100), the inverter's input at
    // (280, 100), a wire between them already; stops with the gesture under way.
    std::function<void(TSurfaceFixture&)> draw;
  };
  const Gesture gestures[] = {
      {"a wire from a free pin",
       TToolKind::Wiring,
       {400, 200},
       true,
       [](TSurfaceFixture& f) {
         f.Click({330, 100});  // the inverter's output
         f.Click({400, 200});
       }},
      {"a wire from a wire, through a new joint",
       TToolKind::Wiring,
       {200, 250},
       false,
       [](TSurfaceFixture& f) {
         f.Click({203, 102});
         f.Click({200, 250});
       }},
      {"a polygon",
       TToolKind::Polygon,
       {440, 300},
       true,
       [](TSurfaceFixture& f) {
         f.Click({400, 300});
         f.Click({440, 300});
       }},
      {"a polyline",
       TToolKind::Polyline,
       {440, 340},
       true,
       [](TSurfaceFixture& f) {
         f.Click({400, 300});
         f.Click({440, 340});
       }},
  };
  struct Switch {
    const char* name;
    std::function<void(TDigitalDrawing&, TToolKind)> to;
  };
  const Switch switches[] = {
      {"to the selector", [](TDigitalDrawing& s, TToolKind) { s.SetSelectMode(true); }},
      {"to interaction", [](TDigitalDrawing& s, TToolKind) { s.SetInteractMode(true); }},
      {"to the probe", [](TDigitalDrawing& s, TToolKind) { s.SetProbeMode(true); }},
      {"to the same tool afresh", [](TDigitalDrawing& s, TToolKind t) { s.SetTool(t, true); }},
      {"off", [](TDigitalDrawing& s, TToolKind t) { s.SetTool(t, false); }},
  };
  for (const Gesture& gesture : gestures) {
    for (const Switch& change : switches) {
      SCOPED_TRACE(std::string(gesture.name) + ", switched " + change.name);
      TSurfaceFixture f;
      auto* gate = f.Put<T2AndGate>({100, 100});
      auto* inverter = f.Put<TNotGate>({300, 100});
      f.Wire(*gate->Pin(0), *inverter->Pin(1));
      f.Surface.SetSelectMode(true);
      const std::vector<std::string> before = Picture(f.Surface);
      const int objects = f.Level().Count() + f.Level().Wires->Count() + f.Level().Solders->Count();

      f.Surface.SetTool(gesture.tool, true);
      gesture.draw(f);
      f.MoveTo({420, 260});  // the rubber line follows the pointer
      ASSERT_TRUE(f.Surface.DrawingInProgress());
      f.Host.Invalidations.clear();
      change.to(f.Surface, gesture.tool);

      EXPECT_FALSE(f.Surface.DrawingInProgress());
      EXPECT_EQ(f.Surface.WireInProgress(), nullptr);
      EXPECT_FALSE(f.Surface.AnchorPoint().has_value());
      EXPECT_EQ(f.Level().Count() + f.Level().Wires->Count() + f.Level().Solders->Count(), objects);
      EXPECT_FALSE(inverter->Pin(0)->HasWire());
      // Where the gesture drew is painted anew with what was under it.
      const TRect last{gesture.last.X, gesture.last.Y, gesture.last.X + 1, gesture.last.Y + 1};
      bool erased = false;
      for (const auto& i : f.Host.Invalidations)
        erased = erased || (i.Erase && RectInside(last, i.Rect));
      EXPECT_TRUE(erased);
      if (gesture.samePicture) {
        EXPECT_EQ(Picture(f.Surface), before);
      }
      // The gesture made no undo step: undoing takes back the wire drawn first.
      ASSERT_TRUE(f.Surface.Undo());
      EXPECT_EQ(f.Level().Wires->Count(), 0);
    }
  }
}

TEST_F(Editing, LeavingTheSelectorLetsGoOfItsBandWhichTurningItOnAgainKeeps) {
  Surface.SetSelectMode(true);
  const std::vector<std::string> before = Picture(Surface);
  Press({50, 50});
  MoveTo({350, 150});  // around both gates
  Surface.SetSelectMode(true);
  EXPECT_TRUE(Surface.BandActive());
  Surface.SetWiringMode(true);
  EXPECT_FALSE(Surface.BandActive());
  // Drawn off the screen as often as on, the last time where it was drawn last.
  const std::vector<TCanvasCall> band = Host.Direct.CallsOf("DrawFocusRect");
  ASSERT_GE(band.size(), 2u);
  EXPECT_EQ(band.size() % 2, 0u);
  EXPECT_EQ(band[band.size() - 1].Rect, band[band.size() - 2].Rect);
  EXPECT_EQ(Picture(Surface), before);
  Release({350, 150});
  EXPECT_FALSE(Surface.HasSelection());
}

TEST_F(Editing, APressThatClosesAPolygonGoesOnToTheSelectorTheWindowTurnsOn) {
  Level().Closed = true;  // the Template Editor draws on a closed macro, and turns the selector
  Surface.OnEndDrawing = [&] { Surface.SetSelectMode(true); };  // on when a shape is done
  Surface.Grid().GridSize = 5;
  Surface.SetPolygonMode(true);
  for (TPoint p : {TPoint{500, 400}, TPoint{540, 400}, TPoint{540, 440}})
    Click(p);
  Press({501, 401});
  EXPECT_TRUE(Surface.SelectMode());
  EXPECT_TRUE(Surface.BandActive());  // the press was on nothing when it closed the polygon
  Release({501, 401});
  EXPECT_FALSE(Surface.BandActive());
  Level().Closed = false;
}

}  // namespace
}  // namespace velmora
