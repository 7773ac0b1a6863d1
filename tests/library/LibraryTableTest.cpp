// Truth tables of the library's parts: the functions their datasheets give, the same table from
// the 64 combinations at once as from the simulator, the parts with state refused, and a full
// adder of gates compared with one of a 74283.

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "analysis/cLevelFunction.h"
#include "cli/cCli.h"
#include "cli/cPartBench.h"
#include "cli/cTables.h"
#include "devices/cInteractive.h"
#include "devices/cOutput.h"
#include "library/cLibrary.h"
#include "persistence/cCircuitFile.h"
#include "persistence/cFileIO.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;

const TDeviceNamer kNamer = NameInLevel;

// A part on a bench: an interactive input on each input pin and an LED on each output, each
// named NAME:N, the inputs in the package's order.
struct TBench {
  std::unique_ptr<TMacro> Level;
  TLevelSignals Signals;
};

TBench BenchOf(const TChip& chip) {
  TVectorFile pins;
  for (const TPackagePin& pin : PackagePins(chip)) {
    if (pin.Kind != TPackagePin::pkUnwired) pins.Names.push_back(pin.VectorName());
  }
  TBench bench{PartBench(BuildPart(chip), pins), {}};
  bench.Signals = TableSignals(NameDevices(*bench.Level), TCliOptions{});
  return bench;
}

const TChip& Chip(const std::string& number) {
  static const std::vector<TChip> chips = LibraryChips();
  for (const TChip& chip : chips) {
    if (chip.Number == number) return chip;
  }
  throw std::invalid_argument("no chip " + number);
}

// The value of a named input or output in a row.
int Bit(const TTruthTable& table, std::size_t row, const std::string& name) {
  for (std::size_t i = 0; i < table.InputCount(); ++i) {
    if (table.Inputs()[i] == name) return table.InputIn(row, i);
  }
  for (std::size_t o = 0; o < table.OutputCount(); ++o) {
    if (table.Outputs()[o] == name) return table.At(row, o) == TTableValue::One;
  }
  throw std::invalid_argument("no column " + name);
}

TEST(LibraryTable, PartsGiveTheFunctionsOfTheirDatasheets) {
  TBench nand = BenchOf(Chip("7400"));
  TLevelFunction nands(*nand.Level, nand.Signals.Inputs, nand.Signals.Outputs, kNamer);
  EXPECT_TRUE(nands.UsesLanes()) << nands.WhyStepped();
  const TTruthTable gates = LevelTable(nands);
  ASSERT_EQ(gates.InputCount(), 8u);
  const std::string pins[4][3] = {{"1A:1", "1B:2", "1Y:3"},
                                  {"2A:4", "2B:5", "2Y:6"},
                                  {"3A:9", "3B:10", "3Y:8"},
                                  {"4A:12", "4B:13", "4Y:11"}};
  for (std::size_t row = 0; row < gates.RowCount(); ++row) {
    for (const auto& gate : pins)
      ASSERT_EQ(Bit(gates, row, gate[2]), !(Bit(gates, row, gate[0]) && Bit(gates, row, gate[1])))
          << gate[2] << " in row " << row;
  }

  TBench adder = BenchOf(Chip("74283"));
  TLevelFunction sums(*adder.Level, adder.Signals.Inputs, adder.Signals.Outputs, kNamer);
  const TTruthTable table = LevelTable(sums);
  ASSERT_EQ(table.InputCount(), 9u);
  const char* a[] = {"A1:5", "A2:3", "A3:14", "A4:12"};
  const char* b[] = {"B1:6", "B2:2", "B3:15", "B4:11"};
  const char* s[] = {"S1:4", "S2:1", "S3:13", "S4:10"};
  for (std::size_t row = 0; row < table.RowCount(); ++row) {
    int x = 0, y = 0, sum = 0;
    for (int bit = 0; bit < 4; ++bit) {
      x |= Bit(table, row, a[bit]) << bit;
      y |= Bit(table, row, b[bit]) << bit;
      sum |= Bit(table, row, s[bit]) << bit;
    }
    sum |= Bit(table, row, "C4:9") << 4;
    ASSERT_EQ(sum, x + y + Bit(table, row, "C0:7")) << "row " << row;
  }
}

