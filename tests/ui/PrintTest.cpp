// Printing the level shown on one page at a fixed scale, and the print preview's picture of that
// page. The printer writes a PDF file, which pdftoppm renders.

#include <QAction>
#include <QDir>
#include <QImage>
#include <QPrinter>
#include <QProcess>
#include <algorithm>

#include "UiTestSupport.h"
#include "editor/ui/PrintPreviewForm.h"
#include "platform/cFilePaths.h"
#include "platform/cQtCanvas.h"

namespace velmora::test {
namespace {

// The box around every pixel darker than white, in the image's pixels.
QRect InkBounds(const QImage& image) {
  QRect ink;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      if (qGray(image.pixel(x, y)) < 250) ink |= QRect(x, y, 1, 1);
    }
  }
  return ink;
}

// The share of the blocks of 4 by 4 pixels holding ink in either picture that hold ink in both:
// 1 for the same drawing, whatever its shades.
double InkAgreement(const QImage& a, const QImage& b) {
  constexpr int kBlock = 4;
  const auto inked = [](const QImage& image, int bx, int by) {
    for (int y = by; y < std::min(by + kBlock, image.height()); ++y) {
      for (int x = bx; x < std::min(bx + kBlock, image.width()); ++x) {
        if (qGray(image.pixel(x, y)) < 250) return true;
      }
    }
    return false;
  };
  int either = 0;
  int both = 0;
  for (int y = 0; y < std::min(a.height(), b.height()); y += kBlock) {
    for (int x = 0; x < std::min(a.width(), b.width()); x += kBlock) {
      const bool inA = inked(a, x, y);
      const bool inB = inked(b, x, y);
      either += inA || inB ? 1 : 0;
      both += inA && inB ? 1 : 0;
    }
  }
  return either == 0 ? 1.0 : double(both) / either;
}

// The ink of the level drawn on screen at full size, in drawing units.
QRect InkOnScreen(const TMacro& level) {
  const TRect bounds = level.GetBounds();
  QImage screen(bounds.Right + 20, bounds.Bottom + 20, QImage::Format_RGB32);
  screen.fill(Qt::white);
  QPainter painter(&screen);
  TQtCanvas canvas(painter);
  level.Paint(canvas);
  painter.end();
  return InkBounds(screen);
}

class Printing : public MainWindow {
 protected:
  Printing() {
    Start();
    Preview().Printer().setOutputFormat(QPrinter::PdfFormat);
    Preview().Printer().setOutputFileName(Pdf());
    EXPECT_TRUE(Surface().LoadFromFile(
        ToPath(QStringLiteral(VELMORA_SOURCE_DIR) + QStringLiteral("/examples/full-adder.vlx"))));
  }

  TPrintPreview& Preview() { return form->PrintPreview(); }
  QString Pdf() const { return PathOf(QStringLiteral("page.pdf")); }
  QSize PagePixels() {
    return Preview().Printer().pageLayout().fullRectPixels(TPrintPreview::PrinterResolution).size();
  }
  void Set(const char* check, bool down) {
    QAction* action = Preview().Command(check);
    if (action->isChecked() != down) action->trigger();
  }

  // The printed file's pages, rendered by pdftoppm with the arguments given.
  QList<QImage> Rendered(const QStringList& arguments) {
    QDir(files.path()).remove(QStringLiteral("page-1.png"));
    const int status = QProcess::execute(QStringLiteral("pdftoppm"),
                                         QStringList(arguments) << QStringLiteral("-png") << Pdf()
                                                                << PathOf(QStringLiteral("page")));
    EXPECT_EQ(status, 0) << "pdftoppm";
    QList<QImage> pages;
    for (const QString& name :
         QDir(files.path()).entryList({QStringLiteral("page-*.png")}, QDir::Files, QDir::Name))
      pages.append(QImage(PathOf(name)));
    return pages;
  }
};

