/*
 * Draws on TQtCanvas and checks the resulting image pixel by pixel. Most tests use a small white
 * canvas, set its Pen, Brush or ViewOrigin, draw, and then compare single pixels, the bounds of
 * the ink, or the whole image with a second drawing. The rules under test are exclusive right and
 * bottom edges, lines without their last pixel, exclusive-or drawing that undoes itself, and a
 * view origin that only shifts. Pen and Brush are state that stays on the canvas between calls, so
 * tests that draw repeatedly set them again. The last test turns on Smooth and checks which
 * drawings may then be shaded.
 */
#include "platform/cQtCanvas.h"

#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <functional>
#include <vector>

#include "platform/cQtTextMetrics.h"
#include "support/PixelSupport.h"

namespace velmora {
namespace {

using test::InkBounds;
using test::kBlack;
using test::kWhite;

// Coordinates are those of the image itself: ViewOrigin is not applied, so tests with a shifted
// view must give the shifted position.
QRgb Pixel(const TQtCanvas& canvas, int x, int y) {
  return canvas.Image()->pixel(x, y);
}

int CountPixels(const QImage& image, QRgb colour) {
  int count = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x)
      count += image.pixel(x, y) == colour;
  }
  return count;
}

// A background of many colours, so that exclusive-or drawing meets every kind of bit.
void PaintTiles(TQtCanvas& canvas, int width, int height) {
  for (int y = 0; y < height; y += 6) {
    for (int x = 0; x < width; x += 6) {
      canvas.Brush = {RGB(x * 37, y * 53, (x + y) * 19), TBrushStyle::Solid};
      canvas.FillRect({x, y, x + 6, y + 6});
    }
  }
  // Puts the default brush back so that the last tile's colour does not leak into the caller's
  // drawing.
  canvas.Brush = TBrush{};
}

// A five-pointed star drawn in one stroke: each edge skips a neighbouring tip, so the edges cross
// and go round the middle twice.
const TPoint kStar[] = {{40, 5}, {63, 75}, {3, 32}, {77, 32}, {17, 75}};

// Draw takes the base TCanvas and may change the pen, so a caller that draws a shape again must
// first reset the pen.
struct TShapeCase {
  const char* Name;
  std::function<void(TCanvas&)> Draw;
};

// Shapes that honour the pen mode, each drawn with what is on the canvas.
std::vector<TShapeCase> ModeShapes() {
  return {
      {"LineTo chain",
       [](TCanvas& c) {
         // The chain ends where it began. Since each LineTo omits its end pixel and the next one
         // starts there, each corner is painted once.
         c.MoveTo(5, 5);
         c.LineTo(70, 5);
         c.LineTo(70, 60);
         c.LineTo(5, 60);
         c.LineTo(5, 5);
       }},
      {"Polyline",
       [](TCanvas& c) {
         const TPoint points[] = {{3, 70}, {40, 2}, {78, 70}, {10, 30}};
         c.Polyline(points);
       }},
      {"Polyline of runs and slants, partly off the canvas",
       [](TCanvas& c) {
         // On the 80 by 80 canvases this runs past the bottom (y 95), the left (x -9) and the
         // right (x 90), so clipping must not change which pixels are touched.
         const TPoint points[] = {{5, 70},  {5, 10},  {40, 10}, {70, 40},
                                  {70, 95}, {-9, 75}, {-9, 60}, {90, 60}};
         c.Polyline(points);
       }},
      {"Polygon", [](TCanvas& c) { c.Polygon(kStar); }},
      {"Rectangle",
       [](TCanvas& c) {
         c.Rectangle({10, 12, 60, 50});
       }},
      {"Ellipse",
       [](TCanvas& c) {
         c.Ellipse({8, 9, 71, 64});
       }},
      {"Wide polyline",
       [](TCanvas& c) {
         c.Pen.Width = 5;
         const TPoint points[] = {{10, 10}, {70, 40}, {10, 70}};
         c.Polyline(points);
       }},
      {"Dotted rectangle",
       [](TCanvas& c) {
         c.Pen.Style = TPenStyle::Dot;
         c.Rectangle({10, 12, 60, 50});
       }},
  };
}

