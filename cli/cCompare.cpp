/*
 * Checks that two circuits show the same outputs for the same inputs, and passes the outcome to
 * the reports. Both circuits are resolved to one list of names, so index i means the same signal
 * on either side, and outputs of unlike kind or width are refused before any report begins. Two
 * combinational circuits with few enough inputs are compared as columns of bits; others are
 * stepped side by side from reset with the same pseudo-random levels. The reference supplies the
 * expected values, and a difference found is kept as vector text.
 */
#include "cli/cCompare.h"

#include <bit>
#include <memory>
#include <optional>

#include "analysis/cLevelFunction.h"
#include "cli/cTables.h"
#include "cli/cText.h"
#include "devices/cOutput.h"

namespace velmora {

namespace {

// One circuit as the comparison sees it: its inputs and the signals of its outputs.
struct TSide {
  // Borrowed, as are the devices behind the signals: the circuit must outlive the side.
  TMacro& Level;
  TLevelSignals Signals;
  // Parallel to Signals.Outputs: entry i reads the device of output i.
  std::vector<TSignal> Shown;
};

TSide SideOf(TMacro& level, const std::vector<std::string>& inputs,
             const std::vector<std::string>& outputs) {
  const std::vector<TNamedDevice> devices = NameDevices(level);
  // The names travel in a TCliOptions because TableSignals takes them that way; both Given flags
  // are set so that these lists are used and not the circuit's own inputs and outputs.
  TCliOptions names;
  names.InputsGiven = names.OutputsGiven = true;
  names.Inputs = inputs;
  names.Outputs = outputs;
  TSide side{level, TableSignals(devices, names), {}};
  for (const TTableSignal& output : side.Signals.Outputs)
    side.Shown.emplace_back(output.Name, *output.Device);
  return side;
}

// The same kind on both sides: an LED for an LED, a display of as many lines for a display.
void RequireAlike(const TSide& student, const TSide& reference) {
  for (std::size_t i = 0; i < reference.Signals.Outputs.size(); ++i) {
    const TDevice& ours = *student.Signals.Outputs[i].Device;
    const TDevice& theirs = *reference.Signals.Outputs[i].Device;
    // The widths must agree as well as the classes, because CompareCombinations pairs the bit
    // columns of the two sides by index alone.
    if (std::string(ours.ClassName()) != theirs.ClassName() ||
        student.Shown[i].Width() != reference.Shown[i].Width()) {
      throw ESignal("'" + Utf8FromWin1252(reference.Shown[i].Name()) + "' is a " +
                    theirs.ClassName() + " of " + std::to_string(reference.Shown[i].Width()) +
                    " bits in the reference but a " + ours.ClassName() + " of " +
                    std::to_string(student.Shown[i].Width()) + " bits in the circuit compared");
    }
  }
}

void SetInputs(TSide& side, const std::vector<bool>& levels) {
  for (std::size_t i = 0; i < levels.size(); ++i)
    SetInputLevel(*side.Signals.Inputs[i].Device, levels[i]);
}

// Values are text as each device shows it, so a numeric display is compared here by its formatted
// number and not by its lines.
std::vector<std::string> ValuesOf(const TSide& side) {
  std::vector<std::string> values;
  for (const TSignal& signal : side.Shown)
    values.push_back(signal.Value());
  return values;
}

// What differs between the two sides' values, as a check's failure says it.
std::string Differences(const TSide& reference, const std::vector<std::string>& expected,
                        const std::vector<std::string>& got) {
  // Stays empty when all values agree, which the caller takes as a pass. Two differing outputs
  // give "Q expected 1, got 0; C expected 0, got 1".
  std::string failure;
  for (std::size_t i = 0; i < expected.size(); ++i) {
    if (expected[i] == got[i]) continue;
    if (!failure.empty()) failure += "; ";
    failure +=
        Utf8FromWin1252(reference.Shown[i].Name()) + " expected " + expected[i] + ", got " + got[i];
  }
  return failure;
}

// A vector file of the steps given, each with the outputs the reference showed.
std::string VectorText(const TSide& reference, const std::vector<std::vector<bool>>& steps,
                       const std::vector<std::vector<std::string>>& shown) {
  // For inputs A and B and output Q the text is a line "A B Q" and then a row such as "0 1 1" for
  // each step. Names and values are separated by single spaces, inputs before outputs.
  std::string text;
  for (const TTableSignal& input : reference.Signals.Inputs)
    text += (text.empty() ? "" : " ") + Utf8FromWin1252(input.Name);
  for (const TSignal& output : reference.Shown)
    text += (text.empty() ? "" : " ") + Utf8FromWin1252(output.Name());
  text += '\n';
  // Every step needs its entry in shown, so a step that halted, for which nothing was recorded,
  // must not be passed in.
  for (std::size_t s = 0; s < steps.size(); ++s) {
    std::string row;
    for (bool level : steps[s])
      row += (row.empty() ? "" : " ") + std::string(level ? "1" : "0");
    for (const std::string& value : shown[s])
      row += (row.empty() ? "" : " ") + value;
    text += row + '\n';
  }
  return text;
}

// Steps a side once with the inputs given; a halt is a failure of the check.
std::optional<std::string> StepSide(TSide& side, const std::vector<bool>& levels,
                                    const char* which) {
  SetInputs(side, levels);
  const EvalResult result = side.Level.StepForRecords();
  if (!result.Stops()) return std::nullopt;
  // The halt may carry no source device, and then only "a higher level" can be named.
  const std::string where =
      result.Source != nullptr ? NameInLevel(side.Level, *result.Source) : "a higher level";
  side.Level.Reset();
  return std::string(result.RaceCondition ? "a race condition" : "a bus contention") + " in " +
         which + " at " + Utf8FromWin1252(where);
}

// The first input is the most significant bit, so combination 4 of three inputs is 1, 0, 0. This
// must match the numbering TLevelFunction uses, or a replay would set other inputs than those that
// differed.
std::vector<bool> LevelsOf(std::uint64_t combination, std::size_t inputs) {
  std::vector<bool> levels(inputs);
  for (std::size_t i = 0; i < inputs; ++i)
    levels[i] = ((combination >> (inputs - 1 - i)) & 1) != 0;
  return levels;
}

// Gives text such as "A=1 B=0" for the failure messages.
std::string InputsText(const TSide& side, const std::vector<bool>& levels) {
  std::string text;
  for (std::size_t i = 0; i < levels.size(); ++i)
    text += (i > 0 ? " " : "") + Utf8FromWin1252(side.Signals.Inputs[i].Name) + "=" +
            (levels[i] ? "1" : "0");
  return text;
}

void Report(const std::vector<TCheckReport*>& reports, TRunCounts& counts,
            const TCheckResult& result) {
  // A halted check counts as a check but not as a failure; it shows in Halted instead. That flag
  // is overwritten by each result, so a halted result has to be the last one reported.
  ++counts.Checks;
  if (!result.Halted && !result.Failure.empty()) ++counts.Failures;
  counts.Halted = result.Halted;
  for (TCheckReport* report : reports)
    report->Add(result);
}

// Evaluates both functions block by block, notes a differing combination for each output, and only
// then reports one check per output, passed or failed. The simulator is used just to turn the
// noted combinations into shown values.
void CompareCombinations(TSide& student, TSide& reference, TLevelFunction& ours,
                         TLevelFunction& theirs, const std::vector<TCheckReport*>& reports,
                         TComparison& comparison) {
  const std::size_t outputs = reference.Shown.size();
  // The first combination at which each output differs.
  std::vector<std::optional<std::uint64_t>> first(outputs);
  // Maps each bit column to its output, as a wide output fills several columns: an LED followed by
  // a display of four lines gives 0, 1, 1, 1, 1.
  std::vector<std::size_t> outputOf;
  for (std::size_t o = 0; o < outputs; ++o)
    outputOf.insert(outputOf.end(), static_cast<std::size_t>(reference.Shown[o].Width()), o);
  std::vector<std::uint64_t> a(ours.ColumnCount()), b(theirs.ColumnCount());
  std::optional<std::uint64_t> earliest;
  for (TCheckReport* report : reports)
    report->Begin(static_cast<std::int64_t>(outputs));
  for (std::uint64_t start = 0; start < theirs.CombinationCount(); start += 64) {
    // Each column receives one word in which bit k belongs to combination start + k.
    ours.Evaluate(start, a);
    theirs.Evaluate(start, b);
    for (std::size_t c = 0; c < a.size(); ++c) {
      const std::uint64_t differ = a[c] ^ b[c];
      if (differ == 0 || first[outputOf[c]]) continue;
      // The lowest set bit is the lowest combination of this block at which the column differs:
      // start 128 with differ 0b1000 gives 131.
      const std::uint64_t at = start + static_cast<std::uint64_t>(std::countr_zero(differ));
      first[outputOf[c]] = at;
      if (!earliest || at < *earliest) earliest = at;
    }
  }
  comparison.Combinations = theirs.CombinationCount();
  // The values shown at a combination, replayed on the simulator from reset.
  auto shownAt = [&](TSide& side, std::uint64_t combination) {
    // The reset keeps earlier replays from influencing this one.
    side.Level.Reset();
    StepSide(side, LevelsOf(combination, side.Signals.Inputs.size()), "");
    return ValuesOf(side);
  };
  for (std::size_t o = 0; o < outputs; ++o) {
    TCheckResult result{static_cast<int>(o + 1),
                        1,
                        {},
                        false,
                        "output " + Utf8FromWin1252(reference.Shown[o].Name())};
    if (first[o]) {
      const std::vector<bool> levels = LevelsOf(*first[o], reference.Signals.Inputs.size());
      // The columns hold only bits, so both circuits are replayed to quote the values as their
      // devices show them.
      result.Failure = "at " + InputsText(reference, levels) + ": " +
                       Utf8FromWin1252(reference.Shown[o].Name()) + " expected " +
                       shownAt(reference, *first[o])[o] + ", got " + shownAt(student, *first[o])[o];
    }
    Report(reports, comparison.Counts, result);
  }
  if (earliest) {
    comparison.Vectors =
        VectorText(reference, {LevelsOf(*earliest, reference.Signals.Inputs.size())},
                   {shownAt(reference, *earliest)});
  }
}

// A small generator of the random levels, the same for a seed everywhere.
class TLevels {
 public:
  // Seed 0 still starts from a nonzero state; from zero the shifts and XORs in Next would yield
  // nothing but zeros.
  explicit TLevels(std::uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ull + 0x2545F491ull) {}
  bool Next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 7;
    state_ ^= state_ << 17;
    return (state_ >> 32) & 1;
  }

