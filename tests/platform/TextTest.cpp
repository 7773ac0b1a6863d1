// Fonts, measuring and drawing text, on the Liberation faces the scripts install.

#include <gtest/gtest.h>

#include <QFontInfo>
#include <QFontMetrics>
#include <QImage>
#include <memory>

#include "platform/cQtCanvas.h"
#include "platform/cQtTextMetrics.h"
#include "support/PixelSupport.h"

namespace velmora {
namespace {

using test::InkBounds;
using test::kWhite;

// Sets the face, height and weight; the other fields keep what TFont gives them. The sign of
// height matters: a negative number asks for a character height, a positive one for the height of
// the whole cell.
TFont FontOf(const char* name, int height, int weight = 400) {
  TFont font;
  font.Name = name;
  font.Height = height;
  font.Weight = weight;
  return font;
}

TEST(TextTest, WindowsFacesFallOnTheLiberationFaces) {
  struct TCase {
    const char* Windows;
    const char* Liberation;
  };
  const TCase cases[] = {{"Arial", "Liberation Sans"},
                         {"MS Sans Serif", "Liberation Sans"},
                         {"Courier New", "Liberation Mono"}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Windows);
    // QFontInfo tells which family Qt really resolved, while QFont::family() would just give back
    // the name that was asked for.
    EXPECT_EQ(QFontInfo(MakeQFont(FontOf(c.Windows, -12))).family(), c.Liberation);
  }
  // And they keep their character: one face is fixed pitch, the other proportional.
  TQtTextMetrics metrics;
  // Four of the narrowest letters take as much room as four of the widest only in a fixed pitch
  // face.
  EXPECT_EQ(metrics.TextExtent(FontOf("Courier New", -12), "iiii").Width,
            metrics.TextExtent(FontOf("Courier New", -12), "WWWW").Width);
  EXPECT_LT(metrics.TextExtent(FontOf("Arial", -12), "iiii").Width,
            metrics.TextExtent(FontOf("Arial", -12), "WWWW").Width);
}

TEST(TextTest, SymbolArrowCodesBecomeUnicodeArrowsOnlyAlone) {
  struct TCase {
    std::string Bytes;
    QString Shown;
  };
  // A single byte 0xAD or 0xAF becomes an arrow. The same bytes doubled or beside other text stay
  // the Windows-1252 characters U+00AD and U+00AF, and the neighbouring code 0xAE is left alone
  // even when it stands by itself.
  const TCase cases[] = {
      {"\xAD", QString(QChar(0x2191))},
      {"\xAF", QString(QChar(0x2193))},
      {"\xAD\xAD", QString(2, QChar(0x00AD))},
      {"\xAE", QString(QChar(0x00AE))},
      {"A\xAF", QStringLiteral("A") + QChar(0x00AF)},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Bytes);
    EXPECT_EQ(DisplayText(c.Bytes), c.Shown);
  }
}

TEST(TextTest, ArrowsAreMeasuredAndDrawnAsArrows) {
  TFont font = FontOf("Symbol", -20);
  TQtTextMetrics metrics;
  // Built from the same QFont as the text under test, so the widths can be compared exactly
  // instead of within a tolerance.
  QFontMetrics qtMetrics(MakeQFont(font));
  for (const char* code : {"\xAD", "\xAF"}) {
    SCOPED_TRACE(static_cast<unsigned char>(code[0]));
    EXPECT_EQ(metrics.TextExtent(font, code).Width, qtMetrics.horizontalAdvance(DisplayText(code)));
    TQtCanvas canvas(40, 40);
    canvas.Font = font;
    canvas.TextOut(10, 5, code, {});
    // An upright arrow, not a hyphen: taller than wide.
    QRect ink = InkBounds(*canvas.Image(), kWhite);
    EXPECT_GT(ink.height(), ink.width());
  }
}

