#pragma once

// Csegment.h: TSegment, TPolygon and TPolyline.

#include <initializer_list>
#include <memory>
#include <optional>
#include <vector>

#include "model/Cfloat.h"
#include "model/Cgobject.h"
#include "model/Cmapvert.h"

namespace velmora {

// A shape made of a list of model points, with its integer vertex cache.
class TSegment : public TGraphicObject {
 public:
  static constexpr const char* StaticClassName = "TSegment";

  bool EndsFixed = false;  // first and last vertex carry no handle and are never hit as vertices
  bool EditVertices = false;
  int VertexHandleSize = 4;
  TMapVertices Vertices;
  std::vector<TFloatPoint> Points;
  TPen Pen;

  const char* ClassName() const override { return StaticClassName; }
  void Write(TSerializeWriter& writer) const override;
  void Read(TSerializeReader& reader) override;

  void Clear() override;
  bool HitTest(int x, int y) override;
  void Paint(TCanvas& canvas) const override;
  void Rotate(float angle) override;
  void Scale(float sx, float sy) override;
  void Move(float dx, float dy) override;
  void UpdateVertices() override;
  TRect GetBounds() const override;
  FloatExtent GetExtent() const override;

  // Draws the line through the points, closed as a polygon or open, with the canvas's pen and
  // brush: through the exact points when the screen asks for them and some lie between whole
  // units (an arc's do), else through the vertices.
  void DrawLine(TCanvas& canvas, bool closed) const;

  void AddPoint(TPoint p);
  void AddFloatPoint(const TFloatPoint& p);
  // Appends points without updating the cache; constructors build their shapes with it.
  void AddPoints(std::initializer_list<TPointF> points);
  // Points of an elliptic arc every 12 degrees from start while not beyond end; clockwise on
  // screen when the flag is set. No cache update.
  void AddArc(bool clockwise, float cx, float cy, float startAngle, float endAngle, float rx,
              float ry);
  void SetPoint(int i, TPoint p);
  TFloatPoint& GetPoint(int i) { return Points.at(static_cast<std::size_t>(i)); }
  const TFloatPoint& GetPoint(int i) const { return Points.at(static_cast<std::size_t>(i)); }
  int PointCount() const { return static_cast<int>(Points.size()); }

  TPoint GetVertex(int i) const { return Vertices.GetPoint(i); }
  TPoint FirstVertex() const;
  TPoint LastVertex() const;
  bool HitVertex(int x, int y, int& index, int handleSize) const;
  void PaintVertexHandles(TCanvas& canvas, int handleSize) const;

 protected:
  // The bounds of these vertices drawn with this shape's pen.
  TRect BoundsOf(const TMapVertices& vertices) const;
};

// A closed, filled shape.
class TPolygon : public TSegment {
 public:
  static constexpr const char* StaticClassName = "TPolygon";

  bool Unfinished = false;  // still being drawn: painted as an open line without fill
  TBrush Brush;

  const char* ClassName() const override { return StaticClassName; }
  void Write(TSerializeWriter& writer) const override;
  void Read(TSerializeReader& reader) override;

  bool HitTest(int x, int y) override;
  void Paint(TCanvas& canvas) const override;

 protected:
  // The shape's outline drawn as this polygon, in its pen and brush, or in the colour given.
  void PaintShape(TCanvas& canvas, const TSegment& shape,
                  std::optional<TColor> colour = std::nullopt) const;
};

// An open line.
class TPolyline : public TSegment {
 public:
  static constexpr const char* StaticClassName = "TPolyline";

  // Results of the last HitTest: the nearest point on the line and the segment hit.
  TPoint HitPoint;
  int HitSegment = 0;

  const char* ClassName() const override { return StaticClassName; }

  bool HitTest(int x, int y) override;
  void Paint(TCanvas& canvas) const override;
};

}  // namespace velmora
