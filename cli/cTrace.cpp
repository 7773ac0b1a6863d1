/*
 * Formats the rows of a run as a table, CSV or JSON and writes them to a stream. The Append
 * functions quote or pad one piece of text, and TTraceWriter builds its header and rows from them
 * in buffer_, which Flush empties into the stream. Normally the constructor writes the header and
 * each Add a row; with lastOnly_ both wait for Finish. Finish has to be called once, after the
 * last Add, or a JSON document stays open.
 */
#include "cli/cTrace.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "cli/cText.h"

namespace velmora {

void AppendJsonString(std::string& out, const std::string& text) {
  out += '"';
  // Converted before escaping, so the switch sees UTF-8; the bytes of characters beyond ASCII
  // match no case and are copied.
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
  out += '"';
}

void AppendCsvField(std::string& out, const std::string& text) {
  if (text.find_first_of(",\"\r\n") == std::string::npos) {
    out += text;
    return;
  }
  out += '"';
  for (char c : text) {
    // A quote inside a quoted field is doubled: a"b becomes "a""b".
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
}

void AppendCell(std::string& out, const std::string& text, std::size_t width, bool last) {
  out += text;
  // The minimum keeps the subtraction from wrapping when the text is wider than its column. "12"
  // in a column of 4 gets 2 + 2 spaces, a text too wide just the 2, and the last cell none.
  if (!last) out.append(width - std::min(width, text.size()) + 2, ' ');
}

TTraceWriter::TTraceWriter(std::ostream& out, TTraceColumns columns, TCliOptions::TFormat format,
                           bool lastOnly)
    : out_(out), columns_(std::move(columns)), format_(format), lastOnly_(lastOnly) {
  // With lastOnly_ the column widths depend on a row that is not known yet.
  if (!lastOnly_) WriteHeader();
}

void TTraceWriter::Add(long step, const std::vector<std::string>& values) {
  if (!lastOnly_) {
    WriteRow(step, values);
    return;
  }
  keptStep_ = step;
  // Assigning over the old strings lets them reuse their memory when Add is called for each step
  // of a long run.
  keptValues_.resize(values.size());
  std::copy(values.begin(), values.end(), keptValues_.begin());
}

void TTraceWriter::Finish() {
  if (lastOnly_) {
    // The table's columns as wide as the one row needs.
    columns_.LastStep = keptStep_;
    // Drops the widths meant for any possible value; WriteHeader then widens each column to its
    // name. A kept "1010" under the name Q gives a width of 4.
    columns_.Widths.assign(columns_.Names.size(), 0);
    for (std::size_t i = 0; i < keptValues_.size() && i < columns_.Widths.size(); ++i)
      columns_.Widths[i] = keptValues_[i].size();
    WriteHeader();
    // A kept step of 0 means that no row was kept, so just the header is written.
    if (keptStep_ > 0) WriteRow(keptStep_, keptValues_);
  }
  if (format_ == TCliOptions::fmtJson) buffer_ += "]}\n";
  Flush();
}

void TTraceWriter::WriteHeader() {
  buffer_.clear();
  switch (format_) {
    case TCliOptions::fmtTable: {
      const std::size_t count = columns_.Names.size();
      // Columns for which the caller gave no width start at 0 and take that of their name.
      columns_.Widths.resize(count, 0);
      const std::string steps = std::to_string(columns_.LastStep);
      AppendCell(buffer_, "step", std::max<std::size_t>(steps.size(), 4), count == 0);
      for (std::size_t i = 0; i < count; ++i) {
        const std::string name = TerminalText(columns_.Names[i]);
        // The widened width is stored, because WriteRow pads its values to the same columns.
        columns_.Widths[i] = std::max(columns_.Widths[i], name.size());
        AppendCell(buffer_, name, columns_.Widths[i], i + 1 == count);
      }
      buffer_ += '\n';
      break;
    }
    case TCliOptions::fmtCsv:
      buffer_ += "step";
      for (const std::string& name : columns_.Names) {
        buffer_ += ',';
        AppendCsvField(buffer_, Utf8FromWin1252(name));
      }
      buffer_ += '\n';
      break;
    case TCliOptions::fmtJson:
      buffer_ += "{\"name\": ";
      AppendJsonString(buffer_, columns_.DisplayName);
      buffer_ += ", \"signals\": [";
      for (std::size_t i = 0; i < columns_.Names.size(); ++i) {
        if (i > 0) buffer_ += ", ";
        AppendJsonString(buffer_, columns_.Names[i]);
      }
      buffer_ += "], \"steps\": [";
      break;
  }
  Flush();
}

// Values are matched to names by position. A table needs no more values than names, since it
// indexes Widths, and JSON needs a value for every name.
void TTraceWriter::WriteRow(long step, const std::vector<std::string>& values) {
  buffer_.clear();
  switch (format_) {
    case TCliOptions::fmtTable: {
      // The same formula as in the header, so that the step column lines up: at least 4 for the
      // word "step", or 6 when the last step is 100000.
      const std::size_t stepWidth =
          std::max<std::size_t>(std::to_string(columns_.LastStep).size(), 4);
      AppendCell(buffer_, std::to_string(step), stepWidth, values.empty());
      for (std::size_t i = 0; i < values.size(); ++i)
        AppendCell(buffer_, values[i], columns_.Widths[i], i + 1 == values.size());
      buffer_ += '\n';
      break;
    }
    case TCliOptions::fmtCsv:
      buffer_ += std::to_string(step);
      for (const std::string& value : values) {
        buffer_ += ',';
        AppendCsvField(buffer_, value);
      }
      buffer_ += '\n';
      break;
    case TCliOptions::fmtJson:
      // The comma goes before every row but the first, since it is not known when a row is written
      // whether another follows.
      if (rowsWritten_ > 0) buffer_ += ", ";
      buffer_ += "{\"step\": ";
      buffer_ += std::to_string(step);
      buffer_ += ", \"values\": {";
      for (std::size_t i = 0; i < columns_.Names.size(); ++i) {
        if (i > 0) buffer_ += ", ";
        AppendJsonString(buffer_, columns_.Names[i]);
        buffer_ += ": ";
        AppendJsonString(buffer_, values[i]);
      }
      buffer_ += "}}";
      break;
  }
  ++rowsWritten_;
  Flush();
}

void TTraceWriter::Flush() {
  // Nothing is tested here; a failed write shows in the state of the stream, which its owner has
  // to look at.
  out_.write(buffer_.data(), static_cast<std::streamsize>(buffer_.size()));
  buffer_.clear();
}

}  // namespace velmora