TEST(TextTest, ExtentGrowsWithTextAndFontHeight) {
  TQtTextMetrics metrics;
  TSize previous{0, 0};
  // Each text continues the one before it, so every added piece, the space included, must add
  // width.
  for (const char* text : {"A", "AB", "ABC", "ABC Vcc"}) {
    TSize size = metrics.TextExtent(FontOf("Arial", -12), text);
    EXPECT_GT(size.Width, previous.Width) << text;
    previous = size;
  }
  // Starts again from zero, because the last width of the first loop belongs to a longer text in a
  // larger font than the first one here.
  previous = {0, 0};
  for (int height : {-7, -9, -14, -20, -40}) {
    TSize size = metrics.TextExtent(FontOf("Arial", height), "clock");
    EXPECT_GT(size.Width, previous.Width) << height;
    EXPECT_GT(size.Height, previous.Height) << height;
    // The extent is that of the whole cell, which is at least as tall as the characters: height
    // -20 must give 20 pixels or more.
    EXPECT_GE(size.Height, -height) << height;
    previous = size;
  }
  // The heavier weight must reach the font that measures; if it were dropped on the way, both
  // widths would be equal.
  EXPECT_GT(metrics.TextExtent(FontOf("Arial", -14, 700), "clock").Width,
            metrics.TextExtent(FontOf("Arial", -14, 400), "clock").Width);
}

TEST(TextTest, PositiveHeightAsksForTheCell) {
  TQtTextMetrics metrics;
  for (int height : {10, 16, 24, 40}) {
    SCOPED_TRACE(height);
    int cell = metrics.TextExtent(FontOf("Arial", height), "Hg").Height;
    // A height of 24 must give a cell of 23 to 25 pixels; the one pixel leaves room for rounding
    // to a real font size.
    EXPECT_NEAR(cell, height, 1);
    // The same number as a character height gives a larger font.
    EXPECT_GT(metrics.TextExtent(FontOf("Arial", -height), "Hg").Height, cell);
  }
}

// Compares three measurements of the same text: the installed provider, the canvas, and Qt asked
// directly. Layout done with the provider fits what is drawn only while they agree.
TEST(TextTest, ProviderMeasuresAsTheCanvasDraws) {
  struct TCase {
    const char* Bytes;  // as stored
    const char* Utf8;   // what it shows
  };
  // The last text is six bytes as stored and six characters as shown, but nine bytes in UTF-8.
  // Measuring it undecoded, or reading 0x80 as Latin-1, would give another width.
  const TCase texts[] = {{"Q", "Q"},
                         {"Bus contention, process halted", "Bus contention, process halted"},
                         {"caf\xE9 \x80", "caf\xC3\xA9 \xE2\x82\xAC"}};
  // The provider is shared by the whole process, so it is taken out again at the end of the test
  // and does not reach the tests that follow.
  SetTextMetrics(std::make_unique<TQtTextMetrics>());
  TQtCanvas canvas(10, 10);
  for (const TFont& font :
       {FontOf("Arial", -9), FontOf("MS Sans Serif", -11, 700), FontOf("Courier New", 14)}) {
    for (const TCase& text : texts) {
      SCOPED_TRACE(testing::Message() << font.Name << " " << text.Utf8);
      canvas.Font = font;
      EXPECT_EQ(TextMetrics().TextExtent(font, text.Bytes), canvas.TextExtent(text.Bytes));
      // The expected height is that of the font's line, whatever letters the text has; the width
      // is the advance, not the extent of the ink.
      QFontMetrics qtMetrics(MakeQFont(font));
      EXPECT_EQ(
          canvas.TextExtent(text.Bytes),
          (TSize{qtMetrics.horizontalAdvance(QString::fromUtf8(text.Utf8)), qtMetrics.height()}));
    }
  }
  SetTextMetrics(nullptr);
}