 private:
  std::uint64_t state_;
};

// Runs both circuits through the same levels and stops at the first sequence that differs or
// halts, so fewer sequences may be reported than Begin announced.
void CompareSequences(TSide& student, TSide& reference, const TCliOptions& options,
                      const std::vector<TCheckReport*>& reports, TComparison& comparison) {
  // One generator serves all sequences: each continues where the last left off, and a seed repeats
  // the whole run only with the same step count and number of inputs.
  TLevels random(options.Seed);
  for (TCheckReport* report : reports)
    report->Begin(options.Sequences);
  std::vector<std::vector<bool>> steps;
  std::vector<std::vector<std::string>> shown;
  for (long sequence = 1; sequence <= options.Sequences; ++sequence) {
    student.Level.Reset();
    reference.Level.Reset();
    steps.clear();
    shown.clear();
    TCheckResult result{
        static_cast<int>(sequence), 1, {}, false, "sequence " + std::to_string(sequence)};
    // Ends after the first differing step, whose inputs and reference values are already stored,
    // so the vectors finish with the step that failed.
    for (long step = 1; step <= options.SequenceSteps && result.Failure.empty(); ++step) {
      std::vector<bool> levels(reference.Signals.Inputs.size());
      for (std::size_t i = 0; i < levels.size(); ++i)
        levels[i] = random.Next();
      steps.push_back(levels);
      const std::string at =
          "step " + std::to_string(step) + " (" + InputsText(reference, levels) + "): ";
      // The reference steps first; if it halts, the other circuit is not stepped and the message
      // names the reference.
      std::optional<std::string> halt = StepSide(reference, levels, "the reference");
      if (!halt) halt = StepSide(student, levels, "the circuit compared");
      if (halt) {
        result.Failure = at + *halt;
        result.Halted = true;
        break;
      }
      shown.push_back(ValuesOf(reference));
      const std::string differences = Differences(reference, shown.back(), ValuesOf(student));
      if (!differences.empty()) result.Failure = at + differences;
    }
    Report(reports, comparison.Counts, result);
    // Must come before VectorText: the halted step is in steps but has no entry in shown.
    if (result.Halted) break;
    if (!result.Failure.empty()) {
      comparison.Vectors = VectorText(reference, steps, shown);
      break;
    }
  }
}

}  // namespace

