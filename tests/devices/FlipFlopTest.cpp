/*
 * Runs RS, D and JK flip-flops step by step in small circuits and compares Q with a string of one
 * digit per step. A bench places one device by class name, feeds its pins from scripted sources
 * and records its output, so each behaviour test reduces to input patterns and an expected
 * pattern. Further tests check the drawing and pin layout of each class, and that a written
 * circuit reads back the same and still works. Reading must also refuse a device whose pin list
 * doesn't fit its class.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "devices/cFlipFlop.h"
#include "devices/cGateDevice.h"
#include "devices/cinput.h"
#include "support/CircuitTestSupport.h"

namespace velmora {
namespace {

using namespace test;

// Pin indices. Pins 0 and 1 are Q and not Q on all three devices, so inputs start at 2.
constexpr int kData = 2;  // R, D or J
constexpr int kSet = 3;   // S
constexpr int kClock = TClockedFlipFlop::ClockPin;
constexpr int kClear = TClockedFlipFlop::ClearPin;
constexpr int kPreset = TClockedFlipFlop::PresetPin;
// K comes after the six pins that the D and JK types share. A D has PinCount() 6 and a JK 7, so
// PinCount() > kK is true only for the JK.
constexpr int kK = 6;

// Built on the first call and then shared. The gate and flip-flop classes are added to a copy of
// the basic circuit classes, so both placing by name and reading a circuit back can find them.
const TClassRegistry& DeviceClasses() {
  static const TClassRegistry registry = [] {
    TClassRegistry r = CircuitClasses();
    RegisterGateClasses(r);
    RegisterFlipFlopClasses(r);
    return r;
  }();
  return registry;
}

// Fills in the registry for the helper of the same name. The call needs its test:: qualifier
// because this function hides that helper.
TDevice* PlaceNamed(TMacro& macro, const std::string& className, TPoint at) {
  TDevice* device = test::PlaceNamed(macro, DeviceClasses(), className, at);
  EXPECT_NE(device, nullptr) << className;
  return device;
}

// Plays its pattern, one digit a step, and then holds the last digit.
class TPatternSource final : public TTestSource {
 public:
  explicit TPatternSource(std::string pattern) : Pattern(std::move(pattern)) {}
  std::string Pattern;

  void Calculate(EvalResult& result) override {
    // Calls picks the digit and the minimum keeps it on the last one: with "10", Calls of 0 gives
    // 1, and 1 or more gives 0. The pattern must not be empty, or size() - 1 wraps round.
    const std::size_t step = std::min(static_cast<std::size_t>(Calls), Pattern.size() - 1);
    // Level has to be set before the base class calculates, so that this step's digit is the one
    // in use.
    Level = Pattern[step] - '0';
    TTestSource::Calculate(result);
  }
};

// A flip-flop on an open root, its inputs fed by sources.
struct TBench {
  // Root must stay declared before Device: members are initialised in declaration order, and
  // Device is placed into *Root.
  std::unique_ptr<TMacro> Root = test::Root();
  TDevice* Device;
  EvalResult Last;

  explicit TBench(const char* className) : Device(PlaceNamed(*Root, className, {0, 0})) {}

  // Places a source of the given type and wires its output to the pin. The offset of 40 per pin
  // index keeps the sources apart.
  template <class TSource, class... Args>
  void Feed(int pin, Args&&... args) {
    auto* source = Place<TSource>(*Root, {-100, 40 * pin}, std::forward<Args>(args)...);
    Connect(*Root, *source->Pin(0), *Device->Pin(pin));
  }
  // Shorthand for digit patterns. Levels that are no single digit, such as 65535, need the
  // template form with a TTestSource.
  void Feed(int pin, const char* pattern) { Feed<TPatternSource>(pin, pattern); }

  // Q after each step, as digits.
  std::string Run(int steps) {
    std::string q;
    for (int i = 0; i < steps; ++i) {
      // Overwritten in each step, so after Run a test sees the result of the last step only.
      Last = Step(*Root);
      q += std::to_string(Device->Pin(0)->Value);
    }
    return q;
  }
  // The cast to a reference throws std::bad_cast if the device is not a clocked flip-flop.
  TClockedFlipFlop& Clocked() const { return dynamic_cast<TClockedFlipFlop&>(*Device); }
};

TEST(FlipFlops, DTakesDWhileTheClockIsLowAndShowsItOnTheRisingEdge) {
  TBench bench("TDFlipFlop");
  bench.Feed(kClock, "01010101");
  // In step 3 the clock is low and D = 0 is taken, yet Q stays 1 until the rising edge of step 4.
  // The 1 taken in step 5 shows in step 6 in the same way.
  bench.Feed(kData, "11001110");
  // Q rises in step 2, not 1; D changing while the clock is high (steps 2 and 8) is not taken.
  EXPECT_EQ(bench.Run(8), "01100111");
  EXPECT_FALSE(bench.Last.Stops());
  EXPECT_EQ(bench.Device->Pin(1)->Value, 0);
}

TEST(FlipFlops, ADFlipFlopOnADefaultClockAndVcc) {
  // The real sources: a clock with its default pattern and a supply holding D at 1.
  auto root = Root();
  auto* clock = Place<TClockDevice>(*root, {-100, 0});
  auto* vcc = Place<TSupply>(*root, {-100, -40});
  auto* flipFlop = Place<TDFlipFlop>(*root, {0, 0});
  Connect(*root, *clock->Pin(0), *flipFlop->Pin(kClock));
  Connect(*root, *vcc->Pin(0), *flipFlop->Pin(kData));
  root->Reset();
  std::string q;
  for (int step = 0; step < 4; ++step) {
    Step(*root);
    q += std::to_string(flipFlop->Pin(0)->Value);
  }
  EXPECT_EQ(q, "0111");  // Q rises in step 2, when the clock first goes high
}

TEST(FlipFlops, JKTakesJAndKWhileTheClockIsHighAndChangesOnTheFallingEdge) {
  // One digit a step in each string; the length of q sets how many steps are run.
  struct Case {
    const char* j;
    const char* k;
    const char* q;
  } cases[] = {
      {"1", "1", "00110011"},  // toggles in steps 3, 5, 7
      // Captured in steps 2 (set), 4 (hold), 6 (reset), 8 (toggle), 10 (hold).
      {"1100001110", "0000011110", "0011110011"},
  };
  // In the second case J = 0 and K = 1 are captured in step 6 while the clock is high, and Q drops
  // only in step 7. J = K = 1 in step 7 itself has no effect, as the clock is low then.
  for (const Case& c : cases) {
    TBench bench("TJKFlipFlop");
    bench.Feed(kClock, "0101010101");
    bench.Feed(kData, c.j);
    bench.Feed(kK, c.k);
    const std::string q = bench.Run(static_cast<int>(std::string(c.q).size()));
    EXPECT_EQ(q, c.q) << c.j << " " << c.k;
    // Not Q must be the complement of the last Q shown.
    EXPECT_EQ(bench.Device->Pin(1)->Value, 1 - (q.back() - '0'));
  }
}

TEST(FlipFlops, PresetWinsOverClearAndBothOverrideTheClock) {
  // Preset and clear are single digits, so the source holds them for all four steps. With both at
  // 1 the expected Q equals that of preset alone.
  struct Case {
    const char* flipFlop;
    const char* preset;
    const char* clear;
    const char* q;
  } cases[] = {
      {"TDFlipFlop", "0", "0", "0111"},  {"TDFlipFlop", "1", "0", "1111"},
      {"TDFlipFlop", "0", "1", "0000"},  {"TDFlipFlop", "1", "1", "1111"},
      {"TJKFlipFlop", "0", "0", "0011"}, {"TJKFlipFlop", "1", "0", "1111"},
      {"TJKFlipFlop", "0", "1", "0000"}, {"TJKFlipFlop", "1", "1", "1111"},
  };
  for (const Case& c : cases) {
    TBench bench(c.flipFlop);
    bench.Feed(kClock, "0101");
    bench.Feed(kData, "1");
    // Only the JK has this pin. With J = K = 1 it toggles from 0, which gives 0011 when neither
    // override is on.
    if (bench.Device->PinCount() > kK) bench.Feed(kK, "1");
    bench.Feed(kPreset, c.preset);
    bench.Feed(kClear, c.clear);
    EXPECT_EQ(bench.Run(4), c.q) << c.flipFlop << " preset " << c.preset << " clear " << c.clear;
  }
}

TEST(FlipFlops, ReleasingAPresetHeldSincePowerOnWaitsForTheClockEdge) {
  struct Case {
    const char* flipFlop;
    const char* q;
  } cases[] = {
      {"TDFlipFlop", "1111100"},   // D = 0 is shown from the rising edge of step 6
      {"TJKFlipFlop", "1111000"},  // K = 1 is shown from the falling edge of step 5
  };
  // Preset ends after step 3. The D still shows 1 on the rising edge of step 4, takes D = 0 in the
  // low step 5 and shows it in step 6. The JK captures K = 1 in step 4, where the clock is high,
  // and drops in step 5.
  for (const Case& c : cases) {
    TBench bench(c.flipFlop);
    bench.Feed(kClock, "0101010");
    bench.Feed(kData, "0");
    if (bench.Device->PinCount() > kK) bench.Feed(kK, "1");
    bench.Feed(kPreset, "1110000");
    EXPECT_EQ(bench.Run(7), c.q) << c.flipFlop;
  }
}

TEST(FlipFlops, ReleasingClearWhileTheClockIsHighWaitsForTheNextRisingEdge) {
  TBench bench("TDFlipFlop");
  bench.Feed(kClock, "010101");
  bench.Feed(kData, "1");
  // Clear covers steps 1 to 3, including the low clock of step 3, so the rising edge of step 4 has
  // no 1 to show. Step 5 takes D = 1 and step 6 shows it.
  bench.Feed(kClear, "111000");
  EXPECT_EQ(bench.Run(6), "000001");
}

TEST(FlipFlops, OnlyAClearOfExactlyOneBlocksCapturing) {
  struct Case {
    int clear;
    int slaveQ;
  } cases[] = {{0, 1}, {1, 0}, {65535, 1}};
  for (const Case& c : cases) {
    TBench bench("TDFlipFlop");
    // The clock never rises, so Q stays 0 whatever was captured; only SlaveQ tells whether D was
    // taken.
    bench.Feed(kClock, "0");
    bench.Feed(kData, "1");
    bench.Feed<TTestSource>(kClear, c.clear);
    EXPECT_EQ(bench.Run(2), "00") << c.clear;  // a clear with bit 0 set still holds Q at 0
    EXPECT_EQ(bench.Clocked().SlaveQ, c.slaveQ) << c.clear;
  }
}

TEST(FlipFlops, AfterAResetTheFirstStepShowsQLow) {
  struct Case {
    const char* flipFlop;
    int steps;  // until Q is high
  } cases[] = {{"TDFlipFlop", 2}, {"TJKFlipFlop", 3}};
  for (const Case& c : cases) {
    TBench bench(c.flipFlop);
    bench.Feed(kClock, "010");
    // K stays open on the JK. Q rises in step 3 whichever level K reads as: J = 1 sets with K = 0
    // and toggles from 0 with K = 1.
    bench.Feed(kData, "1");
    bench.Run(c.steps);
    // Q has to be high before the reset, or the low Q checked afterwards would prove nothing.
    ASSERT_EQ(bench.Device->Pin(0)->Value, 1) << c.flipFlop;

    bench.Root->Reset();
    TClockedFlipFlop& flipFlop = bench.Clocked();
    EXPECT_EQ(flipFlop.SlaveQ, 0);
    EXPECT_EQ(flipFlop.SlaveQBar, 1);
    EXPECT_TRUE(flipFlop.FirstCycle);
    // The clock is low again: holding would leave not Q at the 0 of the reset.
    EXPECT_EQ(bench.Run(1), "0") << c.flipFlop;
    EXPECT_EQ(bench.Device->Pin(1)->Value, 1) << c.flipFlop;
  }
}

TEST(FlipFlops, RSFollowsItsInputLevels) {
  struct Case {
    const char* r;
    const char* s;
    const char* q;
  } cases[] = {
      {"0", "0100", "0111"},  // a pulse on S is kept
      {"00010", "01000", "01100"},
  };
  // The RS has no clock, so Q answers in the same step. In the second case S sets it in step 2, it
  // holds in step 3, and R clears it in step 4.
  for (const Case& c : cases) {
    TBench bench("TRSFlipFlop");
    bench.Feed(kData, c.r);
    bench.Feed(kSet, c.s);
    const std::string q = bench.Run(static_cast<int>(std::string(c.q).size()));
    EXPECT_EQ(q, c.q) << c.r << " " << c.s;
    EXPECT_FALSE(bench.Last.Stops());
    EXPECT_EQ(bench.Device->Pin(1)->Value, 1 - (q.back() - '0'));
  }
}

TEST(FlipFlops, RSWithBothInputsHighIsARace) {
  TBench bench("TRSFlipFlop");
  bench.Feed(kData, "1");
  bench.Feed(kSet, "1");
  // The step still leaves complementary outputs, Q at 0 and not Q at 1, besides reporting the race
  // and naming the device as its source.
  EXPECT_EQ(bench.Run(1), "0");
  EXPECT_TRUE(bench.Last.RaceCondition);
  EXPECT_FALSE(bench.Last.BusContention);
  EXPECT_EQ(bench.Last.Source, bench.Device);
  EXPECT_EQ(bench.Device->Pin(1)->Value, 1);
}

struct TPinAt {
  int kind;
  TPoint at;
};

struct TTextAt {
  const char* text;
  TPointF centre;
  bool overbar;
};

// An expected line: item is its index in the device's drawing list, and from and to are its
// vertices 0 and 1, so their order matters.
struct TLeadAt {
  int item;
  TPoint from;
  TPoint to;
};

// Each drawing item as a letter: P polygon, L polyline, T text.
std::string ItemKinds(const TDevice& device) {
  // Anything that is neither text nor polygon counts as L. Pins don't appear, as they are kept
  // apart from the items.
  std::string kinds;
  for (int i = 0; i < device.Count(); ++i) {
    const TGraphicObject* item = device.Item(i);
    kinds += dynamic_cast<const TGraphicText*>(item) != nullptr ? 'T'
             : dynamic_cast<const TPolygon*>(item) != nullptr   ? 'P'
                                                                : 'L';
  }
  return kinds;
}

// Keeps the drawing order, which the expected texts of each case have to follow.
std::vector<const TGraphicText*> TextsOf(const TDevice& device) {
  std::vector<const TGraphicText*> texts;
  for (int i = 0; i < device.Count(); ++i) {
    if (auto* text = dynamic_cast<const TGraphicText*>(device.Item(i))) texts.push_back(text);
  }
  return texts;
}

TEST(FlipFlops, Drawings) {
  const TTextAt q{"Q", {15, -8}, false};
  // Not Q is the same letter Q, told apart only by its overbar.
  const TTextAt notQ{"Q", {15, 10}, true};
  const TTextAt clock{"clock", {-8, 1}, false};
  const std::vector<TPinAt> outputs = {{pkOutput, {30, -10}}, {pkOutput, {30, 10}}};
  const std::vector<TPinAt> clocked = {
      {pkInput, {-30, -10}}, {pkInput, {-30, 0}}, {pkInput, {-20, 20}}, {pkInput, {-10, 20}}};
  // Takes the first list by value, so outputs and clocked stay unchanged for the other cases. For
  // the JK the extra pin lands at index 6, which is kK.
  auto join = [](std::vector<TPinAt> a, const std::vector<TPinAt>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  };
  struct Case {
    const char* flipFlop;
    const char* helpTopic;
    const char* kinds;
    std::vector<TPinAt> pins;
    std::vector<TTextAt> texts;
    std::vector<TLeadAt> leads;
  } cases[] = {
      {"TRSFlipFlop",
       "FlipFlopRS.htm",
       "PLLTTLLTT",
       join(outputs, {{pkInput, {-30, -10}}, {pkInput, {-30, 10}}}),
       {q, notQ, {"R", {-15, -8}, false}, {"S", {-15, 10}, false}},
       {{1, {23, 10}, {30, 10}}, {2, {23, -10}, {30, -10}}, {5, {-30, 10}, {-23, 10}}}},
      {"TDFlipFlop",
       "FlipFlopDType.htm",
       "PLLTTLLLLTT",
       join(outputs, clocked),
       {q, notQ, clock, {"D", {-15, -8}, false}},
       {{5, {-30, 0}, {-23, 0}}, {7, {-20, 15}, {-20, 20}}, {8, {-10, 15}, {-10, 20}}}},
      {"TJKFlipFlop",
       "FlipFlopJK.htm",
       "PLLTTLLLLTLTT",
       join(join(outputs, clocked), {{pkInput, {-30, 10}}}),
       {q, notQ, clock, {"J", {-15, -8}, false}, {"K", {-15, 10}, false}},
       {{6, {-30, -10}, {-23, -10}}, {10, {-30, 10}, {-23, 10}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.flipFlop);
    // Made straight from the registry without being placed in a macro, so the positions below are
    // relative to the device's own origin.
    std::unique_ptr<TSerialize> made = DeviceClasses().Create(c.flipFlop);
    const auto& flipFlop = dynamic_cast<const TFlipFlop&>(*made);
    EXPECT_EQ(flipFlop.HelpTopic, c.helpTopic);
    EXPECT_FALSE(flipFlop.Sizable);
    EXPECT_FALSE(flipFlop.Rotatable);
    EXPECT_EQ(flipFlop.Clocked, std::string(c.flipFlop) != "TRSFlipFlop");
    EXPECT_EQ(ItemKinds(flipFlop), c.kinds);
    // Has to stop the test on a mismatch, since the loop indexes the expected pins by the device's
    // own count.
    ASSERT_EQ(flipFlop.PinCount(), static_cast<int>(c.pins.size()));
    for (int i = 0; i < flipFlop.PinCount(); ++i) {
      EXPECT_EQ(flipFlop.Pin(i)->Kind, c.pins[static_cast<std::size_t>(i)].kind) << i;
      EXPECT_EQ(CentreOf(*flipFlop.Pin(i)), c.pins[static_cast<std::size_t>(i)].at) << i;
    }
    const std::vector<const TGraphicText*> texts = TextsOf(flipFlop);
    ASSERT_EQ(texts.size(), c.texts.size());
    for (std::size_t i = 0; i < texts.size(); ++i) {
      const TTextAt& want = c.texts[i];
      EXPECT_EQ(texts[i]->Text, want.text) << i;
      EXPECT_EQ(texts[i]->Overbar, want.overbar) << i;
      EXPECT_FALSE(texts[i]->FrameWhenOutline) << i;
      EXPECT_EQ(texts[i]->Size, 7) << i;
      EXPECT_NEAR(texts[i]->GetCentre().X, want.centre.X, 1) << want.text;
      EXPECT_NEAR(texts[i]->GetCentre().Y, want.centre.Y, 1) << want.text;
    }
    const auto& body = static_cast<const TSegment&>(*flipFlop.Item(0));
    // Vertices 0 and 2 are opposite corners, which makes the body 46 wide and 30 high. Leads on
    // the left and right bridge the gap from its edge at 23 to the pins at 30.
    EXPECT_EQ(body.GetVertex(0), (TPoint{-23, 15}));
    EXPECT_EQ(body.GetVertex(2), (TPoint{23, -15}));
    for (const TLeadAt& lead : c.leads) {
      const auto& line = static_cast<const TSegment&>(*flipFlop.Item(lead.item));
      EXPECT_EQ(line.GetVertex(0), lead.from) << lead.item;
      EXPECT_EQ(line.GetVertex(1), lead.to) << lead.item;
    }
  }
}

// Everything a device shows: its items with their vertices (and texts), then its pins.
std::string Describe(const TDevice& device) {
  std::string description = device.ClassName();
  auto addVertices = [&description](const TSegment& shape) {
    for (const TPoint& p : shape.Vertices.Points())
      description += " " + std::to_string(p.X) + "," + std::to_string(p.Y);
  };
  for (int i = 0; i < device.Count(); ++i) {
    description += "\n" + std::string(device.Item(i)->ClassName());
    if (auto* text = dynamic_cast<const TGraphicText*>(device.Item(i)))
      description += " '" + text->Text + (text->Overbar ? "' over" : "'");
    // Text items are read as segments too, so a text that moved changes the description even if
    // its wording is the same.
    addVertices(static_cast<const TSegment&>(*device.Item(i)));
  }
  for (int i = 0; i < device.PinCount(); ++i) {
    description += "\npin kind " + std::to_string(device.Pin(i)->Kind);
    addVertices(*device.Pin(i));
  }
  return description;
}

TEST(DeviceRecords, GatesAndFlipFlopsComeBackAsTheyWere) {
  auto root = Root();
  TDevice* nand = PlaceNamed(*root, "T3NandGate", {40, 60});
  TDevice* buffer = PlaceNamed(*root, "TTriState", {200, 0});
  buffer->Rotate(90);  // from now on its drawing is stored
  buffer->UpdateVertices();
  TDevice* jk = PlaceNamed(*root, "TJKFlipFlop", {-100, 20});
  TTestSource* clock = Place<TTestSource>(*root, {-200, 0});
  Connect(*root, *nand->Pin(0), *jk->Pin(kData));  // J = 1
  Connect(*root, *clock->Pin(0), *jk->Pin(kClock));

  auto copy = ReadCircuit(WriteCircuit(*root), DeviceClasses());
  // The test source is held in Inputs, so only the gate, the buffer and the flip-flop count here.
  ASSERT_EQ(copy->Devices->Count(), 3);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(Describe(*static_cast<TDevice*>(copy->Devices->Item(i))),
              Describe(*static_cast<TDevice*>(root->Devices->Item(i))));
  }
  EXPECT_EQ(dynamic_cast<TGateDevice&>(*copy->Devices->Item(0)).InputCount, 3);

  static_cast<TTestSource*>(copy->Inputs->Item(0))->Toggle = true;  // 1, 0, 1, ...
  // Checks that the wires came back as well. In step 1 the clock is 1 and the JK captures the J =
  // 1 that reaches it from the NAND gate; in step 2 the clock falls and Q shows it.
  copy->Reset();
  Step(*copy);
  Step(*copy);
  EXPECT_EQ(static_cast<TDevice*>(copy->Devices->Item(2))->Pin(0)->Value, 1);  // J set it
}

TEST(DeviceRecords, WrongPinListsAreRefused) {
  // The intact entry is the control: it shows that a refusal comes from the fault applied and not
  // from the class or the way it is written.
  struct Fault {
    const char* what;
    void (*apply)(TDevice&);
  } faults[] = {
      {"intact", [](TDevice&) {}},
      {"a pin too few", [](TDevice& d) { (void)d.Pins->Items->Extract(d.Pin(d.PinCount() - 1)); }},
      {"a pin too many",
       [](TDevice& d) {
         d.AddPin(pkInput, {0, 0});
       }},
      {"a pin of the wrong kind",
       [](TDevice& d) { d.Pin(1)->Kind = d.Pin(1)->Kind == pkInput ? pkOutput : pkInput; }},
  };
  for (const char* className : {"TNotGate", "T2XorGate", "T4OrGate", "TTriState", "TRSFlipFlop",
                                "TDFlipFlop", "TJKFlipFlop"}) {
    for (const Fault& fault : faults) {
      // A new circuit for each fault, because apply changes the device it is given.
      auto root = Root();
      fault.apply(*PlaceNamed(*root, className, {0, 0}));
      // Written outside the EXPECT_THROW, so the expected EReadError can come only from reading.
      const std::string bytes = WriteCircuit(*root);
      const bool intact = std::string(fault.what) == "intact";
      if (intact) {
        EXPECT_NO_THROW(ReadCircuit(bytes, DeviceClasses())) << className;
      } else {
        EXPECT_THROW(ReadCircuit(bytes, DeviceClasses()), EReadError)
            << className << ": " << fault.what;
      }
    }
  }
}

TEST(FlipFlops, OnlyTheConcreteClassesAreKnownByName) {
  for (const char* name : {"TRSFlipFlop", "TJKFlipFlop", "TDFlipFlop"}) {
    std::unique_ptr<TSerialize> made = DeviceClasses().Create(name);
    ASSERT_NE(made, nullptr) << name;
    EXPECT_STREQ(made->ClassName(), name);
  }
  // The shared base classes must not be creatable from a stored name.
  EXPECT_FALSE(DeviceClasses().Knows("TFlipFlop"));
  EXPECT_FALSE(DeviceClasses().Knows("TClockedFlipFlop"));
}

}  // namespace
}  // namespace velmora