TEST(QtCanvasTest, ColoursKeepRedInTheLowByte) {
  const TColor colours[] = {RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255), RGB(0x12, 0x34, 0x56)};
  for (TColor colour : colours) {
    SCOPED_TRACE(colour);
    // The expected value is taken apart by hand, not with ToQColor, so the check does not depend
    // on the conversion it tests. For 0x563412 it gives red 0x12, green 0x34 and blue 0x56.
    QRgb expected = qRgb(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
    TQtCanvas canvas(20, 20);
    canvas.Brush = {colour, TBrushStyle::Solid};
    canvas.FillRect({0, 0, 5, 5});
    // The same colour goes through three separate paths: the brush by FillRect, the pen by LineTo,
    // and the argument of SetPixel.
    canvas.Pen.Color = colour;
    canvas.MoveTo(10, 2);
    canvas.LineTo(15, 2);
    canvas.SetPixel(2, 10, colour);
    EXPECT_EQ(Pixel(canvas, 2, 2), expected);
    EXPECT_EQ(Pixel(canvas, 12, 2), expected);
    EXPECT_EQ(Pixel(canvas, 2, 10), expected);
  }
  EXPECT_EQ(ToQColor(RGB(255, 0, 0)), QColor(Qt::red));
}

TEST(QtCanvasTest, RightAndBottomEdgesAreExclusive) {
  const TRect r{3, 4, 13, 14};
  const std::vector<TShapeCase> cases = {
      {"Rectangle", [&](TCanvas& c) { c.Rectangle(r); }},
      {"Rectangle given backwards",
       [&](TCanvas& c) {
         c.Rectangle({13, 14, 3, 4});
       }},
      {"Ellipse", [&](TCanvas& c) { c.Ellipse(r); }},
      {"FillRect", [&](TCanvas& c) { c.FillRect(r); }},
  };
  for (const TShapeCase& shape : cases) {
    SCOPED_TRACE(shape.Name);
    TQtCanvas canvas(20, 20);
    canvas.Brush = {clBlack, TBrushStyle::Solid};
    shape.Draw(canvas);
    // From 3 to 13 with the right edge left out means columns 3 to 12, which is ten; the rows 4 to
    // 13 work the same way.
    EXPECT_EQ(InkBounds(*canvas.Image(), kWhite), QRect(3, 4, 10, 10));
  }
}

TEST(QtCanvasTest, RectangleFillsInsideItsFrame) {
  TQtCanvas canvas(20, 20);
  canvas.Pen.Color = clRed;
  canvas.Brush = {clGreen, TBrushStyle::Solid};
  canvas.Rectangle({2, 2, 12, 12});
  // The frame takes columns and rows 2 and 11, and the fill takes 3 to 10, so these pixels lie on
  // either side of the border between the two.
  EXPECT_EQ(Pixel(canvas, 2, 2), qRgb(255, 0, 0));
  EXPECT_EQ(Pixel(canvas, 11, 11), qRgb(255, 0, 0));
  EXPECT_EQ(Pixel(canvas, 3, 3), qRgb(0, 128, 0));
  EXPECT_EQ(Pixel(canvas, 10, 10), qRgb(0, 128, 0));

  // With a clear brush only the frame is drawn, so the middle of the rectangle keeps the white
  // background.
  canvas.Brush.Style = TBrushStyle::Clear;
  canvas.Rectangle({14, 2, 19, 7});
  EXPECT_EQ(Pixel(canvas, 16, 4), kWhite);
}

TEST(QtCanvasTest, LinesLeaveOutTheirLastPixelWhicheverWayTheyRun) {
  struct TCase {
    TPoint From, To;
  };
  const TCase cases[] = {{{2, 5}, {12, 5}}, {{12, 5}, {2, 5}}, {{5, 2}, {5, 12}},
                         {{5, 12}, {5, 2}}, {{2, 2}, {12, 9}}, {{12, 9}, {2, 2}}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << c.From.X << "," << c.From.Y << " to " << c.To.X << "," << c.To.Y);
    TQtCanvas canvas(16, 16);
    canvas.MoveTo(c.From.X, c.From.Y);
    canvas.LineTo(c.To.X, c.To.Y);
    EXPECT_EQ(Pixel(canvas, c.From.X, c.From.Y), kBlack);
    EXPECT_EQ(Pixel(canvas, c.To.X, c.To.Y), kWhite);
    // A thin line has one pixel per step along its longer axis. From (2, 2) to (12, 9) that is 10
    // columns against 7 rows, so 10 pixels without the end.
    EXPECT_EQ(CountPixels(*canvas.Image(), kBlack), 10);
  }
}

