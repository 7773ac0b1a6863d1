/*
 * Checks the two devices that a user works with the mouse: a switch between two nets and an input
 * that holds a level or pulses. The benches wire one of them into a small circuit; a test then
 * presses it, steps the circuit, which is when the click reaches the nets, and reads lamp levels
 * or pin values. Other tests paint into a recording canvas, or write a circuit to bytes and read
 * it back through InteractiveClasses, which must succeed for sound devices and be refused for
 * broken ones.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "devices/cGateDevice.h"
#include "devices/cInteractive.h"
#include "support/CircuitTestSupport.h"
#include "support/RecordingCanvas.h"

namespace velmora {
namespace {

using namespace test;

const TClassRegistry& InteractiveClasses() {
  static const TClassRegistry registry = CircuitClassesWith({RegisterInteractiveClasses});
  return registry;
}

bool Refused(const std::string& bytes) {
  return ReadRefused(bytes, InteractiveClasses());
}

// The brushes of the polygons painted, in order.
std::vector<TColor> Fills(const TDevice& device) {
  // Painting goes into a recorder and the polygon calls are picked out, so items drawn as lines
  // leave no entry: the switch has six items but four fills.
  TRecordingCanvas canvas;
  device.Paint(canvas);
  std::vector<TColor> fills;
  for (const TCanvasCall& call : canvas.CallsOf("Polygon"))
    fills.push_back(call.Brush.Color);
  return fills;
}

// Setting the type also puts the contact into that type's rest position, whatever it was before,
// which is why both values of before expect the same list. The push types change back on release,
// while a toggle flips on press and ignores the release.
TEST(InteractiveSwitch, TypesDecideHowTheContactFollowsTheMouse) {
  using S = TInteractiveSwitch;
  struct Case {
    std::int32_t type;
    // Closed after the type is set, then after press, release, press, release.
    bool closed[5];
  } cases[] = {
      {S::stPushToMake, {false, true, false, true, false}},
      {S::stPushToBreak, {true, false, true, false, true}},
      {S::stToggle, {false, true, true, false, false}},
  };
  for (const Case& c : cases) {
    for (bool before : {false, true}) {
      TInteractiveSwitch contact;
      contact.ContactClosed = before;
      contact.SetSwitchType(c.type);
      EXPECT_EQ(contact.SwitchType, c.type);
      std::vector<bool> seen{contact.ContactClosed};
      for (int i = 0; i < 2; ++i) {
        contact.Press();
        seen.push_back(contact.ContactClosed);
        contact.Release();
        seen.push_back(contact.ContactClosed);
      }
      EXPECT_EQ(seen, std::vector<bool>(c.closed, c.closed + 5))
          << "type " << c.type << ", closed before " << before;
    }
  }
}

// A gate driving 1 into one side of a switch, a gate and a lamp behind the other side.
struct TSwitchBench {
  // The test:: qualifier is needed because the member Root hides the function of that name inside
  // the struct. As a member initializer it runs before the constructor body, which places devices
  // in the macro.
  std::unique_ptr<TMacro> Root = test::Root();
  TTestGate* Follower;
  TInteractiveSwitch* Contact;
  TTestInverter* High;
  TTestLamp* Lamp;

  explicit TSwitchBench(int drivenPin) {
    // Listed before the switch and its source, so the loop needs more than one pass.
    Follower = Place<TTestGate>(*Root, {60, 50});
    Contact = Place<TInteractiveSwitch>(*Root, {0, 0});
    High = Place<TTestInverter>(*Root, {-60, -50});
    Lamp = Place<TTestLamp>(*Root, {120, 50});
    Connect(*Root, *High->Pin(0), *Contact->Pin(drivenPin));
    Connect(*Root, *Contact->Pin(1 - drivenPin), *Follower->Pin(1));
    Connect(*Root, *Follower->Pin(0), *Lamp->Pin(0));
  }

  int LampAfterStep() {
    EvalResult result = Step(*Root);
    EXPECT_FALSE(result.Stops());
    return Lamp->Level;
  }
};

// Run with either side driven, as the contact has to conduct both ways. A new switch is a toggle,
// so each Press flips it and no Release is needed.
TEST(InteractiveSwitch, ClosedItPassesTheDrivenSideOpenItPullsTheOtherSideLow) {
  for (int drivenPin : {0, 1}) {
    TSwitchBench bench(drivenPin);
    EXPECT_EQ(bench.LampAfterStep(), 0) << drivenPin;
    bench.Contact->Press();
    EXPECT_EQ(bench.LampAfterStep(), 1) << drivenPin;
    EXPECT_EQ(bench.Contact->Pin(1 - drivenPin)->Value, 1);
    bench.Contact->Press();
    EXPECT_EQ(bench.LampAfterStep(), 0) << drivenPin;
    // The pin stood at 1 a step earlier, so the 0 shows that an open switch drives its far side
    // low, unlike a disabled tri-state buffer, whose net keeps its value.
    EXPECT_EQ(bench.Contact->Pin(1 - drivenPin)->Value, 0);

    // A reset leaves the contact as it was.
    bench.Contact->Press();
    bench.Root->Reset();
    EXPECT_TRUE(bench.Contact->ContactClosed);
    EXPECT_EQ(bench.LampAfterStep(), 1) << drivenPin;
  }
}

// Drives 1: an inverter with an open input, or an enabled tri-state buffer fed by sources.
TPin* HighOutput(TMacro& root, bool triState) {
  if (!triState) return Place<TTestInverter>(root, {-60, -50})->Pin(0);
  auto* buffer = Place<TTriState>(root, {-60, -50});
  Connect(root, *Place<TTestSource>(root, {-160, -50}, 1)->Pin(0), *buffer->Pin(0));
  Connect(root, *Place<TTestSource>(root, {-160, 0}, 1)->Pin(0), *buffer->Pin(2));
  return buffer->Pin(1);
}

// A closed switch would have to make a side held at 1 and a side held at 0 equal, which cannot
// settle; the step then ends with RaceCondition and names the switch as Source. Open, the same
// wiring settles and Source stays null.
TEST(InteractiveSwitch, ClosedBetweenTwoDrivenOutputsItReportsARace) {
  // A tri-state output on one side makes it no bus contention: each net has a single driver.
  for (bool triState : {false, true}) {
    for (bool closed : {false, true}) {
      auto root = Root();
      TPin* high = HighOutput(*root, triState);
      TTestGate* low = Place<TTestGate>(*root, {-60, 50});
      TInteractiveSwitch* contact = Place<TInteractiveSwitch>(*root, {0, 0});
      Connect(*root, *high, *contact->Pin(0));
      Connect(*root, *low->Pin(0), *contact->Pin(1));
      contact->ContactClosed = closed;

      EvalResult result = Step(*root);
      EXPECT_EQ(result.RaceCondition, closed) << triState;
      EXPECT_FALSE(result.BusContention) << triState;
      EXPECT_FALSE(contact->Contention);
      EXPECT_EQ(result.Source, closed ? contact : nullptr) << triState;
      if (!closed) {
        EXPECT_EQ(contact->Pin(0)->Value, 1);  // each side keeps its own driver's value
        EXPECT_EQ(contact->Pin(1)->Value, 0);
      }
    }
  }
}

// The race test above lists the switch after both drivers. Here its turn comes before the low
// driver's, and the outcome must not depend on that order.
TEST(InteractiveSwitch, ASwitchListedBetweenItsTwoDriversStillEndsInARace) {
  auto root = Root();
  TTestInverter* high = Place<TTestInverter>(*root, {-60, -50});
  TInteractiveSwitch* contact = Place<TInteractiveSwitch>(*root, {0, 0});
  TTestGate* low = Place<TTestGate>(*root, {-60, 50});
  Connect(*root, *high->Pin(0), *contact->Pin(0));
  Connect(*root, *low->Pin(0), *contact->Pin(1));
  contact->Press();
  EXPECT_TRUE(Step(*root).RaceCondition);
}

TEST(InteractiveSwitch, DrawingPinsAndSlotFills) {
  TInteractiveSwitch contact;
  EXPECT_TRUE(contact.Interactive);
  EXPECT_FALSE(contact.Sizable);
  EXPECT_FALSE(contact.Rotatable);
  EXPECT_EQ(contact.HelpTopic, "deviceswitch.htm");
  EXPECT_EQ(contact.SwitchType, TInteractiveSwitch::stToggle);
  ASSERT_EQ(contact.PinCount(), 2);
  EXPECT_EQ(CentreOf(*contact.Pin(0)), (TPoint{0, -15}));
  EXPECT_EQ(CentreOf(*contact.Pin(1)), (TPoint{0, 15}));
  EXPECT_EQ(contact.Pin(0)->Kind, pkTriState);
  EXPECT_EQ(contact.Pin(1)->Kind, pkTriState);

  ASSERT_EQ(contact.Count(), 6);
  EXPECT_EQ(static_cast<TSegment*>(contact.Item(1))->GetVertex(2), (TPoint{3, 0}));
  EXPECT_EQ(static_cast<TSegment*>(contact.Item(2))->GetVertex(2), (TPoint{3, 8}));
  EXPECT_EQ(static_cast<TSegment*>(contact.Item(5))->Vertices.Points(),
            (std::vector<TPoint>{{0, 10}, {0, 15}}));

  // Body, upper half, lower half, the black square.
  EXPECT_EQ(Fills(contact), (std::vector<TColor>{clWhite, clBlack, clWhite, clBlack}));
  // Closing swaps the brushes of the two halves and leaves the body and the square as they were.
  contact.Press();
  EXPECT_EQ(Fills(contact), (std::vector<TColor>{clWhite, clWhite, clBlack, clBlack}));
}

// An interactive input wired to a gate, an inverter and a lamp.
struct TInputBench {
  std::unique_ptr<TMacro> Root = test::Root();
  TInteractiveInput* Input;
  TTestGate* Gate;
  TTestInverter* Inverter;
  TTestLamp* Lamp;

  // The joint feeds the input's level to both the gate and the inverter, so one step shows it as
  // it is and inverted.
  TInputBench() {
    Input = Place<TInteractiveInput>(*Root, {0, 0});
    TSolder* joint = Joint(*Root, {30, 0});
    Gate = Place<TTestGate>(*Root, {80, -30});
    Inverter = Place<TTestInverter>(*Root, {80, 30});
    Lamp = Place<TTestLamp>(*Root, {140, -30});
    Connect(*Root, *Input->Pin(0), *joint);
    Connect(*Root, *joint, *Gate->Pin(1));
    Connect(*Root, *joint, *Inverter->Pin(1));
    Connect(*Root, *Gate->Pin(0), *Lamp->Pin(0));
  }

  // Steps the circuit as it reads, so a second call carries on from where the first ended.
  std::string Levels(int steps) { return LampLevels(*Root, *Lamp, steps); }
};

TEST(InteractiveInput, AHighLevelComesBackFromAFileAs65535AndReadsAsOne) {
  TInputBench bench;
  bench.Input->Press();
  EXPECT_EQ(bench.Levels(1), "1");
  EXPECT_EQ(bench.Input->Pin(0)->Value, 1);  // a click drives 1 until the next reset

  auto copy = ReadCircuit(WriteCircuit(*bench.Root), InteractiveClasses());
  auto* input = static_cast<TInteractiveInput*>(copy->Inputs->Item(0));
  EXPECT_EQ(input->UserState, TInteractiveInput::High);
  EXPECT_EQ(input->Output, TInteractiveInput::High);
  EXPECT_TRUE(input->Interactive);
  Step(*copy);
  EXPECT_EQ(input->Pin(0)->Value, 65535);
  // The joint was made before the gate but takes no slot in Devices, so the gate is item 0 there
  // and the inverter item 1, in the order of placing.
  EXPECT_EQ(static_cast<TTestGate*>(copy->Devices->Item(0))->Pin(0)->Value, 1);
  EXPECT_EQ(static_cast<TTestInverter*>(copy->Devices->Item(1))->Pin(0)->Value, 0);
  EXPECT_EQ(static_cast<TTestLamp*>(copy->Outputs->Item(0))->Level, 1);

  input->Press();
  Step(*copy);
  EXPECT_EQ(input->UserState, 0);
  EXPECT_EQ(input->Pin(0)->Value, 0);
}

// The output flips on the first step after a reset and then on every second one. From a user level
// of 0 that gives 1, 1, 0, 0, 1, 1; from a high level the same pattern inverted.
TEST(InteractiveInput, PulsesEverySecondStepFromTheUsersLevel) {
  struct Case {
    bool userHigh;
    const char* levels;  // steps 1 to 6 after a reset
  } cases[] = {{false, "110011"}, {true, "001100"}};
  for (const Case& c : cases) {
    TInputBench bench;
    if (c.userHigh) bench.Input->Press();
    bench.Input->PulseMode = true;
    bench.Root->Reset();
    EXPECT_EQ(bench.Levels(6), c.levels) << c.userHigh;

    // After six steps the output stands opposite to the user's level, so the equality below can
    // hold only if Reset puts it back.
    bench.Input->PulseMode = false;
    bench.Root->Reset();
    EXPECT_EQ(bench.Input->Output, bench.Input->UserState);
    EXPECT_EQ(bench.Levels(2), c.userHigh ? "11" : "00");
  }
}

TEST(InteractiveInput, AStepRecordsTheOutputAndShowStateRepaintsOnlyTheDot) {
  TInputBench bench;
  TInteractiveInput& input = *bench.Input;
  EXPECT_EQ(input.HelpTopic, "interactiveinput.htm");
  ASSERT_EQ(input.PinCount(), 1);
  EXPECT_EQ(input.Pin(0)->Kind, pkOutput);
  EXPECT_EQ(CentreOf(*input.Pin(0)), (TPoint{0, 0}));
  EXPECT_EQ(input.StateDot().PointCount(), 31);

  // Both rounds use one input, so History grows by a character per step: 0 after the first, 01
  // after the press and the second step.
  for (bool high : {false, true}) {
    if (high) input.Press();
    Step(*bench.Root);
    const std::string history = high ? "01" : "0";
    EXPECT_EQ(input.History, history);
    TRecordingCanvas canvas;
    input.ShowState(canvas);
    // A single call means that ShowState paints the dot alone, without the square behind it.
    ASSERT_EQ(canvas.Calls.size(), 1u);
    EXPECT_EQ(canvas.Calls[0].Points, input.StateDot().Vertices.Points());
    EXPECT_EQ(canvas.Calls[0].Brush.Color, high ? clRed : clWhite);
    // The square, then the dot.
    EXPECT_EQ(Fills(input), (std::vector<TColor>{clWhite, high ? clRed : clWhite}));
    EXPECT_EQ(input.History, history);  // painting records nothing
  }
}

TEST(InteractiveDevices, RecordsComeBack) {
  auto root = Root();
  auto* contact = Place<TInteractiveSwitch>(*root, {20, 0});
  contact->SetSwitchType(TInteractiveSwitch::stPushToBreak);
  // Push-to-break rests closed, so the press leaves it open. A reader that restored the type but
  // not the contact would bring it back closed.
  contact->Press();
  auto* input = Place<TInteractiveInput>(*root, {50, 0});
  input->PulseMode = true;
  input->Traced = true;

  const std::string bytes = WriteCircuit(*root);
  auto copy = ReadCircuit(bytes, InteractiveClasses());
  EXPECT_EQ(WriteCircuit(*copy), bytes);
  auto* copyContact = static_cast<TInteractiveSwitch*>(copy->Devices->Item(0));
  auto* copyInput = static_cast<TInteractiveInput*>(copy->Inputs->Item(0));
  EXPECT_EQ(copyContact->SwitchType, TInteractiveSwitch::stPushToBreak);
  EXPECT_FALSE(copyContact->ContactClosed);
  EXPECT_EQ(CentreOf(*copyContact->Pin(1)), (TPoint{20, 15}));
  EXPECT_EQ(CentreOf(*copyContact->Item(0)), (TPoint{20, 0}));
  EXPECT_TRUE(copyInput->PulseMode);
  EXPECT_TRUE(copyInput->Traced);
  EXPECT_EQ(copyInput->UserState, 0);
  EXPECT_EQ(CentreOf(copyInput->StateDot()), (TPoint{50, 0}));
}

// Each case puts one fault into a fresh circuit, and writing it must still succeed, so that the
// refusal comes from the reader.
TEST(InteractiveDevices, FilesWithBrokenDevicesAreRefused) {
  struct Case {
    const char* fault;
    std::function<void(TMacro&)> build;
  } cases[] = {
      {"a switch type beyond toggle",
       [](TMacro& root) {
         Place<TInteractiveSwitch>(root, {0, 0})->SwitchType = 3;
       }},
      {"a negative switch type",
       [](TMacro& root) {
         Place<TInteractiveSwitch>(root, {0, 0})->SwitchType = -1;
       }},
      {"a switch pin of output kind",
       [](TMacro& root) {
         Place<TInteractiveSwitch>(root, {0, 0})->Pin(1)->Kind = pkOutput;
       }},
      {"a stored switch drawing without its slot",
       [](TMacro& root) {
         auto* contact = Place<TInteractiveSwitch>(root, {0, 0});
         // The flag makes the file carry the drawing itself, which is what lets the reader see
         // that items are missing.
         contact->StoreDrawing = true;
         while (contact->Count() > 1)
           contact->DeleteItem(contact->Item(1));
       }},
      {"an input level of 5",
       [](TMacro& root) {
         Place<TInteractiveInput>(root, {0, 0})->UserState = 5;
       }},
      {"an input with two pins",
       [](TMacro& root) {
         Place<TInteractiveInput>(root, {0, 0})->AddPin(pkOutput, {5, 0});
       }},
      {"a stored input drawing without its dot",
       [](TMacro& root) {
         auto* input = Place<TInteractiveInput>(root, {0, 0});
         input->StoreDrawing = true;
         input->DeleteItem(&input->StateDot());
       }},
  };
  for (const Case& c : cases) {
    auto root = Root();
    c.build(*root);
    EXPECT_TRUE(Refused(WriteCircuit(*root))) << c.fault;
  }
}

}  // namespace
}  // namespace velmora
