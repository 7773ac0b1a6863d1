#pragma once

// cLevelFunction.h: TLevelFunction and LevelTable, what a combinational circuit level gives at
// its outputs for each combination of its inputs.
// Layer: the combinational analysis, on the circuit files; plain C++.
//
// The inputs are interactive inputs and switches of the level, the outputs its LEDs (a column
// each), 7-segment LEDs (a column per segment, a to g) and numeric displays (a column per line,
// the most significant first). A combination is evaluated 64 at a time by a TLanePlan where the
// devices allow, and otherwise by the simulator itself: the level reset, the inputs set, one step.

#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "analysis/cLanePlan.h"
#include "analysis/cTruthTable.h"

namespace velmora {

// A signal named for a table whose device is of the wrong kind.
class ETableSignal : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The simulation halted at a combination (a bus contention or a race); the message says where.
class ETableHalted : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct TTableSignal {
  std::string Name;
  TDevice* Device;
};

// Sets an interactive input (high or low) or an interactive switch (closed or open) as a user
// would; false for a device of another kind.
bool SetInputLevel(TDevice& device, bool high);

enum class TEvaluation {
  Fastest,    // 64 combinations at once where every device has a bitwise form
  Simulator,  // every combination stepped by the simulator
};

class TLevelFunction {
 public:
  // ETableSignal for an input that is no interactive input or switch, or an output that is no
  // indicator; ENotCombinational for a level that keeps state or feeds back.
  TLevelFunction(TMacro& level, const std::vector<TTableSignal>& inputs,
                 const std::vector<TTableSignal>& outputs, const TDeviceNamer& nameOf,
                 TEvaluation evaluation = TEvaluation::Fastest);

  const std::vector<std::string>& InputNames() const { return inputNames_; }
  const std::vector<std::string>& ColumnNames() const { return columnNames_; }
  std::size_t InputCount() const { return inputNames_.size(); }
  std::size_t ColumnCount() const { return columnNames_.size(); }
  std::uint64_t CombinationCount() const { return std::uint64_t{1} << InputCount(); }
  // Whether the combinations are evaluated 64 at once; when not, WhyStepped says which device
  // keeps them to the simulator.
  bool UsesLanes() const { return lanes_; }
  const std::string& WhyStepped() const { return plan_.Blocker(); }
  std::size_t OperationCount() const { return plan_.OperationCount(); }

  // The columns for the 64 combinations from `first` (a multiple of 64) on: bit k of a column's
  // word for combination first + k, whose input i is bit (InputCount - 1 - i) of it; bits past
  // the last combination are 0. ETableHalted when the simulator halts at one; the inputs are
  // left as they were.
  void Evaluate(std::uint64_t first, std::span<std::uint64_t> columns);

 private:
  void Simulate(std::uint64_t first, std::span<std::uint64_t> columns);

  TMacro& level_;
  TDeviceNamer nameOf_;
  std::vector<std::string> inputNames_;
  std::vector<std::string> columnNames_;
  std::vector<TDevice*> inputs_;
  std::vector<TLaneColumn> columns_;
  TLanePlan plan_;
  bool lanes_;
};

// The truth table of the function, every combination evaluated; the function has at most
// kMaxTableInputs inputs (std::invalid_argument otherwise).
TTruthTable LevelTable(TLevelFunction& function);

}  // namespace velmora
