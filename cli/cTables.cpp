/*
 * Picks the signals of a truth table, prepares the level they are looked up in and writes the
 * finished table as text. TableSignals filters the named devices of a level, either by the names
 * in the options or by device class. TableOfLevel chains the steps for a whole level: it copies
 * the level, takes all fitting signals, computes the table through a TLevelFunction and converts
 * the names to UTF-8. WriteTable converts names itself, so it expects them still in Windows-1252.
 */
#include "cli/cTables.h"

#include <algorithm>

#include "analysis/cTableEdit.h"
#include "cli/cPartBench.h"
#include "cli/cText.h"
#include "cli/cTrace.h"
#include "devices/cInteractive.h"
#include "devices/cOutput.h"
#include "persistence/cCircuitFile.h"

namespace velmora {

namespace {

bool IsTableInput(const TDevice* device) {
  return dynamic_cast<const TInteractiveInput*>(device) != nullptr ||
         dynamic_cast<const TInteractiveSwitch*>(device) != nullptr;
}

bool IsTableOutput(const TDevice* device) {
  return dynamic_cast<const TLEDDevice*>(device) != nullptr ||
         dynamic_cast<const TLEDSegmentDevice*>(device) != nullptr ||
         dynamic_cast<const TNumericDevice*>(device) != nullptr;
}

// `given` tells an option that was left out from one with an empty list: the first takes every
// device that fits, the second yields no signals. Named signals keep the order of the names, and a
// name listed twice gives two signals. The first device of the wrong kind ends the call with
// ESignal.
std::vector<TTableSignal> Chosen(const std::vector<TNamedDevice>& devices, bool given,
                                 const std::vector<std::string>& names,
                                 bool (*fits)(const TDevice*), const char* kind) {
  std::vector<TTableSignal> signals;
  if (given) {
    for (const std::string& name : names) {
      const TNamedDevice& named = FindNamed(devices, name);
      if (!fits(named.Device)) throw ESignal("'" + name + "' is " + kind);
      signals.push_back({named.Name, named.Device});
    }
    return signals;
  }
  for (const TNamedDevice& each : devices) {
    if (fits(each.Device)) signals.push_back({each.Name, each.Device});
  }
  return signals;
}

const char* ValueText(TTableValue value) {
  switch (value) {
    case TTableValue::Zero:
      return "0";
    case TTableValue::One:
      return "1";
    default:
      return "x";
  }
}

}  // namespace

TLevelSignals TableSignals(const std::vector<TNamedDevice>& devices, const TCliOptions& options) {
  return {Chosen(devices, options.InputsGiven, options.Inputs, IsTableInput,
                 "neither an interactive input nor a switch"),
          Chosen(devices, options.OutputsGiven, options.Outputs, IsTableOutput,
                 "neither an LED, a 7-segment LED nor a numeric display")};
}

// Takes ownership of the root and hands back either that same root or the bench built around it.
// Inputs and outputs are joined in one list because a pin's name on either side is enough to need
// the bench.
std::unique_ptr<TMacro> TableLevel(std::unique_ptr<TMacro> root, const TCliOptions& options) {
  TVectorFile pins;
  pins.Names = options.Inputs;
  pins.Names.insert(pins.Names.end(), options.Outputs.begin(), options.Outputs.end());
  if (!NamesPins(pins)) return root;
  try {
    return PartBench(std::move(root), pins);
  } catch (const EVectorSignal& e) {
    throw ESignal(e.what());
  } catch (const EVectorSyntax& e) {
    throw EUsage(e.what());
  }
}

// Names the whole level anew for each call, so the cost grows with the level and not just with the
// one device.
std::string NameInLevel(const TMacro& level, const TDevice& device) {
  return NameOf(NameDevices(level), &device);
}

void WriteTable(std::ostream& out, const TTruthTable& table, TCliOptions::TFormat format) {
  std::vector<std::string> names = table.Inputs();
  names.insert(names.end(), table.Outputs().begin(), table.Outputs().end());
  const std::size_t inputs = table.InputCount();
  // Columns run over the inputs and then the outputs: with 3 inputs, column 4 is output 1.
  auto valueAt = [&](std::size_t row, std::size_t column) {
    return column < inputs ? (table.InputIn(row, column) ? "1" : "0")
                           : ValueText(table.At(row, column - inputs));
  };
  std::string text;
  auto flush = [&] {
    out << text;
    text.clear();
  };
  std::vector<std::size_t> widths;
  switch (format) {
    case TCliOptions::fmtTable:
      for (std::size_t c = 0; c < names.size(); ++c) {
        // A value is one character, so an empty name still gets a column of width 1. The rows
        // below index these widths by the same column number.
        widths.push_back(std::max<std::size_t>(TerminalText(names[c]).size(), 1));
        AppendCell(text, TerminalText(names[c]), widths[c], c + 1 == names.size());
      }
      break;
    case TCliOptions::fmtCsv:
      for (std::size_t c = 0; c < names.size(); ++c) {
        if (c > 0) text += ',';
        AppendCsvField(text, Utf8FromWin1252(names[c]));
      }
      break;
    case TCliOptions::fmtJson:
      // Each key also closes the array before it, so the outputs' key begins with the bracket that
      // ends the inputs.
      for (const auto& [key, list] : {std::pair{"{\"inputs\":[", &table.Inputs()},
                                      std::pair{"],\"outputs\":[", &table.Outputs()}}) {
        text += key;
        for (std::size_t c = 0; c < list->size(); ++c) {
          if (c > 0) text += ',';
          // The name goes in unconverted because AppendJsonString does the step to UTF-8 itself,
          // unlike AppendCsvField above.
          AppendJsonString(text, (*list)[c]);
        }
      }
      text += "],\"rows\":[";
      break;
  }
  if (format != TCliOptions::fmtJson) text += '\n';
  for (std::size_t row = 0; row < table.RowCount(); ++row) {
    if (format == TCliOptions::fmtJson) text += row > 0 ? ",[" : "[";
    for (std::size_t c = 0; c < names.size(); ++c) {
      const std::string value = valueAt(row, c);
      if (format == TCliOptions::fmtTable) {
        AppendCell(text, value, widths[c], c + 1 == names.size());
      } else if (format == TCliOptions::fmtCsv) {
        text += c > 0 ? "," + value : value;
      } else {
        if (c > 0) text += ',';
        // A bare x is not JSON, so it is quoted while 0 and 1 stay numbers: a row reads [0,1,"x"].
        text += value == "x" ? "\"x\"" : value;
      }
    }
    text += format == TCliOptions::fmtJson ? "]" : "\n";
    // Rows double with each input, so the text is passed on whenever it exceeds 65536 bytes
    // instead of being held whole.
    if (text.size() > (1 << 16)) flush();
  }
  if (format == TCliOptions::fmtJson) text += "]}\n";
  flush();
}

// Converts the names in order, so each keeps its column; the values are left to Renamed.
TTruthTable WithNamesAs(const TTruthTable& table, std::string (*convert)(const std::string&)) {
  std::vector<std::string> inputs, outputs;
  for (const std::string& name : table.Inputs())
    inputs.push_back(convert(name));
  for (const std::string& name : table.Outputs())
    outputs.push_back(convert(name));
  return Renamed(table, std::move(inputs), std::move(outputs));
}

TTruthTable TableOfLevel(const TMacro& level) {
  // The simulator steps the level for the combinations the lanes cannot take: a copy keeps the
  // circuit's own state and history.
  std::unique_ptr<TMacro> copy = DeepCopy(level);
  copy->Closed = false;
  copy->Current = true;
  copy->Embedded = false;
  // Default options name no signals, so all fitting devices are taken. The signals point at
  // devices of the copy, which therefore has to outlive the function built on them.
  const TLevelSignals signals = TableSignals(NameDevices(*copy), TCliOptions{});
  try {
    TLevelFunction function(*copy, signals.Inputs, signals.Outputs, NameInLevel);
    return WithNamesAs(LevelTable(function), Utf8FromWin1252);
  } catch (const ENotCombinational& e) {
    // The messages can carry names from the circuit, so they are converted like the table's own.
    // The exception keeps its type for callers that tell the two apart; other exceptions pass
    // through as they are.
    throw ENotCombinational("not combinational: " + Utf8FromWin1252(e.what()));
  } catch (const ETableHalted& e) {
    throw ETableHalted(Utf8FromWin1252(e.what()));
  }
}

}  // namespace velmora
