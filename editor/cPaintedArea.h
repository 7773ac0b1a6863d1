#pragma once

// cPaintedArea.h: TPaintedArea, a canvas that notes where it would paint.
// Layer: the editor logic, on the graphic model.
//
// A canvas that paints nothing: it collects the rectangles of the surface that each call would
// paint, in surface coordinates, pen widths included. A host shows what a drawing made outside
// painting (the state of a simulation step) by painting those rectangles anew from the model, so
// that the picture is the one a full repaint gives.

#include <utility>
#include <vector>

#include "model/cCanvas.h"

namespace velmora {

class TPaintedArea final : public TCanvas {
 public:
  TPaintedArea() = default;
  // Collects into the storage given, emptied first, so that its room is used again.
  explicit TPaintedArea(std::vector<TRect>&& storage) : rects_(std::move(storage)) {
    rects_.clear();
  }
  const std::vector<TRect>& Rects() const { return rects_; }
  // The rectangles collected, taken out of the canvas.
  std::vector<TRect> TakeRects() { return std::move(rects_); }

  void MoveTo(int x, int y) override;
  void LineTo(int x, int y) override;
  void Polyline(std::span<const TPoint> points) override;
  void Polygon(std::span<const TPoint> points) override;
  void Rectangle(const TRect& r) override;
  void Ellipse(const TRect& r) override;
  void FillRect(const TRect& r) override;
  // Only the frame: its four edges, not what lies inside.
  void DrawFocusRect(const TRect& r) override;
  void SetPixel(int x, int y, TColor color) override;
  // Text may be turned about its reference point and aligned to any side of it: the square
  // around the point that holds it however it lies.
  void TextOut(int x, int y, std::string_view text, const TTextOptions& options) override;
  void TextRect(const TRect& r, std::string_view text, const TTextOptions& options) override;
  // As the process's text metrics measure it.
  TSize TextExtent(std::string_view text) override;
  void CopyRect(const TRect& dest, TCanvas& source, const TRect& sourceRect) override;

 private:
  void Add(const TRect& r);
  // A shape outlined with the pen: its points' bounds widened by the pen.
  void AddOutlined(TRect r);

  std::vector<TRect> rects_;
  TPoint penPosition_;
};

}  // namespace velmora
