#pragma once

// cTrace.h: TTraceWriter, the rows of a run as they are made.
// The trace of a run: a header and one row of values per recorded step, written as a table, CSV
// or JSON while the run goes on, so that a run of any length holds one row at a time.

#include <cstddef>
#include <ostream>
#include <string>
#include <vector>

#include "cli/cCliOptions.h"

namespace velmora {

// A Windows-1252 text as a JSON string, in UTF-8.
void AppendJsonString(std::string& out, const std::string& text);
// A field quoted as RFC 4180 has it when it holds a comma, a quote or a line break.
void AppendCsvField(std::string& out, const std::string& text);
// A table cell and the spaces that pad it to its column, two more between columns.
void AppendCell(std::string& out, const std::string& text, std::size_t width, bool last);

// What the header names and how wide a table's columns are.
struct TTraceColumns {
  std::string DisplayName;
  std::vector<std::string> Names;
  // The widest value each column can hold, and the last step the run can record: a table
  // written as it goes has its widths fixed before the first row.
  std::vector<std::size_t> Widths;
  long LastStep = 0;
};

// Writes each row as it is added, through one buffer that it reuses; with lastOnly it keeps only
// the latest row and writes it when the run finishes, its table columns as wide as that row
// needs.
class TTraceWriter {
 public:
  TTraceWriter(std::ostream& out, TTraceColumns columns, TCliOptions::TFormat format,
               bool lastOnly);

  void Add(long step, const std::vector<std::string>& values);
  // Writes what is left: the kept row, the end of a JSON document.
  void Finish();

 private:
  void WriteHeader();
  void WriteRow(long step, const std::vector<std::string>& values);
  void Flush();

  std::ostream& out_;
  TTraceColumns columns_;
  TCliOptions::TFormat format_;
  bool lastOnly_;
  std::string buffer_;
  std::size_t rowsWritten_ = 0;
  long keptStep_ = 0;
  std::vector<std::string> keptValues_;
};

}  // namespace velmora
