/*
 * Shows a truth table through a permutation, order_, that maps each view row to a table row.
 * Sorting rearranges this permutation and leaves the table alone, while reads and edits of cells
 * go through TableRow to reach the right row. The table is held by reference and must outlive the
 * model; after its size changes, Reload must run before the view asks for rows again.
 */
#include "tools/cTruthTableModel.h"

#include <algorithm>
#include <numeric>

namespace velmora {

TTruthTableModel::TTruthTableModel(TTruthTable& table, QObject* parent)
    : QAbstractTableModel(parent), table_(table) {
  Reload();
}

void TTruthTableModel::Reload() {
  beginResetModel();
  order_.resize(table_.RowCount());
  std::iota(order_.begin(), order_.end(), std::size_t{0});
  endResetModel();
}

void TTruthTableModel::SortByInput(std::size_t input) {
  beginResetModel();
  // Back to counting order first, so that an earlier sort by another input leaves no trace in the
  // ties.
  std::stable_sort(order_.begin(), order_.end());
  // Stable, so equal rows keep counting order: if the input is 1 in rows 1 and 3 of four, the
  // result is 0, 2, 1, 3.
  std::stable_sort(order_.begin(), order_.end(), [&](std::size_t a, std::size_t b) {
    return !table_.InputIn(a, input) && table_.InputIn(b, input);
  });
  endResetModel();
}

bool TTruthTableModel::Cycle(const QModelIndex& index) {
  const auto column = static_cast<std::size_t>(index.column());
  if (!index.isValid() || column < table_.InputCount()) return false;
  // Outputs follow the inputs: with 3 inputs, column 4 is output 1.
  const std::size_t output = column - table_.InputCount();
  const std::size_t row = TableRow(index.row());
  const TTableValue value = table_.At(row, output);
  table_.Set(row, output,
             value == TTableValue::Zero  ? TTableValue::One
             : value == TTableValue::One ? TTableValue::DontCare
                                         : TTableValue::Zero);
  // One cell is enough, since the row order depends on inputs alone and an output edit cannot move
  // a row.
  emit dataChanged(index, index);
  if (OnEdited) OnEdited();
  return true;
}

int TTruthTableModel::rowCount(const QModelIndex& parent) const {
  // A valid parent is a cell, and cells of a flat table have no children.
  return parent.isValid() ? 0 : static_cast<int>(order_.size());
}

int TTruthTableModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(table_.InputCount() + table_.OutputCount());
}

QVariant TTruthTableModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  const auto column = static_cast<std::size_t>(index.column());
  const std::size_t row = TableRow(index.row());
  if (role == Qt::TextAlignmentRole) return int(Qt::AlignCenter);
  if (role != Qt::DisplayRole) return {};
  if (column < table_.InputCount()) return table_.InputIn(row, column) ? "1" : "0";
  const TTableValue value = table_.At(row, column - table_.InputCount());
  return value == TTableValue::One ? "1" : value == TTableValue::Zero ? "0" : "x";
}

QVariant TTruthTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role != Qt::DisplayRole) return {};
  // The header gives the table row, so a row keeps its number when sorting moves it.
  if (orientation == Qt::Vertical) return static_cast<qulonglong>(TableRow(section));
  const auto column = static_cast<std::size_t>(section);
  const std::string& name = column < table_.InputCount()
                                ? table_.Inputs()[column]
                                : table_.Outputs()[column - table_.InputCount()];
  return QString::fromStdString(name);
}

}  // namespace velmora
