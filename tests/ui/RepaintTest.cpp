// What the screen shows is what painting the whole view anew gives, after every kind of gesture,
// at several zooms and scrolled: selecting and deselecting, moving, turning, sizing, wiring,
// deleting, simulation steps, zooming, scrolling and the rubber band.

#include <QMenu>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>
#include <cmath>

#include "UiTestSupport.h"
#include "devices/cGateDevice.h"
#include "devices/cOutput.h"
#include "devices/cinput.h"
#include "editor/ui/TemplateEditor.h"

namespace velmora::test {
namespace {

// How the view is set for a run of gestures: the zoom, and where the scene lies, scrolled to the
// viewport's corner.
struct TViewCase {
  int Zoom;
  QPoint Base;
};

const TViewCase kViewCases[] = {{150, {0, 0}}, {200, {2400, 1600}}, {75, {3000, 2000}}};

// The pointer moved over the widget with no button held. (QTest moves the cursor of the screen
// for that, which reaches the main window rather than a modal one above it.)
void Hover(QWidget& widget, QPoint at) {
  QMouseEvent move(QEvent::MouseMove, QPointF(at), QPointF(widget.mapToGlobal(at)), Qt::NoButton,
                   Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(&widget, &move);
}

class Repaint : public MainWindow {
 protected:
  Repaint() { Start(); }

  QPoint At(QPoint model) { return PointerAt(View(), model); }
  QPoint At(const TGraphicObject& object) { return At(Centre(object)); }
  QScrollArea& Area() { return View().ScrollArea(); }

  // A new circuit shown at the case's zoom and scroll.
  void Begin(const TViewCase& c) {
    Surface().SetModified(false);
    Click("SpeedNew");
    ShowAt(View(), c.Zoom, c.Base);
    base = c.Base;
    zoom = c.Zoom;
  }
  QPoint Scene(int x, int y) const { return base + QPoint(x, y); }

  // Draws a wire from one pin to another with the Wiring Tool, which stays on.
  void Connect(const TPin& from, const TPin& to) {
    if (!Down("SpeedWireTool")) Click("SpeedWireTool");
    ClickCanvas(At(from));
    ClickCanvas(At(to));
  }
  // Selects the object with a click and deletes it with the Delete key, answering Yes.
  void Delete(const TGraphicObject& object) {
    ClickCanvas(At(object));
    TModalAnswers answers({Press(QMessageBox::Yes)});
    Key(Qt::Key_Delete);
  }
  void Drag(QPoint fromModel, QPoint toModel) {
    Hover(View(), At(fromModel));
    QTest::mousePress(&View(), Qt::LeftButton, {}, At(fromModel));
    QTest::mouseMove(&View(), At((fromModel + toModel) / 2));
    QTest::mouseMove(&View(), At(toModel));
    QTest::mouseRelease(&View(), Qt::LeftButton, {}, At(toModel));
  }
  void Shown(const std::string& gesture) {
    ExpectScreenAsRepainted(View(), gesture + " at " + std::to_string(zoom) + "%");
  }

  QPoint base;
  int zoom = 100;
};

TEST_F(Repaint, SelectingAndDeselectingLeaveNothingBehind) {
  const QString chip = QStringLiteral(VELMORA_SOURCE_DIR "/resources/Parts Centre/Gates/7400.vlx");
  for (const TViewCase& c : kViewCases) {
    Begin(c);
    auto& gate = Add<T2AndGate>(Scene(60, 50));
    auto& display = Add<TNumericDevice>(Scene(200, 60));
    TMacro* macro = Surface().InsertMacroFile(chip.toStdString(), Scene(110, 150).x(),
                                              Scene(110, 150).y(), false);
    ASSERT_NE(macro, nullptr);
    Shown("the scene");
    for (auto [object, what] : {std::pair<TGraphicObject*, const char*>{&gate, "a gate"},
                                {macro, "a macro chip"},
                                {&display, "a numeric display"}}) {
      ClickCanvas(At(*object));
      ASSERT_EQ(Surface().Handles.Selected(), object) << what;
      Shown(std::string("selecting ") + what);
      ClickCanvas(At(Scene(5, 5)));
      ASSERT_EQ(Surface().Handles.Selected(), nullptr) << what;
      Shown(std::string("deselecting ") + what);
    }
  }
}

TEST_F(Repaint, MovingTurningWiringAndDeletingLeaveNothingBehind) {
  for (const TViewCase& c : kViewCases) {
    Begin(c);
    auto& inverter = Add<TNotGate>(Scene(60, 60));
    auto& led = Add<TLEDDevice>(Scene(180, 60));
    auto& gate = Add<T2AndGate>(Scene(60, 150));
    Click("SpeedWireTool");
    ClickCanvas(At(*PinOfKind(inverter, pkOutput)));
    QTest::mouseMove(&View(), At(Scene(120, 110)));
    Shown("drawing a wire");
    ClickCanvas(At(*PinOfKind(led, pkInput)));
    ASSERT_EQ(Surface().CurrentMacro->Wires->Count(), 1);
    Shown("finishing a wire");
    Click("SpeedSelect");

    Drag(Centre(led), Centre(led) + QPoint(30, 40));
    Shown("moving a wired LED");
    Drag(Centre(gate), Centre(gate) + QPoint(60, 0));
    Shown("moving a gate");

    // The knob on the middle of the selection's right edge turns it.
    ClickCanvas(At(inverter));
    const TRect handles = Surface().Handles.Bounds;
    const QPoint knob(handles.Right - 3, handles.Top + handles.Height() / 2);
    Drag(knob, knob + QPoint(-20, 40));
    ASSERT_NE(Surface().Handles.Selected(), nullptr);
    Shown("turning a wired inverter");

    Delete(gate);
    ASSERT_EQ(Surface().CurrentMacro->Devices->Count(), 1);
    Shown("deleting a gate");
    Delete(led);
    ASSERT_EQ(Surface().CurrentMacro->Wires->Count(), 0);
    Shown("deleting a wired LED");
  }
}

TEST_F(Repaint, StepsThatChangeWiresLeaveNothingBehind) {
  for (const TViewCase& c : kViewCases) {
    Begin(c);
    auto& clock = Add<TClockDevice>(Scene(40, 60));
    auto& inverter = Add<TNotGate>(Scene(140, 100));
    auto& led = Add<TLEDDevice>(Scene(240, 60));
    auto& counter = Add<TClockDevice>(Scene(40, 160));
    auto& display = Add<TNumericDevice>(Scene(240, 160));
    Connect(*PinOfKind(clock, pkOutput), *PinOfKind(inverter, pkInput));
    Connect(*PinOfKind(inverter, pkOutput), *PinOfKind(led, pkInput));
    Connect(*PinOfKind(counter, pkOutput), *display.Pin(0));
    Click("SpeedSelect");
    ASSERT_EQ(Surface().CurrentMacro->Wires->Count(), 3);
    Shown("the circuit");
    for (const char* step : {"a first step", "a step from 1 to 0", "a step from 0 to 1"}) {
      Key(Qt::Key_F12);
      Shown(step);
    }
  }
}

TEST_F(Repaint, ZoomingAndScrollingLeaveNothingBehind) {
  for (const TViewCase& c : kViewCases) {
    Begin(c);
    Add<T2AndGate>(Scene(100, 80));
    Add<TLEDDevice>(Scene(200, 80));
    ClickCanvas(At(Scene(100, 80)));
    Shown("the scene");
    QWheelEvent wheel(QPointF(At(Scene(150, 80))), QPointF(View().mapToGlobal(At(Scene(150, 80)))),
                      {}, QPoint(0, 120), Qt::NoButton, Qt::ControlModifier, Qt::NoScrollPhase,
                      false);
    QApplication::sendEvent(&View(), &wheel);
    EXPECT_NE(View().Zoom(), c.Zoom);
    Shown("zooming with the wheel");
    Area().horizontalScrollBar()->setValue(Area().horizontalScrollBar()->value() + 37);
    Area().verticalScrollBar()->setValue(Area().verticalScrollBar()->value() + 23);
    Shown("scrolling");
  }
}

TEST_F(Repaint, TheRubberBandLeavesNothingBehind) {
  for (const TViewCase& c : kViewCases) {
    Begin(c);
    Add<T2AndGate>(Scene(100, 100));
    const QPoint from = At(Scene(30, 30));
    QTest::mousePress(&View(), Qt::LeftButton, {}, from);
    QTest::mouseMove(&View(), At(Scene(60, 50)));
    QTest::mouseMove(&View(), At(Scene(80, 70)));
    ASSERT_TRUE(Surface().BandActive());
    Shown("a rubber band");
    QTest::mouseMove(&View(), At(Scene(50, 40)));
    Shown("a rubber band made smaller");
    QTest::mouseRelease(&View(), Qt::LeftButton, {}, At(Scene(50, 40)));
    EXPECT_FALSE(Surface().BandActive());
    Shown("a rubber band let go around nothing");

    // The release of a band may never come (a pop-up menu closed by the press takes it): the
    // next move with no button held ends the band.
    QTest::mousePress(&View(), Qt::LeftButton, {}, from);
    QTest::mouseMove(&View(), At(Scene(80, 70)));
    Hover(View(), At(Scene(90, 80)));
    EXPECT_FALSE(Surface().BandActive());
    Shown("a rubber band whose release was lost");
    QTest::mouseRelease(&View(), Qt::LeftButton, {}, At(Scene(90, 80)));

    // The pop-up menu of the selection takes the release of the right press that opened it.
    ClickCanvas(At(Scene(100, 100)));
    QTest::mousePress(&View(), Qt::RightButton, {}, At(Scene(100, 100)));
    ASSERT_TRUE(form->HandlesMenu()->isVisible());
    form->HandlesMenu()->hide();
    QTest::mousePress(&View(), Qt::LeftButton, {}, from);
    QTest::mouseMove(&View(), At(Scene(80, 70)));
    QTest::mouseRelease(&View(), Qt::LeftButton, {}, At(Scene(80, 70)));
    EXPECT_FALSE(Surface().BandActive());
    Shown("a rubber band after a pop-up menu");
    QTest::mouseRelease(&View(), Qt::RightButton, {}, At(Scene(80, 70)));
  }
}

// Shapes are sized in the Template Editor, whose view is the same widget.
TEST_F(Repaint, SizingAShapeOfAnOutlineLeavesNothingBehind) {
  TModalAnswers modal({Fill<TTemplateForm>([&](TTemplateForm& editor) {
    TDrawingView& view = editor.View();
    view.SetSmooth(true);  // as the main window draws at first
    for (const TViewCase& c : kViewCases) {
      editor.Command("FileNew")->trigger();
      ShowAt(view, c.Zoom, c.Base);
      const auto at = [&](QPoint model) { return PointerAt(view, c.Base + model); };
      editor.Command("ToolPolygon")->trigger();
      for (QPoint corner : {QPoint(60, 40), QPoint(160, 90), QPoint(70, 140)})
        QTest::mouseClick(&view, Qt::LeftButton, {}, at(corner));
      QTest::mouseDClick(&view, Qt::LeftButton, {}, at({70, 140}));
      ASSERT_TRUE(editor.Command("ToolSelector")->isChecked());
      QTest::mouseClick(&view, Qt::LeftButton, {}, at({95, 90}));  // inside the triangle
      ASSERT_NE(editor.Surface().Handles.Selected(), nullptr);
      const std::string where = " at " + std::to_string(c.Zoom) + "%";
      ExpectScreenAsRepainted(view, "selecting a polygon" + where);

      const TRect box = editor.Surface().Handles.Bounds.Shifted({-c.Base.x(), -c.Base.y()});
      const QPoint corner(box.Right - 2, box.Bottom - 2);
      Hover(view, at(corner));
      QTest::mousePress(&view, Qt::LeftButton, {}, at(corner));
      QTest::mouseMove(&view, at(corner + QPoint(-30, -20)));
      ExpectScreenAsRepainted(view, "sizing a polygon" + where);
      QTest::mouseMove(&view, at(corner + QPoint(-50, -40)));
      QTest::mouseRelease(&view, Qt::LeftButton, {}, at(corner + QPoint(-50, -40)));
      EXPECT_LT(editor.Surface().Handles.Bounds.Width(), box.Width()) << where;
      ExpectScreenAsRepainted(view, "sizing a polygon smaller" + where);
    }
    editor.Surface().SetModified(false);
  })});
  Trigger("ToolsTemplateEditor");
  EXPECT_TRUE(modal.AllUsed());
}

}  // namespace
}  // namespace velmora::test
