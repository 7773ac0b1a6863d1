#include "cli/cVectors.h"

#include <charconv>
#include <limits>
#include <set>

namespace velmora {

namespace {

// The white space that separates values: what the C locale's isspace takes.
constexpr std::string_view kSpace = " \t\n\v\f\r";
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// Where the line's comment starts: at a "#" that begins a field, so that a name with a "#" in
// it ("TLEDDevice#2") is a name.
std::size_t CommentStart(std::string_view content) {
  for (std::size_t at = content.find('#'); at != std::string_view::npos;
       at = content.find('#', at + 1)) {
    if (at == 0 || kSpace.find(content[at - 1]) != std::string_view::npos) return at;
  }
  return std::string_view::npos;
}

// The values of the next line that has any, from text[at] on, and its number; false at the end
// of the text. A line too long is refused before any of it is split.
bool NextTokens(std::string_view text, std::size_t& at, int& line,
                std::vector<std::string_view>& tokens) {
  tokens.clear();
  while (tokens.empty() && at < text.size()) {
    ++line;
    const std::string_view rest = text.substr(at, kMaxVectorLine + 1);
    const std::size_t end = rest.find('\n');
    if (end == std::string_view::npos && rest.size() > kMaxVectorLine) {
      throw EVectorSyntax(line, "the line is longer than the " + std::to_string(kMaxVectorLine) +
                                    " bytes a line may have");
    }
    std::string_view content = rest.substr(0, end);
    at += end == std::string_view::npos ? content.size() : end + 1;
    content = content.substr(0, CommentStart(content));
    for (std::size_t first = content.find_first_not_of(kSpace); first != std::string_view::npos;
         first = content.find_first_not_of(kSpace, first)) {
      const std::size_t last = std::min(content.find_first_of(kSpace, first), content.size());
      tokens.push_back(content.substr(first, last - first));
      first = last;
    }
  }
  return !tokens.empty();
}

// A whole number of at least 1, or 0 when the text is none; one too large for int64_t gives the
// largest, which every limit refuses.
std::int64_t Count(std::string_view text) {
  std::int64_t count = 0;
  const char* last = text.data() + text.size();
  auto [end, error] = std::from_chars(text.data(), last, count);
  if (end != last || text.empty()) return 0;
  if (error == std::errc::result_out_of_range) {
    return text[0] == '-' ? 0 : std::numeric_limits<std::int64_t>::max();
  }
  return error == std::errc() && count > 0 ? count : 0;
}

}  // namespace

EVectorSyntax::EVectorSyntax(int line, const std::string& message)
    : std::runtime_error(message), Line(line) {}

TVectorFile ReadVectors(std::string text) {
  TVectorFile vectors;
  vectors.Text = std::move(text);
  std::vector<std::string_view> names;
  // A byte-order mark, as some editors write before UTF-8 text, is no part of the first name.
  std::size_t at = vectors.Text.starts_with(kByteOrderMark) ? kByteOrderMark.size() : 0;
  int line = 0;
  if (vectors.Text.find_first_not_of(kSpace, at) == std::string::npos) {
    throw EVectorSyntax(1, "the file is empty");
  }
  if (!NextTokens(vectors.Text, at, line, names)) throw EVectorSyntax(line, "no signals are named");
  vectors.HeaderLine = line;
  std::set<std::string_view> seen;
  for (std::string_view name : names) {
    if (!seen.insert(name).second) {
      throw EVectorSyntax(line, "'" + std::string(name) + "' is named twice");
    }
    vectors.Names.emplace_back(name);
  }
  vectors.RowsStart = at;
  // Every row read once here, so that a malformed one is refused before anything runs.
  TVectorRows rows(vectors);
  for (TVectorRow row; rows.Next(row);)
    ++vectors.RowCount;
  return vectors;
}

TVectorRows::TVectorRows(const TVectorFile& vectors)
    : vectors_(vectors), at_(vectors.RowsStart), line_(vectors.HeaderLine) {}

bool TVectorRows::Next(TVectorRow& row) {
  if (!NextTokens(vectors_.Text, at_, line_, row.Values)) return false;
  row.Line = line_;
  row.Repeats = 1;
  if (row.Values.back().starts_with('*')) {
    row.Repeats = Count(row.Values.back().substr(1));
    if (row.Repeats == 0) {
      throw EVectorSyntax(line_,
                          "'" + std::string(row.Values.back()) + "' is not a count of repeats");
    }
    row.Values.pop_back();
  }
  if (row.Values.size() != vectors_.Names.size()) {
    throw EVectorSyntax(line_, "the row has " + std::to_string(row.Values.size()) + " values for " +
                                   std::to_string(vectors_.Names.size()) + " signals");
  }
  return true;
}

std::int64_t ClockCycles(std::string_view value) {
  if (value == "-") return 0;
  if (value == "C") return 1;
  // "C0" asks for no cycle, which "-" says; taken for a slip, it is refused.
  const std::int64_t cycles = value.size() > 1 && value[0] == 'C' ? Count(value.substr(1)) : 0;
  return cycles > 0 ? cycles : -1;
}

bool InputHighAt(std::string_view value, std::int64_t phase) {
  const std::int64_t pulses = ClockCycles(value);
  return pulses > 0 ? phase % 2 == 1 && phase <= 2 * pulses - 1 : value == "1";
}

bool IsDontCare(std::string_view value) {
  return value == "x" || value == "X";
}

}  // namespace velmora
