#pragma once

// cKarnaugh.h: TKarnaughMap, the Karnaugh map of one output with the terms of a minimal form as
// groups of cells, as data for a window to draw.
//
// Layer: the combinational analysis; plain C++.
//
// Two to four inputs make one map; five and six make two or four maps of four inputs each, the
// first one or two inputs choosing the map. Of the inputs that a map lays out, the first half
// (rounded down) runs down the rows and the rest across the columns, each in Gray-code order so
// that neighbouring cells, the edges wrapping round, differ in one input.

#include <cstddef>
#include <string>
#include <vector>

#include "analysis/cMinimise.h"
#include "analysis/cTruthTable.h"

namespace velmora {

inline constexpr std::size_t kMinMapInputs = 2;
inline constexpr std::size_t kMaxMapInputs = 6;

struct TMapCell {
  std::size_t Map = 0;
  std::size_t Row = 0;
  std::size_t Column = 0;
  bool operator==(const TMapCell&) const = default;
};

struct TMapGroup {
  std::size_t Term = 0;    // the form's term it shows
  std::size_t Colour = 0;  // an index into the drawer's palette
  std::vector<TMapCell> Cells;
};

struct TKarnaughMap {
  std::vector<std::string> MapInputs;     // choosing the map: none, one or two
  std::vector<std::string> RowInputs;     // down the side
  std::vector<std::string> ColumnInputs;  // across the top
  std::size_t Rows = 0;
  std::size_t Columns = 0;
  std::vector<std::string> RowLabels;  // "00", "01", "11", "10"
  std::vector<std::string> ColumnLabels;
  std::vector<std::string> MapLabels;  // the map inputs' bits of each map ("" for one map)
  // The table row of each cell, map by map, row by row.
  std::vector<std::size_t> TableRows;
  std::vector<TTableValue> Values;  // likewise
  std::vector<TMapGroup> Groups;

  std::size_t MapCount() const { return MapLabels.size(); }
  std::size_t IndexOf(const TMapCell& cell) const {
    return (cell.Map * Rows + cell.Row) * Columns + cell.Column;
  }
  std::size_t TableRowAt(const TMapCell& cell) const { return TableRows[IndexOf(cell)]; }
  TTableValue ValueAt(const TMapCell& cell) const { return Values[IndexOf(cell)]; }
};

// The map of an output of a table of kMinMapInputs to kMaxMapInputs inputs, its groups the terms
// of form (a sum of products groups ones, a product of sums zeros). Throws std::invalid_argument
// for other numbers of inputs.
TKarnaughMap MakeKarnaughMap(const TTruthTable& table, std::size_t output,
                             const TMinimalForm& form);

}  // namespace velmora
