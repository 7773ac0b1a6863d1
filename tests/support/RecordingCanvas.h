#pragma once

// RecordingCanvas.h: TRecordingCanvas.
// A canvas that lists what is painted on it, with the pen, brush and font in force at each call.

#include <string>
#include <vector>

#include "model/cCanvas.h"

namespace velmora::test {

struct TCanvasCall {
  std::string Op;  // "MoveTo", "LineTo", "Polyline", "Polygon", "Rectangle", ...
  std::vector<TPoint> Points;
  std::vector<TPointF> FloatPoints;  // of "PolylineF" and "PolygonF"
  TRect Rect;
  std::string Text;
  TColor Color = 0;
  TTextOptions Options;
  TPen Pen;
  TBrush Brush;
  TFont Font;
  TPoint ViewOrigin;
};

class TRecordingCanvas : public TCanvas {
 public:
  std::vector<TCanvasCall> Calls;

  // The calls of one kind, in order.
  std::vector<TCanvasCall> CallsOf(const std::string& op) const;

  void MoveTo(int x, int y) override;
  void LineTo(int x, int y) override;
  void Polyline(std::span<const TPoint> points) override;
  void Polygon(std::span<const TPoint> points) override;
  void PolylineF(std::span<const TPointF> points) override;
  void PolygonF(std::span<const TPointF> points) override;
  void Rectangle(const TRect& r) override;
  void Ellipse(const TRect& r) override;
  void FillRect(const TRect& r) override;
  void DrawFocusRect(const TRect& r) override;
  void SetPixel(int x, int y, TColor color) override;
  void TextOut(int x, int y, std::string_view text, const TTextOptions& options) override;
  void TextRect(const TRect& r, std::string_view text, const TTextOptions& options) override;
  TSize TextExtent(std::string_view text) override;
  void CopyRect(const TRect& dest, TCanvas& source, const TRect& sourceRect) override;

 private:
  TCanvasCall& Record(const char* op);
};

}  // namespace velmora::test
