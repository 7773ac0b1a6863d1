#pragma once

// cTableEdit.h: a truth table with its inputs or outputs put in another order or renamed, as the
// analysis window edits it.
//
// Layer: the combinational analysis; plain C++.

#include <cstddef>
#include <string>
#include <vector>

#include "analysis/cTruthTable.h"

namespace velmora {

// The same function with the inputs and outputs in the orders given (each lists the old index of
// every new position once); the rows follow the new order of the inputs.
TTruthTable Rearranged(const TTruthTable& table, const std::vector<std::size_t>& inputOrder,
                       const std::vector<std::size_t>& outputOrder);
// The same values under new names; std::invalid_argument unless the counts match and every name
// is unique and not empty.
TTruthTable Renamed(const TTruthTable& table, std::vector<std::string> inputs,
                    std::vector<std::string> outputs);

}  // namespace velmora