// A drawing unit is two printer pixels, four zoomed; centred, the circuit's middle is the page's;
// otherwise the circuit keeps its own coordinates. Printing moves nothing.
TEST_F(Printing, TheLevelShownIsPrintedOnOnePageAtTheFixedScale) {
  const TMacro& level = *Surface().CurrentMacro;
  const QRect screen = InkOnScreen(level);
  const QPoint centre(qRound(level.GetCentre().X), qRound(level.GetCentre().Y));
  const TEditorState before = Surface().CaptureState();
  const struct {
    bool Zoomed;
    bool Centred;
  } cases[] = {{false, true}, {true, true}, {false, false}};
  for (const auto& c : cases) {
    Set("PreviewZoom", c.Zoomed);
    Set("PreviewCentre", c.Centred);
    Trigger("SpeedPrint");
    const QList<QImage> pages = Rendered({QStringLiteral("-r"), QStringLiteral("300")});
    ASSERT_EQ(pages.size(), 1);
    // pdftoppm rounds the page's size in points up to whole pixels.
    ASSERT_NEAR(pages[0].width(), PagePixels().width(), 1);
    ASSERT_NEAR(pages[0].height(), PagePixels().height(), 1);
    const QRect ink = InkBounds(pages[0]);
    const int unit = c.Zoomed ? 4 : 2;
    SCOPED_TRACE(testing::Message() << "zoomed " << c.Zoomed << ", centred " << c.Centred);
    EXPECT_NEAR(ink.width(), screen.width() * unit, 2 * unit);
    EXPECT_NEAR(ink.height(), screen.height() * unit, 2 * unit);
    // Centred, the level's centre is the page's; otherwise the drawing's origin is the page's
    // corner.
    const QPoint shift =
        c.Centred ? QPoint(PagePixels().width() / 2, PagePixels().height() / 2) - centre * unit
                  : QPoint(0, 0);
    EXPECT_NEAR(ink.left(), screen.left() * unit + shift.x(), 2 * unit);
    EXPECT_NEAR(ink.top(), screen.top() * unit + shift.y(), 2 * unit);
  }
  EXPECT_TRUE(Surface().CaptureState() == before);
  EXPECT_FALSE(Surface().Modified);
}

// The page panel is the page at 30 pixels for every inch of paper, turned with the page.
TEST_F(Printing, ThePreviewShowsThePageAsItIsPrinted) {
  Trigger("MenuPrintPreview");
  ASSERT_TRUE(Preview().isVisible());
  EXPECT_EQ(Preview().windowTitle(), QStringLiteral("Velmora - Print Preview"));
  EXPECT_TRUE(Preview().Command("PreviewLandscape")->isChecked());
  const QSize landscape = PagePixels();
  EXPECT_GT(landscape.width(), landscape.height());
  EXPECT_EQ(Preview().PagePanelSize(), landscape / 10);
  Preview().Command("PreviewPortrait")->trigger();
  EXPECT_EQ(PagePixels(), landscape.transposed());
  EXPECT_EQ(Preview().PagePanelSize(), landscape.transposed() / 10);

  for (const bool zoomed : {false, true}) {
    Set("PreviewZoom", zoomed);
    EXPECT_EQ(Preview().ZoomFactor(), zoomed ? 5 : 10);
    const QImage picture = Preview().PagePicture();
    ASSERT_EQ(picture.size(), PagePixels() / 10);
    Preview().Command("PreviewPrintButton")->trigger();
    const QList<QImage> pages =
        Rendered({QStringLiteral("-scale-to-x"), QString::number(picture.width()),
                  QStringLiteral("-scale-to-y"), QString::number(picture.height())});
    ASSERT_EQ(pages.size(), 1);
    const QRect shown = InkBounds(picture);
    const QRect printed = InkBounds(pages[0]);
    SCOPED_TRACE(testing::Message() << "zoomed " << zoomed);
    ASSERT_FALSE(shown.isEmpty());
    for (const auto& [a, b] :
         {std::pair{shown.left(), printed.left()}, std::pair{shown.top(), printed.top()},
          std::pair{shown.right(), printed.right()}, std::pair{shown.bottom(), printed.bottom()}})
      EXPECT_NEAR(a, b, 2);
    EXPECT_GT(InkAgreement(picture, pages[0]), 0.8);
  }
  // The measure tells pages apart: the page printed zoomed is not the picture of the plain one.
  Set("PreviewZoom", false);
  const QImage plain = Preview().PagePicture();
  EXPECT_LT(
      InkAgreement(plain,
                   Rendered({QStringLiteral("-scale-to-x"), QString::number(plain.width()),
                             QStringLiteral("-scale-to-y"), QString::number(plain.height())})[0]),
      0.5);
}

}  // namespace
}  // namespace velmora::test
