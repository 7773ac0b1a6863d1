/*
 * Runs the rows of a vector file against a circuit and reports each check as text, TAP or JUnit
 * XML. RunVectors binds each column to a device, and CheckRows goes through all rows once to
 * refuse what cannot run and to count the checks. A second pass then sets the inputs, steps the
 * circuit and compares the outputs. Each report gets Begin with the planned count, Add for every
 * check made and End with the totals. The JUnit report gathers cases as it goes and makes its
 * document when Xml is called.
 */
#include "cli/cVectorTest.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <optional>

#include "cli/cCliOptions.h"
#include "cli/cSignals.h"
#include "cli/cText.h"
#include "cli/cXmlWriter.h"
#include "devices/cInteractive.h"
#include "devices/cinput.h"

namespace velmora {

namespace {

// What a column of the vectors does to the circuit.
struct TColumn {
  enum TKind { ckInput, ckClock, ckOutput } Kind;
  // Points into the Names of the vector file, which has to outlive the columns.
  const std::string* Name;
  TDevice* Device;
  std::optional<TSignal> Signal;  // outputs
};

// Whatever is neither an interactive input, a switch nor a clock is taken as an output. An ESignal
// raised on the way is rethrown with the line that named the signal.
TColumn Bind(const std::vector<TNamedDevice>& devices, const std::string& name, int line) {
  try {
    const TNamedDevice& named = FindNamed(devices, name);
    TDevice* device = named.Device;
    if (dynamic_cast<TInteractiveInput*>(device) != nullptr ||
        dynamic_cast<TInteractiveSwitch*>(device) != nullptr) {
      return {TColumn::ckInput, &name, device, std::nullopt};
    }
    if (dynamic_cast<TClockDevice*>(device) != nullptr) {
      return {TColumn::ckClock, &name, device, std::nullopt};
    }
    return {TColumn::ckOutput, &name, device, TSignal(named.Name, *device)};
  } catch (const ESignal& e) {
    throw EVectorSignal(line, e.what());
  }
}

// A clock may be given zero cycles, but an input is either a level or at least one pulse. For an
// output the value has to be one its device can show, so a mistyped value is refused at once and
// does not fail as a mismatch.
bool Fits(const TColumn& column, std::string_view value) {
  switch (column.Kind) {
    case TColumn::ckInput:
      return value == "0" || value == "1" || ClockCycles(value) > 0;
    case TColumn::ckClock:
      return ClockCycles(value) >= 0;
    case TColumn::ckOutput:
      return IsDontCare(value) || column.Signal->CouldShow(value);
  }
  return false;
}

// a * b when that is at most limit (all three at least 0), or none.
std::optional<std::int64_t> ProductWithin(std::int64_t a, std::int64_t b, std::int64_t limit) {
  // Dividing the limit avoids an overflow in the product. With b = 3 and limit 12, a = 4 passes as
  // 12, while 5 exceeds 12 / 3 and gives none.
  if (b != 0 && a > limit / b) return std::nullopt;
  return a * b;
}

// The most pulses any input of the row asks for; 0 when none is pulsed.
std::int64_t PulsesOf(const std::vector<TColumn>& columns, const TVectorRow& row) {
  std::int64_t pulses = 0;
  for (std::size_t i = 0; i < columns.size(); ++i) {
    if (columns[i].Kind == TColumn::ckInput) pulses = std::max(pulses, ClockCycles(row.Values[i]));
  }
  return pulses;
}

// The full cycles the row asks of the clock, and the steps each takes; no cycles without one.
struct TCycles {
  std::int64_t Count = 0;
  std::int64_t Steps = 1;
};

TCycles CyclesOf(const std::vector<TColumn>& columns, const TVectorRow& row) {
  for (std::size_t i = 0; i < columns.size(); ++i) {
    // The first clock column decides; RunVectors has refused a second one before this is called.
    if (columns[i].Kind != TColumn::ckClock) continue;
    const auto& clock = static_cast<const TSeqInputDevice&>(*columns[i].Device);
    // A clock with an empty sequence still counts one step a cycle, so a check can never come to
    // zero steps.
    return {ClockCycles(row.Values[i]), std::max<std::int64_t>(1, clock.Sequence.size())};
  }
  return {};
}

// The steps one check of the row makes, or none past limit: a step low and two for each pulse of
// its most pulsed input, or the steps of the clock's cycles, or one.
std::optional<std::int64_t> StepsOf(const std::vector<TColumn>& columns, const TVectorRow& row,
                                    std::int64_t limit) {
  const std::int64_t pulses = PulsesOf(columns, row);
  if (pulses > 0) {
    // One step of the limit is set aside for the low step before the first pulse: 3 pulses make 2
    // * 3 + 1 = 7 steps.
    const std::optional<std::int64_t> twice = ProductWithin(pulses, 2, limit - 1);
    return twice ? std::optional(*twice + 1) : std::nullopt;
  }
  const TCycles cycles = CyclesOf(columns, row);
  // Four cycles of a clock with a sequence of 2 steps make 8; a row with neither pulses nor cycles
  // settles for a single step.
  return cycles.Count > 0 ? ProductWithin(cycles.Count, cycles.Steps, limit) : 1;
}

// Sets the row's inputs to their levels at the phase of the check.
void SetInputs(const std::vector<TColumn>& columns, const TVectorRow& row, std::int64_t phase) {
  for (std::size_t i = 0; i < columns.size(); ++i) {
    if (columns[i].Kind != TColumn::ckInput) continue;
    ApplySetting(*columns[i].Device, *columns[i].Name,
                 InputHighAt(row.Values[i], phase) ? "1" : "0");
  }
}

// Compares texts exactly, column by column, and joins all mismatches of the row, as in "Q expected
// 1, got 0; R expected 0, got 1". An empty result means that the check passed.
std::string Check(const std::vector<TColumn>& columns, const TVectorRow& row) {
  std::string failure;
  for (std::size_t i = 0; i < columns.size(); ++i) {
    const std::string_view expected = row.Values[i];
    if (columns[i].Kind != TColumn::ckOutput || IsDontCare(expected)) continue;
    const std::string actual = columns[i].Signal->Value();
    if (actual == expected) continue;
    if (!failure.empty()) failure += "; ";
    failure += *columns[i].Name + " expected " + std::string(expected) + ", got " + actual;
  }
  return failure;
}

// Refuses what the rows ask of the circuit before anything runs: the checks there will be.
std::int64_t CheckRows(const std::vector<TColumn>& columns, const TVectorFile& vectors,
                       std::int64_t stepLimit) {
  std::int64_t checks = 0;
  std::int64_t steps = 0;
  bool comparesAnOutput = false;
  TVectorRows rows(vectors);
  for (TVectorRow row; rows.Next(row);) {
    for (std::size_t i = 0; i < columns.size(); ++i) {
      if (!Fits(columns[i], row.Values[i])) {
        // A level or a count of cycles is the file's to get right; what an output can show is
        // the circuit's.
        const std::string message =
            "'" + std::string(row.Values[i]) + "' is not a value for " + *columns[i].Name;
        if (columns[i].Kind == TColumn::ckOutput) throw EVectorSignal(row.Line, message);
        throw EVectorSyntax(row.Line, message);
      }
      comparesAnOutput =
          comparesAnOutput || (columns[i].Kind == TColumn::ckOutput && !IsDontCare(row.Values[i]));
    }
    if (PulsesOf(columns, row) > 0 && CyclesOf(columns, row).Count > 0) {
      throw EVectorSyntax(row.Line, "a row pulses inputs or cycles the clock, not both");
    }
    const std::optional<std::int64_t> each = StepsOf(columns, row, stepLimit);
    // Each row gets what the rows before it left over. With a limit of 100 and 60 steps used, a
    // row of 7 steps repeated 6 times is refused, as 42 is more than 40.
    const std::optional<std::int64_t> all =
        each ? ProductWithin(*each, row.Repeats, stepLimit - steps) : std::nullopt;
    if (!all) {
      throw EVectorSyntax(row.Line, "the row takes the test past " + std::to_string(stepLimit) +
                                        " steps, the most a test may make");
    }
    steps += *all;
    // This sum cannot overflow: a check takes at least one step, so checks never exceed steps,
    // which stay within the limit.
    checks += row.Repeats;
  }
  // A file that compares nothing would pass whatever the circuit does.
  if (!comparesAnOutput) {
    // Separates a file whose outputs are all don't care, which is an error in the file, from one
    // that names no output, which is an error in its choice of signals.
    const bool namesAnOutput = std::any_of(columns.begin(), columns.end(), [](const TColumn& c) {
      return c.Kind == TColumn::ckOutput;
    });
    if (namesAnOutput) {
      throw EVectorSyntax(vectors.HeaderLine, "no row checks an output: there is nothing to test");
    }
    throw EVectorSignal(vectors.HeaderLine,
                        "no output is named (every signal named is an input or a clock): there "
                        "is nothing to test");
  }
  return checks;
}

std::string CheckName(int line, std::int64_t repeat, const std::string& own = {}) {
  if (!own.empty()) return own;
  std::string name = "line " + std::to_string(line);
  if (repeat > 1) name += " (repeat " + std::to_string(repeat) + ")";
  return name;
}

}  // namespace

// Begin and End do nothing by default, so a report overrides them only if it has something to do
// there.
void TCheckReport::Begin(std::int64_t) {}

void TCheckReport::End(const TRunCounts&) {}

TRunCounts RunVectors(TMacro& root, const TVectorFile& vectors,
                      const std::vector<TCheckReport*>& reports, std::int64_t stepLimit) {
  const std::vector<TNamedDevice> devices = NameDevices(root);
  std::vector<TColumn> columns;
  for (const std::string& name : vectors.Names)
    columns.push_back(Bind(devices, name, vectors.HeaderLine));
  // CyclesOf looks no further than the first clock column, so a second clock would be silently
  // ignored.
  if (std::count_if(columns.begin(), columns.end(),
                    [](const TColumn& c) { return c.Kind == TColumn::ckClock; }) > 1) {
    throw EVectorSignal(vectors.HeaderLine, "only one clock may be named");
  }
  // Comes before any Begin, so the reports hear nothing of a file that is refused.
  const std::int64_t checks = CheckRows(columns, vectors, stepLimit);
  for (TCheckReport* report : reports)
    report->Begin(checks);

  TRunCounts counts;
  // The circuit is reset once and not between rows: its state carries over from one row and repeat
  // to the next, so the order of the rows matters to a circuit with memory.
  root.Reset();
  TVectorRows rows(vectors);
  for (TVectorRow row; !counts.Halted && rows.Next(row);) {
    const bool pulsed = PulsesOf(columns, row) > 0;
    // Always has a value here, since CheckRows has thrown for any row whose steps do not fit the
    // limit.
    const std::int64_t steps = *StepsOf(columns, row, stepLimit);
    for (std::int64_t repeat = 1; repeat <= row.Repeats && !counts.Halted; ++repeat) {
      TCheckResult result{row.Line, repeat, {}, false, {}};
      for (std::int64_t step = 0; step < steps && !result.Halted; ++step) {
        // Plain levels are set once and hold while the clock cycles. A pulsed row sets its inputs
        // before every step, with the step as the phase: 2 pulses take the phases 0 to 4.
        if (step == 0 || pulsed) SetInputs(columns, row, step);
        const EvalResult outcome = root.Step();
        if (outcome.Stops()) {
          // The checks after a halt would test a circuit reset halfway through: the test ends.
          result.Failure = outcome.RaceCondition ? "the step ended in a race condition"
                                                 : "the step ended in a bus contention";
          result.Halted = true;
          root.Reset();
        }
      }
      // Outputs are compared once, after the last step of the check; what they show in between is
      // not looked at.
      if (!result.Halted) result.Failure = Check(columns, row);
      ++counts.Checks;
      // A halted check counts as made but not as failed. It still goes to the reports below before
      // counts.Halted ends both outer loops.
      if (!result.Halted && !result.Failure.empty()) ++counts.Failures;
      counts.Halted = result.Halted;
      for (TCheckReport* report : reports)
        report->Add(result);
    }
  }
  for (TCheckReport* report : reports)
    report->End(counts);
  return counts;
}

void TTextReport::Add(const TCheckResult& result) {
  // Passing checks are silent; they show up just in the totals of End.
  if (result.Failure.empty()) return;
  out_ << CheckName(result.Line, result.Repeat, result.Name) << ": " << TerminalUtf8(result.Failure)
       << '\n';
}

void TTextReport::Begin(std::int64_t checks) {
  // Kept for a halt, where End has to say how many checks there should have been.
  planned_ = checks;
}

void TTextReport::End(const TRunCounts& counts) {
  if (counts.Halted) {
    // The check that halted is in the first number but not among the failures, as in "5 of 20
    // checks, 1 failed, halted".
    out_ << counts.Checks << " of " << planned_ << " checks, " << counts.Failures
         << " failed, halted\n";
    return;
  }
  out_ << counts.Checks << (counts.Checks == 1 ? " check, " : " checks, ")
       << (counts.Failures == 0 ? "all passed" : std::to_string(counts.Failures) + " failed")
       << '\n';
}

void TTapReport::Begin(std::int64_t checks) {
  // The plan comes first and promises a number of results. That holds because CheckRows counts
  // every repeat and RunVectors adds one result for each, unless the run bails out.
  out_ << "TAP version 13\n1.." << checks << '\n';
}

void TTapReport::Add(const TCheckResult& result) {
  // In TAP a bail out ends the whole run; it is no test result and so takes no number.
  if (result.Halted) {
    out_ << "Bail out! " << CheckName(result.Line, result.Repeat, result.Name) << ": "
         << TerminalUtf8(result.Failure) << '\n';
    return;
  }
  out_ << (result.Failure.empty() ? "ok " : "not ok ") << ++number_ << " - "
       << CheckName(result.Line, result.Repeat, result.Name);
  if (!result.Failure.empty()) out_ << ": " << TerminalUtf8(result.Failure);
  out_ << '\n';
}

// The system clock gives the date for the timestamp, TClock the durations. lap_ is copied from
// start_, so start_ has to be declared before it.
TJUnitReport::TJUnitReport()
    : started_(std::chrono::system_clock::now()), start_(TClock::now()), lap_(start_) {}

void TJUnitReport::Begin(std::int64_t) {
  // Restarts the lap so that binding and checking the rows is not charged to the first check; the
  // total in Xml, counted from start_, does include it.
  lap_ = TClock::now();
}

// Gives the time since the last call and starts the next lap, so it may be called just once for
// each result.
double TJUnitReport::Lap() {
  const TClock::time_point now = TClock::now();
  const double seconds = std::chrono::duration<double>(now - lap_).count();
  lap_ = now;
  return seconds;
}

void TJUnitReport::Add(const TCheckResult& result) {
  const double seconds = Lap();
  if (result.Halted) {
    errors_.push_back(
        {CheckName(result.Line, result.Repeat, result.Name), "halted", result.Failure, seconds});
    return;
  }
  const bool failed = !result.Failure.empty();
  // Settled before this result adds to detail_, so the last message taken in detail may carry the
  // sum past kDetailBytes.
  const bool detailed = detail_ < kDetailBytes;
  // In detail, a failure is a case of its own and the passing repeats between failures share
  // one; past that, the rest of the row is one case.
  if (cases_.empty() || cases_.back().Line != result.Line || cases_.back().Name != result.Name ||
      (detailed && (failed || cases_.back().Failed > 0))) {
    // If repeat 3 of 5 fails, the cases are 1 to 2, 3, and 4 to 5: the failure opens a case, and
    // so does the first pass after it. Once the detail is spent, just a new line or name opens
    // one.
    cases_.push_back({result.Line, result.Name, result.Repeat, result.Repeat, 0, 0, {}, 0});
    // The case itself is counted along with its message, so that very many short failures use up
    // the detail as well.
    if (detailed) detail_ += sizeof(TCase);
  }
  TCase& last = cases_.back();
  last.Last = result.Repeat;
  last.Seconds += seconds;
  // A pass stops at the first operand and leaves Failed alone. A failure is counted, and only the
  // first of the case goes on to store its repeat and message.
  if (!failed || last.Failed++ > 0) return;
  last.FirstFailed = result.Repeat;
  if (detailed) {
    // Past the detail the message stays empty, which is how Xml knows that it was left out.
    last.Failure = result.Failure;
    detail_ += last.Failure.size();
  }
}

void TJUnitReport::AddError(const std::string& name, const std::string& type,
                            const std::string& message) {
  // Takes a lap like a check does, so the time since the last result goes to this error.
  errors_.push_back({name, type, message, Lap()});
}

namespace {

std::string Seconds(double seconds) {
  char text[32];
  std::snprintf(text, sizeof text, "%.6f", seconds);
  return text;
}

// A time as the schema's timestamp has it: in UTC, to the second, without a zone.
std::string Timestamp(std::chrono::system_clock::time_point when) {
  const std::time_t time = std::chrono::system_clock::to_time_t(when);
  std::tm utc{};
  gmtime_r(&time, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &utc);
  return text;
}

std::string HostName() {
  // Zeroed, and its last byte withheld from the call, so the name is terminated even if
  // gethostname cuts it short without a zero.
  char name[256] = {};
  if (::gethostname(name, sizeof name - 1) != 0 || name[0] == '\0') return "localhost";
  return name;
}

// A test case's element, still open for what went wrong in it.
void StartCase(TXmlWriter& xml, const std::string& suite, const std::string& name, double seconds) {
  xml.StartElement("testcase");
  xml.Attribute("classname", suite);
  xml.Attribute("name", name);
  xml.Attribute("time", Seconds(seconds));
}

void Outcome(TXmlWriter& xml, const char* element, const std::string& type,
             const std::string& message) {
  xml.StartElement(element);
  xml.Attribute("message", message);
  xml.Attribute("type", type);
  xml.EndElement();
}

}  // namespace

std::string TJUnitReport::Xml(const std::string& suite) const {
  // Counts cases and not checks: a case of many repeats is one test, and one failure however many
  // of its repeats failed. The totals can therefore be lower than those of the text report.
  const std::string tests = std::to_string(cases_.size() + errors_.size());
  const std::string failures = std::to_string(
      std::count_if(cases_.begin(), cases_.end(), [](const TCase& c) { return c.Failed > 0; }));
  const std::string errors = std::to_string(errors_.size());
  // Measured when Xml is called, so it also covers any time between the last result and this call.
  const std::string time = Seconds(std::chrono::duration<double>(TClock::now() - start_).count());
  TXmlWriter xml;
  xml.StartElement("testsuites");
  // The outer element repeats the figures of the suite, as it holds just the one.
  xml.Attribute("name", suite);
  xml.Attribute("tests", tests);
  xml.Attribute("failures", failures);
  xml.Attribute("errors", errors);
  xml.Attribute("skipped", "0");
  xml.Attribute("time", time);
  xml.StartElement("testsuite");
  xml.Attribute("name", suite);
  xml.Attribute("tests", tests);
  xml.Attribute("failures", failures);
  xml.Attribute("errors", errors);
  xml.Attribute("skipped", "0");
  xml.Attribute("time", time);
  xml.Attribute("timestamp", Timestamp(started_));
  xml.Attribute("hostname", HostName());
  for (const TCase& each : cases_) {
    const bool one = each.First == each.Last;
    StartCase(xml, suite,
              one ? CheckName(each.Line, each.First, each.Name)
                  : "line " + std::to_string(each.Line) + " (repeats " +
                        std::to_string(each.First) + " to " + std::to_string(each.Last) + ")",
              each.Seconds);
    if (each.Failed > 0) {
      const std::string failure =
          !each.Failure.empty() ? each.Failure
                                : "the message is left out: the report gives its first " +
                                      std::to_string(kDetailBytes >> 20) + " MB of failures only";
      // A shared case gives the count before the first message: repeats 2 to 6 with two failures
      // read "2 of 5 repeats failed".
      Outcome(xml, "failure", "mismatch",
              one ? failure
                  : std::to_string(each.Failed) + " of " +
                        std::to_string(each.Last - each.First + 1) +
                        " repeats failed; the first, repeat " + std::to_string(each.FirstFailed) +
                        ": " + failure);
    }
    xml.EndElement();
  }
  // Errors come after all cases, each in a test case of its own, which is why they are added into
  // the number of tests above.
  for (const TError& each : errors_) {
    StartCase(xml, suite, each.Name, each.Seconds);
    Outcome(xml, "error", each.Type, each.Message);
    xml.EndElement();
  }
  return xml.Finish();
}

}  // namespace velmora
