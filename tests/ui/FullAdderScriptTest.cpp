/*
 * Drives the main window with clicks, keys and drags through one long scenario, where each step
 * needs what the earlier ones left on the canvas. The helpers turn canvas points and pins into
 * pointer events, and the devices they return are used later to find the pins to wire, the
 * switches to flip and the LEDs to read. The circuit is checked twice: by its behaviour while it
 * runs, and by its labels and counts after it is read back from the file.
 */
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTest>
#include <iostream>
#include <map>
#include <string>

#include "UiTestSupport.h"
#include "devices/cGateDevice.h"
#include "devices/cInteractive.h"
#include "devices/cOutput.h"

namespace velmora::test {
namespace {

// A full adder built as a user builds it: placed from the palette, named in place, wired by
// dragging, run, its inputs flipped with the hand, saved and opened again. Each stage's time is
// written out for a person to read; none is checked.
class FullAdderScript : public MainWindow {
 protected:
  FullAdderScript() { Start(); }

  // restart() returns the milliseconds since the last start and begins again from zero, so a
  // stage's time excludes the stages before it. The timer has to be started before the first call.
  void Stage(const char* name) {
    std::cout << "[ stage    ] " << name << ": " << clock_.restart() << " ms\n";
  }
  // Places a device and names it at once with F2.
  TGraphicObject& PlaceNamed(const char* button, QPoint at, const QString& name) {
    // F2 follows with no click in between, so naming relies on the device just placed being the
    // one the label field opens for. Return ends the typing; an empty name skips all of this.
    TGraphicObject& placed = *Place(button, at);
    if (!name.isEmpty()) {
      Key(Qt::Key_F2);
      auto* field = View().findChild<QLineEdit*>(QStringLiteral("LabelField"));
      EXPECT_TRUE(field->isVisible()) << name.toStdString();
      QTest::keyClicks(field, name);
      QTest::keyClick(field, Qt::Key_Return);
    }
    return placed;
  }
  // Finds the nth pin of one kind, counting from 0. Because && stops early, n goes down only at
  // pins of that kind: with n = 1 the first input lowers it to 0 and the second is returned. A
  // missing pin is reported as a failure, and pin 0 then serves merely to give the reference
  // something to bind to.
  static TPin& NthPin(TGraphicObject& object, int kind, int n) {
    auto& device = dynamic_cast<TDevice&>(object);
    for (int i = 0; i < device.PinCount(); ++i) {
      if (device.Pin(i)->Kind == kind && n-- == 0) return *device.Pin(i);
    }
    ADD_FAILURE() << "no such pin";
    return *device.Pin(0);
  }
  // The pointer is moved to the start before the press, and passes the midpoint before the end, so
  // the view sees a drag and not a jump between press and release.
  void DragWire(QPoint from, QPoint to) {
    const QPoint start = PointerAt(View(), from);
    const QPoint end = PointerAt(View(), to);
    QTest::mouseMove(&View(), start);
    QTest::mousePress(&View(), Qt::LeftButton, {}, start);
    QTest::mouseMove(&View(), (start + end) / 2);
    QTest::mouseMove(&View(), end);
    QTest::mouseRelease(&View(), Qt::LeftButton, {}, end);
  }
  // The midpoint of two pins: (120, 100) and (240, 140) give (180, 120). It hits their wire only
  // if the wire's path runs through that point.
  static QPoint Between(const TPin& a, const TPin& b) { return (Centre(a) + Centre(b)) / 2; }

