#pragma once

// cCanvas.h: TCanvas, with its pens, brushes, fonts and text options.
// The one drawing interface through which everything in the system paints. The platform layer
// implements it on a real painter; tests use a canvas that records the calls.

#include <algorithm>
#include <climits>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "model/cCanvasScheme.h"
#include "model/cUtils.h"

namespace velmora {

enum class TPenStyle { Solid, Dot };
// Exclusive-or modes draw rubber bands and drag outlines that a second drawing erases.
enum class TPenMode { Copy, Xor, NotXor };

struct TPen {
  // Far wider than anything drawn, and small enough that no sum of coordinates and widths
  // overflows.
  static constexpr int MaxUsedWidth = 1 << 16;

  TColor Color = clBlack;
  int Width = 1;  // as stored, whatever a file says
  TPenStyle Style = TPenStyle::Solid;
  TPenMode Mode = TPenMode::Copy;
  friend bool operator==(const TPen&, const TPen&) = default;

  // The width that drawing and measuring use.
  int UsedWidth() const { return std::clamp(Width, 0, MaxUsedWidth); }
};

enum class TBrushStyle { Solid, Clear };

struct TBrush {
  TColor Color = clWhite;
  TBrushStyle Style = TBrushStyle::Solid;
  friend bool operator==(const TBrush&, const TBrush&) = default;
};

struct TFont {
  std::string Name = "Arial";
  // Negative: the character height in pixels; positive: the cell height.
  int Height = -9;
  // Tenths of a degree, counter-clockwise on screen.
  int Escapement = 0;
  int Weight = 400;
  bool Italic = false;
  bool Underline = false;
  TColor Color = clBlack;
  friend bool operator==(const TFont&, const TFont&) = default;
};

enum class THorzAlign { Left, Centre, Right };
enum class TVertAlign { Top, Baseline, Bottom };

struct TTextOptions {
  THorzAlign Horizontal = THorzAlign::Left;
  TVertAlign Vertical = TVertAlign::Top;
  bool Transparent = true;
  TColor BackColor = clWhite;
  friend bool operator==(const TTextOptions&, const TTextOptions&) = default;
};

class TCanvas {
 public:
  virtual ~TCanvas() = default;

  TPen Pen;
  TBrush Brush;
  TFont Font;
  // The model point that appears at the canvas's top-left corner: painting a visible part of the
  // surface, printing and previews shift the view, never the objects.
  TPoint ViewOrigin;
  static constexpr TRect Everywhere() { return {INT_MIN, INT_MIN, INT_MAX, INT_MAX}; }
  // The part of the model that the painting shows. Lists leave out the objects whose bounds lie
  // wholly outside it; it covers everything unless the painter narrows it (the drawing surface
  // does, to its visible part).
  TRect PaintArea = Everywhere();
  // What the screen adds; files, prints and pictures leave it as it is.
  TScreenOptions Screen;

  // Whether an object with these bounds may show; bounds that cover nothing are painted anyway.
  bool Shows(const TRect& bounds) const {
    return bounds.IsEmpty() || RectsOverlap(bounds, PaintArea);
  }

  virtual void MoveTo(int x, int y) = 0;
  virtual void LineTo(int x, int y) = 0;
  virtual void Polyline(std::span<const TPoint> points) = 0;
  // Outlined with the pen and filled with the brush by the alternate (even-odd) rule.
  virtual void Polygon(std::span<const TPoint> points) = 0;
  // The same through points between whole units, which a canvas that cannot place them rounds.
  virtual void PolylineF(std::span<const TPointF> points) { Polyline(Rounded(points)); }
  virtual void PolygonF(std::span<const TPointF> points) { Polygon(Rounded(points)); }
  virtual void Rectangle(const TRect& r) = 0;
  virtual void Ellipse(const TRect& r) = 0;
  virtual void FillRect(const TRect& r) = 0;
  // Several rectangles in the brush (the marks on a level's pins) in one call.
  virtual void FillRects(std::span<const TRect> rects) {
    for (const TRect& r : rects)
      FillRect(r);
  }
  // A dotted frame drawn by exclusive-or: drawing it again removes it.
  virtual void DrawFocusRect(const TRect& r) = 0;
  virtual void SetPixel(int x, int y, TColor color) = 0;
  // Several pixels of one colour (a row of grid dots) in one call.
  virtual void SetPixels(std::span<const TPoint> points, TColor color) {
    for (const TPoint& p : points)
      SetPixel(p.X, p.Y, color);
  }
  virtual void TextOut(int x, int y, std::string_view text, const TTextOptions& options) = 0;
  // Text broken into lines at word boundaries to fit the rectangle's width.
  virtual void TextRect(const TRect& r, std::string_view text, const TTextOptions& options) = 0;
  virtual TSize TextExtent(std::string_view text) = 0;
  virtual void CopyRect(const TRect& dest, TCanvas& source, const TRect& sourceRect) = 0;

 private:
  static std::vector<TPoint> Rounded(std::span<const TPointF> points) {
    std::vector<TPoint> rounded;
    rounded.reserve(points.size());
    for (const TPointF& p : points)
      rounded.push_back({RoundToInt(p.X), RoundToInt(p.Y)});
    return rounded;
  }
};

// Keeps the selected pen and brush and puts them back when it goes: each shape restores what it
// found.
class TPenBrushKeeper {
 public:
  explicit TPenBrushKeeper(TCanvas& canvas)
      : canvas_(canvas), pen_(canvas.Pen), brush_(canvas.Brush) {}
  ~TPenBrushKeeper() {
    canvas_.Pen = pen_;
    canvas_.Brush = brush_;
  }
  TPenBrushKeeper(const TPenBrushKeeper&) = delete;
  TPenBrushKeeper& operator=(const TPenBrushKeeper&) = delete;

 private:
  TCanvas& canvas_;
  TPen pen_;
  TBrush brush_;
};

// Shows what is painted about the origin at offset instead, until it goes: the drawings that
// objects share (a device class's drawing, a joint's circle) are painted this way.
class TCanvasShift {
 public:
  TCanvasShift(TCanvas& canvas, TPoint offset)
      : canvas_(canvas), origin_(canvas.ViewOrigin), area_(canvas.PaintArea) {
    canvas.ViewOrigin = {origin_.X - offset.X, origin_.Y - offset.Y};
    canvas.PaintArea = TCanvas::Everywhere();  // the object as a whole was judged visible
  }
  ~TCanvasShift() {
    canvas_.ViewOrigin = origin_;
    canvas_.PaintArea = area_;
  }
  TCanvasShift(const TCanvasShift&) = delete;
  TCanvasShift& operator=(const TCanvasShift&) = delete;

 private:
  TCanvas& canvas_;
  TPoint origin_;
  TRect area_;
};

}  // namespace velmora
