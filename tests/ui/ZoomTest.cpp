// Zoom: the same model coordinates at every scale, Ctrl with the wheel about the pointer, the
// View menu's commands, and the zoom and smooth drawing kept in the settings.

#include <QApplication>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QStatusBar>
#include <QTest>
#include <QWheelEvent>

#include "UiTestSupport.h"
#include "devices/cGateDevice.h"
#include "editor/ui/DrawingView.h"
#include "persistence/cCircuitFile.h"
#include "persistence/cFileIO.h"

namespace velmora::test {
namespace {

class Zoom : public MainWindow {
 protected:
  Zoom() { Start(); }
  // A point of the drawing, where the widget shows it at the present zoom.
  QPoint OnScreen(QPoint model) const {
    const double scale = form->View().Zoom() / 100.0;
    return {static_cast<int>(std::lround((model.x() + 0.5) * scale)),
            static_cast<int>(std::lround((model.y() + 0.5) * scale))};
  }
  QPoint OnScreen(const TGraphicObject& object) const { return OnScreen(Centre(object)); }
  QScrollArea& Area() { return View().ScrollArea(); }
  QPoint Scroll() {
    return {Area().horizontalScrollBar()->value(), Area().verticalScrollBar()->value()};
  }
  // The part of the drawing that the viewport shows.
  TRect Visible() {
    const double scale = View().Zoom() / 100.0;
    const QSize size = Area().viewport()->size();
    return {static_cast<int>(std::ceil(Scroll().x() / scale)),
            static_cast<int>(std::ceil(Scroll().y() / scale)),
            static_cast<int>((Scroll().x() + size.width()) / scale),
            static_cast<int>((Scroll().y() + size.height()) / scale)};
  }
  // A circuit file of AND gates at the points given.
  QString SaveGates(const QString& name, std::initializer_list<QPoint> places) {
    TMacro root;
    root.Closed = false;
    for (const QPoint& at : places) {
      auto gate = std::make_unique<T2AndGate>();
      gate->Move(static_cast<float>(at.x()), static_cast<float>(at.y()));
      gate->UpdateVertices();
      root.AddObject(std::move(gate));
    }
    const QString path = files.filePath(name);
    WriteFileAtomically(path.toStdString(), WriteCircuit(root, ""));
    return path;
  }
  void Open(const QString& path) {
    TModalAnswers answers({Choose(path)});
    Key(Qt::Key_O, Qt::ControlModifier);
    EXPECT_TRUE(answers.AllUsed());
  }
  // The whole drawing is on screen, its top-left corner no further than the margin from the
  // viewport's.
  void ExpectShownFromTopLeft(const char* what) {
    const TRect drawing = Surface().CurrentMacro->GetBounds();
    const TRect visible = Visible();
    EXPECT_TRUE(RectInside(drawing, visible)) << what;
    EXPECT_LE(drawing.Left - visible.Left, TDrawingView::DrawingMargin + 1) << what;
    EXPECT_LE(drawing.Top - visible.Top, TDrawingView::DrawingMargin + 1) << what;
  }
  void Wheel(QPoint inViewport, int turn) {
    const QPoint global = Area().viewport()->mapToGlobal(inViewport);
    QWheelEvent event(QPointF(inViewport + Scroll()), QPointF(global), {}, QPoint(0, turn),
                      Qt::NoButton, Qt::ControlModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&View(), &event);
  }
  // Places an AND gate and an inverter, wires the gate's output to the inverter's input and
  // moves the inverter, all with the mouse: the circuit as saved.
  std::string BuildAt(int zoom) {
    Surface().Clear();
    View().SetZoom(zoom);
    Click("SpeedANDGate");
    QTest::mouseClick(&View(), Qt::LeftButton, {}, OnScreen(QPoint(200, 150)));
    Click("SpeedNOTGate");
    QTest::mouseClick(&View(), Qt::LeftButton, {}, OnScreen(QPoint(320, 150)));
    TMacro& level = *Surface().CurrentMacro;
    EXPECT_EQ(level.Devices->Count(), 2);
    if (level.Devices->Count() != 2) return {};
    auto& gate = static_cast<TDevice&>(*level.Devices->Item(0));
    auto& inverter = static_cast<TDevice&>(*level.Devices->Item(1));
    Click("SpeedWireTool");
    QTest::mouseClick(&View(), Qt::LeftButton, {}, OnScreen(*PinOfKind(gate, pkOutput)));
    QTest::mouseClick(&View(), Qt::LeftButton, {}, OnScreen(*PinOfKind(inverter, pkInput)));
    Click("SpeedSelect");
    const QPoint from = OnScreen(inverter);
    const QPoint to = OnScreen(Centre(inverter) + QPoint(40, 60));
    QTest::mousePress(&View(), Qt::LeftButton, {}, from);
    QTest::mouseMove(&View(), to);
    QTest::mouseRelease(&View(), Qt::LeftButton, {}, to);
    EXPECT_EQ(level.Wires->Count(), 1);
    return WriteObjectStream(level);
  }
};

TEST_F(Zoom, PlacingWiringAndMovingLandOnTheSameCoordinatesAtEveryZoom) {
  const std::string atFull = BuildAt(100);
  ASSERT_FALSE(atFull.empty());
  EXPECT_EQ(BuildAt(50), atFull);
  EXPECT_EQ(BuildAt(200), atFull);
  EXPECT_EQ(BuildAt(400), atFull);
}

TEST_F(Zoom, CtrlWheelKeepsThePointUnderThePointer) {
  View().SetZoom(100);
  // Far enough in that even a quarter of the size can keep the point where it is.
  Area().horizontalScrollBar()->setValue(3000);
  Area().verticalScrollBar()->setValue(2000);
  const QPoint pointer(150, 90);
  const TPoint before = View().ToSurface(QPointF(Scroll() + pointer));
  Wheel(pointer, 120);
  EXPECT_EQ(View().Zoom(), 125);
  Wheel(pointer, 120);
  EXPECT_EQ(View().Zoom(), 150);
  TPoint after = View().ToSurface(QPointF(Scroll() + pointer));
  EXPECT_NEAR(after.X, before.X, 1);
  EXPECT_NEAR(after.Y, before.Y, 1);
  for (int i = 0; i < 8; ++i)
    Wheel(pointer, -120);
  EXPECT_EQ(View().Zoom(), View().MinZoom);
  after = View().ToSurface(QPointF(Scroll() + pointer));
  EXPECT_NEAR(after.X, before.X, 4);
  EXPECT_NEAR(after.Y, before.Y, 4);
}

TEST_F(Zoom, TheViewMenuZoomsAndTheStatusBarShowsIt) {
  auto* shown = form->statusBar()->findChild<QLabel*>(QStringLiteral("StatusZoom"));
  ASSERT_NE(shown, nullptr);
  Key(Qt::Key_Equal, Qt::ControlModifier);
  EXPECT_EQ(View().Zoom(), 125);
  EXPECT_EQ(shown->text(), "125%");
  Key(Qt::Key_Minus, Qt::ControlModifier);
  Key(Qt::Key_Minus, Qt::ControlModifier);
  EXPECT_EQ(View().Zoom(), 75);
  Key(Qt::Key_0, Qt::ControlModifier);
  EXPECT_EQ(View().Zoom(), 100);

  // A small drawing fills the viewport, within the range; an empty one changes nothing.
  Trigger("ViewZoomToFit");
  EXPECT_EQ(View().Zoom(), 100);
  Place("SpeedANDGate", {400, 300});
  Trigger("ViewZoomToFit");
  EXPECT_EQ(View().Zoom(), View().MaxZoom);
  const TRect gate = Surface().CurrentMacro->GetBounds();
  const QRect visible(Scroll(), Area().viewport()->size());
  EXPECT_TRUE(visible.contains(OnScreen(QPoint(gate.Left, gate.Top))));
}

// A circuit opened after a larger one, scrolled far, shows its own drawing; one larger than the
// viewport is zoomed out to fit it; so is one named on the command line.
TEST_F(Zoom, AnOpenedCircuitIsShownFromTheTopLeftOfItsDrawing) {
  const QString large = SaveGates(QStringLiteral("large.vlx"), {{300, 200}, {2100, 1500}});
  const QString small = SaveGates(QStringLiteral("small.vlx"), {{700, 500}, {900, 600}});
  Open(large);
  EXPECT_LT(View().Zoom(), 100);
  ExpectShownFromTopLeft("the large circuit, zoomed out");

  View().SetZoom(100);
  Area().horizontalScrollBar()->setValue(4000);
  Area().verticalScrollBar()->setValue(3000);
  Open(small);
  EXPECT_EQ(View().Zoom(), 100);  // it fits as it is
  ExpectShownFromTopLeft("the small circuit after the large one");

  View().SetZoom(400);  // too large at this zoom
  Open(large);
  ExpectShownFromTopLeft("the large circuit at four times the size");

  Start({small});
  ExpectShownFromTopLeft("the circuit named on the command line");
}

TEST_F(Zoom, ZoomToFitHasAShortcut) {
  Place("SpeedANDGate", {400, 300});
  Key(Qt::Key_9, Qt::ControlModifier);
  EXPECT_EQ(View().Zoom(), View().MaxZoom);
  EXPECT_EQ(Item("ViewZoomToFit")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_9));
}

TEST_F(Zoom, TheZoomAndSmoothDrawingAreKeptInTheSettings) {
  EXPECT_TRUE(View().Smooth());  // on at the first start
  EXPECT_TRUE(Item("ViewSmoothDrawing")->isChecked());
  Trigger("ViewSmoothDrawing");
  EXPECT_FALSE(View().Smooth());
  View().SetZoom(200);
  ASSERT_TRUE(form->close());
  EXPECT_EQ(StoredSetting(QStringLiteral("Display/Zoom")).toInt(), 200);
  EXPECT_EQ(StoredSetting(QStringLiteral("Display/Smooth Drawing")).toInt(), 0);
  Start();
  EXPECT_EQ(View().Zoom(), 200);
  EXPECT_FALSE(View().Smooth());
  EXPECT_FALSE(Item("ViewSmoothDrawing")->isChecked());
  StoreSetting(QStringLiteral("Display/Zoom"), 5000);  // out of range: the default
  Start();
  EXPECT_EQ(View().Zoom(), 100);
}

}  // namespace
}  // namespace velmora::test
