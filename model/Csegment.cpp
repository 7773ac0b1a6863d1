/*
 * Implements shapes that hold float model points together with a rounded vertex cache. Rotating,
 * scaling, moving and adding points in bulk change only the points, while hit tests, bounds and
 * most drawing read the cache, so UpdateVertices has to run after such an edit. The polygon and
 * polyline build on the shared segment code, adding their own hit test and painting, and leave the
 * vertex handles to the base Paint.
 */
#include "model/Csegment.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <utility>

namespace velmora {

namespace {

constexpr float kArcStep = 12.0f;
// Compared with a squared distance, so a click reaches about 2.2 units from the line.
constexpr float kEdgeTolerance = 5.0f;

// The sine and cosine of an arc's angle in degrees. Arcs mostly run over whole steps from 0
// (the outlines of gates, the circles of joints): those come from a table worked out alike.
struct TSineCosine {
  double Sin;
  double Cos;
};

TSineCosine SineCosineOf(float degrees) {
  const double radians = degrees * std::numbers::pi / 180;
  return {std::sin(radians), std::cos(radians)};
}

// Looks the angle up by its nearest step and uses the entry only if it matches exactly, so the
// result equals a direct calculation. 24 finds entry 2; 30 rounds to entry 3, which holds 36, and
// is worked out directly.
TSineCosine ArcSineCosine(float degrees) {
  constexpr int kSteps = static_cast<int>(360 / kArcStep);
  static const auto table = [] {
    std::array<std::pair<float, TSineCosine>, kSteps + 1> angles{};
    for (int i = 0; i <= kSteps; ++i) {
      const float angle = kArcStep * static_cast<float>(i);
      angles[static_cast<std::size_t>(i)] = {angle, SineCosineOf(angle)};
    }
    return angles;
  }();
  const long i = std::lround(degrees / kArcStep);
  if (i >= 0 && i <= kSteps && table[static_cast<std::size_t>(i)].first == degrees) {
    return table[static_cast<std::size_t>(i)].second;
  }
  return SineCosineOf(degrees);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// TSegment

void TSegment::Write(TSerializeWriter& writer) const {
  // Read takes these fields in the same order. The pen's style and mode are not stored.
  writer.WriteInt(static_cast<std::int32_t>(Pen.Color));
  writer.WriteInt(Pen.Width);
  WritePoints(writer, Points);
}

void TSegment::Read(TSerializeReader& reader) {
  Pen.Color = static_cast<TColor>(reader.ReadInt());
  Pen.Width = reader.ReadInt();
  Points = ReadPoints(reader);
  // The cache is not in the stream, so it is rebuilt from the points just read.
  UpdateVertices();
}

void TSegment::Clear() {
  Points.clear();
  Vertices.Clear();
}

bool TSegment::HitTest(int, int) {
  return false;
}

void TSegment::Paint(TCanvas& canvas) const {
  // Subclasses call this after drawing themselves, so that the handles lie on top.
  if (EditVertices) PaintVertexHandles(canvas, VertexHandleSize);
}

void TSegment::Rotate(float angle) {
  auto r = static_cast<float>(angle * std::numbers::pi / 180);
  double c = std::cos(static_cast<double>(r));
  double s = std::sin(static_cast<double>(r));
  for (TFloatPoint& p : Points) {
    // Both old coordinates are needed for both results, so they are copied before p.X is
    // overwritten. A turn of 90 takes (1, 0) to (0, 1), which is clockwise on screen.
    double x = p.X;
    double y = p.Y;
    p.X = static_cast<float>(c * x - s * y);
    p.Y = static_cast<float>(c * y + s * x);
  }
}

void TSegment::Scale(float sx, float sy) {
  for (TFloatPoint& p : Points) {
    p.X *= sx;
    p.Y *= sy;
  }
}

void TSegment::Move(float dx, float dy) {
  for (TFloatPoint& p : Points) {
    p.X += dx;
    p.Y += dy;
  }
}

void TSegment::UpdateVertices() {
  // Sizes the cache to the points first, since SetPoint cannot grow it.
  Vertices.SetLength(PointCount());
  for (int i = 0; i < PointCount(); ++i) {
    const TFloatPoint& p = GetPoint(i);
    Vertices.SetPoint(i, RoundToInt(p.X), RoundToInt(p.Y));
  }
}

void TSegment::DrawLine(TCanvas& canvas, bool closed) const {
  const auto between = [](const TFloatPoint& p) {
    return p.X != std::floor(p.X) || p.Y != std::floor(p.Y);
  };
  // One point off the whole units is enough to send the entire line through the exact points.
  if (canvas.Screen.ExactCurves && std::ranges::any_of(Points, between)) {
    if (closed) {
      canvas.PolygonF(Points);
    } else {
      canvas.PolylineF(Points);
    }
  } else if (closed) {
    Vertices.DrawPolygon(canvas);
  } else {
    Vertices.DrawPolyline(canvas);
  }
}

TRect TSegment::GetBounds() const {
  return BoundsOf(Vertices);
}

TRect TSegment::BoundsOf(const TMapVertices& vertices) const {
  if (vertices.Count() == 0) return {};
  TPoint first = vertices.GetPoint(0);
  TRect r{first.X, first.Y, first.X, first.Y};
  for (const TPoint& v : vertices.Points()) {
    r.Left = std::min(r.Left, v.X);
    r.Right = std::max(r.Right, v.X);
    r.Top = std::min(r.Top, v.Y);
    r.Bottom = std::max(r.Bottom, v.Y);
  }
  int h = Pen.UsedWidth() / 2;
  // Widens by half the pen plus a margin, one unit more at the right and bottom. With pen width 3,
  // vertices from 10 to 20 give bounds from 8 to 23.
  return {r.Left - h - 1, r.Top - h - 1, r.Right + h + 2, r.Bottom + h + 2};
}

FloatExtent TSegment::GetExtent() const {
  FloatExtent extent;
  for (const TFloatPoint& p : Points)
    extent.Include(p.X, p.Y);
  return extent;
}

void TSegment::AddPoint(TPoint p) {
  Points.push_back({static_cast<float>(p.X), static_cast<float>(p.Y)});
  // Rebuilds the whole cache on each call; for many points AddPoints and one UpdateVertices do
  // less work.
  UpdateVertices();
}

void TSegment::AddFloatPoint(const TFloatPoint& p) {
  Points.push_back(p);
  UpdateVertices();
}

void TSegment::AddPoints(std::initializer_list<TPointF> points) {
  Points.insert(Points.end(), points.begin(), points.end());
}

void TSegment::AddArc(bool clockwise, float cx, float cy, float startAngle, float endAngle,
                      float rx, float ry) {
  for (int step = 0;; ++step) {
    // Multiplied out from the start rather than summed, so rounding errors do not build up and
    // whole steps still match the table.
    float a = startAngle + kArcStep * static_cast<float>(step);
    // The end is included only when a step lands on it: 0 to 90 gives eight points, the last at
    // 84, and 0 to 360 gives 31, the last closing on the first. Written negated so that a NaN
    // angle also ends the loop.
    if (!(a <= endAngle)) break;
    const TSineCosine angle = ArcSineCosine(a);
    double dy = ry * angle.Sin;
    Points.push_back({static_cast<float>(cx + rx * angle.Cos),
                      static_cast<float>(clockwise ? cy + dy : cy - dy)});
  }
}

void TSegment::SetPoint(int i, TPoint p) {
  // Throws std::out_of_range for a bad index, before anything changes.
  TFloatPoint& point = GetPoint(i);
  point.X = static_cast<float>(p.X);
  point.Y = static_cast<float>(p.Y);
  UpdateVertices();
}

TPoint TSegment::FirstVertex() const {
  // Without vertices the result is the default point, which a caller cannot tell from a real
  // vertex there.
  return Vertices.Count() == 0 ? TPoint{} : Vertices.GetPoint(0);
}

TPoint TSegment::LastVertex() const {
  return Vertices.Count() == 0 ? TPoint{} : Vertices.GetPoint(Vertices.Count() - 1);
}

bool TSegment::HitVertex(int x, int y, int& index, int handleSize) const {
  // Passes EndsFixed just as the painting of handles does, so a vertex without a handle cannot be
  // hit.
  return Vertices.HitVertex(x, y, EndsFixed, index, handleSize);
}

void TSegment::PaintVertexHandles(TCanvas& canvas, int handleSize) const {
  Vertices.DrawHandles(canvas, handleSize, EndsFixed);
}

// ---------------------------------------------------------------------------------------------
// TPolygon

void TPolygon::Write(TSerializeWriter& writer) const {
  // The segment's part comes first, and Read relies on that. Only the brush colour is stored, not
  // its style.
  TSegment::Write(writer);
  writer.WriteInt(static_cast<std::int32_t>(Brush.Color));
}

void TPolygon::Read(TSerializeReader& reader) {
  TSegment::Read(reader);
  Brush.Color = static_cast<TColor>(reader.ReadInt());
}

bool TPolygon::HitTest(int x, int y) {
  // Tests the whole interior, whatever the brush style, and even while Unfinished is set.
  return Vertices.PtInPolygon(x, y);
}

void TPolygon::Paint(TCanvas& canvas) const {
  PaintShape(canvas, *this);
  TSegment::Paint(canvas);
}

// Takes only the points from shape; pen, brush and Unfinished come from this polygon. A given
// colour replaces both outline and fill.
void TPolygon::PaintShape(TCanvas& canvas, const TSegment& shape,
                          std::optional<TColor> colour) const {
  TPenBrushKeeper keep(canvas);
  canvas.Pen = Pen;
  canvas.Brush = Brush;
  if (colour) canvas.Pen.Color = canvas.Brush.Color = *colour;
  shape.DrawLine(canvas, !Unfinished);
}

// ---------------------------------------------------------------------------------------------
// TPolyline

bool TPolyline::HitTest(int x, int y) {
  // HitSegment and HitPoint change only on a hit; after a miss they keep their earlier values.
  return Vertices.HitEdge(x, y, HitSegment, HitPoint, kEdgeTolerance);
}

void TPolyline::Paint(TCanvas& canvas) const {
  {
    // The inner block ends the keeper's life before the handles are painted. The brush is left
    // alone, as an open line has no fill.
    TPenBrushKeeper keep(canvas);
    canvas.Pen = Pen;
    DrawLine(canvas, false);
  }
  TSegment::Paint(canvas);
}

}  // namespace velmora
