/*
 * Runs the four signal sources, ground, supply, clock and bit generator, in small circuits and
 * compares what comes out with fixed expectations. Most tests build a root macro, wire a source's
 * only pin to a test lamp, reset the root and then step it, reading the lamp's level, the source's
 * History or the calls made on a recording canvas. A second group writes circuits to bytes and
 * reads them back through a registry that knows the source classes, both for sound circuits and
 * for deliberately broken ones. Reset comes before stepping wherever a pattern has to start at its
 * first character.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

#include "devices/cinput.h"
#include "support/CircuitTestSupport.h"
#include "support/RecordingCanvas.h"

namespace velmora {
namespace {

using namespace test;

// Built on the first call and shared by the tests after that, so callers get a reference to one
// registry and must not expect a fresh one.
const TClassRegistry& SourceClasses() {
  static const TClassRegistry registry = CircuitClassesWith({RegisterSourceClasses});
  return registry;
}

bool Refused(const std::string& bytes) {
  return ReadRefused(bytes, SourceClasses());
}

// A source wired to a lamp at the root.
struct TSourceBench {
  // Owns the source and the lamp once they are placed; the two raw pointers below are valid only
  // as long as this macro lives.
  std::unique_ptr<TMacro> Root = test::Root();
  TInputDevice* Source = nullptr;
  TTestLamp* Lamp = nullptr;

  // Takes ownership of the source and returns it under its own type, so a test can reach members
  // that the base pointer in Source does not offer.
  template <class T>
  T* Wire(std::unique_ptr<T> source, TPoint at = {0, 0}) {
    source->Move(static_cast<float>(at.X), static_cast<float>(at.Y));
    // The source is moved and its vertices brought up to date before it joins the root, so the
    // wire drawn below meets the pin at its final place.
    source->UpdateVertices();
    auto* placed = static_cast<T*>(Root->AddObject(std::move(source)));
    Source = placed;
    // The lamp stands 60 units to the right of the source, clear of its symbol, whose pin is at
    // most 15 units from the centre.
    Lamp = Place<TTestLamp>(*Root, {at.X + 60, at.Y});
    Connect(*Root, *placed->Pin(0), *Lamp->Pin(0));
    return placed;
  }

  // The lamp's level in each of the next steps, as digits.
  std::string Levels(int steps) { return LampLevels(*Root, *Lamp, steps); }
};

// SetSequence throws on anything but 0 and 1, so a mistyped pattern ends the test instead of
// playing something else.
std::unique_ptr<TBitGenerator> Generator(const std::string& pattern) {
  auto generator = std::make_unique<TBitGenerator>();
  generator->SetSequence(pattern);
  return generator;
}

// A clock moves on with every step, while the generator holds each bit for two: "110" gives 11,
// 11, 00 and then 11 again from the start. An empty pattern plays as a steady 0.
TEST(Sources, SequenceDevicesPlayTheirPatternsOneStepAtATime) {
  struct Case {
    const char* what;
    // A factory rather than a device, because Wire moves the device into the bench's root.
    std::function<std::unique_ptr<TSeqInputDevice>()> make;
    const char* levels;  // in steps 1 to 8 after a reset
  } cases[] = {
      {"default clock", [] { return std::make_unique<TClockDevice>(); }, "01010101"},
      {"generator 10", [] { return Generator("10"); }, "11001100"},
      {"generator 110", [] { return Generator("110"); }, "11110011"},
      {"empty generator", [] { return std::make_unique<TBitGenerator>(); }, "00000000"},
  };
  for (const Case& c : cases) {
    TSourceBench bench;
    bench.Wire(c.make());
    bench.Root->Reset();
    EXPECT_EQ(bench.Levels(8), c.levels) << c.what;
    // A reset in the middle of the pattern starts it again from its first character.
    bench.Root->Reset();
    // The generator with "110" is the telling case. Its period is six steps, so without the reset
    // steps 9 to 11 would read 110 instead of 111; the other patterns have just finished whole
    // periods after eight steps.
    EXPECT_EQ(bench.Levels(3), std::string(c.levels, 3)) << c.what;
  }
}

// The clock must move on by step, not by evaluation pass. If it moved in every pass, the extra
// passes forced by the gates would break the strict 0, 1 alternation at the lamp.
TEST(Sources, AClockInsideASubMacroAdvancesOncePerStep) {
  auto root = Root();
  TSubMacro sub = AddSubMacro(*root, {0, 0}, {TTagDevice::tdOutput});
  TClockDevice* clock = Place<TClockDevice>(*sub.Macro, {-50, 0});
  // The clock's output leaves the sub-macro through the output tag: inside it is joined to the
  // tag's pin, outside the wire starts at the matching outline pin.
  Connect(*sub.Macro, *clock->Pin(0), *sub.TagsInside[0]->GetPin());
  // The gates behind the sub-macro make the root run several passes in every step.
  TTestGate* first = Place<TTestGate>(*root, {100, 0});
  TTestGate* second = Place<TTestGate>(*root, {150, 0});
  TTestLamp* lamp = Place<TTestLamp>(*root, {200, 0});
  Connect(*root, *sub.Outline[0], *first->Pin(1));
  Connect(*root, *first->Pin(0), *second->Pin(1));
  Connect(*root, *second->Pin(0), *lamp->Pin(0));
  root->Reset();
  EXPECT_EQ(LampLevels(*root, *lamp, 6), "010101");
}

TEST(Sources, GroundAndSupplyReportChangesButSequencesDoNot) {
  TSourceBench ground;
  ground.Wire(std::make_unique<TGround>());
  TSourceBench supply;
  supply.Wire(std::make_unique<TSupply>());
  EXPECT_EQ(ground.Levels(2), "00");
  EXPECT_EQ(supply.Levels(2), "11");

  // The supply has already been stepped twice, so its output has settled; after the reset the next
  // Calculate reports a change once more.
  supply.Root->Reset();
  EvalResult result;
  supply.Source->Calculate(result);
  EXPECT_TRUE(result.Changed);
  // The same result object goes in again, still marked as changed, so Calculate has to clear the
  // flag itself when the output stays the same.
  supply.Source->Calculate(result);
  EXPECT_FALSE(result.Changed);

  TSourceBench clock;
  clock.Wire(std::make_unique<TClockDevice>());
  // Called directly, without a step of the root, so each call takes the clock one character
  // further along its pattern.
  clock.Source->Calculate(result);  // 0
  clock.Source->Calculate(result);  // 1: the pin changed, the source does not say so
  EXPECT_EQ(clock.Source->Pin(0)->Value, 1);
  EXPECT_FALSE(result.Changed);
  // The result was last used by the supply; a null here shows that the clock does not enter itself
  // as the source of a change either.
  EXPECT_EQ(result.Source, nullptr);
}

TEST(Sources, AStepRecordsTheOutputAndShowStateRepaintsOnlyTheDot) {
  TSourceBench bench;
  auto* clock = bench.Wire(std::make_unique<TClockDevice>(), {40, 20});
  clock->ActiveColor = RGB(0, 0, 200);
  bench.Root->Reset();
  // A copy taken before the first step, so that the outline painted later is compared with the
  // untouched one.
  const std::vector<TPoint> dot = clock->StateDot().Vertices.Points();
  // The fill follows the output of the step just made: white for 0, ActiveColor for 1. History
  // grows by one character per step.
  const struct {
    TColor fill;
    const char* history;
  } steps[] = {{clWhite, "0"}, {RGB(0, 0, 200), "01"}, {clWhite, "010"}};
  for (const auto& step : steps) {
    Step(*bench.Root);
    EXPECT_EQ(clock->History, step.history);
    TRecordingCanvas canvas;
    clock->ShowState(canvas);
    // Exactly one call: lead and label are left alone when only the state is repainted. ASSERT
    // stops here, since the checks below index the first call.
    ASSERT_EQ(canvas.Calls.size(), 1u);
    EXPECT_EQ(canvas.Calls[0].Op, "Polygon");
    EXPECT_EQ(canvas.Calls[0].Points, dot);
    EXPECT_EQ(canvas.Calls[0].Brush.Color, step.fill);
    EXPECT_EQ(clock->History, step.history);  // painting records nothing
  }
}

TEST(Sources, PaintingFillsTheDotFirstThenDrawsLeadAndLabel) {
  TSourceBench bench;
  auto* generator = bench.Wire(Generator("1"));
  // The pattern is a single 1, so one step is enough to turn the dot to the generator's default
  // red.
  Step(*bench.Root);
  TRecordingCanvas canvas;
  generator->Paint(canvas);
  ASSERT_EQ(canvas.Calls.size(), 3u);
  EXPECT_EQ(canvas.Calls[0].Op, "Polygon");
  EXPECT_EQ(canvas.Calls[0].Brush.Color, clRed);
  EXPECT_EQ(canvas.Calls[1].Op, "Polyline");
  // The lead ends at (15, 0), which is where the generator has its pin.
  EXPECT_EQ(canvas.Calls[1].Points, (std::vector<TPoint>{{7, 0}, {15, 0}}));
  EXPECT_EQ(canvas.Calls[2].Op, "TextOut");
  EXPECT_EQ(canvas.Calls[2].Text, "sequence");
}

TEST(Sources, AnEmptyPatternKeepsTheDotWhite) {
  TSourceBench bench;
  auto* generator = bench.Wire(std::make_unique<TBitGenerator>());
  bench.Root->Reset();
  for (int i = 0; i < 4; ++i) {
    Step(*bench.Root);
    TRecordingCanvas canvas;
    bench.Root->PaintState(canvas);
    // Covers each polygon painted as state below the root, not just the generator's dot, so
    // nothing in the circuit may light up.
    for (const TCanvasCall& call : canvas.CallsOf("Polygon"))
      EXPECT_EQ(call.Brush.Color, clWhite);
  }
  // An empty pattern still records one 0 for each step; History does not stay empty.
  EXPECT_EQ(generator->History, "0000");
}

TEST(Sources, HistoryKeepsTheFirst1024Steps) {
  TSourceBench bench;
  auto* clock = bench.Wire(std::make_unique<TClockDevice>());
  bench.Root->Reset();
  // 1500 steps run well past the limit, while the expected text is 512 pairs of two characters,
  // 1024 in all.
  for (int i = 0; i < 1500; ++i)
    Step(*bench.Root);
  std::string expected;
  for (int i = 0; i < 512; ++i)
    expected += "01";
  EXPECT_EQ(clock->History, expected);
}

TEST(Sources, SymbolsPinsAndLabels) {
  struct Case {
    std::function<std::unique_ptr<TInputDevice>()> make;
    TPoint pin;
    const char* label;
    const char* help;
  } cases[] = {
      {[] { return std::make_unique<TGround>(); }, {0, -10}, "", "powersupply.htm"},
      {[] { return std::make_unique<TSupply>(); }, {10, 0}, "", "powersupply.htm"},
      {[] { return std::make_unique<TClockDevice>(); }, {15, 0}, "clock", "deviceclock.htm"},
      {[] { return std::make_unique<TBitGenerator>(); },
       {15, 0},
       "sequence",
       "sequencegenerator.htm"},
  };
  for (const Case& c : cases) {
    auto device = c.make();
    ASSERT_EQ(device->PinCount(), 1) << c.help;
    EXPECT_EQ(device->Pin(0)->Kind, pkOutput);
    EXPECT_EQ(CentreOf(*device->Pin(0)), c.pin);
    EXPECT_EQ(device->GetLabelText(), c.label);
    EXPECT_EQ(device->HelpTopic, c.help);
    EXPECT_FALSE(device->Sizable);
    EXPECT_FALSE(device->Rotatable);
    // Ground and supply have no label text, so there is no label position to check for them.
    if (*c.label != '\0') {
      // On the left, touching the drawing, level with the dot.
      EXPECT_EQ(device->LabelSide, TTextDevice::lsLeft);
      const FloatExtent label = device->Label->GetExtent();
      // -3 is also the left edge of the dot, as checked further down, so the label ends where the
      // dot begins.
      EXPECT_NEAR(label.MaxX, -3, 1) << c.label;
      EXPECT_NEAR(label.Centre().Y, 0, 1) << c.label;
    }
  }

  TGround ground;
  ASSERT_EQ(ground.Count(), 4);
  // Item 3 is the bar farthest from the pin: the pin sits at y -10, this bar at y 10, and it is 4
  // units wide.
  EXPECT_EQ(static_cast<TSegment*>(ground.Item(3))->Vertices.Points(),
            (std::vector<TPoint>{{-2, 10}, {2, 10}}));

  TSupply supply;
  auto* vcc = dynamic_cast<TGraphicText*>(supply.Item(0));
  ASSERT_NE(vcc, nullptr);
  EXPECT_EQ(vcc->Text, "Vcc");
  EXPECT_EQ(vcc->Size, 7);
  EXPECT_NEAR(vcc->GetCentre().X, -5, 0.5);  // laid out in whole units
  EXPECT_NEAR(vcc->GetCentre().Y, 0, 0.5);

  TClockDevice clock;
  const TPolygon& dot = clock.StateDot();
  ASSERT_EQ(dot.PointCount(), 31);  // every 12 degrees, both ends
  EXPECT_EQ(dot.GetVertex(0), (TPoint{3, 0}));
  EXPECT_EQ(dot.GetExtent().MinX, -3);
  EXPECT_EQ(clock.ActiveColor, RGB(0, 255, 0));
  EXPECT_EQ(TBitGenerator().ActiveColor, RGB(255, 0, 0));
}

TEST(Sources, PatternsHoldOnlyBits) {
  TBitGenerator generator;
  // A refused pattern must leave the old one whole: not even the valid start "10" may be kept.
  EXPECT_THROW(generator.SetSequence("102"), std::invalid_argument);
  EXPECT_EQ(generator.Sequence, "");
  generator.SetSequence("0110");
  EXPECT_EQ(generator.Sequence, "0110");
}

TEST(Sources, RecordsComeBackAndPlayTheSame) {
  auto root = Root();
  std::vector<TTestLamp*> lamps;
  auto wire = [&](TInputDevice* source) {
    // The lamp is placed on the source's pin and then moved 40 units to the right, which leaves
    // room for the wire whichever side of the symbol the pin is on.
    lamps.push_back(Place<TTestLamp>(*root, CentreOf(*source->Pin(0))));
    lamps.back()->Move(40, 0);
    lamps.back()->UpdateVertices();
    Connect(*root, *source->Pin(0), *lamps.back()->Pin(0));
  };
  wire(Place<TGround>(*root, {0, 0}));
  wire(Place<TSupply>(*root, {0, 40}));
  auto* clock = Place<TClockDevice>(*root, {0, 80});
  clock->ActiveColor = RGB(10, 20, 30);
  clock->Traced = true;
  wire(clock);
  auto* generator = Place<TBitGenerator>(*root, {0, 120});
  generator->SetSequence("1101");
  wire(generator);

  const std::string bytes = WriteCircuit(*root);
  auto copy = ReadCircuit(bytes, SourceClasses());
  // Writing the copy again must give the same bytes, which also catches a field that is read but
  // not restored, without naming each one.
  EXPECT_EQ(WriteCircuit(*copy), bytes);

  ASSERT_EQ(copy->Inputs->Count(), 4);
  // The inputs come back in the order in which they were placed, and the indexes used below rely
  // on that.
  const char* names[] = {"TGround", "TSupply", "TClockDevice", "TBitGenerator"};
  for (int i = 0; i < 4; ++i)
    EXPECT_STREQ(copy->Inputs->Item(i)->ClassName(), names[i]);
  auto* copyClock = static_cast<TClockDevice*>(copy->Inputs->Item(2));
  auto* copyGenerator = static_cast<TBitGenerator*>(copy->Inputs->Item(3));
  EXPECT_EQ(copyClock->ActiveColor, RGB(10, 20, 30));
  EXPECT_TRUE(copyClock->Traced);
  EXPECT_EQ(copyGenerator->Sequence, "1101");
  EXPECT_EQ(copyGenerator->StateDot().Vertices.Points(), generator->StateDot().Vertices.Points());

  // Both circuits start from the first character; otherwise the step by step comparison would
  // depend on what each had done before.
  root->Reset();
  copy->Reset();
  // Eight steps cover the generator's whole pattern once: four bits of two steps each.
  for (int step = 0; step < 8; ++step) {
    Step(*root);
    Step(*copy);
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(static_cast<TTestLamp*>(copy->Outputs->Item(i))->Level, lamps[i]->Level)
          << "step " << step << ", source " << i;
    }
  }
}

// Loading must not bring back the default texts "clock" and "sequence" when the user has removed
// them.
TEST(Sources, AnEmptiedLabelStaysEmptyAfterSavingAndLoading) {
  auto root = Root();
  auto* clock = Place<TClockDevice>(*root, {300, 200});
  auto* generator = Place<TBitGenerator>(*root, {300, 300});
  for (TTextDevice* device : std::initializer_list<TTextDevice*>{clock, generator})
    device->SetLabelText("");

  auto copy = ReadCircuit(WriteCircuit(*root), SourceClasses());
  for (int i = 0; i < 2; ++i) {
    auto* device = static_cast<TTextDevice*>(copy->Inputs->Item(i));
    EXPECT_EQ(device->GetLabelText(), "") << device->ClassName();
    // The bounds are the symbol's alone, nowhere near the origin.
    EXPECT_EQ(device->GetBounds(), static_cast<TTextDevice*>(root->Inputs->Item(i))->GetBounds())
        << device->ClassName();
    // The devices stand at x 300. A label without text that still counted as a point at the origin
    // would pull Left down to about 0.
    EXPECT_GT(device->GetBounds().Left, 250) << device->ClassName();
  }
}

TEST(Sources, FilesWithBrokenSourcesAreRefused) {
  struct Case {
    const char* fault;
    std::function<void(TMacro&)> build;
  } cases[] = {
      {"a 2 in the pattern",
       [](TMacro& root) {
         // Written straight to the field, because SetSequence would throw and the bad pattern
         // would never reach the bytes.
         Place<TBitGenerator>(root, {0, 0})->Sequence = "102";
       }},
      {"a letter in a clock's pattern",
       [](TMacro& root) {
         Place<TClockDevice>(root, {0, 0})->Sequence = "0a";
       }},
      {"a second pin",
       [](TMacro& root) {
         Place<TClockDevice>(root, {0, 0})->AddPin(pkOutput, {0, 0});
       }},
      {"an input pin on the ground",
       [](TMacro& root) {
         Place<TGround>(root, {0, 0})->Pin(0)->Kind = pkInput;
       }},
      {"a supply without a pin",
       [](TMacro& root) {
         // Emptied after placing, so the supply is written with no pins at all.
         Place<TSupply>(root, {0, 0})->Pins->Clear();
       }},
      {"a stored drawing without the dot",
       [](TMacro& root) {
         auto* generator = Place<TBitGenerator>(root, {0, 0});
         // Has the drawing itself written with the device, so that the missing dot shows up in the
         // bytes.
         generator->StoreDrawing = true;
         generator->DeleteItem(&generator->StateDot());
       }},
  };
  for (const Case& c : cases) {
    auto root = Root();
    c.build(*root);
    EXPECT_TRUE(Refused(WriteCircuit(*root))) << c.fault;
  }

  // The counterpart to the cases above: the same classes without a fault, one with a stored
  // drawing, must be accepted, so the refusals cannot come from the setup.
  auto sound = Root();
  Place<TBitGenerator>(*sound, {0, 0})->SetSequence("01");
  Place<TClockDevice>(*sound, {0, 40})->StoreDrawing = true;
  EXPECT_FALSE(Refused(WriteCircuit(*sound)));
}

}  // namespace
}  // namespace velmora
