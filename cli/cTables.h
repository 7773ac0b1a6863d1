#pragma once

// cTables.h: TableSignals, TableLevel, NameInLevel and WriteTable, for `velmora-cli table` and
// `velmora-cli compare`: the signals of a circuit's truth table and the table as text.

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "analysis/cLevelFunction.h"
#include "circuit/cMacro.h"
#include "cli/cCliOptions.h"
#include "cli/cSignals.h"

namespace velmora {

struct TLevelSignals {
  std::vector<TTableSignal> Inputs;
  std::vector<TTableSignal> Outputs;
};

// The inputs named, or else every interactive input and switch of the level; the outputs named,
// or else every LED, 7-segment LED and numeric display; in list order. ESignal for a name the
// level lacks or a device of another kind.
TLevelSignals TableSignals(const std::vector<TNamedDevice>& devices, const TCliOptions& options);

// The level to tabulate: a bench holding the part when a name is a pin's ("A:1", cPartBench),
// otherwise the root itself.
std::unique_ptr<TMacro> TableLevel(std::unique_ptr<TMacro> root, const TCliOptions& options);

// The name velmora-cli gives a device of a level (NameDevices).
std::string NameInLevel(const TMacro& level, const TDevice& device);

// The same table with its names put through `convert` (Windows-1252 to UTF-8, or to a
// terminal's text).
TTruthTable WithNamesAs(const TTruthTable& table, std::string (*convert)(const std::string&));

// The table of a copy of the level, on its every interactive input, switch and indicator, with
// the names and any message in UTF-8, as the editor shows them: ENotCombinational, ETableHalted,
// or std::invalid_argument past kMaxTableInputs inputs. The level itself is left as it stands.
TTruthTable TableOfLevel(const TMacro& level);

// The inputs, then the outputs, a row per combination: "x" for don't care. Aligned columns under
// a header line, CSV, or JSON.
void WriteTable(std::ostream& out, const TTruthTable& table, TCliOptions::TFormat format);

}  // namespace velmora
