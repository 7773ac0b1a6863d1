/*
 * Builds edited copies of a truth table and leaves the source as it was. Both functions check
 * their arguments first and throw std::invalid_argument, then fill a fresh table value by value.
 * Reordering the inputs moves rows, since a row number is made of the inputs' bits, while renaming
 * keeps each value at its row and output.
 */
#include "analysis/cTableEdit.h"

#include <algorithm>
#include <set>
#include <stdexcept>
#include <utility>

namespace velmora {

namespace {

// Sorted, a valid order reads 0, 1, 2 and so on: {2, 0, 1} passes for a count of 3, {0, 0, 2}
// fails at i = 1, and {0, 1} fails on its size.
bool IsOrderOf(const std::vector<std::size_t>& order, std::size_t count) {
  std::vector<std::size_t> sorted = order;
  std::sort(sorted.begin(), sorted.end());
  for (std::size_t i = 0; i < sorted.size(); ++i) {
    if (sorted[i] != i) return false;
  }
  return sorted.size() == count;
}

// Indexes without a check, so the order must have passed IsOrderOf.
template <class T>
std::vector<T> InOrder(const std::vector<T>& items, const std::vector<std::size_t>& order) {
  std::vector<T> result;
  for (std::size_t from : order)
    result.push_back(items[from]);
  return result;
}

}  // namespace

TTruthTable Rearranged(const TTruthTable& table, const std::vector<std::size_t>& inputOrder,
                       const std::vector<std::size_t>& outputOrder) {
  if (!IsOrderOf(inputOrder, table.InputCount()) || !IsOrderOf(outputOrder, table.OutputCount()))
    throw std::invalid_argument("an order names every input and output once");
  TTruthTable result(InOrder(table.Inputs(), inputOrder), InOrder(table.Outputs(), outputOrder));
  const std::size_t inputs = table.InputCount();
  for (std::size_t row = 0; row < result.RowCount(); ++row) {
    // The old row is rebuilt bit by bit: with two inputs and inputOrder {1, 0}, new row 01 has new
    // input 1 set, which was old input 0, so the value comes from old row 10.
    std::size_t old = 0;
    for (std::size_t i = 0; i < inputs; ++i) {
      if (result.InputIn(row, i)) old |= std::size_t{1} << (inputs - 1 - inputOrder[i]);
    }
    for (std::size_t o = 0; o < outputOrder.size(); ++o)
      result.Set(row, o, table.At(old, outputOrder[o]));
  }
  return result;
}

TTruthTable Renamed(const TTruthTable& table, std::vector<std::string> inputs,
                    std::vector<std::string> outputs) {
  if (inputs.size() != table.InputCount() || outputs.size() != table.OutputCount())
    throw std::invalid_argument("every input and output needs a name");
  // One set serves both lists, so an input and an output cannot share a name either.
  std::set<std::string> names;
  for (const auto* list : {&inputs, &outputs}) {
    for (const std::string& name : *list) {
      if (name.empty()) throw std::invalid_argument("a name cannot be empty");
      if (!names.insert(name).second)
        throw std::invalid_argument("the name " + name + " is used twice");
    }
  }
  TTruthTable result(std::move(inputs), std::move(outputs));
  for (std::size_t row = 0; row < table.RowCount(); ++row) {
    for (std::size_t o = 0; o < table.OutputCount(); ++o)
      result.Set(row, o, table.At(row, o));
  }
  return result;
}

}  // namespace velmora