// Resolves the names, chooses the method and closes the reports. Bad names and unlike outputs
// throw before Begin is called on any report.
TComparison CompareCircuits(TMacro& student, TMacro& reference, const TCliOptions& options,
                            const std::vector<TCheckReport*>& reports) {
  // The names are the reference's, unless given.
  const TLevelSignals own = TableSignals(NameDevices(reference), options);
  // Names go back to UTF-8 because SideOf passes them on as option names, which are UTF-8 as on
  // the command line.
  std::vector<std::string> inputs, outputs;
  for (const TTableSignal& input : own.Inputs)
    inputs.push_back(Utf8FromWin1252(input.Name));
  for (const TTableSignal& output : own.Outputs)
    outputs.push_back(Utf8FromWin1252(output.Name));
  TSide theirs = SideOf(reference, inputs, outputs);
  TSide ours = SideOf(student, inputs, outputs);
  RequireAlike(ours, theirs);

  TComparison comparison;
  const TDeviceNamer namer = NameInLevel;
  std::unique_ptr<TLevelFunction> ourFunction, theirFunction;
  try {
    theirFunction = std::make_unique<TLevelFunction>(reference, theirs.Signals.Inputs,
                                                     theirs.Signals.Outputs, namer);
    ourFunction =
        std::make_unique<TLevelFunction>(student, ours.Signals.Inputs, ours.Signals.Outputs, namer);
  } catch (const ENotCombinational&) {
    // The reference's function is built first and may exist when the other circuit's constructor
    // throws. Clearing it makes a non-null theirFunction mean that both were built.
    theirFunction.reset();
  }
  comparison.Combinational = theirFunction != nullptr && inputs.size() <= kMaxCompareInputs;
  try {
    if (comparison.Combinational) {
      CompareCombinations(ours, theirs, *ourFunction, *theirFunction, reports, comparison);
    } else {
      CompareSequences(ours, theirs, options, reports, comparison);
    }
  } catch (const ETableHalted& e) {
    // A halt during evaluation belongs to no single output, so it is reported as one halted check,
    // and the reports still reach End below.
    TCheckResult halted{1, 1, e.what(), true, "every combination"};
    Report(reports, comparison.Counts, halted);
  }
  for (TCheckReport* report : reports)
    report->End(comparison.Counts);
  return comparison;
}

}  // namespace velmora
