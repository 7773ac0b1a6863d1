// The screen's colour schemes and what it adds to the drawing, as the view paints them: Classic
// draws what a canvas without any of it draws, a scheme changes only the screen, and curves stay
// round when zoomed in.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <cmath>
#include <filesystem>

#include "devices/cGateDevice.h"
#include "devices/cOutput.h"
#include "devices/cinput.h"
#include "editor/cPinMarks.h"
#include "editor/ui/DrawingView.h"
#include "editor/ui/PrintPreviewForm.h"
#include "persistence/cFileIO.h"
#include "platform/cPictureExport.h"
#include "platform/cQtCanvas.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;

const fs::path kExamples = fs::path(VELMORA_SOURCE_DIR) / "examples";

class CanvasScheme : public ::testing::Test {
 protected:
  CanvasScheme() {
    area.resize(640, 480);
    area.show();
  }
  TDigitalDrawing& Surface() { return view.Surface(); }
  void Open(const char* example) {
    ASSERT_TRUE(Surface().LoadFromFile(kExamples / example));
    view.ShowDrawing();
  }
  // The viewport as the screen shows it.
  QImage OnScreen() {
    view.InvalidateAll();
    QApplication::processEvents();
    return area.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
  }
  // The same part of the surface painted through a canvas with no screen options, the way the
  // view painted before it had any: the reference Classic must match.
  QImage PlainlyPainted() {
    QImage image(area.viewport()->size(), QImage::Format_RGB32);
    QPainter painter(&image);
    const double scale = view.Zoom() / 100.0;
    const QPoint scroll(area.horizontalScrollBar()->value(), area.verticalScrollBar()->value());
    painter.translate(-scroll);
    painter.scale(scale, scale);
    TQtCanvas canvas(painter);
    canvas.Smooth = view.Smooth();
    const TRect part{static_cast<int>(std::floor(scroll.x() / scale)) - 1,
                     static_cast<int>(std::floor(scroll.y() / scale)) - 1,
                     static_cast<int>(std::ceil((scroll.x() + image.width()) / scale)) + 1,
                     static_cast<int>(std::ceil((scroll.y() + image.height()) / scale)) + 1};
    Surface().PaintPart(canvas, part);
    return image;
  }

  QScrollArea area;
  TDrawingView view{area};
};

TEST_F(CanvasScheme, ClassicDrawsEveryExampleAsAPlainCanvasDoes) {
  for (const auto& entry : fs::directory_iterator(kExamples)) {
    if (entry.path().extension() != ".vlx") continue;
    for (const int zoom : {100, 400}) {
      for (const bool smooth : {false, true}) {
        SCOPED_TRACE(entry.path().filename().string() + " at " + std::to_string(zoom) +
                     (smooth ? "% smooth" : "%"));
        ASSERT_TRUE(Surface().LoadFromFile(entry.path()));
        view.SetSmooth(smooth);
        view.SetZoom(zoom);
        view.ShowDrawing();
        view.SetZoom(zoom);
        Surface().StepCircuit();
        EXPECT_TRUE(OnScreen() == PlainlyPainted());
      }
    }
  }
}

TEST_F(CanvasScheme, TheSchemesChangeTheScreenAndNothingElse) {
  Open("full-adder.vlx");
  Surface().StepCircuit();
  QTemporaryDir folder;
  const fs::path dir = folder.path().toStdString();
  const auto everythingElse = [&](const char* name) {
    Surface().SaveToFile(dir / (std::string(name) + ".vlx"));
    ExportPicture(*Surface().CurrentMacro, dir / (std::string(name) + ".png"));
    QImage page(600, 800, QImage::Format_RGB32);
    page.fill(Qt::white);
    QPainter painter(&page);
    PaintPage(painter, *Surface().CurrentMacro, {});
    painter.end();
    return std::make_pair(ReadFileBytes(dir / (std::string(name) + ".vlx")) +
                              ReadFileBytes(dir / (std::string(name) + ".png")),
                          page);
  };
  const QImage classic = OnScreen();
  const auto classicFiles = everythingElse("classic");
  for (const TSchemeKind scheme : {TSchemeKind::HighContrast, TSchemeKind::Dark}) {
    SCOPED_TRACE(static_cast<int>(scheme));
    Surface().Scheme = scheme;
    Surface().MarkFreePins = true;
    EXPECT_FALSE(OnScreen() == classic);
    Surface().StepCircuit();
    const auto files = everythingElse("scheme");
    EXPECT_EQ(files.first, classicFiles.first);
    EXPECT_TRUE(files.second == classicFiles.second);
  }
}

TEST_F(CanvasScheme, DarkPaintsItsPaperAndShowsWiresByTheirState) {
  Open("full-adder.vlx");
  Surface().Grid().ShowGrid = false;
  Surface().Scheme = TSchemeKind::Dark;
  const TCanvasScheme& dark = *SchemeOf(TSchemeKind::Dark);
  const QImage shot = OnScreen();
  EXPECT_EQ(shot.pixelColor(shot.width() - 2, shot.height() - 2), ToQColor(dark.Paper));
  int lowPixels = 0;
  for (int y = 0; y < shot.height(); ++y) {
    for (int x = 0; x < shot.width(); ++x)
      lowPixels += shot.pixelColor(x, y) == ToQColor(dark.Low);
  }
  EXPECT_GT(lowPixels, 500);  // every input is off: the wires are all low
}