TEST(QtCanvasTest, EveryPenModeLeavesOutTheLastPixelOfALine) {
  struct TCase {
    TPoint From, To;
  };
  const TCase cases[] = {{{2, 5}, {12, 5}}, {{12, 5}, {2, 5}}, {{5, 2}, {5, 12}}, {{5, 12}, {5, 2}},
                         {{2, 2}, {12, 9}}, {{12, 9}, {2, 2}}, {{3, 13}, {13, 3}}};
  // Each turns a white pixel black.
  struct TMode {
    TPenMode Mode;
    TColor Colour;
  };
  const TMode modes[] = {
      {TPenMode::Copy, clBlack}, {TPenMode::Xor, clWhite}, {TPenMode::NotXor, clBlack}};
  // The second origin makes the line's own coordinates differ from its pixels, so an end pixel
  // dropped before or after the shift must still be the right one.
  const TPoint origins[] = {{0, 0}, {-7, 40}};
  for (const TMode& mode : modes) {
    for (const TPoint& origin : origins) {
      for (const TCase& c : cases) {
        for (bool polyline : {false, true}) {
          SCOPED_TRACE(testing::Message()
                       << "mode " << static_cast<int>(mode.Mode) << " origin " << origin.X << ","
                       << origin.Y << (polyline ? " polyline " : " LineTo ") << c.From.X << ","
                       << c.From.Y << " to " << c.To.X << "," << c.To.Y);
          TQtCanvas canvas(16, 16);
          canvas.ViewOrigin = origin;
          canvas.Pen = {mode.Colour, 1, TPenStyle::Solid, mode.Mode};
          // Adding the origin cancels the shift on the canvas: with origin (-7, 40), pixel (2, 5)
          // is drawn as (-5, 45) and lands on (2, 5) again, so the checks below hold for both
          // origins.
          const TPoint from{c.From.X + origin.X, c.From.Y + origin.Y};
          const TPoint to{c.To.X + origin.X, c.To.Y + origin.Y};
          if (polyline) {
            const TPoint points[] = {from, to};
            canvas.Polyline(points);
          } else {
            canvas.MoveTo(from.X, from.Y);
            canvas.LineTo(to.X, to.Y);
          }
          EXPECT_EQ(Pixel(canvas, c.From.X, c.From.Y), kBlack);
          EXPECT_EQ(Pixel(canvas, c.To.X, c.To.Y), kWhite);
          EXPECT_EQ(CountPixels(*canvas.Image(), kBlack), 10);
        }
      }
    }
  }
}

TEST(QtCanvasTest, SetPixelsPaintsWhatSetPixelPaints) {
  const TPoint points[] = {{0, 1}, {5, 3}, {17, 20}, {25, 4}, {-3, 7}, {12, 12}};
  TQtCanvas one(20, 20);
  TQtCanvas all(20, 20);
  for (TQtCanvas* canvas : {&one, &all}) {
    // This origin moves points by (2, -1): (17, 20) lands on the last pixel (19, 19), while (25,
    // 4) goes to (27, 3) and (-3, 7) to (-1, 6), both off the canvas.
    canvas->ViewOrigin = {-2, 1};
    canvas->Pen = {clBlack, 1, TPenStyle::Solid, TPenMode::Xor};  // pixels are always copied
  }
  for (const TPoint& p : points)
    one.SetPixel(p.X, p.Y, clGreen);
  all.SetPixels(points, clGreen);
  EXPECT_EQ(*all.Image(), *one.Image());
  EXPECT_EQ(CountPixels(*all.Image(), qRgb(0, 128, 0)), 4);  // two fall outside
}

