#include "cli/cVectorTest.h"

#include <algorithm>
#include <optional>

#include "cli/cCliOptions.h"
#include "cli/cSignals.h"
#include "devices/cInteractive.h"
#include "devices/cinput.h"

namespace velmora {

namespace {

// What a column of the vectors does to the circuit.
struct TColumn {
  enum TKind { ckInput, ckClock, ckOutput } Kind;
  const std::string* Name;
  TDevice* Device;
  std::optional<TSignal> Signal;  // outputs
};

TColumn Bind(const std::vector<TNamedDevice>& devices, const std::string& name, int line) {
  try {
    TDevice* device = FindNamed(devices, name).Device;
    if (dynamic_cast<TInteractiveInput*>(device) != nullptr ||
        dynamic_cast<TInteractiveSwitch*>(device) != nullptr) {
      return {TColumn::ckInput, &name, device, std::nullopt};
    }
    if (dynamic_cast<TClockDevice*>(device) != nullptr) {
      return {TColumn::ckClock, &name, device, std::nullopt};
    }
    return {TColumn::ckOutput, &name, device, TSignal(name, *device)};
  } catch (const EUsage& e) {
    throw EVectorSyntax(line, e.what());
  }
}

bool Fits(const TColumn& column, const std::string& value) {
  switch (column.Kind) {
    case TColumn::ckInput:
      return value == "0" || value == "1" || ClockCycles(value) > 0;
    case TColumn::ckClock:
      return ClockCycles(value) >= 0;
    case TColumn::ckOutput:
      return value == "x" || value == "X" || column.Signal->CouldShow(value);
  }
  return false;
}

// The steps a row makes: one, or the full cycles of the clock it names.
int StepsOf(const std::vector<TColumn>& columns, const TVectorRow& row) {
  for (std::size_t i = 0; i < columns.size(); ++i) {
    if (columns[i].Kind != TColumn::ckClock) continue;
    const int cycles = ClockCycles(row.Values[i]);
    const auto& clock = static_cast<const TSeqInputDevice&>(*columns[i].Device);
    if (cycles > 0) return cycles * std::max<int>(1, static_cast<int>(clock.Sequence.size()));
  }
  return 1;
}

// The most pulses any input of the row asks for; 0 when none is pulsed.
int PulsesOf(const std::vector<TColumn>& columns, const TVectorRow& row) {
  int pulses = 0;
  for (std::size_t i = 0; i < columns.size(); ++i) {
    if (columns[i].Kind == TColumn::ckInput) {
      pulses = std::max(pulses, std::max(0, ClockCycles(row.Values[i])));
    }
  }
  return pulses;
}

// Sets the row's inputs: the levels written, and the pulsed ones to the level of the given
// phase of their pulses (phase 0 low before the first; 2k - 1 high and 2k low for pulse k).
void SetInputs(const std::vector<TColumn>& columns, const TVectorRow& row, int phase) {
  for (std::size_t i = 0; i < columns.size(); ++i) {
    if (columns[i].Kind != TColumn::ckInput) continue;
    const int pulses = ClockCycles(row.Values[i]);
    const bool high = pulses > 0 ? phase % 2 == 1 && phase <= 2 * pulses - 1 : row.Values[i] == "1";
    ApplySetting(*columns[i].Device, *columns[i].Name, high ? "1" : "0");
  }
}

std::string Check(const std::vector<TColumn>& columns, const TVectorRow& row) {
  std::string failure;
  for (std::size_t i = 0; i < columns.size(); ++i) {
    const std::string& expected = row.Values[i];
    if (columns[i].Kind != TColumn::ckOutput || expected == "x" || expected == "X") continue;
    const std::string actual = columns[i].Signal->Value();
    if (actual == expected) continue;
    if (!failure.empty()) failure += "; ";
    failure += *columns[i].Name + " expected " + expected + ", got " + actual;
  }
  return failure;
}

std::string CheckName(const TCheckResult& result) {
  std::string name = "line " + std::to_string(result.Line);
  if (result.Repeat > 1) name += " (repeat " + std::to_string(result.Repeat) + ")";
  return name;
}

std::string XmlText(const std::string& text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      default:
        // Control characters are not allowed in XML 1.0 at all.
        out += static_cast<unsigned char>(c) < 0x20 && c != '\t' ? '?' : c;
    }
  }
  return out;
}

}  // namespace