  QElapsedTimer clock_;
};

TEST_F(FullAdderScript, BuiltThroughTheEditorItAddsAndSurvivesASave) {
  clock_.start();
  auto& a = PlaceNamed("SpeedPresetSwitch", {100, 100}, QStringLiteral("A"));
  auto& b = PlaceNamed("SpeedPresetSwitch", {100, 200}, QStringLiteral("B"));
  auto& cin = PlaceNamed("SpeedPresetSwitch", {100, 320}, QStringLiteral("Cin"));
  // X1 is A xor B and X2 adds Cin to give the sum; N1, N2 and O form the carry. For A = 1, B = 0,
  // Cin = 1: X1 = 1, X2 = 0, N1 = 0, N2 = 1, so S is dark and Cout lit.
  auto& x1 = PlaceNamed("SpeedXORGate", {260, 150}, {});
  auto& x2 = PlaceNamed("SpeedXORGate", {420, 230}, {});
  auto& n1 = PlaceNamed("SpeedANDGate", {260, 420}, {});
  auto& n2 = PlaceNamed("SpeedANDGate", {420, 340}, {});
  auto& o = PlaceNamed("SpeedORGate", {580, 380}, {});
  auto& s = PlaceNamed("SpeedLED", {620, 230}, QStringLiteral("S"));
  auto& cout = PlaceNamed("SpeedLED", {740, 380}, QStringLiteral("Cout"));
  Stage("place and name 10 devices");

  Click("SpeedWireTool");
  const auto out = [](TGraphicObject& d) -> TPin& { return NthPin(d, pkOutput, 0); };
  const auto in = [](TGraphicObject& d, int n) -> TPin& { return NthPin(d, pkInput, n); };
  DragWire(Centre(out(a)), Centre(in(x1, 0)));
  DragWire(Centre(out(b)), Centre(in(x1, 1)));
  DragWire(Centre(out(x1)), Centre(in(x2, 0)));
  DragWire(Centre(out(cin)), Centre(in(x2, 1)));
  DragWire(Centre(out(x2)), Centre(in(s, 0)));
  // The second users of A, B, X1 and Cin take their line from the wire already there.
  DragWire(Centre(in(n1, 0)), Between(out(a), in(x1, 0)));
  DragWire(Centre(in(n1, 1)), Between(out(b), in(x1, 1)));
  DragWire(Centre(in(n2, 0)), Between(out(x1), in(x2, 0)));
  DragWire(Centre(in(n2, 1)), Between(out(cin), in(x2, 1)));
  DragWire(Centre(out(n1)), Centre(in(o, 0)));
  DragWire(Centre(out(n2)), Centre(in(o, 1)));
  DragWire(Centre(out(o)), Centre(in(cout, 0)));
  Click("SpeedWireTool");
  // One solder for each of the four drags that ended on a wire; a different count means that a tap
  // missed or an unwanted joint was made.
  EXPECT_EQ(Surface().CurrentMacro->Solders->Count(), 4);
  Stage("wire 12 connections by dragging");

  // Every input combination, one input flipped at a time, with the hand while running.
  form->SetClockInterval(10);
  Click("SpeedRun");
  Click("SpeedInteract");
  const auto lit = [](TGraphicObject& led) { return dynamic_cast<TLEDDevice&>(led).Level > 0; };
  TGraphicObject* inputs[] = {&a, &b, &cin};
  bool levels[3] = {false, false, false};
  // Seven flips from 000 reach the other combinations without a repeat, written A B Cin: 100, 110,
  // 010, 011, 111, 101, 001.
  for (const int flip : {0, 1, 0, 2, 0, 1, 0}) {
    ClickCanvas(PointerAt(View(), Centre(*inputs[flip])));
    levels[flip] = !levels[flip];
    const int sum = levels[0] + levels[1] + levels[2];
    // The outputs follow some time after the click, so both are polled while events are processed.
    // With two inputs high, S must be dark and Cout lit at the same moment.
    EXPECT_TRUE(QTest::qWaitFor([&] {
      return lit(s) == (sum % 2 == 1) && lit(cout) == (sum >= 2);
    })) << "A "
        << levels[0] << " B " << levels[1] << " Cin " << levels[2];
  }
  Click("SpeedStop");
  Click("SpeedSelect");
  Stage("run and flip the inputs through 8 combinations");

  const QString path = PathOf(QStringLiteral("full-adder.vlx"));
  {
    TModalAnswers answers({Choose(path)});
    Trigger("MenuSaveAs");
  }
  // Keeps New from asking about changes, since no answer is prepared for that question here.
  Surface().SetModified(false);
  Click("SpeedNew");
  // Stops the test if anything is left, as the counts below could otherwise come from the old
  // circuit and not from the file.
  ASSERT_TRUE(Surface().Root().IsEmpty());
  form->ReopenFileClick(path);
  // Counting instead of collecting makes a doubled label show as 2 and a lost one as an entry for
  // the empty name.
  std::map<std::string, int> names;
  for (const TGraphicList* list :
       {Surface().CurrentMacro->Inputs.get(), Surface().CurrentMacro->Outputs.get()}) {
    for (int i = 0; i < list->Count(); ++i)
      ++names[dynamic_cast<TTextDevice*>(list->Item(i))->GetLabelText()];
  }
  EXPECT_EQ(names,
            (std::map<std::string, int>{{"A", 1}, {"B", 1}, {"Cin", 1}, {"S", 1}, {"Cout", 1}}));
  // The five gates; the three switches and two LEDs were found in the Inputs and Outputs lists
  // above.
  EXPECT_EQ(Surface().CurrentMacro->Devices->Count(), 5);
  EXPECT_EQ(Surface().CurrentMacro->Solders->Count(), 4);
  Stage("save, new, reopen");
}

}  // namespace
}  // namespace velmora::test