TEST(QtCanvasTest, ExclusiveOrLinesThatJoinLeaveNoHoleAtTheCorners) {
  // Round the square both ways: a corner pixel drawn by both lines, or by neither, would stay
  // white.
  const std::vector<TPoint> rounds[] = {{{4, 4}, {20, 4}, {20, 15}, {4, 15}, {4, 4}},
                                        {{4, 4}, {4, 15}, {20, 15}, {20, 4}, {4, 4}}};
  for (const auto& round : rounds) {
    TQtCanvas canvas(24, 20);
    // White exclusive-or white is black, so a pixel drawn once turns black and one drawn twice
    // turns white again.
    canvas.Pen = {clWhite, 1, TPenStyle::Solid, TPenMode::Xor};
    canvas.MoveTo(round[0].X, round[0].Y);
    for (std::size_t i = 1; i < round.size(); ++i)
      canvas.LineTo(round[i].X, round[i].Y);
    for (int x = 4; x <= 20; ++x) {
      EXPECT_EQ(Pixel(canvas, x, 4), kBlack) << x;
      EXPECT_EQ(Pixel(canvas, x, 15), kBlack) << x;
    }
    for (int y = 4; y <= 15; ++y) {
      EXPECT_EQ(Pixel(canvas, 4, y), kBlack) << y;
      EXPECT_EQ(Pixel(canvas, 20, y), kBlack) << y;
    }
    // Each horizontal side has 17 pixels (4 to 20) with its corners, and each vertical side adds
    // 10 (5 to 14) without them, so 54 in all and no corner counted twice.
    EXPECT_EQ(CountPixels(*canvas.Image(), kBlack), 2 * 17 + 2 * 10);
  }
}

TEST(QtCanvasTest, SelfCrossingPolygonLeavesItsCentreUnfilled) {
  TQtCanvas canvas(80, 80);
  canvas.Brush = {clRed, TBrushStyle::Solid};
  // The fill goes by the even-odd rule: the middle is enclosed twice and stays empty, while the
  // tips are enclosed once and are filled.
  canvas.Polygon(kStar);
  EXPECT_EQ(Pixel(canvas, 40, 45), kWhite);           // the pentagon in the middle
  EXPECT_EQ(Pixel(canvas, 40, 20), qRgb(255, 0, 0));  // a point of the star
  EXPECT_EQ(Pixel(canvas, 12, 35), qRgb(255, 0, 0));
}

TEST(QtCanvasTest, ExclusiveOrDrawnTwiceRestoresThePicture) {
  for (TPenMode mode : {TPenMode::Xor, TPenMode::NotXor}) {
    for (const TShapeCase& shape : ModeShapes()) {
      SCOPED_TRACE(testing::Message()
                   << shape.Name << (mode == TPenMode::Xor ? " xor" : " notxor"));
      TQtCanvas canvas(80, 80);
      PaintTiles(canvas, 80, 80);
      QImage before = canvas.Image()->copy();
      for (int pass = 0; pass < 2; ++pass) {
        // Set again on each pass because some shapes change the pen's width or style, and the
        // second pass must repeat the first exactly.
        canvas.Pen = {RGB(200, 60, 10), 1, TPenStyle::Solid, mode};
        canvas.Brush = {RGB(30, 90, 250), TBrushStyle::Solid};
        shape.Draw(canvas);
        // Without this check, a canvas that drew nothing at all would pass the comparison after
        // the loop.
        if (pass == 0) {
          EXPECT_NE(*canvas.Image(), before);
        }
      }
      EXPECT_EQ(*canvas.Image(), before);
    }
  }
}

