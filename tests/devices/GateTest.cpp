/*
 * Builds small circuits around the logic gates, the inverter and the tri-state buffer, steps them
 * and reads the result from a lamp or a pin. The level tables go through LampBehind, which wires a
 * fresh circuit for each row, so no level is carried to the next; the settling and tri-state tests
 * step one circuit repeatedly. The remaining tests compare names, pins, drawings and written files
 * for gates created by name from GateClasses or by family and size from MakeGate, and count the
 * devices a step runs.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "devices/cGateDevice.h"
#include "devices/cinput.h"
#include "support/CircuitTestSupport.h"

namespace velmora {
namespace {

using namespace test;

const TClassRegistry& GateClasses() {
  static const TClassRegistry registry = [] {
    TClassRegistry r = CircuitClasses();
    RegisterGateClasses(r);
    return r;
  }();
  return registry;
}

// The test:: qualifier is required: this function has the same name and hides the helper that the
// using directive brings in. A null result is reported here but still returned, which lets a
// caller stop with its own ASSERT before using the pointer.
TDevice* PlaceNamed(TMacro& macro, const std::string& className, TPoint at) {
  TDevice* device = test::PlaceNamed(macro, GateClasses(), className, at);
  EXPECT_NE(device, nullptr) << className;
  return device;
}

// One step of a gate whose inputs are fed by fixed sources (none: left unconnected); the level
// of a lamp on its output.
int LampBehind(const std::string& gateClass, const std::vector<std::optional<int>>& levels) {
  auto root = Root();
  TDevice* gate = PlaceNamed(*root, gateClass, {0, 0});
  for (std::size_t i = 0; i < levels.size(); ++i) {
    if (!levels[i]) continue;
    auto* source = Place<TTestSource>(*root, {-100, 40 * static_cast<int>(i)}, *levels[i]);
    // Pin 0 is the output, so level i belongs on pin i + 1. A skipped level still counts, so 11x1
    // feeds pins 1, 2 and 4 and leaves pin 3 open.
    Connect(*root, *source->Pin(0), *gate->Pin(static_cast<int>(i) + 1));
  }
  TTestLamp* lamp = Place<TTestLamp>(*root, {100, 0});
  Connect(*root, *gate->Pin(0), *lamp->Pin(0));
  EvalResult result = Step(*root);
  EXPECT_FALSE(result.Stops()) << gateClass;
  return lamp->Level;
}

// The x rows settle that an open input reads as 0: T2AndGate with 1x gives 0, T2NorGate with xx
// gives 1 and T2XorGate with x1 gives 1.
TEST(Gates, TruthTables) {
  // One character per input pin: a source at 0 or 1, or x for an unconnected input.
  struct Row {
    const char* gate;
    const char* inputs;
    int out;
  } rows[] = {
      {"TNotGate", "0", 1},      {"TNotGate", "1", 0},      {"TNotGate", "x", 1},
      {"T2AndGate", "00", 0},    {"T2AndGate", "01", 0},    {"T2AndGate", "10", 0},
      {"T2AndGate", "11", 1},    {"T2AndGate", "1x", 0},    {"T3AndGate", "111", 1},
      {"T3AndGate", "011", 0},   {"T3AndGate", "101", 0},   {"T3AndGate", "110", 0},
      {"T4AndGate", "1111", 1},  {"T4AndGate", "0111", 0},  {"T4AndGate", "1011", 0},
      {"T4AndGate", "1101", 0},  {"T4AndGate", "1110", 0},  {"T4AndGate", "11x1", 0},
      {"T2NandGate", "00", 1},   {"T2NandGate", "01", 1},   {"T2NandGate", "11", 0},
      {"T2NandGate", "xx", 1},   {"T3NandGate", "111", 0},  {"T3NandGate", "110", 1},
      {"T4NandGate", "1111", 0}, {"T4NandGate", "1011", 1}, {"T2OrGate", "00", 0},
      {"T2OrGate", "01", 1},     {"T2OrGate", "10", 1},     {"T2OrGate", "11", 1},
      {"T2OrGate", "xx", 0},     {"T3OrGate", "000", 0},    {"T3OrGate", "100", 1},
      {"T3OrGate", "010", 1},    {"T3OrGate", "001", 1},    {"T4OrGate", "0000", 0},
      {"T4OrGate", "1000", 1},   {"T4OrGate", "0100", 1},   {"T4OrGate", "0010", 1},
      {"T4OrGate", "0001", 1},   {"T2NorGate", "00", 1},    {"T2NorGate", "10", 0},
      {"T2NorGate", "01", 0},    {"T2NorGate", "11", 0},    {"T2NorGate", "xx", 1},
      {"T3NorGate", "000", 1},   {"T3NorGate", "010", 0},   {"T4NorGate", "0000", 1},
      {"T4NorGate", "0001", 0},  {"T4NorGate", "x1xx", 0},  {"T2XorGate", "00", 0},
      {"T2XorGate", "01", 1},    {"T2XorGate", "10", 1},    {"T2XorGate", "11", 0},
      {"T2XorGate", "x1", 1},    {"T2XnorGate", "00", 1},   {"T2XnorGate", "01", 0},
      {"T2XnorGate", "10", 0},   {"T2XnorGate", "11", 1},   {"T2XnorGate", "xx", 1},
  };
  for (const Row& row : rows) {
    std::vector<std::optional<int>> levels;
    for (const char* c = row.inputs; *c != '\0'; ++c)
      levels.push_back(*c == 'x' ? std::nullopt : std::optional<int>(*c - '0'));
    EXPECT_EQ(LampBehind(row.gate, levels), row.out) << row.gate << " " << row.inputs;
  }
}

// Wider levels are cut to their lowest bit. In the first row 3 and 65535 are both odd and count as
// 1; in the second 2 is even and counts as 0, so the AND gives 0. In the XOR row -1 has bit 0 set
// and 2 has it clear, which gives 1.
TEST(Gates, OnlyBitZeroOfAnInputCounts) {
  struct Row {
    const char* gate;
    std::vector<std::optional<int>> levels;
    int out;
  } rows[] = {
      {"T2AndGate", {3, 65535}, 1}, {"T2AndGate", {2, 3}, 0}, {"T2OrGate", {2, 4}, 0},
      {"T2XorGate", {-1, 2}, 1},    {"TNotGate", {2}, 1},
  };
  for (const Row& row : rows)
    EXPECT_EQ(LampBehind(row.gate, row.levels), row.out) << row.gate;
}

// A step repeats its passes until one changes nothing, so a gate that reported a change each time
// it drove its net would keep the loop from settling. The input stays at 0 here, so the inverter
// drives the same 1 again in the second step.
TEST(Gates, DrivingTheValueTheNetHoldsSettles) {
  auto root = Root();
  TNotGate* gate = Place<TNotGate>(*root, {0, 0});
  TTestSource* source = Place<TTestSource>(*root, {-100, 0}, 0);
  TTestLamp* lamp = Place<TTestLamp>(*root, {100, 0});
  TPassCounter* passes = Place<TPassCounter>(*root, {0, 100});
  Connect(*root, *source->Pin(0), *gate->Pin(1));
  Connect(*root, *gate->Pin(0), *lamp->Pin(0));

  Step(*root);
  EXPECT_EQ(passes->Calls, 2);  // the change, then a quiet pass
  EvalResult second = Step(*root);
  // Calls is a running total: 3 after the earlier 2 means that the second step needed a single
  // pass.
  EXPECT_EQ(passes->Calls, 3);
  EXPECT_FALSE(second.Changed);
  EXPECT_EQ(lamp->Level, 1);
}

// A tri-state buffer with fixed sources on its data and enable inputs.
struct TBuffer {
  TTriState* Gate;
  TTestSource* Data;
  TTestSource* Enable;
};

// Wires data to pin 0 and enable to pin 2 and leaves the output, pin 1, for the caller to connect.
// The sources are handed back so that a test can change their Level between steps.
TBuffer PlaceBuffer(TMacro& root, TPoint at, int data, int enable) {
  TBuffer buffer;
  buffer.Gate = Place<TTriState>(root, at);
  buffer.Data = Place<TTestSource>(root, {at.X - 100, at.Y}, data);
  buffer.Enable = Place<TTestSource>(root, {at.X, at.Y + 100}, enable);
  Connect(root, *buffer.Data->Pin(0), *buffer.Gate->Pin(0));
  Connect(root, *buffer.Enable->Pin(0), *buffer.Gate->Pin(2));
  return buffer;
}

TEST(TriState, DisabledTheNetKeepsItsValue) {
  auto root = Root();
  TBuffer buffer = PlaceBuffer(*root, {0, 0}, 1, 1);
  TTestLamp* lamp = Place<TTestLamp>(*root, {100, 0});
  Connect(*root, *buffer.Gate->Pin(1), *lamp->Pin(0));
  Step(*root);
  EXPECT_EQ(lamp->Level, 1);

  // Data drops together with the enable, so a buffer that still drove its output would pull the
  // lamp to 0 and the held 1 would be lost.
  buffer.Enable->Level = 0;
  buffer.Data->Level = 0;
  EvalResult result = Step(*root);
  EXPECT_FALSE(result.Changed || result.Stops());
  EXPECT_EQ(lamp->Level, 1);
  EXPECT_EQ(buffer.Gate->Pin(1)->Value, 1);

  buffer.Enable->Level = 1;
  Step(*root);
  EXPECT_EQ(lamp->Level, 0);
}

TEST(TriState, ADisabledBufferSharesItsNetWithoutContention) {
  auto root = Root();
  TBuffer a = PlaceBuffer(*root, {0, 0}, 0, 0);
  TBuffer b = PlaceBuffer(*root, {0, 200}, 1, 1);
  TTestLamp* lamp = Place<TTestLamp>(*root, {200, 100});
  TSolder* joint = Joint(*root, {100, 100});
  Connect(*root, *a.Gate->Pin(1), *joint);
  Connect(*root, *b.Gate->Pin(1), *joint);
  Connect(*root, *joint, *lamp->Pin(0));

  // The order of the cases matters, since they run on one circuit. Buffer b drives its 1 in the
  // first, buffer a its 0 in the second, and in the third neither drives, so the lamp shows the 0
  // left over from the second.
  struct Case {
    int enableA, enableB, lamp;
  } cases[] = {{0, 1, 1}, {1, 0, 0}, {0, 0, 0}};
  for (const Case& c : cases) {
    a.Enable->Level = c.enableA;
    b.Enable->Level = c.enableB;
    EvalResult result = Step(*root);
    EXPECT_FALSE(result.Stops()) << c.enableA << c.enableB;
    EXPECT_EQ(lamp->Level, c.lamp) << c.enableA << c.enableB;
    EXPECT_FALSE(a.Gate->Contention || b.Gate->Contention);
  }
}

struct TPinAt {
  int kind;
  TPoint at;
};

struct TKeyPoint {
  int item;
  int point;  // -1: the last
  TPoint at;
};

// Each drawing item as its kind (P polygon, L polyline) and number of points, in order.
std::string Shapes(const TDevice& device) {
  std::string shapes;
  for (int i = 0; i < device.Count(); ++i) {
    const auto* segment = dynamic_cast<const TSegment*>(device.Item(i));
    if (!shapes.empty()) shapes += ' ';
    // A polygon passes the TSegment cast as well, so the narrower type is what tells P from L. The
    // inverter comes out as P3 P31 L2 L2.
    shapes += dynamic_cast<const TPolygon*>(segment) != nullptr ? 'P' : 'L';
    shapes += std::to_string(segment->PointCount());
  }
  return shapes;
}

// Checks the kind and centre of each pin, but the outlines by a few vertices. In the inverter,
// item 1 is a ring of 31 points whose vertices 0 and 15 lie opposite each other at x 20 and 10,
// and the output lead, item 3, starts at 20 where the ring ends. Among the sized gates a ring
// moves the start of the output lead from 17 to 26.
TEST(Gates, Drawings) {
  struct Case {
    const char* gate;
    const char* helpTopic;
    const char* shapes;
    std::vector<TPinAt> pins;
    std::vector<TKeyPoint> points;
  } cases[] = {
      {"TTriState",
       "tristate.htm",
       "P3 L2 L2 L2",
       {{pkInput, {-20, 0}}, {pkTriState, {20, 0}}, {pkInput, {0, 10}}},
       {{0, 1, {15, 0}}, {1, 0, {-15, 0}}, {1, 1, {-20, 0}}, {3, 0, {0, 5}}, {3, 1, {0, 10}}}},
      {"TNotGate",
       "GateInverter.htm",
       "P3 P31 L2 L2",
       {{pkOutput, {30, 0}}, {pkInput, {-20, 0}}},
       {{0, 0, {10, 0}}, {1, 0, {20, 0}}, {1, 15, {10, 0}}, {2, 1, {-10, 0}}, {3, 0, {20, 0}}}},
      {"T2AndGate",
       "GateAND.htm",
       "P18 L2 L2 L2",
       {{pkOutput, {30, 0}}, {pkInput, {-30, 10}}, {pkInput, {-30, -10}}},
       {{0, 0, {-17, 15}},
        {0, 2, {2, -15}},
        {0, 6, {13, -10}},
        {0, -1, {2, 15}},
        {1, 1, {-17, 10}},
        {3, 0, {17, 0}},
        {3, 1, {30, 0}}}},
      {"T3AndGate",
       "GateAND.htm",
       "P18 L2 L2 L2 L2",
       {{pkOutput, {30, 0}}, {pkInput, {-30, 10}}, {pkInput, {-30, 0}}, {pkInput, {-30, -10}}},
       {{2, 1, {-17, 0}}, {4, 0, {17, 0}}}},
      {"T4NandGate",
       "GateNAND.htm",
       "P18 P31 L2 L2 L2 L2 L2",
       {{pkOutput, {30, 0}},
        {pkInput, {-30, 15}},
        {pkInput, {-30, 5}},
        {pkInput, {-30, -5}},
        {pkInput, {-30, -15}}},
       {{1, 0, {26, 0}}, {2, 1, {-17, 15}}, {5, 1, {-17, -15}}, {6, 0, {26, 0}}}},
      {"T2OrGate",
       "GateOR.htm",
       "P23 L2 L2 L2",
       {{pkOutput, {30, 0}}, {pkInput, {-30, 10}}, {pkInput, {-30, -10}}},
       {{0, 0, {-9, -15}},
        {0, 7, {17, 0}},
        {0, 14, {-8, 15}},
        {0, 15, {-21, 15}},
        {0, -1, {-21, -15}},
        {1, 1, {-17, 10}},
        {3, 0, {17, 0}}}},
      {"T3OrGate",
       "GateOR.htm",
       "P23 L2 L2 L2 L2",
       {{pkOutput, {30, 0}}, {pkInput, {-30, 10}}, {pkInput, {-30, 0}}, {pkInput, {-30, -10}}},
       {{1, 1, {-17, 10}}, {2, 1, {-15, 0}}, {3, 1, {-17, -10}}}},
      {"T4NorGate",
       "GateNOR.htm",
       "P23 P31 L2 L2 L2 L2 L2",
       {{pkOutput, {30, 0}},
        {pkInput, {-30, 15}},
        {pkInput, {-30, 5}},
        {pkInput, {-30, -5}},
        {pkInput, {-30, -15}}},
       {{2, 1, {-17, 15}},
        {3, 1, {-15, 5}},
        {4, 1, {-15, -5}},
        {5, 1, {-17, -15}},
        {6, 0, {26, 0}}}},
      {"T2XorGate",
       "GateXOR.htm",
       "P23 L8 L2 L2 L2",
       {{pkOutput, {30, 0}}, {pkInput, {-30, 10}}, {pkInput, {-30, -10}}},
       {{1, 0, {-25, 15}}, {1, -1, {-25, -15}}, {2, 1, {-21, 10}}, {4, 0, {17, 0}}}},
      {"T2XnorGate",
       "GateXNOR.htm",
       "P23 P31 L8 L2 L2 L2",
       {{pkOutput, {30, 0}}, {pkInput, {-30, 10}}, {pkInput, {-30, -10}}},
       {{1, 0, {26, 0}}, {2, 0, {-25, 15}}, {3, 1, {-21, 10}}, {5, 0, {26, 0}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.gate);
    std::unique_ptr<TSerialize> made = GateClasses().Create(c.gate);
    const auto& gate = dynamic_cast<const TDevice&>(*made);
    EXPECT_EQ(gate.HelpTopic, c.helpTopic);
    EXPECT_FALSE(gate.Sizable);
    EXPECT_TRUE(gate.Rotatable);
    EXPECT_EQ(Shapes(gate), c.shapes);
    // Has to be an ASSERT: the loop below indexes c.pins up to the gate's own pin count, and a
    // surplus pin would read past the end of the list.
    ASSERT_EQ(gate.PinCount(), static_cast<int>(c.pins.size()));
    for (int i = 0; i < gate.PinCount(); ++i) {
      EXPECT_EQ(gate.Pin(i)->Kind, c.pins[static_cast<std::size_t>(i)].kind) << i;
      EXPECT_EQ(CentreOf(*gate.Pin(i)), c.pins[static_cast<std::size_t>(i)].at) << i;
    }
    for (const TKeyPoint& p : c.points) {
      const auto& shape = static_cast<const TSegment&>(*gate.Item(p.item));
      // A point of -1 means the last vertex, so for a P18 shape it becomes index 17.
      const int index = p.point < 0 ? shape.PointCount() - 1 : p.point;
      EXPECT_EQ(shape.GetVertex(index), p.at) << p.item << ":" << p.point;
    }
  }
}

// MakeGate answers with null for a size that does not exist. The table tries 1 and 5 inputs for
// families that run from 2 to 4, and 3 and 4 inputs for XOR and XNOR, which have size 2 alone.
TEST(Gates, EachSizeOfAFamily) {
  struct Case {
    TGateFamily family;
    int inputs;
    const char* gate;  // none: no such size
  } cases[] = {
      {TGateFamily::And, 2, "T2AndGate"},   {TGateFamily::And, 4, "T4AndGate"},
      {TGateFamily::Nand, 3, "T3NandGate"}, {TGateFamily::Or, 4, "T4OrGate"},
      {TGateFamily::Nor, 2, "T2NorGate"},   {TGateFamily::Xor, 2, "T2XorGate"},
      {TGateFamily::Xnor, 2, "T2XnorGate"}, {TGateFamily::Xor, 3, nullptr},
      {TGateFamily::Xnor, 4, nullptr},      {TGateFamily::And, 1, nullptr},
      {TGateFamily::Nor, 5, nullptr},
  };
  for (const Case& c : cases) {
    std::unique_ptr<TGateDevice> gate = MakeGate(c.family, c.inputs);
    if (c.gate == nullptr) {
      EXPECT_EQ(gate, nullptr) << c.inputs;
      continue;
    }
    ASSERT_NE(gate, nullptr) << c.gate;
    EXPECT_STREQ(gate->ClassName(), c.gate);
    EXPECT_EQ(gate->InputCount, c.inputs);
    EXPECT_EQ(gate->PinCount(), c.inputs + 1);
    EXPECT_EQ(FamilyOf(*gate), c.family);
  }
  // The inverter has an input count but no family, so FamilyOf returns an empty optional for it.
  EXPECT_EQ(FamilyOf(TNotGate()), std::nullopt);
  EXPECT_EQ(TNotGate().InputCount, 1);
}

// Goes through 14 classes: sizes 2 to 4 of four families, and size 2 of XOR and XNOR. The
// registered name, the family and size read from the object and the result of MakeGate have to
// agree, so a class registered under another's name is caught.
TEST(Gates, EverySizedClassIsItsFamilyAndSizeAndRoundTrips) {
  struct Family {
    TGateFamily family;
    const char* name;
    int largest;
  } families[] = {
      {TGateFamily::And, "And", 4}, {TGateFamily::Nand, "Nand", 4}, {TGateFamily::Or, "Or", 4},
      {TGateFamily::Nor, "Nor", 4}, {TGateFamily::Xor, "Xor", 2},   {TGateFamily::Xnor, "Xnor", 2},
  };
  for (const Family& f : families) {
    for (int inputs = 2; inputs <= f.largest; ++inputs) {
      const std::string name = "T" + std::to_string(inputs) + f.name + "Gate";
      SCOPED_TRACE(name);
      auto root = Root();
      auto* gate = dynamic_cast<TGateDevice*>(PlaceNamed(*root, name, {0, 0}));
      ASSERT_NE(gate, nullptr);
      EXPECT_EQ(FamilyOf(*gate), f.family);
      EXPECT_EQ(gate->InputCount, inputs);
      EXPECT_STREQ(MakeGate(f.family, inputs)->ClassName(), name.c_str());

      const std::string bytes = WriteCircuit(*root);
      std::unique_ptr<TMacro> copy = ReadCircuit(bytes, GateClasses());
      ASSERT_EQ(copy->Devices->Count(), 1);
      EXPECT_STREQ(copy->Devices->Item(0)->ClassName(), name.c_str());
      EXPECT_EQ(WriteCircuit(*copy), bytes);
    }
  }
}

TEST(Gates, OnlyPlaceableClassesAreKnownByName) {
  for (const char* name :
       {"TTriState", "TNotGate", "T2AndGate", "T2NandGate", "T2OrGate", "T2NorGate", "T2XorGate",
        "T2XnorGate", "T3AndGate", "T3NandGate", "T3OrGate", "T3NorGate", "T4AndGate", "T4NandGate",
        "T4OrGate", "T4NorGate"}) {
    std::unique_ptr<TSerialize> made = GateClasses().Create(name);
    ASSERT_NE(made, nullptr) << name;
    EXPECT_STREQ(made->ClassName(), name);
  }
  // Knows has to deny names that cannot be placed: TGateDevice is a type but no gate of its own,
  // two names lack a number of inputs, and XOR has no size 3.
  for (const char* family : {"TGateDevice", "TAndGate", "TOrGate", "TXorGate", "T3XorGate"})
    EXPECT_FALSE(GateClasses().Knows(family)) << family;
}

// A clock before a chain of four inverters listed along the signal or against it, stepped once
// more after a first step: the devices that the step ran. The compiled loop runs each inverter
// once, as its input changes; Calculate alone runs all four in every pass, two passes along the
// signal and five against it.
TEST(Gates, AStepCountsTheDevicesItRuns) {
  struct TCase {
    bool SignalOrder;
    bool Compiled;
    std::uint64_t Runs;
  };
  // Along the signal one pass carries the change through the whole chain and a second finds
  // nothing to do, 2 x 4 = 8 runs. Against it each pass moves the change one inverter further, so
  // four passes and a quiet fifth give 5 x 4 = 20.
  for (const TCase c : {TCase{true, true, 4}, TCase{false, true, 4}, TCase{true, false, 8},
                        TCase{false, false, 20}}) {
    std::unique_ptr<TMacro> root = Root();
    root->Compiled = c.Compiled;
    TPin* previous = Place<TClockDevice>(*root, {0, 0})->Pin(0);
    std::vector<TNotGate*> chain(4);
    for (int i = 0; i < 4; ++i) {
      // Changes just the listing order: with SignalOrder false and i = 0 the last inverter of the
      // chain is placed first, while its position and wiring stay those of its place in the chain.
      const int along = c.SignalOrder ? i : 3 - i;
      chain[static_cast<std::size_t>(along)] = Place<TNotGate>(*root, {100 + 60 * along, 0});
    }
    for (TNotGate* gate : chain) {
      Connect(*root, *previous, *gate->Pin(1));
      previous = gate->Pin(0);
    }
    root->Reset();
    root->StepForRecords();
    // Evaluations keeps counting across steps, so the first step's share is taken off.
    const std::uint64_t before = root->Evaluations();
    root->StepForRecords();
    EXPECT_EQ(root->Evaluations() - before, c.Runs)
        << "signal order " << c.SignalOrder << ", compiled " << c.Compiled;
  }
}

}  // namespace
}  // namespace velmora
