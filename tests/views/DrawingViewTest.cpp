#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QMessageBox>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <stdexcept>

#include "devices/cGateDevice.h"
#include "devices/cOutput.h"
#include "editor/ui/DrawingView.h"

namespace velmora {
namespace {

class DrawingView : public ::testing::Test {
 protected:
  DrawingView() {
    area.resize(400, 300);
    area.show();
  }
  TDigitalDrawing& Surface() { return view.Surface(); }
  // The colour the screen shows at a point of the view (widget coordinates, the viewport
  // unscrolled): the window's backing store, as painted so far.
  QColor OnScreen(QPoint at) {
    QApplication::processEvents();
    const QPoint inWindow = view.mapTo(&area, at);
    return area.screen()
        ->grabWindow(area.winId(), inWindow.x(), inWindow.y(), 1, 1)
        .toImage()
        .pixelColor(0, 0);
  }

  QScrollArea area;
  TDrawingView view{area};
};

TEST_F(DrawingView, CoversTheWholeSurfaceAndTellsTheVisiblePart) {
  EXPECT_EQ(view.size(), QSize(13280, 18240));
  area.horizontalScrollBar()->setValue(500);
  area.verticalScrollBar()->setValue(700);
  EXPECT_EQ(view.ScrollPosition(), (TPoint{500, 700}));
  const TSize client = view.ClientSize();
  EXPECT_EQ(Surface().VisibleRect(), (TRect{500, 700, 500 + client.Width, 700 + client.Height}));
}

TEST_F(DrawingView, PaintsTheShownLevelWithItsGrid) {
  Surface().Grid().GridSize = 10;
  Surface().AddObject(std::make_unique<T2AndGate>(), 100, 100, true);
  const QImage shot = view.grab(QRect(0, 0, 200, 200)).toImage();
  EXPECT_EQ(shot.pixelColor(10, 10), QColor(0, 128, 0));   // a grid dot
  EXPECT_EQ(shot.pixelColor(11, 10), QColor(Qt::white));   // between dots
  EXPECT_EQ(shot.pixelColor(83, 100), QColor(Qt::black));  // the AND body's back edge
}

TEST_F(DrawingView, MouseInputReachesTheSurface) {
  Surface().SetSelectMode(true);
  TGraphicObject* gate = Surface().AddObject(std::make_unique<TNotGate>(), 100, 100, true);
  QTest::mouseClick(&view, Qt::LeftButton, Qt::NoModifier, QPoint(100, 100));
  EXPECT_EQ(Surface().Handles.Selected(), gate);
  QTest::mouseClick(&view, Qt::LeftButton, Qt::NoModifier, QPoint(600, 600));
  EXPECT_EQ(Surface().Handles.Selected(), nullptr);
}

TEST_F(DrawingView, StepStateIsDrawnOnceAndShown) {
  auto* led =
      static_cast<TLEDDevice*>(Surface().AddObject(std::make_unique<TLEDDevice>(), 100, 100, true));
  Surface().StepCircuit();
  EXPECT_EQ(led->History, "0");  // one sample per step, however often the view repaints
  view.repaint();
  view.repaint();
  EXPECT_EQ(led->History, "0");
}

// A step shows its state by painting anew only where the state is drawn; only an invalidation
// or a scroll has the whole visible part painted anew. A change made without invalidating shows
// the difference on screen.
TEST_F(DrawingView, AStepPaintsOnlyWhereItsStateIsDrawn) {
  auto* gate = Surface().AddObject(std::make_unique<T2AndGate>(), 100, 100, true);
  Surface().AddObject(std::make_unique<TLEDDevice>(), 300, 100, true);
  const QColor body = QColor(Qt::black);
  const QPoint backEdge(83, 100);
  ASSERT_EQ(OnScreen(backEdge), body);
  gate->Move(40, 0);  // not invalidated
  gate->UpdateVertices();
  Surface().StepCircuit();
  EXPECT_EQ(OnScreen(backEdge), body);
  view.InvalidateAll();
  EXPECT_NE(OnScreen(backEdge), body);
  gate->Move(-40, 0);
  gate->UpdateVertices();
  area.horizontalScrollBar()->setValue(10);
  EXPECT_EQ(OnScreen(backEdge), body);
}

TEST_F(DrawingView, AHugeCopyGoesToTheClipboardScaledDown) {
  struct TCase {
    TSize Size;
    QSize Picture;
  };
  for (const TCase& c : {TCase{{300, 200}, {300, 200}}, TCase{{13203, 18073}, {2992, 4096}},
                         TCase{{9000, 10}, {4096, 5}}}) {
    int painted = 0;
    view.PutPictureOnClipboard(c.Size, [&](TCanvas& canvas) {
      ++painted;
      canvas.Brush = {clBlack, TBrushStyle::Solid};
      canvas.FillRect({0, 0, c.Size.Width, c.Size.Height});
    });
    EXPECT_EQ(painted, 1);
    const QImage picture = QGuiApplication::clipboard()->image();
    EXPECT_EQ(picture.size(), c.Picture);
    // The whole region is in the picture, down to its far corner.
    EXPECT_EQ(picture.pixelColor(c.Picture.width() - 1, c.Picture.height() - 1), QColor(Qt::black));
  }
}

TEST_F(DrawingView, AnErrorInAnEventIsShownAndNeverLeavesTheHandler) {
  Surface().OnMouseDown = [](TMouseButton, TShiftState, int, int) {
    throw std::runtime_error("out of luck");
  };
  QStringList shown;
  QTimer closer;
  QObject::connect(&closer, &QTimer::timeout, [&] {
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
      shown << box->text();
      box->done(QMessageBox::Ok);
    }
  });
  closer.start(10);
  auto waitForBoxes = [&](int count) {
    EXPECT_TRUE(QTest::qWaitFor([&] { return shown.size() >= count; })) << count;
  };
  // The second press comes before the first box: one box says it for both.
  EXPECT_NO_THROW(QTest::mouseClick(&view, Qt::LeftButton, Qt::NoModifier, QPoint(50, 50)));
  EXPECT_NO_THROW(QTest::mouseClick(&view, Qt::LeftButton, Qt::NoModifier, QPoint(60, 60)));
  waitForBoxes(1);
  EXPECT_EQ(shown, QStringList{QStringLiteral("out of luck")});
  EXPECT_NO_THROW(QTest::mouseClick(&view, Qt::LeftButton, Qt::NoModifier, QPoint(70, 70)));
  waitForBoxes(2);
  EXPECT_EQ(shown.size(), 2);
}

}  // namespace
}  // namespace velmora