TEST(QtCanvasTest, ExclusiveOrTouchesExactlyThePixelsCopyPaints) {
  // On white, xor with white and not-xor with black both turn a pixel black once, and back to
  // white if the shape touched it twice.
  struct TMode {
    TPenMode Mode;
    TColor Colour;
  };
  const TMode modes[] = {{TPenMode::Xor, clWhite}, {TPenMode::NotXor, clBlack}};
  for (const TMode& mode : modes) {
    for (const TShapeCase& shape : ModeShapes()) {
      SCOPED_TRACE(testing::Message() << shape.Name << " mode " << static_cast<int>(mode.Mode));
      TQtCanvas copied(80, 80);
      copied.Pen = {clBlack, 1, TPenStyle::Solid, TPenMode::Copy};
      copied.Brush = {clBlack, TBrushStyle::Solid};
      shape.Draw(copied);
      TQtCanvas combined(80, 80);
      combined.Pen = {mode.Colour, 1, TPenStyle::Solid, mode.Mode};
      // The brush gets the mode's colour too, so the fill also turns white to black. Where fill
      // and frame overlapped, the pixel would be combined twice and show up white against the
      // copied picture.
      combined.Brush = {mode.Colour, TBrushStyle::Solid};
      shape.Draw(combined);
      EXPECT_EQ(*combined.Image(), *copied.Image());
    }
  }
}

TEST(QtCanvasTest, FocusRectangleIsADottedFrameThatASecondDrawingRemoves) {
  TQtCanvas canvas(40, 40);
  PaintTiles(canvas, 40, 40);
  QImage before = canvas.Image()->copy();
  const TRect r{5, 6, 30, 25};
  canvas.DrawFocusRect(r);
  QImage once = canvas.Image()->copy();
  // Every other pixel of the frame is inverted; nothing inside or outside changes.
  int inverted = 0;
  for (int y = 0; y < 40; ++y) {
    for (int x = 0; x < 40; ++x) {
      // The rectangle's right and bottom edges, 30 and 25, are exclusive, so the frame runs along
      // columns 5 and 29 and rows 6 and 24.
      bool onFrame =
          (x == 5 || x == 29 || y == 6 || y == 24) && x >= 5 && x <= 29 && y >= 6 && y <= 24;
      QRgb was = before.pixel(x, y);
      QRgb is = once.pixel(x, y);
      if (!onFrame) {
        EXPECT_EQ(is, was) << x << "," << y;
      } else if (is != was) {
        // Inverts the three colour bytes and keeps alpha at 0xFF, as pixel() reports for an opaque
        // image.
        EXPECT_EQ(is, (~was & 0xFFFFFF) | 0xFF000000) << x << "," << y;
        ++inverted;
      }
    }
  }
  // The rows give 25 pixels each and the columns 17 each without the corners, so 84 in all, of
  // which 42 must be inverted.
  int framePixels = 2 * 25 + 2 * 17;
  EXPECT_EQ(inverted, framePixels / 2);
  canvas.DrawFocusRect(r);
  EXPECT_EQ(*canvas.Image(), before);
}

TEST(QtCanvasTest, ViewOriginShiftsEveryDrawing) {
  const std::vector<TShapeCase> cases = {
      {"LineTo",
       [](TCanvas& c) {
         c.MoveTo(3, 4);
         c.LineTo(30, 20);
       }},
      {"Polygon", [](TCanvas& c) { c.Polygon(kStar); }},
      {"Rectangle",
       [](TCanvas& c) {
         c.Rectangle({5, 5, 25, 30});
       }},
      {"Wide rectangle",
       [](TCanvas& c) {
         c.Pen.Width = 3;
         c.Rectangle({5, 5, 25, 30});
       }},
      {"Ellipse xor",
       [](TCanvas& c) {
         c.Pen.Mode = TPenMode::Xor;
         c.Ellipse({5, 5, 25, 30});
       }},
      {"FillRect",
       [](TCanvas& c) {
         c.FillRect({7, 8, 20, 21});
       }},
      {"FocusRect",
       [](TCanvas& c) {
         c.DrawFocusRect({7, 8, 20, 21});
       }},
      {"SetPixel", [](TCanvas& c) { c.SetPixel(9, 9, clRed); }},
      {"TextOut", [](TCanvas& c) { c.TextOut(6, 6, "Vcc", {}); }},
      {"TextRect",
       [](TCanvas& c) {
         c.TextRect({4, 4, 40, 40}, "clock in", {});
       }},
  };
  // A view origin of (-13, -20) shows model point (0, 0) at (13, 20).
  const TPoint origin{-13, -20};
  for (const TShapeCase& shape : cases) {
    SCOPED_TRACE(shape.Name);
    TQtCanvas plain(100, 100);
    plain.Brush = {clGreen, TBrushStyle::Solid};
    shape.Draw(plain);
    TQtCanvas shifted(100, 100);
    shifted.Brush = {clGreen, TBrushStyle::Solid};
    shifted.ViewOrigin = origin;
    shape.Draw(shifted);
    // A shape that left no ink would make the comparison below pass without testing anything.
    ASSERT_TRUE(InkBounds(*plain.Image(), kWhite).isValid());
    QImage expected(100, 100, QImage::Format_RGB32);
    expected.fill(kWhite);
    // The expected picture is the unshifted one moved by (13, 20). The temporary painter is
    // destroyed at the end of this statement, so its drawing is finished before the images are
    // compared.
    QPainter(&expected).drawImage(-origin.X, -origin.Y, *plain.Image());
    EXPECT_EQ(*shifted.Image(), expected);
  }
}

