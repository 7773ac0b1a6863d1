/*
 * Tests single shapes, open polylines and closed polygons, from their points to what they paint. A
 * shape keeps exact float points, which Move, Rotate and Scale change, and a cache of integer
 * vertices rounded from them. The tests therefore call UpdateVertices after a change before they
 * read vertices. Painting goes to a recording canvas, whose calls show the operation, colours and
 * points used. The last tests cover exact curves and the colours of the canvas schemes.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "model/Csegment.h"
#include "support/RecordingCanvas.h"

namespace velmora {
namespace {

using test::TRecordingCanvas;

std::vector<TPoint> VerticesOf(const TSegment& s) {
  return s.Vertices.Points();
}

// The casts are needed because braces do not allow an int variable to narrow to float.
std::unique_ptr<TPolygon> Square(int left, int top, int size) {
  auto p = std::make_unique<TPolygon>();
  p->AddPoints({{float(left), float(top)},
                {float(left + size), float(top)},
                {float(left + size), float(top + size)},
                {float(left), float(top + size)}});
  p->UpdateVertices();
  return p;
}

TEST(Segment, RotatingAboutAPointAndBackRestoresIntegerVertices) {
  TPolygon p;
  p.AddPoints({{3, 7}, {20, 7}, {20, 11}, {-4, 30}});
  p.UpdateVertices();
  const std::vector<TPoint> before = VerticesOf(p);
  // Rotate turns about the origin, so the moves bring (13, 5) there and back again. The first pass
  // takes (3, 7) to (-10, 2), then (-2, -10), then (11, -5); the second undoes it. Rounding to
  // vertices absorbs the small float errors of the turns.
  for (float angle : {90.0f, -90.0f}) {
    p.Move(-13, -5);
    p.Rotate(angle);
    p.Move(13, 5);
    p.UpdateVertices();
  }
  EXPECT_EQ(VerticesOf(p), before);
}

TEST(Segment, RotateTurnsClockwiseOnScreenAndScaleMirrors) {
  TPolyline line;
  line.AddPoints({{10, 0}});
  line.Rotate(90);
  line.UpdateVertices();
  EXPECT_EQ(line.FirstVertex(), (TPoint{0, 10}));  // right turns to below

  line.Scale(-1, 2);
  line.UpdateVertices();
  EXPECT_EQ(line.FirstVertex(), (TPoint{0, 20}));
  line.Move(-5, 0);
  line.UpdateVertices();
  EXPECT_EQ(line.FirstVertex(), (TPoint{-5, 20}));
}

TEST(Segment, VertexCacheRoundsHalvesToEven) {
  TPolyline line;
  line.AddPoints({{2.5f, 3.5f}, {-0.5f, 1.5f}});
  line.UpdateVertices();
  EXPECT_EQ(VerticesOf(line), (std::vector<TPoint>{{2, 4}, {0, 2}}));
}

TEST(Segment, ArcsStepTwelveDegreesWhileNotBeyondTheEnd) {
  TPolyline quarter;
  // The sweep of 180 degrees makes 15 steps of 12, and the start counts as well, hence 16 points.
  // Below, 350 degrees has room for 29 steps, so that arc stops at 348 with no extra point at its
  // end.
  quarter.AddArc(true, 0, 0, 270, 450, 10, 10);
  ASSERT_EQ(quarter.PointCount(), 16);
  EXPECT_NEAR(quarter.GetPoint(15).X, 0, 1e-4);  // 450 degrees: straight below, clockwise
  EXPECT_NEAR(quarter.GetPoint(15).Y, 10, 1e-4);

  TPolyline open;
  open.AddArc(true, 0, 0, 0, 350, 10, 10);
  ASSERT_EQ(open.PointCount(), 30);  // last at 348
  EXPECT_NEAR(open.GetPoint(29).Y, 10 * std::sin(348 * 3.14159265358979 / 180), 1e-4);

  TPolygon circle;
  circle.AddArc(true, 0, 0, 0, 360, 2, 2);
  circle.UpdateVertices();
  ASSERT_EQ(circle.PointCount(), 31);
  // The 30 steps of a full circle end on its start again. Vertices are compared, as the exact
  // points may differ by a float error.
  EXPECT_EQ(circle.FirstVertex(), circle.LastVertex());

  TPolyline counter;
  counter.AddArc(false, 5, 5, 90, 90, 3, 3);
  counter.UpdateVertices();
  EXPECT_EQ(counter.FirstVertex(), (TPoint{5, 2}));  // not clockwise: 90 degrees is above
}

TEST(Polyline, HitTestBandAndEnds) {
  TPolyline line;
  line.AddPoint({0, 0});
  line.AddPoint({20, 0});
  line.AddPoint({20, 20});

  // The hit band ends somewhere between 2 and 3 units from the line. HitPoint is the foot of the
  // perpendicular on the segment, not the point asked about.
  EXPECT_TRUE(line.HitTest(10, 2));  // squared distance 4
  EXPECT_EQ(line.HitSegment, 0);
  EXPECT_EQ(line.HitPoint, (TPoint{10, 0}));
  EXPECT_FALSE(line.HitTest(10, 3));  // squared distance 9

  EXPECT_TRUE(line.HitTest(22, 11));
  EXPECT_EQ(line.HitSegment, 1);
  EXPECT_EQ(line.HitPoint, (TPoint{20, 11}));

  // Beyond the start of the first segment, within 2 units of its end vertex.
  EXPECT_FALSE(line.HitTest(-1, 1));
}

TEST(Polyline, CoincidentVerticesAreNeverHit) {
  TPolyline dot;
  dot.AddPoint({5, 5});
  dot.AddPoint({5, 5});
  // A segment of no length has no direction to measure along, so even its own position is a miss.
  EXPECT_FALSE(dot.HitTest(5, 5));
}

TEST(Polygon, HitTestUsesTheAlternateRuleWithRegionEdges) {
  auto square = Square(0, 0, 10);
  EXPECT_TRUE(square->HitTest(0, 0));
  EXPECT_TRUE(square->HitTest(9, 9));
  EXPECT_FALSE(square->HitTest(10, 5));
  EXPECT_FALSE(square->HitTest(5, 10));
  EXPECT_FALSE(square->HitTest(-1, 5));

  // A five-pointed star drawn in one stroke covers its centre twice: unfilled, not hit.
  TPolygon star;
  star.AddPoints({{50, 0}, {79, 90}, {2, 35}, {98, 35}, {21, 90}});
  star.UpdateVertices();
  EXPECT_FALSE(star.HitTest(50, 50));
  EXPECT_TRUE(star.HitTest(50, 10));  // a point of the star
}

TEST(Segment, VertexHandlesHonourFixedEnds) {
  TPolyline line;
  line.AddPoint({0, 0});
  line.AddPoint({40, 0});
  int index = -1;
  // The square runs from (x - h, y - h) to (x + 2h, y + 2h), right and bottom edges excluded.
  EXPECT_TRUE(line.HitVertex(41, 3, index, 4));
  // Here h is half of the 4 passed, so the square about (40, 0) covers 38 to 43 across and -2 to 3
  // down. That puts 37 and 44 just outside.
  EXPECT_EQ(index, 1);
  EXPECT_TRUE(line.HitVertex(38, -2, index, 4));
  EXPECT_FALSE(line.HitVertex(44, 0, index, 4));
  EXPECT_FALSE(line.HitVertex(37, 0, index, 4));

  line.EndsFixed = true;
  EXPECT_FALSE(line.HitVertex(0, 0, index, 4));
  EXPECT_FALSE(line.HitVertex(40, 0, index, 4));
  line.EditVertices = true;
  TRecordingCanvas canvas;
  line.Paint(canvas);
  EXPECT_TRUE(canvas.CallsOf("Rectangle").empty());

  // With two points both were ends and had no handle. The third point makes (40, 0) a middle
  // vertex, the one handle now drawn.
  line.AddPoint({40, 40});
  TRecordingCanvas withMiddle;
  line.Paint(withMiddle);
  auto handles = withMiddle.CallsOf("Rectangle");
  ASSERT_EQ(handles.size(), 1u);
  EXPECT_EQ(handles[0].Rect, (TRect{38, -2, 44, 4}));
  EXPECT_EQ(handles[0].Brush.Color, clWhite);
  EXPECT_EQ(handles[0].Pen.Color, clBlack);
}

TEST(Segment, BoundsAndExtent) {
  TPolyline line;
  EXPECT_EQ(line.GetExtent(), FloatExtent{});
  line.AddPoint({10, 20});
  line.AddPoint({30, 25});
  line.Pen.Width = 3;
  // The first 1 is half the pen's width of 3, rounded down; the rest is a margin of 1 before and 2
  // past the far side. This gives (8, 18, 33, 28), while the extent below leaves the pen out.
  EXPECT_EQ(line.GetBounds(), (TRect{10 - 1 - 1, 20 - 1 - 1, 30 + 1 + 2, 25 + 1 + 2}));
  EXPECT_EQ(line.GetExtent(), (FloatExtent{10, 30, 20, 25}));
  EXPECT_EQ(line.GetCentre(), (TPointF{20, 22.5f}));
}

TEST(Segment, PaintSelectsOwnPenAndBrushAndRestoresThem) {
  auto square = Square(0, 0, 10);
  square->Pen = {RGB(1, 2, 3), 2};
  square->Brush.Color = RGB(9, 9, 9);
  TRecordingCanvas canvas;
  canvas.Pen.Color = RGB(200, 0, 0);
  square->Paint(canvas);

  ASSERT_EQ(canvas.Calls.size(), 1u);
  EXPECT_EQ(canvas.Calls[0].Op, "Polygon");
  EXPECT_EQ(canvas.Calls[0].Pen.Color, RGB(1, 2, 3));
  EXPECT_EQ(canvas.Calls[0].Brush.Color, RGB(9, 9, 9));
  EXPECT_EQ(canvas.Pen.Color, RGB(200, 0, 0));
  EXPECT_EQ(canvas.Brush.Color, clWhite);

  // An unfinished polygon is painted as an open line, with no closing edge.
  square->Unfinished = true;
  TRecordingCanvas open;
  square->Paint(open);
  ASSERT_EQ(open.Calls.size(), 1u);
  EXPECT_EQ(open.Calls[0].Op, "Polyline");
}

TEST(Segment, ClearRemovesPointsAndCache) {
  auto square = Square(0, 0, 10);
  square->Clear();
  EXPECT_EQ(square->PointCount(), 0);
  EXPECT_EQ(square->Vertices.Count(), 0);
  // Without vertices FirstVertex gives the zero point, so callers that must tell it from a real
  // (0, 0) need the count.
  EXPECT_EQ(square->FirstVertex(), (TPoint{}));
}

}  // namespace
}  // namespace velmora

namespace velmora {
namespace {

// A screen that asks for exact curves gets an arc's own points; whole-unit shapes, and every
// canvas that does not ask, get the vertices.
TEST(Segment, CurvesGoThroughTheirExactPointsOnlyWhereTheScreenAsksForThem) {
  TPolygon circle;
  circle.AddArc(true, 0, 0, 0, 360, 5, 5);
  circle.UpdateVertices();
  TPolyline arc;
  arc.AddArc(true, 0, 0, 270, 450, 15, 15);
  arc.UpdateVertices();
  std::unique_ptr<TPolygon> square = Square(0, 0, 10);
  struct Case {
    const TSegment* Shape;
    bool Exact;
    const char* Want;
  };
  // The square asks for exact curves too but stays a Polygon, since its points are whole units and
  // the vertices lose nothing.
  const Case cases[] = {
      {&circle, false, "Polygon"}, {&circle, true, "PolygonF"},     {&arc, false, "Polyline"},
      {&arc, true, "PolylineF"},   {square.get(), true, "Polygon"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Want);
    TRecordingCanvas canvas;
    canvas.Screen.ExactCurves = c.Exact;
    c.Shape->Paint(canvas);
    ASSERT_EQ(canvas.Calls.size(), 1u);
    const test::TCanvasCall& call = canvas.Calls[0];
    EXPECT_EQ(call.Op, c.Want);
    if (call.FloatPoints.empty()) {
      EXPECT_EQ(call.Points, VerticesOf(*c.Shape));
    } else {
      EXPECT_EQ(call.FloatPoints, c.Shape->Points);
    }
  }
}

TEST(CanvasScheme, ShowsWhiteAndBlackInItsOwnColoursAndStatesByValue) {
  const TCanvasScheme& dark = *SchemeOf(TSchemeKind::Dark);
  // Classic has no scheme object, so a caller must check for null before using the result.
  EXPECT_EQ(SchemeOf(TSchemeKind::Classic), nullptr);
  struct Case {
    TColor Stored, Shown;
  };
  for (const Case c : {Case{clWhite, dark.Paper}, Case{clBlack, dark.Ink},
                       Case{RGB(255, 0, 0), RGB(255, 0, 0)}, Case{clSilver, clSilver}}) {
    EXPECT_EQ(dark.Shown(c.Stored), c.Shown) << c.Stored;
  }
  for (const TSchemeKind kind : {TSchemeKind::HighContrast, TSchemeKind::Dark}) {
    const TCanvasScheme& scheme = *SchemeOf(kind);
    EXPECT_EQ(scheme.StateColour(1, false), scheme.High);
    EXPECT_EQ(scheme.StateColour(0, false), scheme.Low);
    // Low covers -1 as well as 0, although the lowest bit of -1 is set. The flag in the next check
    // outranks the value: 1 with it gives TriState, not High.
    EXPECT_EQ(scheme.StateColour(-1, false), scheme.Low);
    EXPECT_EQ(scheme.StateColour(1, true), scheme.TriState);
    EXPECT_NE(scheme.High, scheme.Low);
    EXPECT_NE(scheme.TriState, scheme.High);
    EXPECT_EQ(scheme.WireWidth, 2);
  }
}

}  // namespace
}  // namespace velmora
