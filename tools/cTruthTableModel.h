#pragma once

// cTruthTableModel.h: TTruthTableModel, a truth table as rows of a Qt table view.
// Layer: the tool windows.
//
// The columns are the inputs, then the outputs; rows are shown in counting order or sorted by an
// input. Only as many rows as the view shows are ever made into text, so a table of 2^20 rows
// costs no more than one of eight.

#include <QAbstractTableModel>
#include <functional>
#include <vector>

#include "analysis/cTruthTable.h"

namespace velmora {

class TTruthTableModel : public QAbstractTableModel {
 public:
  explicit TTruthTableModel(TTruthTable& table, QObject* parent = nullptr);

  // The table changed as a whole: counting order again.
  void Reload();
  // Rows with the input 0 first, then 1, each in counting order.
  void SortByInput(std::size_t input);
  // The table row a view row shows.
  std::size_t TableRow(int viewRow) const { return order_[static_cast<std::size_t>(viewRow)]; }
  // An output's cell turns 0, 1, don't care in turn; false for an input's cell.
  bool Cycle(const QModelIndex& index);
  // After a cell was cycled.
  std::function<void()> OnEdited;

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

 private:
  TTruthTable& table_;
  std::vector<std::size_t> order_;
};

}  // namespace velmora
