/*
 * Lays out one output of a truth table as Karnaugh maps and marks which cells the terms of a
 * minimal form cover. The inputs are split into map, row and column groups, from the most
 * significant bits of a table row down. The cells are filled in the order that IndexOf computes,
 * and the groups are then found by looking up each cell's table row, so the cells must be complete
 * first.
 */
#include "analysis/cKarnaugh.h"

#include <stdexcept>

namespace velmora {

namespace {

// The i-th code of the reflected Gray code.
std::size_t Gray(std::size_t i) {
  // Codes 0, 1, 2, 3 give 0, 1, 3, 2.
  return i ^ (i >> 1);
}

std::string Bits(std::size_t value, std::size_t count) {
  std::string text;
  for (std::size_t i = count; i-- > 0;)
    text += ((value >> i) & 1) != 0 ? '1' : '0';
  return text;
}

std::vector<std::string> Labels(std::size_t inputs) {
  std::vector<std::string> labels;
  for (std::size_t i = 0; i < (std::size_t{1} << inputs); ++i)
    labels.push_back(Bits(Gray(i), inputs));
  return labels;
}

}  // namespace

TKarnaughMap MakeKarnaughMap(const TTruthTable& table, std::size_t output,
                             const TMinimalForm& form) {
  const std::size_t inputs = table.InputCount();
  if (inputs < kMinMapInputs || inputs > kMaxMapInputs)
    throw std::invalid_argument("a Karnaugh map is drawn for 2 to 6 inputs");
  // Five inputs split 1, 2, 2; three split 0, 1, 2. With no map inputs the label loop still runs
  // once, giving the single "" that makes MapCount 1.
  const std::size_t mapInputs = inputs > 4 ? inputs - 4 : 0;
  const std::size_t rowInputs = (inputs - mapInputs) / 2;
  const std::size_t columnInputs = inputs - mapInputs - rowInputs;
  const auto& names = table.Inputs();

  TKarnaughMap map;
  map.MapInputs.assign(names.begin(), names.begin() + static_cast<long>(mapInputs));
  map.RowInputs.assign(names.begin() + static_cast<long>(mapInputs),
                       names.begin() + static_cast<long>(mapInputs + rowInputs));
  map.ColumnInputs.assign(names.begin() + static_cast<long>(mapInputs + rowInputs), names.end());
  map.Rows = std::size_t{1} << rowInputs;
  map.Columns = std::size_t{1} << columnInputs;
  map.RowLabels = Labels(rowInputs);
  map.ColumnLabels = Labels(columnInputs);
  // The maps in counting order: the map inputs are not laid out next to each other.
  for (std::size_t m = 0; m < (std::size_t{1} << mapInputs); ++m)
    map.MapLabels.push_back(Bits(m, mapInputs));

  for (std::size_t m = 0; m < map.MapCount(); ++m) {
    for (std::size_t r = 0; r < map.Rows; ++r) {
      for (std::size_t c = 0; c < map.Columns; ++c) {
        // With five inputs, map 1, row 2, column 3 gives 16 | (3 << 2) | 2 = table row 30.
        const std::size_t row =
            (m << (rowInputs + columnInputs)) | (Gray(r) << columnInputs) | Gray(c);
        map.TableRows.push_back(row);
        map.Values.push_back(table.At(row, output));
      }
    }
  }
  for (std::size_t term = 0; term < form.Terms.size(); ++term) {
    // A term that covers no cell still gets its group, so group and term indices agree.
    TMapGroup group{term, term, {}};
    for (std::size_t m = 0; m < map.MapCount(); ++m) {
      for (std::size_t r = 0; r < map.Rows; ++r) {
        for (std::size_t c = 0; c < map.Columns; ++c) {
          const TMapCell cell{m, r, c};
          if (form.Terms[term].Covers(static_cast<std::uint32_t>(map.TableRowAt(cell))))
            group.Cells.push_back(cell);
        }
      }
    }
    map.Groups.push_back(std::move(group));
  }
  return map;
}

}  // namespace velmora
