#pragma once

// cTrace.h: TTrace and WriteTrace, the rows of a run.
// The trace of a run: one row of values per recorded step, written as a table, CSV or JSON.

#include <ostream>
#include <string>
#include <vector>

#include "cli/cCliOptions.h"
#include "cli/cSignals.h"

namespace velmora {

struct TTraceRow {
  long Step;
  std::vector<std::string> Values;
};

struct TTrace {
  std::string DisplayName;
  std::vector<std::string> Names;
  std::vector<TTraceRow> Rows;
};

// Writes the header and the rows (only the last with lastOnly).
void WriteTrace(std::ostream& out, const TTrace& trace, TCliOptions::TFormat format, bool lastOnly);

}  // namespace velmora
