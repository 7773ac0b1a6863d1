#include "cli/cTrace.h"

#include <algorithm>
#include <cstdio>

#include "cli/cText.h"

namespace velmora {

namespace {

std::string JsonString(const std::string& text) {
  std::string out = "\"";
  for (char c : Utf8FromWin1252(text)) {
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        if (static_cast<unsigned char>(c) < 0x20) {
          char escaped[8];
          std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
          out += escaped;
        } else {
          out += c;
        }
    }
  }
  return out + "\"";
}

std::vector<const TTraceRow*> RowsToWrite(const TTrace& trace, bool lastOnly) {
  std::vector<const TTraceRow*> rows;
  for (const TTraceRow& row : trace.Rows)
    rows.push_back(&row);
  if (lastOnly && rows.size() > 1) rows.erase(rows.begin(), rows.end() - 1);
  return rows;
}

void WriteTable(std::ostream& out, const TTrace& trace, const std::vector<const TTraceRow*>& rows) {
  std::vector<std::string> header{"step"};
  for (const std::string& name : trace.Names)
    header.push_back(TerminalText(name));
  std::vector<std::size_t> widths;
  for (const std::string& title : header)
    widths.push_back(title.size());
  for (const TTraceRow* row : rows) {
    widths[0] = std::max(widths[0], std::to_string(row->Step).size());
    for (std::size_t i = 0; i < row->Values.size(); ++i) {
      widths[i + 1] = std::max(widths[i + 1], row->Values[i].size());
    }
  }
  auto line = [&](const std::vector<std::string>& cells) {
    for (std::size_t i = 0; i < cells.size(); ++i) {
      out << cells[i];
      if (i + 1 < cells.size()) out << std::string(widths[i] - cells[i].size() + 2, ' ');
    }
    out << '\n';
  };
  line(header);
  for (const TTraceRow* row : rows) {
    std::vector<std::string> cells{std::to_string(row->Step)};
    cells.insert(cells.end(), row->Values.begin(), row->Values.end());
    line(cells);
  }
}

// A field quoted as RFC 4180 has it when it holds a comma, a quote or a line break.
std::string CsvField(const std::string& text) {
  if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
  std::string out = "\"";
  for (char c : text) {
    if (c == '"') out += '"';
    out += c;
  }
  return out + "\"";
}

void WriteCsv(std::ostream& out, const TTrace& trace, const std::vector<const TTraceRow*>& rows) {
  out << "step";
  for (const std::string& name : trace.Names)
    out << ',' << CsvField(Utf8FromWin1252(name));
  out << '\n';
  for (const TTraceRow* row : rows) {
    out << row->Step;
    for (const std::string& value : row->Values)
      out << ',' << CsvField(value);
    out << '\n';
  }
}

void WriteJson(std::ostream& out, const TTrace& trace, const std::vector<const TTraceRow*>& rows) {
  out << "{\"name\": " << JsonString(trace.DisplayName) << ", \"signals\": [";
  for (std::size_t i = 0; i < trace.Names.size(); ++i) {
    out << (i > 0 ? ", " : "") << JsonString(trace.Names[i]);
  }
  out << "], \"steps\": [";
  for (std::size_t r = 0; r < rows.size(); ++r) {
    out << (r > 0 ? ", " : "") << "{\"step\": " << rows[r]->Step << ", \"values\": {";
    for (std::size_t i = 0; i < trace.Names.size(); ++i) {
      out << (i > 0 ? ", " : "") << JsonString(trace.Names[i]) << ": "
          << JsonString(rows[r]->Values[i]);
    }
    out << "}}";
  }
  out << "]}\n";
}

}  // namespace

void WriteTrace(std::ostream& out, const TTrace& trace, TCliOptions::TFormat format,
                bool lastOnly) {
  const std::vector<const TTraceRow*> rows = RowsToWrite(trace, lastOnly);
  switch (format) {
    case TCliOptions::fmtTable:
      WriteTable(out, trace, rows);
      break;
    case TCliOptions::fmtCsv:
      WriteCsv(out, trace, rows);
      break;
    case TCliOptions::fmtJson:
      WriteJson(out, trace, rows);
      break;
  }
}

}  // namespace velmora
