/*
 * Builds small circuits through the main window's buttons and checks how run, pause, step and stop
 * drive them. The fixture starts the window anew for each test, which then places devices, wires
 * their pins and presses the controls. RunCircuit is called directly to advance the circuit a tick
 * at a time; only the last test waits for the timer itself. A lamp's History is the main witness:
 * it gains one character per evaluation, so its length counts them and its text gives the order of
 * levels.
 */
#include <QTest>

#include "UiTestSupport.h"
#include "devices/cGateDevice.h"
#include "devices/cOutput.h"
#include "devices/cinput.h"

namespace velmora::test {
namespace {

class Simulation : public MainWindow {
 protected:
  Simulation() { Start(); }
  // The lamp's colour on screen, beside the wire that ends at its centre.
  QColor LampColour(const TLEDDevice& led) {
    const QPoint centre = Centre(led);
    // Grabs a single pixel, two right of and three above the centre, so the wire's own colour is
    // not sampled.
    return View().grab(QRect(centre + QPoint(2, -3), QSize(1, 1))).toImage().pixelColor(0, 0);
  }
};

TEST_F(Simulation, AClockBlinksAnLedThroughAnInverterBuiltWithTheMouse) {
  // A cast to a reference throws if the button placed another class, so the test ends here.
  auto& clock = dynamic_cast<TClockDevice&>(*Place("SpeedClock", {100, 100}));
  auto& inverter = dynamic_cast<TNotGate&>(*Place("SpeedNOTGate", {200, 100}));
  auto& led = dynamic_cast<TLEDDevice&>(*Place("SpeedLED", {300, 100}));
  Wire(*PinOfKind(clock, pkOutput), *PinOfKind(inverter, pkInput));
  Wire(*PinOfKind(inverter, pkOutput), *PinOfKind(led, pkInput));
  EXPECT_EQ(Surface().CurrentMacro->Wires->Count(), 2);

  Click("SpeedRun");
  EXPECT_TRUE(form->Clock.isActive());
  form->RunCircuit();  // the clock starts low, the inverter lights the lamp
  // The colour has to be read before the next tick, because the grab shows only the current state.
  const QColor lit = LampColour(led);
  form->RunCircuit();
  const QColor dark = LampColour(led);
  form->RunCircuit();
  EXPECT_EQ(lit, QColor(255, 0, 0));
  EXPECT_NE(dark, lit);
  EXPECT_EQ(LampColour(led), lit);
  // Clock low, high, low becomes 1, 0, 1 after the inverter.
  EXPECT_EQ(led.History, "101");
}

TEST_F(Simulation, ARaceReleasesRunAndLeavesTheClockTicking) {
  auto& inverter = dynamic_cast<TNotGate&>(*Place("SpeedNOTGate", {200, 100}));
  // Feeding the output back leaves no stable level: 0 at the input gives 1, which gives 0 again.
  Wire(*PinOfKind(inverter, pkOutput), *PinOfKind(inverter, pkInput));
  Click("SpeedRun");
  form->RunCircuit();
  EXPECT_FALSE(Down("SpeedRun"));
  // An active timer therefore does not mean the circuit is running; the Run button tells that.
  EXPECT_TRUE(form->Clock.isActive());
  EXPECT_TRUE(Surface().MessageBalloon.Visible);
  EXPECT_EQ(Surface().MessageBalloon.Lines,
            std::vector<std::string>{"Race condition, process halted"});

  Click("SpeedRun");  // a new run hides the message and starts from a reset circuit
  EXPECT_FALSE(Surface().MessageBalloon.Visible);
}

TEST_F(Simulation, PauseHoldsTheTicksWhileStepStillEvaluates) {
  auto& led = dynamic_cast<TLEDDevice&>(*Place("SpeedLED", {300, 100}));
  Click("SpeedRun");
  form->RunCircuit();
  Click("SpeedPause");
  form->RunCircuit();
  // The paused tick added nothing, so the count is still 1.
  EXPECT_EQ(led.History.size(), 1u);
  Click("SpeedStep");
  EXPECT_EQ(led.History.size(), 2u);
  Key(Qt::Key_F11);  // the menu's Pause lets go of the button
  EXPECT_FALSE(Down("SpeedPause"));
  form->RunCircuit();
  EXPECT_EQ(led.History.size(), 3u);  // going on without a reset
}

TEST_F(Simulation, AFullCycleStepEvaluatesTwice) {
  auto& led = dynamic_cast<TLEDDevice&>(*Place("SpeedLED", {300, 100}));
  Click("SpeedStep");
  EXPECT_EQ(led.History.size(), 1u);
  form->findChild<QAction*>(QStringLiteral("PopFullCycle"))->trigger();
  EXPECT_FALSE(form->HalfCycleStepping);
  Key(Qt::Key_F12);
  // One half-cycle step plus two evaluations from the full-cycle step make 3.
  EXPECT_EQ(led.History.size(), 3u);
}

TEST_F(Simulation, StopReleasesRunWithoutResetAndRunAgainResets) {
  auto& led = dynamic_cast<TLEDDevice&>(*Place("SpeedLED", {300, 100}));
  Key(Qt::Key_F9);
  EXPECT_TRUE(Down("SpeedRun"));
  form->RunCircuit();
  form->RunCircuit();
  Click("SpeedStop");
  EXPECT_FALSE(Down("SpeedRun"));
  EXPECT_TRUE(form->Clock.isActive());
  form->RunCircuit();
  // The tick after Stop is ignored, yet the two recorded levels remain until Run is pressed again.
  EXPECT_EQ(led.History.size(), 2u);

  Key(Qt::Key_F9);
  EXPECT_TRUE(led.History.empty());
}

TEST_F(Simulation, ANewClockSpeedTakesEffectWhileRunning) {
  const auto& led = dynamic_cast<TLEDDevice&>(*Place("SpeedLED", {300, 100}));
  Click("SpeedRun");
  form->findChild<QAction*>(QStringLiteral("HertzFifty"))->trigger();
  // A 50 Hz cycle lasts 20 ms and each tick is half a cycle, hence 10 ms.
  EXPECT_EQ(form->Clock.interval(), 10);
  EXPECT_TRUE(form->Clock.isActive());
  // The clock itself steps the circuit, the lamp records each step, and Run stays down.
  EXPECT_TRUE(QTest::qWaitFor([&] { return led.History.size() >= 3; }));
  EXPECT_TRUE(Down("SpeedRun"));
}

}  // namespace
}  // namespace velmora::test
