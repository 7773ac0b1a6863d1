// Circuits built from tables: stepped by the simulator through every combination of the inputs,
// their LEDs show the table, for each choice of gates, and again after a save and a read.

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <set>

#include "analysis/AnalysisTestSupport.h"
#include "analysis/cLogicText.h"
#include "analysis/cTableCircuit.h"
#include "circuit/cConnect.h"
#include "devices/cInteractive.h"
#include "devices/cOutput.h"
#include "persistence/cCircuitFile.h"

namespace velmora {
namespace {

template <class T>
std::vector<T*> DevicesOf(const TMacro& level) {
  std::vector<T*> found;
  for (const TGraphicList* list : {level.Devices.get(), level.Inputs.get(), level.Outputs.get()}) {
    for (int i = 0; i < list->Count(); ++i) {
      if (auto* device = dynamic_cast<T*>(list->Item(i))) found.push_back(device);
    }
  }
  return found;
}

// Sets the inputs of each row as a user would and checks each LED after one step.
void ExpectShowsTable(TMacro& root, const TTruthTable& table) {
  const auto inputs = DevicesOf<TInteractiveInput>(root);
  const auto leds = DevicesOf<TLEDDevice>(root);
  ASSERT_EQ(inputs.size(), table.InputCount());
  ASSERT_EQ(leds.size(), table.OutputCount());
  for (std::size_t i = 0; i < inputs.size(); ++i)
    ASSERT_EQ(inputs[i]->GetLabelText(), table.Inputs()[i]);
  for (std::size_t o = 0; o < leds.size(); ++o)
    ASSERT_EQ(leds[o]->GetLabelText(), table.Outputs()[o]);
  root.Reset();
  for (std::size_t row = 0; row < table.RowCount(); ++row) {
    for (std::size_t i = 0; i < inputs.size(); ++i) {
      if ((inputs[i]->UserState != 0) != table.InputIn(row, i)) inputs[i]->Press();
    }
    const EvalResult result = root.StepForRecords();
    ASSERT_FALSE(result.BusContention || result.RaceCondition);
    for (std::size_t o = 0; o < leds.size(); ++o) {
      const TTableValue value = table.At(row, o);
      if (value == TTableValue::DontCare) continue;
      ASSERT_EQ(leds[o]->Level & 1, value == TTableValue::One ? 1 : 0)
          << table.Outputs()[o] << " in row " << row;
    }
  }
}

std::set<std::string> GateClasses(const TMacro& root) {
  std::set<std::string> classes;
  for (const TDevice* device : DevicesOf<TDevice>(root)) {
    if (!dynamic_cast<const TInteractiveInput*>(device) && !dynamic_cast<const TLEDDevice*>(device))
      classes.insert(device->ClassName());
  }
  return classes;
}

std::vector<TTruthTable> Tables() {
  std::mt19937 random(5);
  return {
      TableFromExpressions({"A", "B", "Cin"},
                           {{"S", "A ^ B ^ Cin"}, {"Cout", "A B + Cin (A ^ B)"}}),
      TableFromExpressions({"A", "B", "C"}, {{"F", "A B + C'"}}),
      // Constants, an input straight through and an inverted one, and a shared term.
      TableFromExpressions(
          {"A", "B"},
          {{"Zero", "0"}, {"One", "1"}, {"Same", "A"}, {"Not", "B'"}, {"P", "A B"}, {"Q", "A B"}}),
      // A term wider than any gate and a sum of more terms than a gate takes.
      TableFromExpressions(test::Letters(6), {{"All", "A B C D E F"}, {"Parity", "A ^ B ^ C ^ D"}}),
      test::RandomTable(random, 6, 2),
      test::RandomTable(random, 4, 3, 0.5, 0.3),
  };
}

TEST(TableCircuitTest, EveryChoiceOfGatesComputesTheTable) {
  const struct {
    TGateChoice Gates;
    std::set<std::string> Allowed;
  } choices[] = {
      {TGateChoice::AndOrNot,
       {"TNotGate", "T2AndGate", "T3AndGate", "T4AndGate", "T2OrGate", "T3OrGate", "T4OrGate",
        "TGround", "TSupply"}},
      {TGateChoice::NandOnly, {"T2NandGate", "T3NandGate", "T4NandGate", "TGround", "TSupply"}},
      {TGateChoice::NorOnly, {"T2NorGate", "T3NorGate", "T4NorGate", "TGround", "TSupply"}},
  };
  for (const auto& choice : choices) {
    for (const TTruthTable& table : Tables()) {
      SCOPED_TRACE(TableText(table));
      const auto root = BuildTableCircuit(table, choice.Gates);
      ExpectShowsTable(*root, table);
      for (const std::string& name : GateClasses(*root))
        EXPECT_TRUE(choice.Allowed.contains(name)) << name;
    }
  }
}

TEST(TableCircuitTest, ABuiltCircuitSavesAndReadsBack) {
  const TTruthTable table = Tables()[0];
  for (TGateChoice gates : {TGateChoice::AndOrNot, TGateChoice::NorOnly}) {
    const auto root = BuildTableCircuit(table, gates);
    const std::string bytes = WriteCircuit(*root, "Full adder");
    TCircuitFile read = ReadCircuit(bytes);
    EXPECT_EQ(WriteCircuit(*read.Macro, "Full adder"), bytes);
    ExpectShowsTable(*read.Macro, table);
  }
}

// On the grid, wired as drawn: every device's first pin (its output, or an LED's input) on the
// 10-unit grid, and the wires run only horizontally or vertically.
TEST(TableCircuitTest, TheCircuitIsLaidOutOnTheGrid) {
  for (const TTruthTable& table : Tables()) {
    const auto root = BuildTableCircuit(table, TGateChoice::AndOrNot);
    for (const TDevice* device : DevicesOf<TDevice>(*root)) {
      const TFloatPoint at = device->Pin(0)->GetCentre();
      EXPECT_EQ(std::fmod(at.X, 10.0f), 0.0f) << device->ClassName();
      EXPECT_EQ(std::fmod(at.Y, 10.0f), 0.0f) << device->ClassName();
    }
    for (int w = 0; w < root->Wires->Count(); ++w) {
      const auto& wire = static_cast<const TWire&>(*root->Wires->Item(w));
      for (int i = 0; i + 1 < wire.PointCount(); ++i) {
        const TFloatPoint a = wire.GetPoint(i), b = wire.GetPoint(i + 1);
        EXPECT_TRUE(a.X == b.X || a.Y == b.Y);
      }
    }
  }
}

}  // namespace
}  // namespace velmora
