/*
 * Evaluates the outputs of a circuit level for blocks of 64 input combinations and gathers them
 * into a truth table. The constructor checks the signals, turns each output into one or more
 * columns and builds a lane plan. Evaluate then uses the plan, or else steps the circuit itself
 * once per combination. Both paths put combination first + k in bit k and overwrite the words they
 * are given, so LevelTable can treat them alike. Stepping changes the real devices, so their input
 * levels are saved and put back.
 */
#include "analysis/cLevelFunction.h"

#include <algorithm>

#include "circuit/cMacro.h"
#include "devices/cInteractive.h"
#include "devices/cOutput.h"

namespace velmora {

namespace {

// Checks as well as collects: LevelOf casts without a test and relies on inputs of other kinds
// having been rejected here.
std::vector<std::string> NamesOf(const std::vector<TTableSignal>& inputs) {
  std::vector<std::string> names;
  for (const TTableSignal& input : inputs) {
    if (dynamic_cast<TInteractiveInput*>(input.Device) == nullptr &&
        dynamic_cast<TInteractiveSwitch*>(input.Device) == nullptr) {
      throw ETableSignal("'" + input.Name + "' is neither an interactive input nor a switch");
    }
    names.push_back(input.Name);
  }
  return names;
}

std::vector<TDevice*> DevicesOf(const std::vector<TTableSignal>& inputs) {
  std::vector<TDevice*> devices;
  for (const TTableSignal& input : inputs)
    devices.push_back(input.Device);
  return devices;
}

// The columns of the outputs, with their names: an LED's own, a segment's "S.a", a numeric
// display line's "N.3", its lines from the most significant.
std::vector<TLaneColumn> ColumnsOf(const std::vector<TTableSignal>& outputs,
                                   std::vector<std::string>& names) {
  // Each column is pushed together with its name, so the two lists share indices. A display N of
  // four lines gives N.3, N.2, N.1, N.0.
  std::vector<TLaneColumn> columns;
  for (const TTableSignal& output : outputs) {
    if (dynamic_cast<const TLEDDevice*>(output.Device) != nullptr) {
      columns.push_back({output.Device, 0, false});
      names.push_back(output.Name);
    } else if (const auto* segments = dynamic_cast<const TLEDSegmentDevice*>(output.Device)) {
      for (int i = 0; i < TLEDSegmentDevice::SegmentCount; ++i) {
        columns.push_back({output.Device, i, !segments->CommonCathode});
        names.push_back(output.Name + "." + static_cast<char>('a' + i));
      }
    } else if (const auto* display = dynamic_cast<const TNumericDevice*>(output.Device)) {
      for (int line = display->LineCount - 1; line >= 0; --line) {
        columns.push_back({output.Device, line, false});
        names.push_back(output.Name + "." + std::to_string(line));
      }
    } else {
      throw ETableSignal("'" + output.Name +
                         "' is neither an LED, a 7-segment LED nor a numeric display");
    }
  }
  return columns;
}

// What an output device shows on a column after a step.
bool Shown(const TLaneColumn& column) {
  // Reads what the device displays and not its pin, so Inverted isn't applied here. The final cast
  // relies on ColumnsOf admitting only three kinds of device.
  const auto index = static_cast<std::size_t>(column.Pin);
  if (const auto* led = dynamic_cast<const TLEDDevice*>(column.Device))
    return (led->Level & 1) != 0;
  if (const auto* segments = dynamic_cast<const TLEDSegmentDevice*>(column.Device))
    return segments->Segments[index];
  return static_cast<const TNumericDevice*>(column.Device)->Bits[index] != 0;
}

bool LevelOf(const TDevice& device) {
  if (const auto* input = dynamic_cast<const TInteractiveInput*>(&device))
    return input->UserState != 0;
  return static_cast<const TInteractiveSwitch&>(device).ContactClosed;
}

}  // namespace

bool SetInputLevel(TDevice& device, bool high) {
  if (auto* input = dynamic_cast<TInteractiveInput*>(&device)) {
    // As if the user had clicked it to that level; the next reset drives it.
    if ((input->UserState != 0) != high) input->Press();
    return true;
  }
  if (auto* contact = dynamic_cast<TInteractiveSwitch*>(&device)) {
    contact->ContactClosed = high;
    return true;
  }
  return false;
}

// Members are initialised in the order the class declares them: columnNames_ must exist before
// ColumnsOf fills it, and inputs_ and columns_ before the plan reads them. The plan is built even
// when the simulator is asked for, so a level with state or feedback is refused either way.
TLevelFunction::TLevelFunction(TMacro& level, const std::vector<TTableSignal>& inputs,
                               const std::vector<TTableSignal>& outputs, const TDeviceNamer& nameOf,
                               TEvaluation evaluation)
    : level_(level),
      nameOf_(nameOf),
      inputNames_(NamesOf(inputs)),
      inputs_(DevicesOf(inputs)),
      columns_(ColumnsOf(outputs, columnNames_)),
      plan_(level, inputs_, columns_, nameOf),
      lanes_(evaluation == TEvaluation::Fastest && plan_.Bitwise()) {}

void TLevelFunction::Evaluate(std::uint64_t first, std::span<std::uint64_t> columns) {
  if (!lanes_) return Simulate(first, columns);
  plan_.Evaluate(first, columns);
  // The lanes past the last combination of a small table.
  if (CombinationCount() < 64) {
    // Three inputs have 8 combinations, so the mask is 0xFF. The test above also keeps the shift
    // below 64, where it would be undefined.
    const std::uint64_t used = (std::uint64_t{1} << CombinationCount()) - 1;
    for (std::uint64_t& word : columns)
      word &= used;
  }
}

void TLevelFunction::Simulate(std::uint64_t first, std::span<std::uint64_t> columns) {
  std::vector<bool> before;
  for (const TDevice* input : inputs_)
    before.push_back(LevelOf(*input));
  auto restore = [&] {
    for (std::size_t i = 0; i < inputs_.size(); ++i)
      SetInputLevel(*inputs_[i], before[i]);
  };
  // Bits are only ever set below, so the words have to start at zero.
  std::fill(columns.begin(), columns.end(), 0);
  const std::uint64_t last = std::min(first + 64, CombinationCount());
  for (std::uint64_t combination = first; combination < last; ++combination) {
    for (std::size_t i = 0; i < inputs_.size(); ++i)
      SetInputLevel(*inputs_[i], ((combination >> (inputs_.size() - 1 - i)) & 1) != 0);
    // The inputs are set before the reset, because the reset is what makes an interactive input
    // drive its new level.
    level_.Reset();
    const EvalResult result = level_.Step();
    if (result.Stops()) {
      // The user's levels are put back before the exception leaves, and the reset clears the
      // halted combination from the circuit.
      restore();
      level_.Reset();
      const std::string where =
          result.Source != nullptr ? nameOf_(level_, *result.Source) : "a higher level";
      throw ETableHalted(
          std::string(result.RaceCondition ? "a race condition" : "a bus contention") + " at " +
          where + " for combination " + std::to_string(combination));
    }
    // Combination 70 of the block starting at 64 lands in bit 6.
    for (std::size_t c = 0; c < columns_.size(); ++c) {
      if (Shown(columns_[c])) columns[c] |= std::uint64_t{1} << (combination - first);
    }
  }
  restore();
}

TTruthTable LevelTable(TLevelFunction& function) {
  TTruthTable table(function.InputNames(), function.ColumnNames());
  std::vector<std::uint64_t> words(function.ColumnCount());
  for (std::uint64_t first = 0; first < function.CombinationCount(); first += 64) {
    function.Evaluate(first, words);
    // A table of five inputs uses just 32 lanes; the limit keeps first + k within its rows.
    const std::uint64_t count = std::min<std::uint64_t>(64, function.CombinationCount() - first);
    for (std::size_t c = 0; c < words.size(); ++c) {
      for (std::uint64_t k = 0; k < count; ++k) {
        // Only ones are written; other cells keep the value they had when the table was
        // constructed.
        if (((words[c] >> k) & 1) != 0)
          table.Set(static_cast<std::size_t>(first + k), c, TTableValue::One);
      }
    }
  }
  return table;
}

}  // namespace velmora