// Every pixel the circle's outline covers, at four pixels a unit, lies within half a pen (and
// a pixel) of the true circle when drawn through its exact points; the whole-unit vertices
// stray further.
TEST_F(CanvasScheme, CirclesStayRoundAtFourTimesTheSize) {
  TPolygon circle;
  circle.AddArc(true, 0, 0, 0, 360, 5, 5);
  circle.UpdateVertices();
  circle.Brush.Style = TBrushStyle::Clear;
  const auto furthest = [&](bool exact) {
    QImage image(80, 80, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.scale(4, 4);
    TQtCanvas canvas(painter);
    canvas.ViewOrigin = {-10, -10};
    canvas.Screen.ExactCurves = exact;
    circle.Paint(canvas);
    painter.end();
    double worst = 0;
    for (int y = 0; y < image.height(); ++y) {
      for (int x = 0; x < image.width(); ++x) {
        if (image.pixelColor(x, y) == QColor(Qt::white)) continue;
        const double r = std::hypot((x + 0.5) / 4 - 10, (y + 0.5) / 4 - 10);
        worst = std::max(worst, std::abs(r - 5));
      }
    }
    return worst;
  };
  EXPECT_LE(furthest(true), 0.5 + 0.25);
  EXPECT_GT(furthest(false), 0.5 + 0.25);
}

TEST_F(CanvasScheme, AFreePinIsMarkedOnScreenAtEveryZoom) {
  auto* gate =
      static_cast<T2AndGate*>(Surface().AddObject(std::make_unique<T2AndGate>(), 100, 100, true));
  Surface().MarkFreePins = true;
  Surface().Grid().ShowGrid = false;
  const TPointF pin = gate->Pin(1)->GetCentre();
  for (const int zoom : {25, 100, 400}) {
    SCOPED_TRACE(zoom);
    view.SetZoom(zoom);
    area.horizontalScrollBar()->setValue(0);
    area.verticalScrollBar()->setValue(0);
    const QImage shot = OnScreen();
    const double scale = zoom / 100.0;
    const QPoint at(static_cast<int>(std::floor(pin.X * scale)),
                    static_cast<int>(std::floor(pin.Y * scale)));
    EXPECT_EQ(shot.pixelColor(at), QColor(210, 0, 0));
    Surface().MarkFreePins = false;
    EXPECT_NE(OnScreen().pixelColor(at), QColor(210, 0, 0));
    Surface().MarkFreePins = true;
  }
}

// A step repaints what its values change: the wire, and the marks of the pins at its ends in the
// wire's new colour, at every zoom.
TEST_F(CanvasScheme, AStepShowsTheNewStateOfAWireAndItsPins) {
  auto* clock = static_cast<TClockDevice*>(
      Surface().AddObject(std::make_unique<TClockDevice>(), 30, 40, true));
  auto* lamp =
      static_cast<TLEDDevice*>(Surface().AddObject(std::make_unique<TLEDDevice>(), 110, 40, true));
  auto wire = std::make_unique<TWire>();
  wire->AddPoint(RoundPoint(clock->Pin(0)->GetCentre()));
  wire->AddPoint(RoundPoint(lamp->Pin(0)->GetCentre()));
  wire->AttachEnd(clock->Pin(0));
  wire->AttachEnd(lamp->Pin(0));
  clock->Pin(0)->AttachWire(wire.get());
  lamp->Pin(0)->AttachWire(wire.get());
  Surface().CurrentMacro->AddObject(std::move(wire));
  Surface().Grid().ShowGrid = false;
  Surface().Scheme = TSchemeKind::HighContrast;
  const TCanvasScheme& contrast = *SchemeOf(TSchemeKind::HighContrast);
  const TPoint pin = RoundPoint(lamp->Pin(0)->GetCentre());
  for (const int zoom : {25, 100, 400}) {
    SCOPED_TRACE(zoom);
    view.SetZoom(zoom);
    area.horizontalScrollBar()->setValue(0);
    area.verticalScrollBar()->setValue(0);
    const double scale = zoom / 100.0;
    const int half = PinMarkHalfSide(scale);
    // A corner of the mark, off the wire.
    const QPoint corner(static_cast<int>(std::floor((pin.X + half - 0.5) * scale)),
                        static_cast<int>(std::floor((pin.Y - half + 0.5) * scale)));
    OnScreen();
    for (int step = 0; step < 2; ++step) {
      Surface().StepCircuit();
      QApplication::processEvents();  // only what the step invalidated is painted
      const QImage shot = area.viewport()->grab().toImage();
      EXPECT_EQ(shot.pixelColor(corner), ToQColor(contrast.StateColour(lamp->Pin(0)->Value, false)))
          << "step " << step;
    }
  }
}

// On the dark canvas the selection handles are drawn in the scheme's ink on its paper, and a
// rubber band (inverted pixels) stands out from the paper too.
TEST_F(CanvasScheme, HandlesAndRubberBandsShowOnTheDarkCanvas) {
  auto* gate = Surface().AddObject(std::make_unique<T2AndGate>(), 100, 100, true);
  Surface().Grid().ShowGrid = false;
  Surface().Scheme = TSchemeKind::Dark;
  const TCanvasScheme& dark = *SchemeOf(TSchemeKind::Dark);
  Surface().SetSelectMode(true);
  Surface().Handles.Select(gate);
  const TRect bounds = Surface().Handles.Bounds;
  const QImage shot = OnScreen();
  EXPECT_EQ(shot.pixelColor(bounds.Left, bounds.Top), ToQColor(dark.Ink));  // a handle's frame
  EXPECT_EQ(shot.pixelColor(bounds.Left + 2, bounds.Top + 2), ToQColor(dark.Paper));

  TQtCanvas band(40, 40, dark.Paper);
  band.DrawFocusRect({0, 0, 40, 40});
  EXPECT_GT(band.Image()->pixelColor(0, 0).lightness(), 200);
}

}  // namespace
}  // namespace velmora
