/*
 * Drives the selection handles with synthetic mouse input and checks where the control sits, what
 * it paints, which cursor it shows and how it changes the selected shape. A test selects an object
 * or a borrowed group, grabs a point inside the control, moves and releases, then reads the
 * shape's vertices, the control's bounds, the host's recorded repaints and a log of callbacks. The
 * control moves with its object during a drag, so surface points are converted again at each step.
 * The log matters as much as the geometry: it shows that steps which change nothing go unreported
 * and that a release after a change hands the selection back. Expected coordinates rest on a
 * control reaching 2 units left of and above the outer vertices and 3 units right of and below
 * them, unless the minimum size widens it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <functional>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "circuit/cConnect.h"
#include "editor/CDigitalHandle.h"
#include "support/CircuitTestSupport.h"
#include "support/RecordingHost.h"

namespace velmora {
namespace {

using test::TRecordingCanvas;
using test::TRecordingHost;
using test::TTestGate;

// Corners run from a through (b.X, a.Y) and b to (a.X, b.Y), so vertex 0 is the top-left corner
// when a lies above and left of b. The tests read vertex 0 to see where the box went.
std::unique_ptr<TPolygon> Box(TPoint a, TPoint b) {
  auto box = std::make_unique<TPolygon>();
  box->AddPoint(a);
  box->AddPoint({b.X, a.Y});
  box->AddPoint(b);
  box->AddPoint({a.X, b.Y});
  return box;
}

// The shape type is named by the caller, so the same points can make a one-point polygon, an open
// polyline or a wire.
template <class TShape>
std::unique_ptr<TShape> Line(std::initializer_list<TPoint> points) {
  auto line = std::make_unique<TShape>();
  for (TPoint p : points)
    line->AddPoint(p);
  return line;
}

// Left, top, right, bottom of a segment's vertices.
TRect VertexBox(const TSegment& segment) {
  // Starts inside out so that the first vertex replaces all four sides. A segment without vertices
  // would come back as this inverted box. The sides are the vertices themselves, so a box from 100
  // to 160 has a width of 60.
  TRect box{INT_MAX, INT_MAX, INT_MIN, INT_MIN};
  for (TPoint v : segment.Vertices.Points()) {
    box = {std::min(box.Left, v.X), std::min(box.Top, v.Y), std::max(box.Right, v.X),
           std::max(box.Bottom, v.Y)};
  }
  return box;
}

// With y growing downward, positive degrees turn clockwise on the screen: (1, 0) about the origin
// by 90 becomes (0, 1), below it. The sums are done in double and narrowed to float only at the
// end.
TPointF RotatedAbout(TPointF p, TPointF centre, double degrees) {
  const double r = degrees * std::numbers::pi / 180;
  const double x = p.X - centre.X;
  const double y = p.Y - centre.Y;
  return {static_cast<float>(centre.X + std::cos(r) * x - std::sin(r) * y),
          static_cast<float>(centre.Y + std::cos(r) * y + std::sin(r) * x)};
}

// Names a table's cases after their Name.
template <class TCase>
std::string ByName(const ::testing::TestParamInfo<TCase>& info) {
  // Googletest needs these names to be unique within a suite and made of letters and digits, so a
  // new row must keep to that.
  return info.param.Name;
}

// The handles over a surface that records what they ask of it. Mouse input is given as the
// surface gives it: grabs in the control's own coordinates, later moves and releases at surface
// points converted through wherever the control is at that moment.
class HandlesTest : public ::testing::Test {
 protected:
  // Declared before the handles, which are built on a reference to it: members are constructed in
  // this order and destroyed in reverse.
  TRecordingHost host;
  TDigitalHandles handles{host};
  std::vector<std::string> log;

  // Records callbacks in the order they arrive; anything that happens before this call is missing
  // from the log. Tests that need a different OnDetach install their own instead, since this one
  // selects the object again.
  void LogEvents() {
    auto note = [this](const char* name) { return [this, name] { log.emplace_back(name); }; };
    handles.OnItemMoving = note("moving");
    handles.OnItemSizing = note("sizing");
    handles.OnItemRotating = note("rotating");
    handles.OnItemMoved = note("moved");
    handles.OnItemSized = note("sized");
    handles.OnItemRotated = note("rotated");
    // The surface selects the same objects again when the selection was handed back.
    handles.OnDetach = [this](TGraphicObject* object, int, int, bool lost) {
      log.emplace_back(lost ? "lost" : "detach");
      if (!lost) handles.Select(object);
    };
  }

  // Reads the bounds at the time of the call. With the control at (98, 98) the surface point (130,
  // 120) is (32, 22), but after the control has moved by 20 the same surface point gives a
  // different result, so a converted point must not be kept across a drag step.
  TPoint Local(TPoint s) const { return {s.X - handles.Bounds.Left, s.Y - handles.Bounds.Top}; }

  // The hover move comes before the press, as with a real pointer, so host.Cursor already belongs
  // to the pressed spot when a test looks at it after the grab.
  void GrabLocal(TPoint l, TMouseButton button = TMouseButton::Left) {
    handles.MouseMove({}, l.X, l.Y);
    handles.MouseDown(button, {}, l.X, l.Y);
  }
  void GrabAt(TPoint s) { GrabLocal(Local(s)); }
  void HoverAt(TPoint s) {
    const TPoint l = Local(s);
    handles.MouseMove({}, l.X, l.Y);
  }
  // The same input as a hover; it drags only because a grab came before it.
  void MoveTo(TPoint s) { HoverAt(s); }
  // Sends no move first, so a drag has to reach its last point through MoveTo before it is
  // released.
  void ReleaseAt(TPoint s) {
    const TPoint l = Local(s);
    handles.MouseUp(TMouseButton::Left, {}, l.X, l.Y);
  }
  // Halves are whole numbers: a control at (98, 98) of 65 by 45 has its centre at (98 + 32, 98 +
  // 22) = (130, 120), which is exactly the centre of the box from (100, 100) to (160, 140).
  TPointF ControlCentre() const {
    return {static_cast<float>(handles.Bounds.Left + handles.Bounds.Width() / 2),
            static_cast<float>(handles.Bounds.Top + handles.Bounds.Height() / 2)};
  }
  // A surface point at the angle (clockwise from the x axis) about the control's centre.
  TPoint PointerAt(double degrees) const {
    // The point lies 40 units from the centre, rounded to whole units: about (130, 110), an angle
    // of 90 gives (130, 150). The centre is taken afresh since turning the object changes the
    // control's bounds.
    const TPointF c = ControlCentre();
    const double r = degrees * std::numbers::pi / 180;
    return {static_cast<int>(std::lround(c.X + 40 * std::cos(r))),
            static_cast<int>(std::lround(c.Y + 40 * std::sin(r)))};
  }
};

// --- Placing the control ---

struct TPlacingCase {
  const char* Name;
  // A factory rather than an object, so that each case builds its own shape when it runs.
  std::function<std::unique_ptr<TGraphicObject>()> Make;
  int Minimum;
  TRect Expected;
};

class PlacingTest : public HandlesTest, public ::testing::WithParamInterface<TPlacingCase> {};

TEST_P(PlacingTest, SmallSelectionsGetTheMinimumSizeCentredOnThem) {
  std::unique_ptr<TGraphicObject> object = GetParam().Make();
  // Set before selecting, because Select is what places the control.
  handles.MinimumSize = GetParam().Minimum;
  handles.Select(object.get());
  EXPECT_TRUE(handles.Visible);
  EXPECT_EQ(handles.Bounds, GetParam().Expected);
}

std::unique_ptr<TGraphicObject> JointAt100() {
  auto joint = std::make_unique<TSolder>();
  joint->Move(100, 100);
  joint->UpdateVertices();
  return joint;
}

// A dot at 50 spans 48 to 53, which is 5 wide: a minimum of 14 widens it to 43 to 57, while a
// minimum of 5 leaves it alone. The flat line is already 45 wide, so only its height of 5 grows to
// 14, from 93 to 107.
INSTANTIATE_TEST_SUITE_P(
    Handles, PlacingTest,
    ::testing::Values(
        // A joint's bounds are 7 wide: the control is 9 wide, or 14 centred on the joint.
        TPlacingCase{"Joint", JointAt100, 14, {93, 93, 107, 107}},
        TPlacingCase{"JointTemplate", JointAt100, 5, {96, 96, 105, 105}},
        TPlacingCase{"Dot",
                     [] {
                       return Line<TPolygon>({{50, 50}});
                     },
                     14,
                     {43, 43, 57, 57}},
        TPlacingCase{"DotTemplate",
                     [] {
                       return Line<TPolygon>({{50, 50}});
                     },
                     5,
                     {48, 48, 53, 53}},
        // Only the thin direction grows.
        TPlacingCase{"Flat",
                     [] {
                       return Line<TPolyline>({{100, 100}, {140, 100}});
                     },
                     14,
                     {98, 93, 143, 107}}),
    ByName<TPlacingCase>);

// Left and top belong to the control, right and bottom do not: with bounds ending at 163, x = 162
// is inside and 163 is outside. Once the selection is cleared, even the middle of the old box is
// no longer taken.
TEST_F(HandlesTest, TheShownControlTakesThePointsOfItsBox) {
  int made = 0;
  handles.OnSetItem = [&] { ++made; };
  auto box = Box({100, 100}, {160, 140});
  handles.Select(box.get());
  EXPECT_EQ(made, 1);
  EXPECT_TRUE(handles.Contains({98, 98}));
  EXPECT_TRUE(handles.Contains({162, 142}));
  EXPECT_FALSE(handles.Contains({163, 142}));
  handles.ClearSelection();
  EXPECT_FALSE(handles.Contains({130, 120}));
}

// A rubber band delivers a list even when it caught one object. The handles unwrap it, so
// Selected() gives the box itself and not the list.
TEST_F(HandlesTest, AGroupOfOneIsASingleSelection) {
  auto box = Box({100, 100}, {160, 140});
  TGraphicList band(TListOwnership::Borrowing);
  band.Borrow(box.get());
  handles.Select(&band);
  EXPECT_TRUE(handles.IsSingle());
  EXPECT_EQ(handles.Selected(), box.get());
}

// --- Painting ---

TEST_F(HandlesTest, PaintsFourSquaresAndTheRotateKnobAndRestoresThePen) {
  auto box = Box({100, 100}, {160, 140});
  handles.Select(box.get());
  ASSERT_EQ(handles.Bounds, (TRect{98, 98, 163, 143}));
  TRecordingCanvas canvas;
  // A colour the handles do not paint with, so that finding it again at the end shows the pen was
  // put back.
  canvas.Pen.Color = clRed;
  handles.Paint(canvas);

  const auto squares = canvas.CallsOf("Rectangle");
  ASSERT_EQ(squares.size(), 4u);
  // The order is clockwise from the top left. Each square is 6 wide and sits flush in its corner:
  // 98 to 104 on the left, 157 to 163 on the right.
  EXPECT_EQ(squares[0].Rect, (TRect{98, 98, 104, 104}));
  EXPECT_EQ(squares[1].Rect, (TRect{157, 98, 163, 104}));
  EXPECT_EQ(squares[2].Rect, (TRect{157, 137, 163, 143}));
  EXPECT_EQ(squares[3].Rect, (TRect{98, 137, 104, 143}));
  EXPECT_EQ(squares[0].Pen.Color, clBlack);
  EXPECT_EQ(squares[0].Brush, (TBrush{clWhite, TBrushStyle::Solid}));

  const auto knob = canvas.CallsOf("Ellipse");
  ASSERT_EQ(knob.size(), 1u);
  // The knob is 9 wide and touches the right edge at 163. Vertically it is centred on 98 + 45 / 2
  // = 120, from 116 to 125, and the two strokes of its plus follow.
  EXPECT_EQ(knob[0].Rect, (TRect{154, 116, 163, 125}));
  const auto plus = canvas.CallsOf("LineTo");
  ASSERT_EQ(plus.size(), 2u);
  EXPECT_EQ(plus[0].Points, (std::vector<TPoint>{{161, 120}}));
  EXPECT_EQ(plus[1].Points, (std::vector<TPoint>{{158, 123}}));
  EXPECT_EQ(canvas.Pen.Color, clRed);
}

TEST_F(HandlesTest, PaintsNothingInVertexEditingOrDuringADrag) {
  auto wire = Line<TWire>({{100, 100}, {150, 100}, {150, 150}});
  handles.Select(wire.get());
  handles.SetVertexEditing(true);
  TRecordingCanvas editing;
  handles.Paint(editing);
  EXPECT_TRUE(editing.Calls.empty());

  auto box = Box({100, 100}, {160, 140});
  handles.Select(box.get());
  // Only pressed, not yet moved: the handles are already hidden from the press on.
  GrabAt({130, 120});
  TRecordingCanvas dragging;
  handles.Paint(dragging);
  EXPECT_TRUE(dragging.Calls.empty());
}

// --- A group ---

class GroupTest : public HandlesTest {
 protected:
  std::unique_ptr<TPolygon> left = Box({100, 100}, {160, 140});
  std::unique_ptr<TPolygon> right = Box({200, 100}, {240, 140});
  // The boxes belong to the unique_ptrs above, so the list must only borrow them. Being declared
  // last, it is also destroyed before them.
  TGraphicList band{TListOwnership::Borrowing};

  void SetUp() override {
    band.Borrow(left.get());
    band.Borrow(right.get());
    handles.Select(&band);
  }
};

TEST_F(GroupTest, ShowsTheSquaresButNoKnob) {
  EXPECT_TRUE(handles.IsGroup());
  // The control spans both boxes: 100 - 2 = 98 on the left and 240 + 3 = 243 on the right.
  EXPECT_EQ(handles.Bounds, (TRect{98, 98, 243, 143}));
  TRecordingCanvas canvas;
  handles.Paint(canvas);
  EXPECT_EQ(canvas.CallsOf("Rectangle").size(), 4u);
  EXPECT_TRUE(canvas.CallsOf("Ellipse").empty());
}

// A group is not sized, so its corner squares are no grips: the spot that shows a sizing cursor on
// a single box shows the default one here. The press at (101, 101) snaps to (100, 100) and the
// pointer to (120, 110), so both boxes move by (20, 10) and keep their width.
TEST_F(GroupTest, APressOnACornerSquareMovesTheGroup) {
  LogEvents();
  GrabLocal({3, 3});  // on the square, and on the left box
  EXPECT_EQ(host.Cursor, crDefault);
  MoveTo({121, 111});
  EXPECT_EQ(left->GetVertex(0), (TPoint{120, 110}));
  EXPECT_EQ(right->GetVertex(0), (TPoint{220, 110}));
  EXPECT_EQ(VertexBox(*left).Width(), 60);
  EXPECT_EQ(log, (std::vector<std::string>{"moving"}));
}

TEST_F(GroupTest, ANudgeKeepsTheGroupSelected) {
  handles.Nudge(0, -1);
  EXPECT_EQ(handles.SelectionCount(), 2);
  EXPECT_EQ(right->GetVertex(0), (TPoint{200, 99}));
}

// --- Hovering ---

struct THoverCase {
  TPoint Local;
  int Cursor;
};

class HoverTest : public HandlesTest, public ::testing::WithParamInterface<THoverCase> {};

TEST_P(HoverTest, ShowsTheCursorOfTheHandleUnderThePointer) {
  auto box = Box({100, 100}, {160, 140});
  handles.Select(box.get());  // a control of 65 by 45
  handles.MouseMove({}, GetParam().Local.X, GetParam().Local.Y);
  EXPECT_EQ(host.Cursor, GetParam().Cursor);
}

// A corner reacts over 0 to 6 and, on the far side, 59 to 65, so the edge coordinate 65 still
// counts. The knob reacts over a smaller area than it is painted: in control coordinates its
// ellipse spans 56 to 65 by 18 to 27, yet (58, 22) and (62, 26) already show the default cursor.
INSTANTIATE_TEST_SUITE_P(
    Handles, HoverTest,
    ::testing::Values(THoverCase{{0, 0}, crSizeNWSE}, THoverCase{{6, 6}, crSizeNWSE},
                      THoverCase{{7, 7}, crDefault}, THoverCase{{65, 0}, crSizeNESW},
                      THoverCase{{59, 6}, crSizeNESW}, THoverCase{{59, 45}, crSizeNWSE},
                      THoverCase{{0, 45}, crSizeNESW}, THoverCase{{62, 22}, crDigitalHand},
                      THoverCase{{59, 19}, crDigitalHand}, THoverCase{{62, 26}, crDefault},
                      THoverCase{{58, 22}, crDefault}, THoverCase{{30, 20}, crDefault}));

// At 14 by 14 the top-right square covers x from 8 and y up to 6, while the knob is centred on y =
// 7. The point (10, 3) is 4 above that centre and belongs to the square; (10, 5) is within reach
// of both, and the knob takes it.
TEST_F(HandlesTest, OnASmallControlTheKnobWinsOverTheCornerSquares) {
  auto dot = Line<TPolygon>({{50, 50}});
  handles.Select(dot.get());  // 14 by 14
  handles.MouseMove({}, 10, 3);
  EXPECT_EQ(host.Cursor, crSizeNESW);
  handles.MouseMove({}, 10, 5);
  EXPECT_EQ(host.Cursor, crDigitalHand);
}

TEST_F(HandlesTest, AJointOffersNoHandles) {
  auto joint = JointAt100();
  handles.Select(joint.get());
  // Two opposite corners and the place where the knob would be.
  for (TPoint corner : {TPoint{0, 0}, TPoint{14, 14}, TPoint{12, 7}}) {
    handles.MouseMove({}, corner.X, corner.Y);
    EXPECT_EQ(host.Cursor, crDefault);
  }
}

// --- Moving ---

TEST_F(HandlesTest, MovingFollowsTheGridInWholeStepsFromOffTheGrid) {
  // The press and the pointer are snapped and the box moves by their difference, so it keeps its
  // own offset from the grid. From 120, a pointer at 124 snaps back to 120 and nothing moves or is
  // reported; 126 snaps to 130 and takes the corner from 103 to 113.
  LogEvents();
  auto box = Box({103, 104}, {163, 144});
  handles.Select(box.get());
  GrabAt({120, 120});
  MoveTo({124, 121});  // still snaps to the press point
  EXPECT_EQ(box->GetVertex(0), (TPoint{103, 104}));
  host.Invalidations.clear();
  MoveTo({126, 121});
  EXPECT_EQ(box->GetVertex(0), (TPoint{113, 104}));
  EXPECT_TRUE(host.WasInvalidated({96, 97, 171, 152}));   // where it was, widened by 6
  EXPECT_TRUE(host.WasInvalidated({106, 97, 181, 152}));  // where it is
  EXPECT_EQ(handles.Bounds, (TRect{111, 102, 176, 147}));
  // Snaps to (140, 140), a further (10, 20) from the last snapped point.
  MoveTo({141, 137});
  EXPECT_EQ(box->GetVertex(0), (TPoint{123, 124}));
  EXPECT_EQ(log, (std::vector<std::string>{"moving", "moving"}));
}

TEST_F(HandlesTest, ANudgeMovesOneUnitUnsnapped) {
  LogEvents();
  auto box = Box({100, 100}, {160, 140});
  handles.Select(box.get());
  host.Invalidations.clear();
  // Reports "moved" without a "moving" before it and without handing the selection back. The old
  // and new places are both repainted, each the control's bounds grown by 5.
  handles.Nudge(1, 0);
  EXPECT_EQ(box->GetVertex(0), (TPoint{101, 100}));
  EXPECT_EQ(handles.Selected(), box.get());
  EXPECT_EQ(handles.Bounds, (TRect{99, 98, 164, 143}));
  EXPECT_TRUE(host.WasInvalidated({93, 93, 168, 148}));
  EXPECT_TRUE(host.WasInvalidated({94, 93, 169, 148}));
  EXPECT_EQ(log, (std::vector<std::string>{"moved"}));
}

// --- Sizing ---

struct TSizingCase {
  const char* Name;
  TPoint Grab;  // in the control's 65 by 45
  TPoint Pointer;
  bool Snap;
  TRect Expected;  // the box's vertices afterwards
};

class SizingTest : public HandlesTest, public ::testing::WithParamInterface<TSizingCase> {};

// The pointer's snapped position becomes the grabbed corner: (121, 112) puts the top left at (120,
// 110). Repeating the last move must not report a second "sizing".
TEST_P(SizingTest, TheGrabbedCornerFollowsAndTheOppositeOneStays) {
  const TSizingCase& c = GetParam();
  LogEvents();
  auto box = Box({100, 100}, {160, 140});
  handles.Select(box.get());
  handles.Grid.SnapToGrid = c.Snap;
  GrabLocal(c.Grab);
  MoveTo(c.Pointer);
  EXPECT_EQ(VertexBox(*box), c.Expected);
  MoveTo(c.Pointer);  // at the minimum, further moves change nothing
  EXPECT_EQ(VertexBox(*box), c.Expected);
  EXPECT_EQ(log, (std::vector<std::string>{"sizing"}));
}

// Past the minimum, the edge stops 14 short of the opposite side, at 160 - 14 = 146 and 140 - 14 =
// 126. Snapping comes after that limit, so these become 150 and 130 and the snapped box ends up 10
// by 10, under the minimum itself.
INSTANTIATE_TEST_SUITE_P(
    Handles, SizingTest,
    ::testing::Values(
        TSizingCase{"TopLeft", {2, 2}, {121, 112}, true, {120, 110, 160, 140}},
        TSizingCase{"TopLeftPastMinimum", {2, 2}, {400, 400}, false, {146, 126, 160, 140}},
        TSizingCase{"TopLeftPastMinimumSnapped", {2, 2}, {400, 400}, true, {150, 130, 160, 140}},
        TSizingCase{"TopRight", {62, 2}, {191, 91}, true, {100, 90, 190, 140}},
        TSizingCase{"BottomRight", {62, 42}, {181, 151}, true, {100, 100, 180, 150}},
        TSizingCase{"BottomRightPastMinimum", {62, 42}, {0, 0}, false, {100, 100, 114, 114}},
        TSizingCase{"BottomLeft", {2, 42}, {81, 171}, true, {80, 100, 160, 170}}),
    ByName<TSizingCase>);

// 149 - 14 = 135 leaves a remainder of 15 on a grid of 30, which is the half and rounds up to 150,
// past the side at 149. Such a step is dropped whole: the box keeps its size and no event is sent.
TEST_F(HandlesTest, SizingNeverMirrorsWhenTheGridCarriesTheMinimumPastTheOppositeSide) {
  LogEvents();
  auto box = Box({100, 100}, {149, 149});
  handles.Select(box.get());
  handles.Grid.GridSize = 30;  // the minimum edge 135 snaps to 150, beyond the right side
  GrabLocal({2, 2});
  MoveTo({400, 400});
  EXPECT_EQ(VertexBox(*box), (TRect{100, 100, 149, 149}));
  EXPECT_TRUE(log.empty());
}

// The control is 14 wide only because of the minimum size; the line itself has no width. Moving
// the pointer 30 to the right therefore leaves both ends at x = 100, and only the height follows.
TEST_F(HandlesTest, SizingAStraightLineStretchesItOnlyAlongItself) {
  auto line = Line<TPolyline>({{100, 100}, {100, 160}});
  handles.Select(line.get());
  handles.Grid.SnapToGrid = false;
  ASSERT_EQ(handles.Bounds, (TRect{93, 98, 107, 163}));
  GrabLocal({11, 62});  // bottom-right
  MoveTo({134, 190});
  EXPECT_EQ(line->GetPoint(0).X, 100);
  EXPECT_EQ(line->GetPoint(1).X, 100);
  EXPECT_EQ(line->GetVertex(1), (TPoint{100, 188}));
}

// --- Rotating ---

TEST_F(HandlesTest, RotatingWithAStepOf90TurnsInQuarterTurns) {
  LogEvents();
  auto box = Box({100, 100}, {160, 120});
  handles.Select(box.get());
  handles.Grid.RotationStep = 90;
  // The box is 20 high, so the control is 65 by 25 and the knob's middle is at y = 12.
  GrabLocal({62, 12});
  ASSERT_EQ(host.Cursor, crDigitalHand);
  const TPointF centre{130, 110};
  struct TStep {
    double Pointer;
    double Turned;
  };
  // Angles are absolute, measured from the x axis, and always turn the original box rather than
  // adding up. Pointer angles 80 and 100 both snap to 90, so the third step changes nothing and
  // five moves report four events.
  for (TStep step :
       {TStep{10, 0}, TStep{80, 90}, TStep{100, 90}, TStep{150, 180}, TStep{300, 270}}) {
    MoveTo(PointerAt(step.Pointer));
    const TPointF expected = RotatedAbout({100, 100}, centre, step.Turned);
    EXPECT_EQ(box->GetVertex(0), (TPoint{RoundToInt(expected.X), RoundToInt(expected.Y)}))
        << "pointer at " << step.Pointer;
  }
  // Each press starts from 360, so even the first snap to 0 is a (full) turn.
  EXPECT_EQ(log, (std::vector<std::string>{"rotating", "rotating", "rotating", "rotating"}));
}

TEST_F(HandlesTest, RotatingWithoutSnappingFollowsThePointer) {
  auto box = Box({100, 100}, {160, 120});
  handles.Select(box.get());
  handles.Grid.SnapToGrid = false;
  GrabLocal({62, 12});
  // Gives about 34 degrees, then about 116. The second is again compared with the unturned corner,
  // which would fail if the turns accumulated. Unrounded points are compared, since vertices are
  // whole numbers and would hide small errors.
  for (TPoint offset : {TPoint{33, 22}, TPoint{-17, 35}}) {
    const TPointF c = ControlCentre();
    const TPoint pointer{static_cast<int>(c.X) + offset.X, static_cast<int>(c.Y) + offset.Y};
    const double angle = std::atan2(offset.Y, offset.X) * 180 / std::numbers::pi;
    MoveTo(pointer);
    const TPointF expected = RotatedAbout({100, 100}, {130, 110}, angle);
    EXPECT_NEAR(box->GetPoint(0).X, expected.X, 2e-3);
    EXPECT_NEAR(box->GetPoint(0).Y, expected.Y, 2e-3);
  }
}

// --- Pressing past the selection ---

TEST_F(HandlesTest, APressInsideTheBoxButOffTheDeviceGivesTheSelectionUp) {
  // The control's rectangle covers the pins and the gap beside the body, so a press can be on the
  // control without being on the device. The selection is then dropped, and OnDetach gets the
  // point in surface coordinates, (110, 100), not in the control's own.
  TTestGate gate;  // a 10 by 10 body with pins 20 to either side
  gate.ShowPins = true;
  gate.Move(100, 100);
  gate.UpdateVertices();
  handles.Select(&gate);
  TGraphicObject* given = nullptr;
  TPoint at;
  bool lost = false;
  handles.OnDetach = [&](TGraphicObject* object, int x, int y, bool selectionLost) {
    given = object;
    at = {x, y};
    lost = selectionLost;
  };
  GrabAt({110, 100});  // between the body and the right pin
  EXPECT_EQ(given, &gate);
  EXPECT_EQ(at, (TPoint{110, 100}));
  EXPECT_TRUE(lost);
  EXPECT_EQ(handles.SelectionCount(), 0);
  EXPECT_FALSE(handles.Visible);
}

// The press at (7, 7) in the control is reported as 98 + 7 = 105 in both directions. The selection
// stays, so there is still an object for the menu to act on.
TEST_F(HandlesTest, ARightPressAsksForThePopUpMenuAtTheSurfacePoint) {
  auto box = Box({100, 100}, {160, 140});
  handles.Select(box.get());
  TPoint at;
  handles.OnPopup = [&](int x, int y) { at = {x, y}; };
  GrabLocal({7, 7}, TMouseButton::Right);  // off the box: still no give-up
  EXPECT_EQ(at, (TPoint{105, 105}));
  EXPECT_EQ(handles.Selected(), box.get());
}

// --- Vertex editing ---

class VertexEditingTest : public HandlesTest {
 protected:
  std::unique_ptr<TWire> wire = Line<TWire>({{100, 100}, {150, 100}, {150, 150}, {200, 150}});

  // The callbacks are in place before the wire is selected. Its four points give two fixed ends
  // and two bends, vertices 1 and 2, that can be dragged.
  void SetUp() override {
    LogEvents();
    handles.Select(wire.get());
    handles.SetVertexEditing(true);
  }
};

TEST_F(VertexEditingTest, KeepsTheWireEndsAndWidensTheControl) {
  EXPECT_TRUE(handles.VertexEditing());
  EXPECT_TRUE(wire->EndsFixed);
  EXPECT_TRUE(wire->EditVertices);
  // Six units wider on every side than the ordinary control, which would be {98, 98, 203, 153}.
  EXPECT_EQ(handles.Bounds, (TRect{92, 92, 209, 159}));
  struct TVertexCase {
    TPoint At;
    int Cursor;
  };
  // The first and last points are the wire's ends and offer nothing. A bend is also found from a
  // unit away, as at (151, 101).
  for (TVertexCase c :
       {TVertexCase{{100, 100}, crDefault}, TVertexCase{{151, 101}, crDigitalArrow},
        TVertexCase{{150, 150}, crDigitalArrow}, TVertexCase{{200, 150}, crDefault}}) {
    HoverAt(c.At);
    EXPECT_EQ(host.Cursor, c.Cursor) << c.At.X << "," << c.At.Y;
  }
}

// With nothing changed, even the release stays silent: neither a move nor a hand-back is logged.
TEST_F(VertexEditingTest, TheEndsCannotBeGrabbed) {
  GrabAt({100, 100});
  MoveTo({130, 130});
  ReleaseAt({130, 130});
  EXPECT_EQ(wire->FirstVertex(), (TPoint{100, 100}));
  EXPECT_EQ(VertexBox(*wire), (TRect{100, 100, 200, 150}));
  EXPECT_TRUE(log.empty());
  EXPECT_FALSE(handles.Changed());
}

// The bend lands on the snapped pointer: (163, 96) gives (160, 100) and (177, 84) gives (180, 80).
// Unlike moving a whole object, the steps send no "moving"; only the release reports.
TEST_F(VertexEditingTest, DraggingABendMovesItToSnappedPoints) {
  GrabAt({151, 101});
  MoveTo({163, 96});
  EXPECT_EQ(wire->GetVertex(1), (TPoint{160, 100}));
  MoveTo({177, 84});
  EXPECT_EQ(wire->GetVertex(1), (TPoint{180, 80}));
  EXPECT_TRUE(host.WasInvalidated({93, 73, 208, 158}));
  ReleaseAt({177, 84});
  EXPECT_TRUE(handles.Changed());
  // Reported as a move (the surface marks the circuit modified), then handed back so that the
  // surface re-selects it (a wire goes back into vertex editing there).
  EXPECT_EQ(log, (std::vector<std::string>{"moved", "detach"}));
  // The handler in LogEvents only selects the wire again, so here nothing turns vertex editing
  // back on.
  EXPECT_FALSE(wire->EditVertices);
}

// Two ways out are covered, switching it off and clearing the selection. Both must reset the flag
// on the wire itself, which outlives the selection. Switching off also shrinks the control to its
// ordinary bounds and repaints the area.
TEST_F(VertexEditingTest, EndingIt) {
  host.Invalidations.clear();
  handles.SetVertexEditing(false);
  EXPECT_FALSE(wire->EditVertices);
  EXPECT_TRUE(host.WasInvalidated({93, 93, 208, 158}));
  EXPECT_EQ(handles.Bounds, (TRect{98, 98, 203, 153}));

  handles.SetVertexEditing(true);
  handles.ClearSelection();
  EXPECT_FALSE(wire->EditVertices);
  EXPECT_FALSE(handles.VertexEditing());
}

TEST_F(HandlesTest, APolygonsVerticesCanAllBeGrabbed) {
  auto box = Box({100, 100}, {160, 140});
  // Set beforehand to show that vertex editing clears it for a polygon: a closed shape has no ends
  // to hold in place, so its first vertex can be dragged like the others.
  box->EndsFixed = true;
  handles.Select(box.get());
  handles.SetVertexEditing(true);
  EXPECT_FALSE(box->EndsFixed);
  GrabAt({100, 100});
  MoveTo({88, 91});
  EXPECT_EQ(box->GetVertex(0), (TPoint{90, 90}));
}

// --- Releasing ---

TEST_F(HandlesTest, AfterTheFirstChangeEveryReleaseHandsTheSelectionBack) {
  LogEvents();
  auto box = Box({100, 100}, {160, 140});
  handles.Select(box.get());
  GrabAt({130, 120});
  ReleaseAt({130, 120});
  EXPECT_TRUE(log.empty());

  GrabAt({130, 120});
  MoveTo({150, 120});
  ReleaseAt({150, 120});
  EXPECT_EQ(log, (std::vector<std::string>{"moving", "moved", "detach"}));
  EXPECT_EQ(handles.Selected(), box.get());

  log.clear();
  GrabAt({150, 120});
  ReleaseAt({150, 120});
  EXPECT_EQ(log, (std::vector<std::string>{"detach"}));
  EXPECT_TRUE(handles.Changed());
}

struct TGestureCase {
  const char* Name;
  TPoint Grab;  // in the control's 65 by 45
  TPoint Pointer;
  std::vector<std::string> Events;
};

class GestureTest : public HandlesTest, public ::testing::WithParamInterface<TGestureCase> {};

// One pointer step per gesture, so each log has one progress event, one closing event and the
// hand-back, in that order. The rotating row ends at (130, 170), straight below the centre (130,
// 120), which is a quarter turn.
TEST_P(GestureTest, ReportsEachStepThenTheEndThenHandsBack) {
  LogEvents();
  auto box = Box({100, 100}, {160, 140});
  handles.Select(box.get());
  GrabLocal(GetParam().Grab);
  MoveTo(GetParam().Pointer);
  ReleaseAt(GetParam().Pointer);
  EXPECT_EQ(log, GetParam().Events);
}

INSTANTIATE_TEST_SUITE_P(
    Handles, GestureTest,
    ::testing::Values(TGestureCase{"Move", {32, 22}, {150, 130}, {"moving", "moved", "detach"}},
                      TGestureCase{"Size", {62, 42}, {181, 151}, {"sizing", "sized", "detach"}},
                      TGestureCase{
                          "Rotate", {62, 22}, {130, 170}, {"rotating", "rotated", "detach"}}),
    ByName<TGestureCase>);

}  // namespace
}  // namespace velmora
