#pragma once

// The trace of a run: one row of values per recorded step, written as a table, CSV or JSON, and
// optionally as a value change dump.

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

// Collects the value changes of the signals step by step and gives the dump's text.
class TVcdRecorder {
 public:
  TVcdRecorder(const std::string& scope, const std::vector<TSignal>& signals);
  void Record(long step, const std::vector<TSignal>& signals);
  const std::string& Text() const { return text_; }

 private:
  std::vector<std::string> ids_;
  std::vector<std::string> last_;
  std::string text_;
};

}  // namespace velmora
