#pragma once

// cQtCanvas.h: TQtCanvas, the canvas on a QPainter.
// Layer: the Qt platform, where the core's interfaces (TCanvas, TTextMetrics) meet Qt; nothing
// below it includes a Qt header.
//
// The canvas on a QPainter: either its own off-screen image, or a painter that someone else has
// begun on a widget, a printer or an image. Every call applies the canvas's pen, brush, font and
// view origin afresh and leaves a borrowed painter's own state as it found it.
//
// Drawing follows the conventions the core's shapes were laid out for: rectangles and ellipses
// cover their left and top edges but not their right and bottom ones; a line does not draw its
// last pixel, so lines that join do not touch a pixel twice; polygons fill by the even-odd rule.
// Thin lines are placed pixel by pixel (the toolkit's own pen picks other pixels where a line
// passes halfway between two, and leaves out an end by its own direction): horizontal and vertical
// runs drawn in Copy mode are filled as rectangles, which give exactly those pixels at once.
// The exclusive-or pen modes combine each pixel a shape covers exactly once with the pen or brush
// colour, so drawing the same shape again restores the picture. That needs raster operations,
// which only raster devices (QImage, and widgets on a raster backing store) have; on a printer,
// a PDF or SVG writer or an OpenGL surface those modes paint as Copy, and a focus rectangle is
// drawn in black dots. Text, pixels, FillRect and CopyRect always paint as Copy.
// A screen canvas with a colour scheme shows every colour as the scheme maps it.

#include <QFont>
#include <QImage>
#include <QPainter>
#include <memory>
#include <optional>

#include "model/cCanvas.h"

namespace velmora {

class TQtCanvas : public TCanvas {
 public:
  // An off-screen canvas on its own image, filled with the background colour.
  TQtCanvas(int width, int height, TColor background = clWhite);
  // Paints through a painter that stays the caller's; it must be active and outlive the canvas.
  explicit TQtCanvas(QPainter& painter);
  ~TQtCanvas() override;
  TQtCanvas(const TQtCanvas&) = delete;
  TQtCanvas& operator=(const TQtCanvas&) = delete;

  // The image painted on: the canvas's own, or the borrowed painter's when it paints on an image;
  // otherwise none.
  const QImage* Image() const;
  QPainter& Painter() { return *painter_; }

  // Lines, curves and outlines in copy mode are antialiased; the exclusive-or modes, the focus
  // rectangle and pixels stay exact.
  bool Smooth = false;

  void MoveTo(int x, int y) override;
  void LineTo(int x, int y) override;
  void Polyline(std::span<const TPoint> points) override;
  void Polygon(std::span<const TPoint> points) override;
  void PolylineF(std::span<const TPointF> points) override;
  void PolygonF(std::span<const TPointF> points) override;
  void Rectangle(const TRect& r) override;
  void Ellipse(const TRect& r) override;
  void FillRect(const TRect& r) override;
  void FillRects(std::span<const TRect> rects) override;
  void DrawFocusRect(const TRect& r) override;
  void SetPixel(int x, int y, TColor color) override;
  void SetPixels(std::span<const TPoint> points, TColor color) override;
  void TextOut(int x, int y, std::string_view text, const TTextOptions& options) override;
  void TextRect(const TRect& r, std::string_view text, const TTextOptions& options) override;
  TSize TextExtent(std::string_view text) override;
  void CopyRect(const TRect& dest, TCanvas& source, const TRect& sourceRect) override;

 private:
  enum class TFill { None, Brush };
  class TPainterState;

  // Draws a shape outlined with the pen and, when asked, filled with the brush, in the pen's
  // mode. modelBounds encloses the shape's points; the pen's width is added here.
  template <class TDraw>
  void DrawShape(const QRect& modelBounds, TFill fill, TDraw&& draw);
  bool HasRasterOps() const;
  // A scheme's wide wire whose legs all run along the axes, filled as rectangles where drawing
  // units are pixels: false, drawing nothing, for any other line.
  bool FillWideRuns(std::span<const TPoint> points);
  // The colour the screen's scheme shows for a stored one.
  TColor Mapped(TColor color) const;
  const QFont& CurrentFont();

  QImage image_;
  std::unique_ptr<QPainter> ownPainter_;
  QPainter* painter_;
  TPoint penPosition_;
  std::optional<TFont> fontKey_;
  QFont font_;
};

// Qt's colour for a canvas colour (red in the low byte).
QColor ToQColor(TColor color);

}  // namespace velmora
