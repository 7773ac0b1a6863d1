// Rearranging and renaming a table keeps its function: each row's outputs follow its inputs.

#include <gtest/gtest.h>

#include <random>

#include "analysis/AnalysisTestSupport.h"
#include "analysis/cTableEdit.h"

namespace velmora {
namespace {

TEST(TableEditTest, RearrangedInputsAndOutputsKeepTheFunction) {
  std::mt19937 random(17);
  const TTruthTable table = test::RandomTable(random, 4, 3);
  // Each entry is the old index of what goes to that new place, so {2, 0, 3, 1} puts C first.
  const std::vector<std::size_t> inputOrder{2, 0, 3, 1}, outputOrder{1, 2, 0};
  const TTruthTable moved = Rearranged(table, inputOrder, outputOrder);
  ASSERT_EQ(moved.Inputs(), (std::vector<std::string>{"C", "A", "D", "B"}));
  ASSERT_EQ(moved.Outputs(), (std::vector<std::string>{"F2", "F3", "F1"}));
  for (std::size_t row = 0; row < table.RowCount(); ++row) {
    // The row of moved that gives each input the value it has in row.
    std::size_t at = 0;
    // The first input is the highest bit of a row number. Row 8 has only A set; in the order C, A,
    // D, B that reads 0100, row 4.
    for (std::size_t i = 0; i < 4; ++i)
      at = at * 2 + (table.InputIn(row, inputOrder[i]) ? 1 : 0);
    for (std::size_t o = 0; o < 3; ++o)
      EXPECT_EQ(moved.At(at, o), table.At(row, outputOrder[o])) << row;
  }
  // These are the inverse orders: A now stands at place 1, B at 3, C at 0 and D at 2.
  EXPECT_EQ(Rearranged(moved, {1, 3, 0, 2}, {2, 0, 1}), table);  // and back
  EXPECT_THROW(Rearranged(table, {0, 0, 1, 2}, {0, 1, 2}), std::invalid_argument);
  EXPECT_THROW(Rearranged(table, {0, 1, 2, 3}, {0, 1}), std::invalid_argument);
}

TEST(TableEditTest, RenamingKeepsTheValuesAndRefusesClashes) {
  std::mt19937 random(19);
  const TTruthTable table = test::RandomTable(random, 2, 1);
  const TTruthTable renamed = Renamed(table, {"X", "Y"}, {"Z"});
  // Equality takes in the names too, so the original ones are given back before comparing.
  EXPECT_EQ(Renamed(renamed, {"A", "B"}, {"F1"}), table);
  EXPECT_THROW(Renamed(table, {"X", "X"}, {"Z"}), std::invalid_argument);
  // Inputs and outputs share one set of names, so X may not serve as both.
  EXPECT_THROW(Renamed(table, {"X", "Y"}, {"X"}), std::invalid_argument);
  EXPECT_THROW(Renamed(table, {"X", ""}, {"Z"}), std::invalid_argument);
  EXPECT_THROW(Renamed(table, {"X"}, {"Z"}), std::invalid_argument);
}

}  // namespace
}  // namespace velmora
