// Truth tables of circuit levels: the functions of gates and of sub-macros, the columns of
// indicators, the levels refused and the device they name, and the 64 combinations at once
// against the simulator stepped once per combination.

#include <gtest/gtest.h>

#include <functional>

#include "analysis/cLevelFunction.h"
#include "examples/cExamples.h"
#include "support/CircuitGenerator.h"

namespace velmora {
namespace {

using test::AddSubMacro;
using test::Connect;
using test::Place;
using test::Root;

// A device's label, or else its class.
std::string NameForTest(const TMacro&, const TDevice& device) {
  // Devices that carry no text, and those whose label is empty, go by their class name, which is
  // why the expected messages below speak of T2AndGate or TMacro.
  const auto* text = dynamic_cast<const TTextDevice*>(&device);
  return text != nullptr && !text->GetLabelText().empty() ? text->GetLabelText()
                                                          : device.ClassName();
}

// Handed to each TLevelFunction here, so that the devices its messages name can be predicted.
const TDeviceNamer kNamer = NameForTest;

// The interactive inputs of the level in its list order, and its indicators, by their labels.
struct TLevelSignals {
  // The order matters: the first input is the most significant bit of a row number. With inputs A,
  // B, S, row 6 (110) has A and B on and S off.
  std::vector<TTableSignal> Inputs;
  std::vector<TTableSignal> Outputs;
};

// Inputs come from two lists of the level: interactive inputs first, then the switches found among
// the devices. Other kinds of item in those two lists are passed over, while each item of the
// output list counts as an indicator. Only the level's own lists are read, so an input inside a
// sub-macro is not among the signals.
TLevelSignals SignalsOf(TMacro& level) {
  TLevelSignals signals;
  for (TSerialize* item : *level.Inputs->Items) {
    if (auto* input = dynamic_cast<TInteractiveInput*>(item))
      signals.Inputs.push_back({NameForTest(level, *input), input});
  }
  for (TSerialize* item : *level.Devices->Items) {
    if (auto* contact = dynamic_cast<TInteractiveSwitch*>(item))
      signals.Inputs.push_back({NameForTest(level, *contact), contact});
  }
  for (TSerialize* item : *level.Outputs->Items) {
    auto* output = static_cast<TDevice*>(item);
    signals.Outputs.push_back({NameForTest(level, *output), output});
  }
  return signals;
}

// Builds a fresh function for each call, so one circuit can be tabled by both evaluations and the
// results compared.
TTruthTable TableOf(TMacro& level, TEvaluation evaluation) {
  const TLevelSignals signals = SignalsOf(level);
  TLevelFunction function(level, signals.Inputs, signals.Outputs, kNamer, evaluation);
  return LevelTable(function);
}

// The column as a string of 0 and 1, row 0 first.
std::string Column(const TTruthTable& table, std::size_t output) {
  // Any value other than One is written as 0. A NOT gate reads "10": 1 in row 0, 0 in row 1.
  std::string bits;
  for (std::size_t row = 0; row < table.RowCount(); ++row)
    bits += table.At(row, output) == TTableValue::One ? '1' : '0';
  return bits;
}

// The inputs all land on the same spot. The tests tell them apart by label and pointer, and
// Connect joins the pins it is given.
TInteractiveInput* AddInput(TMacro& level, const std::string& name) {
  auto* input = Place<TInteractiveInput>(level, {0, 0});
  input->SetLabelText(name);
  return input;
}

// Pin 0 is the LED's input. The label becomes the name of the output column.
TLEDDevice* AddLed(TMacro& level, const std::string& name, TNetNode& from) {
  auto* led = Place<TLEDDevice>(level, {200, 0});
  led->SetLabelText(name);
  Connect(level, from, *led->Pin(0));
  return led;
}

// Inputs A, B, ... wired to a new gate, its output to the LED Y.
std::unique_ptr<TMacro> GateCircuit(std::unique_ptr<TGateDevice> gate) {
  // Pin 0 of a gate is its output and the inputs start at pin 1, so pin 1 gets A, pin 2 gets B and
  // so on. The gate moves into the macro, which owns it from then on; the returned pointer serves
  // for the wiring.
  auto root = Root();
  auto* placed = static_cast<TGateDevice*>(root->AddObject(std::move(gate)));
  for (int i = 1; i < placed->PinCount(); ++i)
    Connect(*root, *AddInput(*root, std::string(1, static_cast<char>('A' + i - 1)))->Pin(0),
            *placed->Pin(i));
  AddLed(*root, "Y", *placed->Pin(0));
  return root;
}

// Runs each gate through the fast evaluation and the simulator against a column written out by
// hand, so an error common to both ways would still show.
TEST(LevelTable, GatesGiveTheirFamiliesFunctionsBothWays) {
  struct TCase {
    // GateCircuit takes the gate over, so a case holds a function that makes one rather than a
    // gate.
    std::function<std::unique_ptr<TGateDevice>()> Make;
    std::string Column;  // rows 00.., 01.., ..., the first input most significant
  } cases[] = {
      {[] { return std::make_unique<TNotGate>(); }, "10"},
      {[] { return std::make_unique<T2AndGate>(); }, "0001"},
      {[] { return std::make_unique<T2NandGate>(); }, "1110"},
      {[] { return std::make_unique<T2OrGate>(); }, "0111"},
      {[] { return std::make_unique<T2NorGate>(); }, "1000"},
      {[] { return std::make_unique<T2XorGate>(); }, "0110"},
      {[] { return std::make_unique<T2XnorGate>(); }, "1001"},
      {[] { return std::make_unique<T3AndGate>(); }, "00000001"},
      {[] { return std::make_unique<T3NorGate>(); }, "10000000"},
      {[] { return std::make_unique<T4NandGate>(); }, "1111111111111110"},
      {[] { return std::make_unique<T4OrGate>(); }, "0111111111111111"},
  };
  for (const TCase& each : cases) {
    auto circuit = GateCircuit(each.Make());
    for (TEvaluation evaluation : {TEvaluation::Fastest, TEvaluation::Simulator}) {
      const TTruthTable table = TableOf(*circuit, evaluation);
      // Inputs and LEDs are kept in lists of their own, so item 0 of the devices is the gate under
      // test and names it in a failure.
      EXPECT_EQ(Column(table, 0), each.Column) << circuit->Devices->Item(0)->ClassName();
    }
  }
}

// The adder is tried as a single macro and nested three deep, where signals have to pass through
// the tags of each level on their way in and out.
TEST(LevelTable, AFullAdderMacroAddsThroughItsTags) {
  for (int depth : {1, 3}) {
    auto root = Root();
    auto* adder = static_cast<TMacro*>(root->AddObject(NestedFullAdderMacro(depth)));
    // Outline pins: A, B, Cin, S, Cout.
    for (int pin = 0; pin < 3; ++pin)
      Connect(*root, *AddInput(*root, std::string("ABC").substr(pin, 1))->Pin(0), *adder->Pin(pin));
    AddLed(*root, "S", *adder->Pin(3));
    AddLed(*root, "Cout", *adder->Pin(4));
    TLevelSignals signals = SignalsOf(*root);
    TLevelFunction function(*root, signals.Inputs, signals.Outputs, kNamer);
    // Nesting alone must not force the fast evaluation back to stepping; if it does, the message
    // gives the reason.
    EXPECT_TRUE(function.UsesLanes()) << function.WhyStepped();
    const TTruthTable table = LevelTable(function);
    for (std::size_t row = 0; row < 8; ++row) {
      // The expected values come from arithmetic: row 6 (110) sums to 2, so S is 0 and Cout is 1.
      const int sum = table.InputIn(row, 0) + table.InputIn(row, 1) + table.InputIn(row, 2);
      EXPECT_EQ(table.At(row, 0), sum % 2 ? TTableValue::One : TTableValue::Zero) << row;
      EXPECT_EQ(table.At(row, 1), sum / 2 ? TTableValue::One : TTableValue::Zero) << row;
    }
    // Compares the tables as a whole, after the fast one has been checked against the sums.
    EXPECT_EQ(table, TableOf(*root, TEvaluation::Simulator));
  }
}

// One indicator can yield several columns: a numeric display gives one per line, the highest line
// first, and a segment display one for each of a to g. With two lines and two segment displays
// that makes 2 + 7 + 7 = 16 columns.
TEST(LevelTable, IndicatorsGiveAColumnPerSegmentAndPerLine) {
  auto root = Root();
  auto* a = AddInput(*root, "A");
  auto* b = AddInput(*root, "B");
  auto* inverter = Place<TNotGate>(*root, {100, 0});
  Connect(*root, *a->Pin(0), *inverter->Pin(1));
  auto* display = Place<TNumericDevice>(*root, {200, 0});
  // Gives the display the two input lines, pins 0 and 1, that are wired below.
  display->SetLineCount(2);
  display->SetLabelText("N");
  Connect(*root, *inverter->Pin(0), *display->Pin(0));  // line 0: not A
  // B has three destinations, more than one joint can serve: this joint takes B, the display and
  // the second joint, and the second takes the first joint and both segment displays.
  auto* fanB = test::Joint(*root, {50, 50});
  Connect(*root, *b->Pin(0), *fanB);
  Connect(*root, *fanB, *display->Pin(1));     // line 1: B
  auto* fanB2 = test::Joint(*root, {60, 60});  // a joint takes three wires
  Connect(*root, *fanB, *fanB2);
  for (bool cathode : {true, false}) {
    auto* segments = Place<TLEDSegmentDevice>(*root, {300, 0});
    // With a common cathode a segment lights on 1, with a common anode on 0, so the same signal B
    // gives opposite columns for K.c and P.c.
    segments->CommonCathode = cathode;
    segments->SetLabelText(cathode ? "K" : "P");
    Connect(*root, *fanB2, *segments->Pin(2));  // c
  }
  const TLevelSignals signals = SignalsOf(*root);
  TLevelFunction function(*root, signals.Inputs, signals.Outputs, kNamer);
  EXPECT_EQ(function.ColumnNames(),
            (std::vector<std::string>{"N.1", "N.0", "K.a", "K.b", "K.c", "K.d", "K.e", "K.f", "K.g",
                                      "P.a", "P.b", "P.c", "P.d", "P.e", "P.f", "P.g"}));
  // The column numbers below follow the names above: 0 is N.1, 1 is N.0, 2 is K.a, 4 is K.c, 9 is
  // P.a and 11 is P.c.
  const TTruthTable table = LevelTable(function);
  EXPECT_EQ(Column(table, 0), "0101");  // B
  EXPECT_EQ(Column(table, 1), "1100");  // not A
  EXPECT_EQ(Column(table, 2), "0000");  // an unwired segment of a common cathode stays dark
  EXPECT_EQ(Column(table, 4), "0101");
  EXPECT_EQ(Column(table, 9), "1111");  // and one of a common anode lit
  EXPECT_EQ(Column(table, 11), "1010");
  // Compared column by column, so that a failure names the segment or line that differs.
  const TTruthTable simulated = TableOf(*root, TEvaluation::Simulator);
  for (std::size_t c = 0; c < table.OutputCount(); ++c)
    EXPECT_EQ(Column(simulated, c), Column(table, c)) << table.Outputs()[c];
}

TEST(LevelTable, DevicesWithoutABitwiseFormAreStepped) {
  // A tri-state buffer enabled by B passes A; a switch S passes A to a second LED.
  auto root = Root();
  auto* a = AddInput(*root, "A");
  auto* b = AddInput(*root, "B");
  // Pin 0 of the buffer is its data input, pin 1 its output and pin 2 the enable.
  auto* buffer = Place<TTriState>(*root, {100, 0});
  auto* contact = Place<TInteractiveSwitch>(*root, {100, 100});
  // The switch counts as an input of the table. SignalsOf adds switches after the interactive
  // inputs, so S is the last and least significant bit.
  contact->SetLabelText("S");
  auto* joint = test::Joint(*root, {50, 0});
  Connect(*root, *a->Pin(0), *joint);
  Connect(*root, *joint, *buffer->Pin(0));
  Connect(*root, *joint, *contact->Pin(0));
  Connect(*root, *b->Pin(0), *buffer->Pin(2));
  AddLed(*root, "Y", *buffer->Pin(1));
  AddLed(*root, "Z", *contact->Pin(1));
  const TLevelSignals signals = SignalsOf(*root);
  TLevelFunction function(*root, signals.Inputs, signals.Outputs, kNamer);
  // The function is built with the default evaluation, yet it falls back to stepping and says
  // which device caused it.
  EXPECT_FALSE(function.UsesLanes());
  EXPECT_EQ(function.WhyStepped(), "TTriState has no bitwise form");
  const TTruthTable table = LevelTable(function);
  ASSERT_EQ(table.Inputs(), (std::vector<std::string>{"A", "B", "S"}));
  // In row 4 (100) the buffer is off and Y reads 0; only rows 6 and 7, with A and B both on, light
  // it.
  EXPECT_EQ(Column(table, 0), "00000011");  // A and B, from a reset for every combination
  // Z needs A and S, which are both on in rows 5 (101) and 7 (111).
  EXPECT_EQ(Column(table, 1), "00000101");  // A through the closed switch
}

// A level with the device given placed inside a sub-macro when nested, between input A and LED Y.
struct TRefusal {
  // Only labels the case in failure messages. Why holds the message expected when the device
  // stands on the top level, without the path that nesting puts in front.
  std::string Name;
  std::function<TDevice*(TMacro& level)> Place;
  std::string Why;
};

// The circuit from A through the AND gate to Y would be accepted on its own, and the added device
// is not wired to it. The refusal therefore concerns the whole level with its sub-macros, not just
// the devices an output depends on.
TEST(LevelTable, LevelsWithStateOrLoopsAreRefusedNamingTheDevice) {
  const TRefusal cases[] = {
      {"a flip-flop",
       [](TMacro& l) {
         return Place<TDFlipFlop>(l, {100, 0});
       },
       "TDFlipFlop is a flip-flop, which keeps state"},
      {"an RS latch",
       [](TMacro& l) {
         return Place<TRSFlipFlop>(l, {100, 0});
       },
       "TRSFlipFlop is a flip-flop, which keeps state"},
      {"a clock",
       [](TMacro& l) {
         return Place<TClockDevice>(l, {100, 0});
       },
       "clock is a clock, which changes by itself"},
      {"a sequence",
       [](TMacro& l) {
         return Place<TBitGenerator>(l, {100, 0});
       },
       "sequence is a sequence generator, which changes by itself"},
      {"a memory",
       [](TMacro& l) {
         return Place<TMemoryDevice>(l, {100, 0});
       },
       "TMemoryDevice is a memory, which keeps state"},
      {"a pulsing input",
       [](TMacro& l) {
         auto* pulse = Place<TInteractiveInput>(l, {100, 0});
         // An interactive input is otherwise a plain input of the table; pulse mode is what makes
         // this one unacceptable.
         pulse->PulseMode = true;
         pulse->SetLabelText("P");
         return pulse;
       },
       "P is an input in pulse mode, which changes by itself"},
      {"a NAND fed by its own output",
       [](TMacro& l) {
         auto* gate = Place<T2NandGate>(l, {100, 0});
         // Ties the gate's output to its own first input, the shortest loop there can be.
         Connect(l, *gate->Pin(0), *gate->Pin(1));
         return gate;
       },
       "T2NandGate is in a feedback loop: a net depends on itself"},
  };
  for (const TRefusal& each : cases) {
    // Each device is tried on the top level and inside a sub-macro, since the search has to reach
    // both and report the path to the device.
    for (bool nested : {false, true}) {
      auto root = Root();
      auto* a = AddInput(*root, "A");
      auto* gate = Place<T2AndGate>(*root, {100, 0});
      Connect(*root, *a->Pin(0), *gate->Pin(1));
      AddLed(*root, "Y", *gate->Pin(0));
      if (nested) {
        // The empty tag list gives the sub-macro no outline pins, so its contents are cut off from
        // the circuit around it.
        each.Place(*AddSubMacro(*root, {300, 300}, {}).Macro);
      } else {
        each.Place(*root);
      }
      // Collected after the device is placed, so the pulsing input on the top level is itself one
      // of the table's inputs; nested, it is not.
      const TLevelSignals signals = SignalsOf(*root);
      try {
        // The refusal comes from the constructor, before any table is asked for. Reaching the next
        // line means that the level was accepted.
        TLevelFunction function(*root, signals.Inputs, signals.Outputs, kNamer);
        ADD_FAILURE() << each.Name << " was not refused";
      } catch (const ENotCombinational& e) {
        // The sub-macro has no label, so its class name forms the path: "TMacro/T2NandGate is in a
        // feedback loop" when nested.
        EXPECT_EQ(e.what(), (nested ? "TMacro/" : "") + each.Why) << each.Name;
      }
    }
  }
}

TEST(LevelTable, ALoopThroughASubMacroIsRefused) {
  // Y = A and the sub-macro's output, which is its input inverted, which is the AND's output.
  auto root = Root();
  auto* a = AddInput(*root, "A");
  auto* gate = Place<T2AndGate>(*root, {100, 0});
  Connect(*root, *a->Pin(0), *gate->Pin(1));
  auto* joint = test::Joint(*root, {150, 0});
  Connect(*root, *gate->Pin(0), *joint);
  AddLed(*root, "Y", *joint);
  // The tags are made in the order given: index 0 is the sub-macro's input and index 1 its output,
  // both for the outline pins and for the tags inside.
  const test::TSubMacro sub =
      AddSubMacro(*root, {300, 0}, {TTagDevice::tdInput, TTagDevice::tdOutput});
  auto* inverter = Place<TNotGate>(*sub.Macro, {50, 50});
  Connect(*sub.Macro, *sub.TagsInside[0]->GetPin(), *inverter->Pin(1));
  Connect(*sub.Macro, *inverter->Pin(0), *sub.TagsInside[1]->GetPin());
  Connect(*root, *joint, *sub.Outline[0]);
  // Closes the loop: AND output, joint, sub-macro, inverter and back to the AND's second input.
  // Neither level holds the whole loop, so it is found only by following nets through the tags.
  Connect(*root, *sub.Outline[1], *gate->Pin(2));
  const TLevelSignals signals = SignalsOf(*root);
  try {
    TLevelFunction function(*root, signals.Inputs, signals.Outputs, kNamer);
    ADD_FAILURE() << "the loop was not refused";
  } catch (const ENotCombinational& e) {
    // The device named is the AND gate on the top level, without a path in front, rather than the
    // inverter inside.
    EXPECT_EQ(std::string(e.what()), "T2AndGate is in a feedback loop: a net depends on itself");
  }
}

// The simulator stepped once per combination and the 64 at once agree, column by column.
void ExpectBothWaysAlike(TMacro& level, const std::string& what, bool lanesExpected) {
  const TLevelSignals signals = SignalsOf(level);
  TLevelFunction fast(level, signals.Inputs, signals.Outputs, kNamer);
  // Without this check a fast function that fell back to stepping would be compared with the
  // simulator, that is with itself, and pass while proving nothing.
  if (lanesExpected) {
    EXPECT_TRUE(fast.UsesLanes()) << what << ": " << fast.WhyStepped();
  }
  TLevelFunction stepped(level, signals.Inputs, signals.Outputs, kNamer, TEvaluation::Simulator);
  const TTruthTable lanes = LevelTable(fast);
  const TTruthTable simulated = LevelTable(stepped);
  for (std::size_t c = 0; c < lanes.OutputCount(); ++c)
    EXPECT_EQ(Column(lanes, c), Column(simulated, c)) << what << ", " << lanes.Outputs()[c];
}

TEST(LevelTable, RandomCombinationalCircuitsGiveTheSimulatorsTables) {
  // The seed fixes the circuit and appears in the failure message, so a failing one can be built
  // again. The third argument below varies with it from 4 (seed 6) to 9 (seed 5).
  for (std::uint64_t seed = 1; seed <= 24; ++seed) {
    test::TCircuitGenerator generator(seed);
    auto root = generator.CombinationalRoot(30, 2, 4 + static_cast<int>(seed % 6), 6);
    ExpectBothWaysAlike(*root, "seed " + std::to_string(seed), true);
  }
}

TEST(LevelTable, CombinationalExamplesGiveTheSimulatorsTables) {
  std::vector<std::string> tabled;
  // Goes through all the examples and keeps those that the fast evaluation can table: the others
  // are skipped, either because they are refused or because they would be stepped anyway.
  for (TExample& example : BuildExamples()) {
    const TLevelSignals signals = SignalsOf(*example.Root);
    try {
      // Where the simulator steps every combination, both ways are the same.
      if (!TLevelFunction(*example.Root, signals.Inputs, signals.Outputs, kNamer).UsesLanes())
        continue;
    } catch (const ENotCombinational&) {
      // A refusal is expected here, for examples that keep state, change by themselves or contain
      // loops.
      continue;
    }
    ExpectBothWaysAlike(*example.Root, example.FileName, true);
    tabled.push_back(example.FileName);
  }
  // Pins down which examples got through. Without it, an adder wrongly refused would merely be
  // skipped and the test would still pass.
  EXPECT_EQ(tabled,
            (std::vector<std::string>{"half-adder.vlx", "full-adder.vlx", "ripple-adder.vlx"}));
}

}  // namespace
}  // namespace velmora
