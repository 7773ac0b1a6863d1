// The area a painted-area canvas notes for a drawing covers every pixel that the Qt canvas paints
// for the same drawing: a host that paints that area anew loses nothing of what changed.

#include "editor/cPaintedArea.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "platform/cQtCanvas.h"
#include "platform/cQtTextMetrics.h"

namespace velmora {
namespace {

// The real fonts measure the text, as in the editor, while the test runs.
class RealTextMetrics {
 public:
  RealTextMetrics() { SetTextMetrics(std::make_unique<TQtTextMetrics>()); }
  ~RealTextMetrics() { SetTextMetrics(nullptr); }
};

struct TDrawing {
  const char* What;
  std::function<void(TCanvas&)> Draw;
};

TTextOptions Aligned(THorzAlign horizontal, TVertAlign vertical) {
  TTextOptions options;
  options.Horizontal = horizontal;
  options.Vertical = vertical;
  return options;
}

const TDrawing kDrawings[] = {
    {"a thin diagonal line",
     [](TCanvas& c) {
       c.MoveTo(40, 50);
       c.LineTo(170, 90);
     }},
    {"a wide polyline",
     [](TCanvas& c) {
       c.Pen.Width = 7;
       const TPoint points[] = {{60, 60}, {140, 60}, {140, 150}};
       c.Polyline(points);
     }},
    {"a filled polygon",
     [](TCanvas& c) {
       c.Brush = {clBlack, TBrushStyle::Solid};
       const TPoint points[] = {{50, 50}, {150, 80}, {70, 160}};
       c.Polygon(points);
     }},
    {"a rectangle of a wide pen",
     [](TCanvas& c) {
       c.Pen.Width = 3;
       c.Rectangle({60, 70, 130, 120});
     }},
    {"an ellipse given corners the other way round",
     [](TCanvas& c) {
       c.Ellipse({150, 140, 70, 60});
     }},
    {"a focus rectangle",
     [](TCanvas& c) {
       c.DrawFocusRect({55, 65, 145, 135});
     }},
    {"a pixel", [](TCanvas& c) { c.SetPixel(100, 100, clBlack); }},
    {"text left of and above its point",
     [](TCanvas& c) {
       c.Font.Height = -14;
       c.TextOut(120, 110, "Wg!", Aligned(THorzAlign::Right, TVertAlign::Bottom));
     }},
    {"text turned a quarter, centred on its point",
     [](TCanvas& c) {
       c.Font.Height = -14;
       c.Font.Escapement = 900;
       c.Font.Italic = true;
       c.TextOut(100, 100, "Wiggle", Aligned(THorzAlign::Centre, TVertAlign::Baseline));
     }},
    {"opaque text in a rectangle",
     [](TCanvas& c) {
       TTextOptions options;
       options.Transparent = false;
       options.BackColor = clSilver;
       c.TextRect({50, 60, 150, 140}, "two words", options);
     }},
};

TEST(PaintedArea, CoversEveryPixelTheCanvasPaints) {
  const RealTextMetrics metrics;
  for (const TDrawing& drawing : kDrawings) {
    for (const bool smooth : {false, true}) {
      // Drawn where the view's corner is not the model's, as a shared drawing is.
      for (const TPoint origin : {TPoint{0, 0}, TPoint{-15, 20}}) {
        TQtCanvas canvas(220, 220, clWhite);
        canvas.Smooth = smooth;
        canvas.ViewOrigin = origin;
        drawing.Draw(canvas);
        TPaintedArea area;
        area.ViewOrigin = origin;
        drawing.Draw(area);

        const QImage& painted = *canvas.Image();
        int uncovered = 0;
        int ink = 0;
        for (int y = 0; y < painted.height(); ++y) {
          for (int x = 0; x < painted.width(); ++x) {
            if (painted.pixel(x, y) == 0xFFFFFFFF) continue;
            ++ink;
            const bool covered =
                std::any_of(area.Rects().begin(), area.Rects().end(), [&](const TRect& r) {
                  return r.Left <= x && x < r.Right && r.Top <= y && y < r.Bottom;
                });
            uncovered += !covered;
          }
        }
        const std::string what = std::string(drawing.What) + (smooth ? ", smooth" : "") +
                                 (origin.X != 0 ? ", shifted" : "");
        EXPECT_GT(ink, 0) << what;
        EXPECT_EQ(uncovered, 0) << what;
      }
    }
  }
}

TEST(PaintedArea, AFocusRectangleIsItsFrameAlone) {
  TPaintedArea area;
  area.DrawFocusRect({10, 20, 110, 220});
  int covered = 0;
  for (const TRect& r : area.Rects())
    covered += r.Width() * r.Height();
  // The four edges, a pixel wide: far less than the 100 by 200 inside.
  EXPECT_LE(covered, 2 * 100 + 2 * 200);
  EXPECT_GE(covered, 2 * 100 + 2 * 198);
}

}  // namespace
}  // namespace velmora