TEST(TextTest, OpaqueTextFillsItsCellTransparentTextDoesNot) {
  for (bool transparent : {true, false}) {
    SCOPED_TRACE(transparent);
    TQtCanvas canvas(80, 40);
    // Red lies under the text and white is the text's own background, so a pixel's colour tells
    // whether the cell was filled.
    canvas.Brush = {clRed, TBrushStyle::Solid};
    canvas.FillRect({0, 0, 80, 40});
    canvas.Font = FontOf("Arial", -14);
    TTextOptions options;
    options.Transparent = transparent;
    options.BackColor = clWhite;
    canvas.TextOut(10, 10, "MM", options);
    TSize cell = canvas.TextExtent("MM");
    // Both corners are free of ink: the capitals stay below the top of the cell, and "MM" has
    // nothing under the baseline. Their colour is therefore purely that of the background.
    QRgb corner = canvas.Image()->pixel(10, 10);
    QRgb farCorner = canvas.Image()->pixel(10 + cell.Width - 1, 10 + cell.Height - 1);
    QRgb expected = transparent ? qRgb(255, 0, 0) : kWhite;
    EXPECT_EQ(corner, expected);
    EXPECT_EQ(farCorner, expected);
    // Outside the cell the background stays.
    EXPECT_EQ(canvas.Image()->pixel(10 + cell.Width, 10), qRgb(255, 0, 0));
    EXPECT_EQ(canvas.Image()->pixel(10, 10 + cell.Height), qRgb(255, 0, 0));
  }
}

TEST(TextTest, AlignmentPlacesTheTextAroundItsReferencePoint) {
  const int x = 60, y = 30;
  struct TCase {
    THorzAlign Horizontal;
    TVertAlign Vertical;
    bool LeftOfX, RightOfX, AboveY, BelowY;  // where ink lies
  };
  // With Right and Bottom, for instance, the text ends at the point (60, 30), so its ink lies in
  // columns up to 59 and rows up to 29. Centre and Baseline put ink on all four sides.
  const TCase cases[] = {
      {THorzAlign::Left, TVertAlign::Top, false, true, false, true},
      {THorzAlign::Right, TVertAlign::Bottom, true, false, true, false},
      {THorzAlign::Centre, TVertAlign::Baseline, true, true, true, true},  // "g" descends
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << static_cast<int>(c.Horizontal) << " " << static_cast<int>(c.Vertical));
    TQtCanvas canvas(120, 60);
    canvas.Font = FontOf("Arial", -14);
    TTextOptions options;
    options.Horizontal = c.Horizontal;
    options.Vertical = c.Vertical;
    canvas.TextOut(x, y, "Hg", options);
    QRect ink = InkBounds(*canvas.Image(), kWhite);
    // Without any ink the comparisons below would be made on an empty rectangle and mean nothing.
    ASSERT_TRUE(ink.isValid());
    EXPECT_EQ(ink.left() < x, c.LeftOfX);
    // QRect::right() and bottom() name the last column and row inside the rectangle, hence >= here
    // and < for left and top.
    EXPECT_EQ(ink.right() >= x, c.RightOfX);
    EXPECT_EQ(ink.top() < y, c.AboveY);
    EXPECT_EQ(ink.bottom() >= y, c.BelowY);
  }
}

TEST(TextTest, EscapementTurnsTextCounterClockwiseAboutItsReferencePoint) {
  const int x = 50, y = 50;
  struct TCase {
    int Escapement;
    QRect Quarter;  // where the ink must lie: the text runs along one side, its top on the other
    bool Upright;
  };
  // The angle is in tenths of a degree. At 900 the direction that ran right now runs up and the
  // one that ran down now runs right, so the ink moves to columns 50 to 99 and rows 0 to 49.
  const TCase cases[] = {
      {0, QRect(QPoint(x, y), QPoint(99, 99)), true},
      {900, QRect(QPoint(x, 0), QPoint(99, y - 1)), false},  // reads upwards
      {1800, QRect(QPoint(0, 0), QPoint(x - 1, y - 1)), true},
      {2700, QRect(QPoint(0, y), QPoint(x - 1, 99)), false},  // reads downwards
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Escapement);
    TQtCanvas canvas(100, 100);
    canvas.Font = FontOf("Arial", -12);
    canvas.Font.Escapement = c.Escapement;
    canvas.TextOut(x, y, "HHHHHH", {});
    QRect ink = InkBounds(*canvas.Image(), kWhite);
    ASSERT_TRUE(ink.isValid());
    EXPECT_TRUE(c.Quarter.contains(ink))
        << ink.x() << "," << ink.y() << " " << ink.width() << "x" << ink.height();
    // Upright stands for text lying along a row, upside down at 1800 included; a quarter turn
    // makes the ink taller than wide.
    EXPECT_EQ(ink.width() > ink.height(), c.Upright);
  }
}

