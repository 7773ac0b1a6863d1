/*
 * Makes a table with every value 0, refusing too many inputs before the row count, which doubles
 * with each, sizes the storage.
 */
#include "analysis/cTruthTable.h"

#include <stdexcept>
#include <utility>

namespace velmora {

TTruthTable::TTruthTable(std::vector<std::string> inputs, std::vector<std::string> outputs)
    : inputs_(std::move(inputs)), outputs_(std::move(outputs)) {
  if (inputs_.size() > kMaxTableInputs) {
    throw std::invalid_argument("a truth table has at most 20 inputs");
  }
  values_.assign(RowCount() * outputs_.size(), TTableValue::Zero);
}

}  // namespace velmora