TEST(QtCanvasTest, CopyRectTakesPixelsFromAnotherCanvas) {
  TQtCanvas source(30, 30);
  source.Brush = {clRed, TBrushStyle::Solid};
  source.FillRect({10, 10, 20, 20});
  source.ViewOrigin = {5, 5};  // so the red square is at model (15, 15)-(25, 25)

  TQtCanvas dest(40, 40);
  // The source rectangle is in the source's own model coordinates, so its origin (5, 5) turns (15,
  // 15) back into image pixel (10, 10), where the red square begins.
  dest.CopyRect({0, 0, 10, 10}, source, {15, 15, 25, 25});
  EXPECT_EQ(InkBounds(*dest.Image(), kWhite), QRect(0, 0, 10, 10));
  EXPECT_EQ(CountPixels(*dest.Image(), qRgb(255, 0, 0)), 100);

  // From itself, overlapping: the source is read before anything is written.
  dest.CopyRect({5, 0, 15, 10}, dest, {0, 0, 10, 10});
  // The first square covers columns 0 to 9 and the copy 5 to 14; together that is 15 columns of 10
  // rows.
  EXPECT_EQ(CountPixels(*dest.Image(), qRgb(255, 0, 0)), 150);
}

TEST(QtCanvasTest, BorrowedPainterKeepsItsOwnStateAndTransform) {
  QImage image(40, 40, QImage::Format_RGB32);
  image.fill(kWhite);
  QPainter painter(&image);
  painter.translate(10, 5);
  QPen ownPen(Qt::blue, 4);
  painter.setPen(ownPen);
  {
    // The block ends the canvas's life before the painter is inspected, so the checks after it see
    // the state that the canvas hands back.
    TQtCanvas canvas(painter);
    ASSERT_EQ(canvas.Image(), &image);
    canvas.Brush = {clRed, TBrushStyle::Solid};
    canvas.Pen = {clWhite, 1, TPenStyle::Solid, TPenMode::Xor};
    canvas.FillRect({0, 0, 4, 4});
    canvas.Rectangle({10, 10, 15, 15});
  }
  EXPECT_EQ(painter.pen(), ownPen);
  EXPECT_EQ(painter.transform(), QTransform::fromTranslate(10, 5));
  EXPECT_EQ(painter.compositionMode(), QPainter::CompositionMode_SourceOver);
  painter.end();
  // The painter's own translation still applies to the canvas: its (0, 0) is image pixel (10, 5),
  // and the frame's corner (10, 10) is (20, 15).
  EXPECT_EQ(image.pixel(10, 5), qRgb(255, 0, 0));
  EXPECT_EQ(image.pixel(9, 5), kWhite);
  EXPECT_EQ(image.pixel(20, 15), kBlack);  // the rectangle's frame
}