TEST(TextTest, TextRectWrapsAtWordsInsideTheRectangle) {
  TQtCanvas canvas(120, 200);
  canvas.Font = FontOf("Arial", -12);
  const TRect r{10, 10, 70, 190};
  const char* text = "Race condition, process halted at higher level";
  // On one line the text must be too wide for the rectangle, otherwise nothing would have to wrap.
  ASSERT_GT(canvas.TextExtent(text).Width, r.Width());
  canvas.TextRect(r, text, {});
  QRect ink = InkBounds(*canvas.Image(), kWhite);
  ASSERT_TRUE(ink.isValid());
  // TRect takes its right and bottom edges, QRect a width and height: 10 to 70 is 60 wide, 10 to
  // 190 is 180 high.
  EXPECT_TRUE(QRect(10, 10, 60, 180).contains(ink));
  int lineHeight = canvas.TextExtent("Hg").Height;
  // Two lines cannot hold ink taller than two cells, so this proves at least three.
  EXPECT_GT(ink.height(), 2 * lineHeight);

  // A word longer than the width is cut at the edge, never drawn outside.
  TQtCanvas narrow(120, 60);
  narrow.Font = canvas.Font;
  narrow.TextRect({10, 10, 30, 50}, "Contention", {});
  EXPECT_TRUE(QRect(10, 10, 20, 40).contains(InkBounds(*narrow.Image(), kWhite)));
}

TEST(TextTest, ALongTextIsMeasuredAndDrawnAsAShortOneIs) {
  // Digits have no kerning pairs, so a text of them is as wide as its characters together.
  std::string digits;
  // Well above kLongText, so that this text is handled as a long one while shortText below stays
  // under the limit.
  while (digits.size() <= 3 * kLongText)
    digits += "0123456789";
  const TFont font = FontOf("Arial", -12);
  const QFontMetricsF qtMetrics(MakeQFont(font));
  EXPECT_NEAR(TQtTextMetrics().TextExtent(font, digits).Width,
              qtMetrics.horizontalAdvance(QString::fromLatin1(digits)), 1.0);

  // Drawn far into the text, only what lies over the canvas is drawn, and where a short text
  // reaching as far would have put it.
  const std::string shortText = digits.substr(0, kLongText - 10);
  // The width of all but the last 40 characters of the short text. Started that far to the left,
  // those 40 digits, about 267 pixels, still cover the canvas of 250, so the end of the short text
  // does not show.
  const int shift = static_cast<int>(
      qtMetrics.horizontalAdvance(QString::fromLatin1(shortText.substr(0, shortText.size() - 40))));
  for (int left : {2, 2 - shift}) {
    SCOPED_TRACE(left);
    TQtCanvas whole(250, 30);
    TQtCanvas part(250, 30);
    whole.Font = part.Font = font;
    whole.TextOut(left, 5, digits, {});
    part.TextOut(left, 5, shortText, {});
    // QImage compares formats as well as pixels, so both pictures are brought to one format
    // without alpha first.
    const QImage drawn = whole.Image()->convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(drawn, part.Image()->convertToFormat(QImage::Format_RGB32));
    // Two blank pictures would be equal too.
    EXPECT_FALSE(InkBounds(drawn, kWhite).isEmpty());
  }
}

}  // namespace
}  // namespace velmora
