/*
 * Turns painting calls into entries of Calls instead of pixels, so a test can check what was
 * drawn, in what order and in which style. Each painting method goes through Record, which appends
 * an entry holding the current pen, brush, font and view origin, and then fills in its own
 * geometry, text or colour. Fields a call does not use keep their defaults. Measuring text adds no
 * entry.
 */
#include "support/RecordingCanvas.h"

#include "model/cTextMetrics.h"

namespace velmora::test {

// Matches the op by exact spelling and returns copies, so later painting does not disturb the
// result.
std::vector<TCanvasCall> TRecordingCanvas::CallsOf(const std::string& op) const {
  std::vector<TCanvasCall> found;
  for (const TCanvasCall& call : Calls) {
    if (call.Op == op) found.push_back(call);
  }
  return found;
}

// The reference points into Calls and may dangle after the next Record, which can reallocate the
// vector; fill it at once.
TCanvasCall& TRecordingCanvas::Record(const char* op) {
  TCanvasCall& call = Calls.emplace_back();
  call.Op = op;
  call.Pen = Pen;
  call.Brush = Brush;
  call.Font = Font;
  call.ViewOrigin = ViewOrigin;
  return call;
}

void TRecordingCanvas::MoveTo(int x, int y) {
  Record("MoveTo").Points = {{x, y}};
}

void TRecordingCanvas::LineTo(int x, int y) {
  Record("LineTo").Points = {{x, y}};
}

void TRecordingCanvas::Polyline(std::span<const TPoint> points) {
  // A span only borrows the caller's storage, so the points are copied.
  Record("Polyline").Points.assign(points.begin(), points.end());
}

void TRecordingCanvas::Polygon(std::span<const TPoint> points) {
  Record("Polygon").Points.assign(points.begin(), points.end());
}

void TRecordingCanvas::PolylineF(std::span<const TPointF> points) {
  Record("PolylineF").FloatPoints.assign(points.begin(), points.end());
}

void TRecordingCanvas::PolygonF(std::span<const TPointF> points) {
  Record("PolygonF").FloatPoints.assign(points.begin(), points.end());
}

void TRecordingCanvas::Rectangle(const TRect& r) {
  Record("Rectangle").Rect = r;
}

void TRecordingCanvas::Ellipse(const TRect& r) {
  Record("Ellipse").Rect = r;
}

void TRecordingCanvas::FillRect(const TRect& r) {
  Record("FillRect").Rect = r;
}

void TRecordingCanvas::DrawFocusRect(const TRect& r) {
  Record("DrawFocusRect").Rect = r;
}

void TRecordingCanvas::SetPixel(int x, int y, TColor color) {
  TCanvasCall& call = Record("SetPixel");
  call.Points = {{x, y}};
  call.Color = color;
}

void TRecordingCanvas::TextOut(int x, int y, std::string_view text, const TTextOptions& options) {
  TCanvasCall& call = Record("TextOut");
  call.Points = {{x, y}};
  call.Text = text;
  call.Options = options;
}

void TRecordingCanvas::TextRect(const TRect& r, std::string_view text,
                                const TTextOptions& options) {
  TCanvasCall& call = Record("TextRect");
  call.Rect = r;
  call.Text = text;
  call.Options = options;
}

TSize TRecordingCanvas::TextExtent(std::string_view text) {
  return TextMetrics().TextExtent(Font, text);
}

void TRecordingCanvas::CopyRect(const TRect& dest, TCanvas&, const TRect& sourceRect) {
  TCanvasCall& call = Record("CopyRect");
  call.Rect = dest;
  // Rect already holds the destination, so the source goes in as two corners: left 0, top 0, right
  // 16, bottom 8 gives {0, 0}, {16, 8}.
  call.Points = {{sourceRect.Left, sourceRect.Top}, {sourceRect.Right, sourceRect.Bottom}};
}

}  // namespace velmora::test