TEST(QtCanvasTest, LinesFarBeyondTheViewDrawTheirVisiblePart) {
  // Thin lines are drawn pixel by pixel; a line spanning the whole coordinate range must cost
  // what the view holds, and still cross it.
  TQtCanvas canvas(50, 50);
  canvas.MoveTo(-kCoordinateLimit, 7);
  canvas.LineTo(kCoordinateLimit, 7);
  const TPoint steep[] = {{20, -kCoordinateLimit}, {20, kCoordinateLimit}};
  canvas.Polyline(steep);
  canvas.Pen.Style = TPenStyle::Dot;
  // The rectangle covers the rows below 30, so a filled interior would paint over the vertical
  // line that the loop checks down to row 49.
  canvas.Brush.Style = TBrushStyle::Clear;
  canvas.Rectangle({-kCoordinateLimit, 30, kCoordinateLimit, kCoordinateLimit});
  // The vertical line also inks (20, 30), on the row of the dotted edge. The count of 25 below
  // therefore holds only if the dots fall on the even columns and include that pixel.
  for (int i = 0; i < 50; ++i) {
    EXPECT_EQ(Pixel(canvas, i, 7), kBlack) << i;
    EXPECT_EQ(Pixel(canvas, 20, i), kBlack) << i;
  }
  // A dotted frame: every other pixel.
  EXPECT_EQ(CountPixels(canvas.Image()->copy(QRect(0, 30, 50, 1)), kBlack), 25);
}

}  // namespace
}  // namespace velmora

namespace velmora {
namespace {

// Smooth drawing: slanted lines and curves get in-between shades, lines along the axes stay one
// pixel sharp, and the exclusive-or modes and pixels stay exact.
TEST(QtCanvasSmoothTest, SlantsAreShadedAxesStaySharpAndXorStaysExact) {
  // With a black pen on a white canvas, a pixel that is neither pure black nor pure white can only
  // come from smoothing, so this counts the shaded pixels.
  const auto shades = [](const QImage& image) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
      for (int x = 0; x < image.width(); ++x) {
        const QRgb p = image.pixel(x, y);
        if (p != qRgb(255, 255, 255) && p != qRgb(0, 0, 0)) ++count;
      }
    }
    return count;
  };
  TQtCanvas smooth(40, 40);
  smooth.Smooth = true;
  smooth.MoveTo(2, 3);
  smooth.LineTo(37, 30);
  smooth.Ellipse({5, 5, 30, 25});
  EXPECT_GT(shades(*smooth.Image()), 20);

  TQtCanvas axes(40, 40);
  axes.Smooth = true;
  axes.MoveTo(5, 10);
  axes.LineTo(30, 10);
  axes.MoveTo(20, 15);
  axes.LineTo(20, 35);
  // Along their length, one row or column of full ink; only the ends may be shaded.
  EXPECT_LE(shades(*axes.Image()), 4);
  // Columns 7 to 27 stay clear of the ends at 5 and 30, which may be shaded. The rows on either
  // side must be pure white, since a line lying between two rows would smear into both as grey.
  for (int x = 7; x < 28; ++x) {
    EXPECT_EQ(Pixel(axes, x, 9), kWhite);
    EXPECT_EQ(Pixel(axes, x, 10), kBlack);
    EXPECT_EQ(Pixel(axes, x, 11), kWhite);
  }
  for (int y = 17; y < 33; ++y) {
    EXPECT_EQ(Pixel(axes, 19, y), kWhite);
    EXPECT_EQ(Pixel(axes, 20, y), kBlack);
    EXPECT_EQ(Pixel(axes, 21, y), kWhite);
  }

  // A rubber band drawn twice in exclusive-or leaves the picture as it was.
  const QImage before = *axes.Image();
  axes.Pen.Mode = TPenMode::Xor;
  axes.Pen.Color = clWhite;
  // Smooth is still on here. A shaded edge pixel would be blended and not inverted, and the second
  // pass could not restore it, so this passes only if exclusive-or drawing ignores smoothing.
  for (int i = 0; i < 2; ++i) {
    axes.MoveTo(1, 38);
    axes.LineTo(33, 2);
    axes.DrawFocusRect({3, 3, 25, 20});
  }
  EXPECT_EQ(*axes.Image(), before);

  TQtCanvas pixels(10, 10);
  pixels.Smooth = true;
  const TPoint dots[] = {{2, 2}, {5, 7}};
  pixels.SetPixels(dots, clBlack);
  // Single pixels must be full ink even with Smooth set, so no in-between shade may appear around
  // them.
  EXPECT_EQ(shades(*pixels.Image()), 0);
  EXPECT_EQ(Pixel(pixels, 5, 7), kBlack);
}

}  // namespace
}  // namespace velmora
