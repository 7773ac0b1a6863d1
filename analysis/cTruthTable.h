#pragma once

// cTruthTable.h: TTruthTable, a combinational function written out: named inputs, named outputs,
// and each output's value (0, 1 or "don't care") for every combination of the inputs.
//
// Layer: the combinational analysis, on the circuit files; plain C++.
//
// Row r gives input i the value of bit (InputCount() - 1 - i) of r, so that the first input is
// the most significant: rows run 000, 001, 010, ... as a textbook lists them.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace velmora {

enum class TTableValue : std::uint8_t { Zero, One, DontCare };

// The most inputs a table is made for: 2^20 rows.
inline constexpr std::size_t kMaxTableInputs = 20;

class TTruthTable {
 public:
  TTruthTable() = default;
  // A table of the inputs and outputs named, every value 0. Throws std::invalid_argument past
  // kMaxTableInputs inputs.
  TTruthTable(std::vector<std::string> inputs, std::vector<std::string> outputs);

  const std::vector<std::string>& Inputs() const { return inputs_; }
  const std::vector<std::string>& Outputs() const { return outputs_; }
  std::size_t InputCount() const { return inputs_.size(); }
  std::size_t OutputCount() const { return outputs_.size(); }
  std::size_t RowCount() const { return std::size_t{1} << inputs_.size(); }

  // The value of input `input` in row `row`.
  bool InputIn(std::size_t row, std::size_t input) const {
    return ((row >> (inputs_.size() - 1 - input)) & 1) != 0;
  }
  TTableValue At(std::size_t row, std::size_t output) const {
    return values_[row * outputs_.size() + output];
  }
  void Set(std::size_t row, std::size_t output, TTableValue value) {
    values_[row * outputs_.size() + output] = value;
  }

  bool operator==(const TTruthTable& other) const = default;

 private:
  std::vector<std::string> inputs_;
  std::vector<std::string> outputs_;
  std::vector<TTableValue> values_;  // row by row, an output after another
};

}  // namespace velmora
