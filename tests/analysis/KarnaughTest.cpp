// Karnaugh maps: every row of the table in one cell, neighbours one input apart, and each term of
// the form a group of exactly the cells it covers.

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <random>

#include "analysis/AnalysisTestSupport.h"
#include "analysis/cKarnaugh.h"

namespace velmora {
namespace {

// Builds Karnaugh maps from truth tables and holds them against the tables they came from, first
// cell by cell and then group by group. A test makes a table, has MinimalSum or MinimalProduct
// reduce it to a form, and hands table, output index and form to MakeKarnaughMap. TableRowAt
// carries the checks: it turns a cell of map, row and column back into a table row number, which
// then indexes the table and the bookkeeping vectors. The tests share no state, and the random
// tables come from a fixed seed, so a failure repeats.
TEST(KarnaughTest, CellsHoldEveryRowOnceWithNeighboursOneInputApart) {
  std::mt19937 random(11);
  const struct {
    std::size_t Inputs, Maps, Rows, Columns;
  } shapes[] = {{2, 1, 2, 2}, {3, 1, 2, 4}, {4, 1, 4, 4}, {5, 2, 4, 4}, {6, 4, 4, 4}};
  for (const auto& shape : shapes) {
    SCOPED_TRACE(shape.Inputs);
    const TTruthTable table = test::RandomTable(random, shape.Inputs, 1);
    const TKarnaughMap map = MakeKarnaughMap(table, 0, MinimalSum(table, 0));
    ASSERT_EQ(map.MapCount(), shape.Maps);
    ASSERT_EQ(map.Rows, shape.Rows);
    ASSERT_EQ(map.Columns, shape.Columns);
    EXPECT_EQ(map.MapInputs.size() + map.RowInputs.size() + map.ColumnInputs.size(), shape.Inputs);
    // Counts the cells that lead to each table row. All counts being 1 at the end means that no
    // row is shown twice and none is left out.
    std::vector<int> seen(table.RowCount(), 0);
    for (std::size_t m = 0; m < map.MapCount(); ++m) {
      for (std::size_t r = 0; r < map.Rows; ++r) {
        for (std::size_t c = 0; c < map.Columns; ++c) {
          const std::size_t row = map.TableRowAt({m, r, c});
          ++seen[row];
          EXPECT_EQ(map.ValueAt({m, r, c}), table.At(row, 0));
          // Right and down, wrapping round the edges.
          const std::size_t right = map.TableRowAt({m, r, (c + 1) % map.Columns});
          const std::size_t down = map.TableRowAt({m, (r + 1) % map.Rows, c});
          // The XOR keeps the inputs in which two cells differ, so one set bit means adjacent.
          // With columns 00, 01, 11, 10 the step from 10 back to 00 also changes one bit, which is
          // why the wrap is tested too.
          EXPECT_EQ(std::popcount(row ^ right), 1);
          EXPECT_EQ(std::popcount(row ^ down), 1);
          // The labels are the cell's bits of the inputs along each side.
          const std::size_t columnBits = map.ColumnInputs.size();
          // The column inputs are the low bits of the row number and the row inputs the bits above
          // them. With four inputs, row 7 (0111) stands in the column labelled 11 and the row
          // labelled 01.
          EXPECT_EQ(std::stoul(map.ColumnLabels[c], nullptr, 2), row & ((1u << columnBits) - 1));
          EXPECT_EQ(std::stoul(map.RowLabels[r], nullptr, 2),
                    (row >> columnBits) & ((1u << map.RowInputs.size()) - 1));
        }
      }
    }
    EXPECT_TRUE(std::all_of(seen.begin(), seen.end(), [](int n) { return n == 1; }));
  }
  EXPECT_EQ(MakeKarnaughMap(test::TableOf(4, {}), 0, {}).ColumnLabels,
            (std::vector<std::string>{"00", "01", "11", "10"}));
}

TEST(KarnaughTest, GroupsAreTheCellsOfTheirTerms) {
  // Five inputs: the groups of A'·B'... reach across both maps where a term leaves A out.
  const TTruthTable tables[] = {test::TableOf(3, {3, 5, 6, 7}),
                                test::TableOf(4, {0, 2, 8, 10, 5, 7, 13, 15}),
                                test::TableOf(5, {0, 2, 8, 10, 16, 18, 24, 26, 31}, {15})};
  for (const TTruthTable& table : tables) {
    for (const TMinimalForm& form : {MinimalSum(table, 0), MinimalProduct(table, 0)}) {
      const TKarnaughMap map = MakeKarnaughMap(table, 0, form);
      ASSERT_EQ(map.Groups.size(), form.Terms.size());
      // A sum of products groups the ones, a product of sums the zeros.
      const TTableValue shown =
          form.Kind == TFormKind::SumOfProducts ? TTableValue::One : TTableValue::Zero;
      std::vector<bool> grouped(table.RowCount(), false);
      for (std::size_t g = 0; g < map.Groups.size(); ++g) {
        const TMapGroup& group = map.Groups[g];
        EXPECT_EQ(group.Term, g);
        // Each input that a term leaves out doubles its group: in the majority function the term
        // A·B has two literals of three inputs, so it covers two cells, rows 6 and 7.
        EXPECT_EQ(group.Cells.size(),
                  std::size_t{1} << (table.InputCount() - form.Terms[g].Literals()));
        for (const TMapCell& cell : group.Cells) {
          const std::size_t row = map.TableRowAt(cell);
          EXPECT_TRUE(form.Terms[g].Covers(static_cast<std::uint32_t>(row)));
          // Only the opposite value is ruled out, because a group may take in don't cares to grow
          // larger.
          EXPECT_NE(map.ValueAt(cell),
                    shown == TTableValue::One ? TTableValue::Zero : TTableValue::One);
          grouped[row] = true;
        }
      }
      // The converse of the check above: a cell with the shown value must lie in some group, while
      // a don't care may stay ungrouped.
      for (std::size_t row = 0; row < table.RowCount(); ++row)
        EXPECT_TRUE(table.At(row, 0) != shown || grouped[row]) << "row " << row << " ungrouped";
    }
  }
  // Colours tell neighbouring groups apart.
  const TTruthTable majority = test::TableOf(3, {3, 5, 6, 7});
  const TKarnaughMap map = MakeKarnaughMap(majority, 0, MinimalSum(majority, 0));
  // The majority function needs three terms, A·B, A·C and B·C, whose groups all meet in row 7, so
  // there are three groups to index here.
  EXPECT_NE(map.Groups[0].Colour, map.Groups[1].Colour);
  EXPECT_NE(map.Groups[1].Colour, map.Groups[2].Colour);
}

TEST(KarnaughTest, OnlyTwoToSixInputsMakeAMap) {
  // One and seven inputs lie just outside the accepted range at either end.
  EXPECT_THROW(MakeKarnaughMap(test::TableOf(1, {1}), 0, {}), std::invalid_argument);
  EXPECT_THROW(MakeKarnaughMap(test::TableOf(7, {1}), 0, {}), std::invalid_argument);
}

}  // namespace
}  // namespace velmora