// The table of every part without state comes out the same from the 64 combinations at once as
// from the simulator stepped once per combination; the parts with state are refused.
TEST(LibraryTable, EveryCombinationalPartGivesTheSimulatorsTable) {
  std::vector<std::string> tabled;
  for (const TChip& chip : LibraryChips()) {
    SCOPED_TRACE(chip.Number);
    TBench bench = BenchOf(chip);
    std::unique_ptr<TLevelFunction> fast;
    try {
      fast = std::make_unique<TLevelFunction>(*bench.Level, bench.Signals.Inputs,
                                              bench.Signals.Outputs, kNamer);
    } catch (const ENotCombinational& e) {
      EXPECT_TRUE(chip.Folder == "Flip-Flops" || chip.Folder == "Counters" ||
                  chip.Folder == "Registers")
          << e.what();
      continue;
    }
    // The simulator's side takes a few seconds past this many.
    if (fast->InputCount() > 14) continue;
    EXPECT_TRUE(fast->UsesLanes()) << fast->WhyStepped();
    TLevelFunction stepped(*bench.Level, bench.Signals.Inputs, bench.Signals.Outputs, kNamer,
                           TEvaluation::Simulator);
    EXPECT_EQ(LevelTable(*fast), LevelTable(stepped));
    tabled.push_back(chip.Number);
  }
  EXPECT_GE(tabled.size(), 20u);
}

TEST(LibraryTable, APartWithStateIsRefusedNamingAFlipFlop) {
  TBench bench = BenchOf(Chip("7474"));
  try {
    TLevelFunction(*bench.Level, bench.Signals.Inputs, bench.Signals.Outputs, kNamer);
    FAIL() << "the 7474 was not refused";
  } catch (const ENotCombinational& e) {
    EXPECT_NE(std::string(e.what()).find("/TDFlipFlop#"), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find(" is a flip-flop, which keeps state"), std::string::npos);
  }
}

// A full adder made of a 74283's first bit, the sum's second bit its carry, against the example
// made of gates.
TEST(LibraryTable, AFullAdderOfA74283IsAlikeToOneOfGates) {
  const fs::path folder = fs::temp_directory_path() / "velmora-library-compare";
  fs::create_directories(folder);
  auto root = std::make_unique<TMacro>();
  root->Closed = false;
  root->Current = true;
  TCircuitBuilder build(*root);
  auto* part = static_cast<TMacro*>(root->AddObject(BuildPart(Chip("74283"))));
  part->Closed = true;
  part->Embedded = true;
  const std::pair<const char*, int> inputs[] = {{"A", 5}, {"B", 6}, {"Cin", 7}};
  for (const auto& [name, pin] : inputs)
    build.Wire(*build.AddLabelled<TInteractiveInput>({-300, 40 * pin}, name)->Pin(0),
               *part->Pin(pin - 1));
  build.Wire(*part->Pin(3), *build.AddLabelled<TLEDDevice>({300, 0}, "S")->Pin(0));
  build.Wire(*part->Pin(0), *build.AddLabelled<TLEDDevice>({300, 100}, "Cout")->Pin(0));
  WriteFileAtomically(folder / "adder.vlx", WriteCircuit(*root, "Adder"));
  std::ostringstream out, err;
  const int exit = RunCli({"compare", (folder / "adder.vlx").string(),
                           (fs::path(VELMORA_SOURCE_DIR) / "examples/full-adder.vlx").string()},
                          out, err);
  EXPECT_EQ(exit, exDone) << out.str() << err.str();
  EXPECT_NE(out.str().find("alike over every combination of the inputs (8)"), std::string::npos)
      << out.str();
  fs::remove_all(folder);
}

}  // namespace
}  // namespace velmora
