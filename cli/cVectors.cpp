#include "cli/cVectors.h"

#include <charconv>
#include <set>
#include <sstream>

namespace velmora {

namespace {

std::vector<std::string> Tokens(const std::string& line) {
  std::istringstream words(line.substr(0, line.find('#')));
  std::vector<std::string> tokens;
  for (std::string token; words >> token;)
    tokens.push_back(token);
  return tokens;
}

// A whole number of at least 1, or 0 when the text is none.
int Count(std::string_view text) {
  int count = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), count);
  return error == std::errc() && end == text.data() + text.size() && count > 0 ? count : 0;
}

}  // namespace

EVectorSyntax::EVectorSyntax(int line, const std::string& message)
    : std::runtime_error(message), Line(line) {}

TVectorFile ReadVectors(const std::string& text) {
  TVectorFile vectors;
  std::istringstream lines(text);
  int number = 0;
  for (std::string line; std::getline(lines, line);) {
    ++number;
    std::vector<std::string> tokens = Tokens(line);
    if (tokens.empty()) continue;
    if (vectors.Names.empty()) {
      vectors.HeaderLine = number;
      std::set<std::string> seen;
      for (const std::string& name : tokens) {
        if (!seen.insert(name).second) throw EVectorSyntax(number, "'" + name + "' is named twice");
      }
      vectors.Names = std::move(tokens);
      continue;
    }
    TVectorRow row;
    row.Line = number;
    if (tokens.back().starts_with('*')) {
      row.Repeats = Count(std::string_view(tokens.back()).substr(1));
      if (row.Repeats == 0) {
        throw EVectorSyntax(number, "'" + tokens.back() + "' is not a count of repeats");
      }
      tokens.pop_back();
    }
    if (tokens.size() != vectors.Names.size()) {
      throw EVectorSyntax(number, "the row has " + std::to_string(tokens.size()) + " values for " +
                                      std::to_string(vectors.Names.size()) + " signals");
    }
    row.Values = std::move(tokens);
    vectors.Rows.push_back(std::move(row));
  }
  if (vectors.Names.empty()) throw EVectorSyntax(number, "no signals are named");
  return vectors;
}

int ClockCycles(const std::string& value) {
  if (value == "-") return 0;
  if (value == "C") return 1;
  // "C0" asks for no cycle, which "-" says; taken for a slip, it is refused.
  const int cycles =
      value.size() > 1 && value[0] == 'C' ? Count(std::string_view(value).substr(1)) : 0;
  return cycles > 0 ? cycles : -1;
}

}  // namespace velmora