std::vector<TCheckResult> RunVectors(TMacro& root, const TVectorFile& vectors) {
  const std::vector<TNamedDevice> devices = NameDevices(root);
  std::vector<TColumn> columns;
  for (const std::string& name : vectors.Names)
    columns.push_back(Bind(devices, name, vectors.HeaderLine));
  if (std::count_if(columns.begin(), columns.end(),
                    [](const TColumn& c) { return c.Kind == TColumn::ckClock; }) > 1) {
    throw EVectorSyntax(vectors.HeaderLine, "only one clock may be named");
  }
  for (const TVectorRow& row : vectors.Rows) {
    for (std::size_t i = 0; i < columns.size(); ++i) {
      if (!Fits(columns[i], row.Values[i])) {
        throw EVectorSyntax(row.Line,
                            "'" + row.Values[i] + "' is not a value for " + *columns[i].Name);
      }
    }
    if (PulsesOf(columns, row) > 0 && StepsOf(columns, row) > 1) {
      throw EVectorSyntax(row.Line, "a row pulses inputs or cycles the clock, not both");
    }
  }

  std::vector<TCheckResult> results;
  root.Reset();
  for (const TVectorRow& row : vectors.Rows) {
    for (int repeat = 1; repeat <= row.Repeats; ++repeat) {
      const int pulses = PulsesOf(columns, row);
      const int steps = pulses > 0 ? 2 * pulses + 1 : StepsOf(columns, row);
      TCheckResult result{row.Line, repeat, {}};
      for (int step = 0; step < steps && result.Failure.empty(); ++step) {
        if (step == 0 || pulses > 0) SetInputs(columns, row, step);
        const EvalResult outcome = root.Step();
        if (outcome.Stops()) {
          result.Failure = outcome.RaceCondition ? "the step ended in a race condition"
                                                 : "the step ended in a bus contention";
          root.Reset();
        }
      }
      if (result.Failure.empty()) result.Failure = Check(columns, row);
      results.push_back(std::move(result));
    }
  }
  return results;
}

int FailureCount(const std::vector<TCheckResult>& results) {
  return static_cast<int>(std::count_if(results.begin(), results.end(),
                                        [](const TCheckResult& r) { return !r.Failure.empty(); }));
}

void WriteTextReport(std::ostream& out, const std::vector<TCheckResult>& results) {
  for (const TCheckResult& result : results) {
    if (!result.Failure.empty()) out << CheckName(result) << ": " << result.Failure << '\n';
  }
  const int failed = FailureCount(results);
  out << results.size() << (results.size() == 1 ? " check, " : " checks, ")
      << (failed == 0 ? "all passed" : std::to_string(failed) + " failed") << '\n';
}

void WriteTap(std::ostream& out, const std::vector<TCheckResult>& results) {
  out << "TAP version 13\n1.." << results.size() << '\n';
  for (std::size_t i = 0; i < results.size(); ++i) {
    const TCheckResult& result = results[i];
    out << (result.Failure.empty() ? "ok " : "not ok ") << i + 1 << " - " << CheckName(result);
    if (!result.Failure.empty()) out << ": " << result.Failure;
    out << '\n';
  }
}

std::string JUnitReport(const std::string& suite, const std::vector<TCheckResult>& results) {
  const std::string counts = " tests=\"" + std::to_string(results.size()) + "\" failures=\"" +
                             std::to_string(FailureCount(results)) + "\"";
  std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<testsuites" + counts +
                    ">\n  <testsuite name=\"" + XmlText(suite) + "\"" + counts + ">\n";
  for (const TCheckResult& result : results) {
    xml += "    <testcase classname=\"" + XmlText(suite) + "\" name=\"" +
           XmlText(CheckName(result)) + "\"";
    if (result.Failure.empty()) {
      xml += "/>\n";
    } else {
      xml += ">\n      <failure message=\"" + XmlText(result.Failure) + "\"/>\n    </testcase>\n";
    }
  }
  return xml + "  </testsuite>\n</testsuites>\n";
}

}  // namespace velmora
