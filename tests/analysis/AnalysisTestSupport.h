#pragma once

// AnalysisTestSupport.h: tables for the analysis suites: built from row lists, or drawn at random
// from a fixed seed.

#include <cstdint>
#include <initializer_list>
#include <random>
#include <string>
#include <vector>

#include "analysis/cTruthTable.h"

namespace velmora::test {

inline std::vector<std::string> Letters(std::size_t count) {
  std::vector<std::string> names;
  for (std::size_t i = 0; i < count; ++i)
    names.push_back(std::string(1, static_cast<char>('A' + i)));
  return names;
}

// One output F: 1 in the rows `ones`, don't care in `free`, 0 elsewhere.
inline TTruthTable TableOf(std::size_t inputs, std::initializer_list<std::size_t> ones,
                           std::initializer_list<std::size_t> free = {}) {
  TTruthTable table(Letters(inputs), {"F"});
  for (std::size_t row : ones)
    table.Set(row, 0, TTableValue::One);
  for (std::size_t row : free)
    table.Set(row, 0, TTableValue::DontCare);
  return table;
}

// Each value 1 with chance `ones`, don't care with chance `free`.
inline TTruthTable RandomTable(std::mt19937& random, std::size_t inputs, std::size_t outputs,
                               double ones = 0.45, double free = 0.1) {
  std::vector<std::string> names;
  for (std::size_t i = 0; i < outputs; ++i)
    names.push_back("F" + std::to_string(i + 1));
  TTruthTable table(Letters(inputs), names);
  std::uniform_real_distribution<double> draw(0, 1);
  for (std::size_t row = 0; row < table.RowCount(); ++row) {
    for (std::size_t output = 0; output < outputs; ++output) {
      const double d = draw(random);
      table.Set(row, output,
                d < free          ? TTableValue::DontCare
                : d < free + ones ? TTableValue::One
                                  : TTableValue::Zero);
    }
  }
  return table;
}

}  // namespace velmora::test
