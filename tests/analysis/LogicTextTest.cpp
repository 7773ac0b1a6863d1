// Tables from typed expressions and from table text, and the errors that say where text is wrong.

#include <gtest/gtest.h>

#include <random>

#include "analysis/AnalysisTestSupport.h"
#include "analysis/cLogicText.h"

namespace velmora {
namespace {

// The rows in which the one output is 1.
std::vector<std::size_t> Ones(const TTruthTable& table) {
  // Row numbers come out in ascending order, ready to compare with a written list. A row number
  // read in binary gives the inputs, the first one most significant: over A, B, C, row 5 (101) has
  // A and C on. Don't cares are left out.
  std::vector<std::size_t> rows;
  for (std::size_t row = 0; row < table.RowCount(); ++row)
    if (table.At(row, 0) == TTableValue::One) rows.push_back(row);
  return rows;
}

// The first four cases write one function in different signs and must give the same rows: A·B'
// holds in rows 4 and 5, C in 1, 3, 5 and 7. The later ones fix precedence: "A ^ B C" lacks row 7
// because B·C is formed first and then cancels A.
TEST(LogicTextTest, ExpressionsInEveryNotationGiveTheirTable) {
  const struct {
    // The dot is spelt as its two UTF-8 bytes. The literal is split after it because a B straight
    // after the escape would be read as another hex digit.
    const char* Text;
    std::vector<std::size_t> Ones;  // over A, B, C
  } cases[] = {
      {"A\xC2\xB7"
       "B' + C",
       {1, 3, 4, 5, 7}},
      {"A*!B + C", {1, 3, 4, 5, 7}},
      {"A & ~B | C", {1, 3, 4, 5, 7}},
      {"A B' + C", {1, 3, 4, 5, 7}},  // side by side
      {"A'B", {2, 3}},
      {"A(B + C)", {5, 6, 7}},
      {"(A + B)'", {0, 1}},
      {"A''", {4, 5, 6, 7}},
      {"!(A | B) & C", {1}},
      {"A ^ B", {2, 3, 4, 5}},
      {"A + B C", {3, 4, 5, 6, 7}},       // AND binds tighter than OR
      {"A ^ B C", {3, 4, 5, 6}},          // and than XOR
      {"A + B ^ C", {1, 2, 4, 5, 6, 7}},  // XOR tighter than OR
      {"0", {}},
      {"1", {0, 1, 2, 3, 4, 5, 6, 7}},
      {"C + 0", {1, 3, 5, 7}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Text);
    // The table has all three inputs even where the expression uses fewer, so "A'B" holds in two
    // rows, 2 and 3, one for each value of C.
    const TTruthTable table = TableFromExpressions(test::Letters(3), {{"F", c.Text}});
    EXPECT_EQ(Ones(table), c.Ones);
  }
}

TEST(LogicTextTest, EachOutputHasItsExpression) {
  const TTruthTable table = TableFromExpressions(
      {"A", "B", "Cin"}, {{"S", "A ^ B ^ Cin"}, {"Cout", "A B + Cin (A ^ B)"}});
  ASSERT_EQ(table.Outputs(), (std::vector<std::string>{"S", "Cout"}));
  for (std::size_t row = 0; row < 8; ++row) {
    // The sum of the three input bits is the reference for both outputs: row 3 (011) gives 2, so S
    // is 0 and Cout is 1.
    const std::size_t sum = (row & 1) + ((row >> 1) & 1) + ((row >> 2) & 1);
    EXPECT_EQ(table.At(row, 0), sum % 2 ? TTableValue::One : TTableValue::Zero);
    EXPECT_EQ(table.At(row, 1), sum >= 2 ? TTableValue::One : TTableValue::Zero);
  }
  // Names come in order of first appearance and once each, though B occurs twice; the negation is
  // not part of the name.
  EXPECT_EQ(NamesInExpression("Cin·(B + A') ^ B"), (std::vector<std::string>{"Cin", "B", "A"}));
}

TEST(LogicTextTest, ABadExpressionSaysWhereAndWhy) {
  const struct {
    const char* Text;
    // Counted in characters from 1, not in bytes. An expression that ends too soon is faulted one
    // past its last character: "A +" has three, so the error is at 4.
    std::size_t Column;
    const char* Says;
  } cases[] = {
      {"A +", 4, "ends"},
      {"A + B)", 6, "unexpected ')'"},
      {"(A + B", 7, "not closed"},
      {"A + D", 5, "no input named D"},
      {"AB", 1, "no input named AB"},
      {"A + 2", 5, "'2'"},
      {"A + 10", 5, "'10'"},
      {"", 1, "empty"},
      {"A # B", 3, "unexpected '#'"},
      {"A\xC2\xB7(B + Q)", 8, "no input named Q"},  // the dot is one character
      {"A\xC2\xB7\xC2\xB7"
       "B",
       3, "unexpected '\xC2\xB7'"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Text);
    try {
      TableFromExpressions(test::Letters(3), {{"F", "A"}, {"G", c.Text}});
      ADD_FAILURE() << "no error";
    } catch (const ELogicText& error) {
      // The bad expression is the second in the list, after a good one, and the line says which of
      // them is wrong.
      EXPECT_EQ(error.Line, 2u);
      EXPECT_EQ(error.Column, c.Column);
      EXPECT_NE(std::string(error.what()).find(c.Says), std::string::npos) << error.what();
    }
  }
}

// Long chains and runs of negations are flat; only parentheses nest, and not without end.
TEST(LogicTextTest, LongExpressionsParseAndDeepNestingIsRefused) {
  // Amounts to A·C + B·C however often the last term is repeated, so the result can be checked
  // against a short formula.
  std::string chain = "A C";
  for (int i = 0; i < 50000; ++i)
    chain += " + B C";
  // There are 100001 signs before the A and 100000 after it, an odd number in all, so what remains
  // is a single negation.
  std::string negations(100001, '!');
  negations.append("A").append(100000, '\'');
  const TTruthTable table =
      TableFromExpressions(test::Letters(3), {{"F", chain}, {"G", negations}});
  for (std::size_t row = 0; row < 8; ++row) {
    const bool a = row & 4, b = row & 2, c = row & 1;
    EXPECT_EQ(table.At(row, 0) == TTableValue::One, (a && c) || (b && c)) << row;
    EXPECT_EQ(table.At(row, 1) == TTableValue::One, !a) << row;
  }
  std::string deep(100000, '(');
  deep.append("A").append(100000, ')');
  try {
    TableFromExpressions(test::Letters(1), {{"F", deep}});
    ADD_FAILURE() << "no error";
  } catch (const ELogicText& error) {
    // A hundred open parentheses are accepted and the 101st is refused, at its own column. The
    // case of exactly 100 below checks the other side of the limit.
    EXPECT_EQ(error.Column, 101u);
    EXPECT_NE(std::string(error.what()).find("nest deeper"), std::string::npos);
  }
  std::string fine(100, '(');
  fine.append("A").append(100, ')');
  EXPECT_NO_THROW(TableFromExpressions(test::Letters(1), {{"F", fine}}));
}

TEST(LogicTextTest, TableTextReadsBackWhatItWrites) {
  std::mt19937 random(3);
  const TTruthTable table = test::RandomTable(random, 4, 3);
  // The random table also draws don't cares, so all three values can take part in the round trip.
  EXPECT_EQ(TableFromText(TableText(table)), table);
  // Without names, packed digits, rows out of order, comments and blank lines.
  const TTruthTable read = TableFromText("# XOR with a don't care\n\n11|x\n00|0\n10 | 1\n01|1\n");
  // Text without a header line gets made-up names: letters for the inputs, F and a number for the
  // outputs.
  EXPECT_EQ(read.Inputs(), (std::vector<std::string>{"A", "B"}));
  EXPECT_EQ(read.Outputs(), (std::vector<std::string>{"F1"}));
  const TTableValue expected[] = {TTableValue::Zero, TTableValue::One, TTableValue::One,
                                  TTableValue::DontCare};
  // The rows land by their input bits, not by their place in the text: "11|x" is read first but
  // fills row 3.
  for (std::size_t row = 0; row < 4; ++row)
    EXPECT_EQ(read.At(row, 0), expected[row]);
}

TEST(LogicTextTest, BadTableTextSaysWhichLine) {
  const struct {
    const char* Text;
    // Lines count from 1 and include header and comment lines. A fault known only at the end of
    // the text is placed one past the last line: the table lacking row 10 has four lines and is
    // faulted at 5. Without a header the first row sets the number of inputs and outputs, so a
    // later row of another width is the one at fault.
    std::size_t Line;
    const char* Says;
  } cases[] = {
      {"A B | F\n0 0 | 1\n0 0 | 0\n", 3, "comes twice"},
      {"A B | F\n0 0 | 1\n0 1 | 0\n1 1 | 0\n", 5, "row 10 is missing"},
      {"0 0 | 1\n0 1 | 2\n", 2, "not 2"},
      {"0 0 | 1\n0 1 1 | 0\n", 2, "needs 2 inputs and 1 outputs"},
      {"0 0 1\n", 1, "one '|'"},
      {"# nothing\n", 2, "no rows"},
      {"0 x | 1\n", 1, "not x"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Text);
    try {
      TableFromText(c.Text);
      ADD_FAILURE() << "no error";
    } catch (const ELogicText& error) {
      EXPECT_EQ(error.Line, c.Line);
      EXPECT_NE(std::string(error.what()).find(c.Says), std::string::npos) << error.what();
    }
  }
}

}  // namespace
}  // namespace velmora
