// The minimal forms: equal to the table wherever it cares, and as small as a brute-force search
// over every cube finds (fewest terms, then fewest literals).

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <random>

#include "analysis/AnalysisTestSupport.h"
#include "analysis/cLogicText.h"
#include "analysis/cMinimise.h"

namespace velmora {
namespace {

using test::RandomTable;
using test::TableOf;

// A don't-care row is wanted for neither setting of ones, so the negation of this function is not
// the same as asking for the opposite value. Callers that look for forbidden rows therefore pass
// !ones instead of negating the result.
bool Wanted(const TTruthTable& table, std::size_t output, std::uint32_t row, bool ones) {
  return table.At(row, output) == (ones ? TTableValue::One : TTableValue::Zero);
}

// ASSERT_EQ returns from this helper alone at the first wrong row, so the calling test carries on
// with its other checks.
void ExpectEquivalent(const TTruthTable& table, std::size_t output, const TMinimalForm& form) {
  for (std::uint32_t row = 0; row < table.RowCount(); ++row) {
    const TTableValue value = table.At(row, output);
    if (value == TTableValue::DontCare) continue;
    ASSERT_EQ(form.ValueIn(row), value == TTableValue::One) << "row " << row;
  }
}

// The defaulted comparison goes through the members in the order they are declared, so Terms
// decides and Literals only breaks ties: {2, 9} is cheaper than {3, 6}. Swapping the two members
// would change what counts as minimal.
struct TCost {
  std::size_t Terms;
  int Literals;
  auto operator<=>(const TCost&) const = default;
};

// The cheapest cover, searched exhaustively: every cube of 3^n that avoids the rows to keep
// clear, the primes among them (no cheaper cover needs another cube), and a depth-first search
// that covers the lowest open row by each prime in turn.
TCost BruteForceCost(const TTruthTable& table, std::size_t output, bool ones) {
  // Sets of rows are held below as the bits of a 64-bit word, which limits this search to six
  // inputs.
  const std::size_t n = table.InputCount();
  const std::uint32_t full = (1u << n) - 1;
  std::vector<TImplicant> cubes;
  for (std::uint32_t mask = 0; mask <= full; ++mask) {
    // Steps down through every subset of mask: for 0b101 the values are 101, 100, 001 and 000. The
    // exit at zero has to sit inside the loop, since (0 - 1) & mask would start again at mask and
    // never end.
    for (std::uint32_t value = mask;; value = (value - 1) & mask) {
      bool clear = true;
      // Only rows of the opposite value rule a cube out; it may cover don't-care rows freely.
      for (std::uint32_t row = 0; row <= full; ++row)
        clear = clear && !((row & mask) == value && Wanted(table, output, row, !ones));
      if (clear) cubes.push_back({mask, value});
      if (value == 0) break;
    }
  }
  std::vector<TImplicant> primes;
  for (const TImplicant& cube : cubes) {
    // A cube lies inside another when the other fixes a proper subset of its inputs to the same
    // values. {0b110, 0b100} lies inside {0b100, 0b100}, which covers more rows with one literal
    // fewer.
    const bool inside = std::any_of(cubes.begin(), cubes.end(), [&](const TImplicant& other) {
      return other.Mask != cube.Mask && (other.Mask & cube.Mask) == other.Mask &&
             (cube.Value & other.Mask) == other.Value;
    });
    if (!inside) primes.push_back(cube);
  }
  // Don't-care rows are left out, so no cover has to reach them; a table of nothing else leaves
  // want at 0 and costs {0, 0}.
  std::uint64_t want = 0;
  for (std::uint32_t row = 0; row <= full; ++row)
    if (Wanted(table, output, row, ones)) want |= std::uint64_t{1} << row;
  std::vector<std::uint64_t> rowsOf;
  for (const TImplicant& prime : primes) {
    std::uint64_t rows = 0;
    for (std::uint32_t row = 0; row <= full; ++row)
      if (prime.Covers(row)) rows |= std::uint64_t{1} << row;
    rowsOf.push_back(rows);
  }
  // A chosen prime's rows are no longer open, so no prime is picked twice on one path. A full
  // cover thus has at most primes.size() terms and beats this starting bound.
  TCost best{primes.size() + 1, 0};
  auto search = [&](auto& self, std::uint64_t open, TCost cost) -> void {
    // The cost only grows further down a branch, so one that already equals the best can be
    // dropped too.
    if (cost >= best) return;
    if (open == 0) {
      best = cost;
      return;
    }
    // Isolates the lowest set bit, 0b0110 giving 0b0010. Any cover must contain some prime over
    // that row, so trying just those primes misses none.
    const std::uint64_t lowest = open & (~open + 1);
    for (std::size_t i = 0; i < primes.size(); ++i) {
      if ((rowsOf[i] & lowest) != 0)
        self(self, open & ~rowsOf[i], {cost.Terms + 1, cost.Literals + primes[i].Literals()});
    }
  };
  search(search, want, {0, 0});
  return best;
}

struct TTextbookCase {
  const char* Name;
  TTruthTable Table;
  TCost Sum;
  TCost Product;
};

TEST(MinimiseTest, TextbookFunctionsReachTheirKnownMinimum) {
  // The constants follow from the empty forms: a sum without terms is 0 and one term without
  // literals makes it 1, while for a product it is the other way round.
  const TTextbookCase cases[] = {
      {"majority", TableOf(3, {3, 5, 6, 7}), {3, 6}, {3, 6}},
      {"three-input parity", TableOf(3, {1, 2, 4, 7}), {4, 12}, {4, 12}},
      // Two covers of three terms and no essential prime: Petrick's method has to choose.
      {"cyclic", TableOf(3, {0, 1, 2, 5, 6, 7}), {3, 6}, {2, 6}},
      {"with don't cares", TableOf(4, {1, 3, 7, 11, 15}, {0, 2, 5}), {2, 4}, {2, 3}},
      {"segment a of a BCD decoder",
       TableOf(4, {0, 2, 3, 5, 6, 7, 8, 9}, {10, 11, 12, 13, 14, 15}),
       {4, 6},
       {2, 7}},
      {"four inputs", TableOf(4, {0, 1, 2, 5, 6, 7, 8, 9, 10, 14}), {3, 7}, {3, 9}},
      {"constant 1", TableOf(2, {0, 1, 2, 3}), {1, 0}, {0, 0}},
      {"constant 0", TableOf(2, {}), {0, 0}, {1, 0}},
      {"all don't care", TableOf(2, {}, {0, 1, 2, 3}), {0, 0}, {0, 0}},
  };
  for (const TTextbookCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const TMinimalForm sum = MinimalSum(c.Table, 0);
    const TMinimalForm product = MinimalProduct(c.Table, 0);
    ExpectEquivalent(c.Table, 0, sum);
    ExpectEquivalent(c.Table, 0, product);
    // The outer parentheses keep the preprocessor from splitting the macro argument at the comma
    // inside the braces.
    EXPECT_EQ((TCost{sum.Terms.size(), sum.LiteralCount()}), c.Sum);
    EXPECT_EQ((TCost{product.Terms.size(), product.LiteralCount()}), c.Product);
    EXPECT_TRUE(sum.Exact && product.Exact);
  }
}

TEST(MinimiseTest, RandomTablesAreAsSmallAsTheBruteForceFinds) {
  std::mt19937 random(20261219);
  for (int trial = 0; trial < 150; ++trial) {
    // The input count and the fourth argument below both follow from trial % 10, so ten settings
    // recur fifteen times each with fresh random values. Five inputs at most keep the exhaustive
    // search within its row word.
    const std::size_t inputs = 1 + static_cast<std::size_t>(trial % 5);
    const TTruthTable table = RandomTable(random, inputs, 1, 0.2 + 0.05 * (trial % 10), 0.15);
    SCOPED_TRACE(TableText(table));
    // The terms of a product of sums are cubes of rows where a factor is 0, so its cost is checked
    // by covering the zeros.
    for (bool ones : {true, false}) {
      const TMinimalForm form = ones ? MinimalSum(table, 0) : MinimalProduct(table, 0);
      ExpectEquivalent(table, 0, form);
      EXPECT_EQ((TCost{form.Terms.size(), form.LiteralCount()}), BruteForceCost(table, 0, ones))
          << (ones ? "sum of products" : "product of sums");
    }
  }
}

// Beyond the exact limit: still equal to the table, each term a prime (no literal can go) and
// none redundant.
TEST(MinimiseTest, TheHeuristicGivesAnIrredundantCoverOfPrimes) {
  std::mt19937 random(7);
  TTruthTable parity(test::Letters(10), {"P"});
  for (std::uint32_t row = 0; row < parity.RowCount(); ++row)
    parity.Set(row, 0, std::popcount(row) % 2 == 1 ? TTableValue::One : TTableValue::Zero);
  // Elements in braces are evaluated from left to right, so the two tables draw from random in a
  // fixed order.
  const TTruthTable tables[] = {RandomTable(random, 9, 1, 0.3, 0.2),
                                RandomTable(random, 10, 1, 0.7, 0.05), parity};
  for (const TTruthTable& table : tables) {
    for (bool ones : {true, false}) {
      const TMinimalForm form = ones ? MinimalSum(table, 0) : MinimalProduct(table, 0);
      ExpectEquivalent(table, 0, form);
      // Shows that these tables do take the inexact path, which the checks below are meant for.
      EXPECT_FALSE(form.Exact);
      auto coversUnwanted = [&](const TImplicant& cube) {
        for (std::uint32_t row = 0; row < table.RowCount(); ++row)
          if (cube.Covers(row) && Wanted(table, 0, row, !ones)) return true;
        return false;
      };
      for (std::size_t t = 0; t < form.Terms.size(); ++t) {
        const TImplicant term = form.Terms[t];
        for (std::uint32_t bits = term.Mask; bits != 0; bits &= bits - 1) {
          const std::uint32_t bit = bits & (~bits + 1);
          // The bit is cleared in Value as well, to keep Value within Mask. If the widened cube
          // met no row of the opposite value, the literal was not needed.
          EXPECT_TRUE(coversUnwanted({term.Mask & ~bit, term.Value & ~bit})) << "not a prime";
        }
        TMinimalForm without = form;
        without.Terms.erase(without.Terms.begin() + static_cast<long>(t));
        bool stillEqual = true;
        // Don't-care rows are skipped, because a term that matters only there is still redundant.
        for (std::uint32_t row = 0; row < table.RowCount(); ++row)
          if (Wanted(table, 0, row, true) || Wanted(table, 0, row, false))
            stillEqual = stillEqual && without.ValueIn(row) == Wanted(table, 0, row, true);
        EXPECT_FALSE(stillEqual) << "a redundant term";
      }
    }
  }
  // Of the 1024 rows 512 have odd parity, and no two of them differ in a single input, so none can
  // share a term.
  EXPECT_EQ(MinimalSum(parity, 0).Terms.size(), 512u);
}

TEST(MinimiseTest, FormsReadInPlainNotationAndInVerilog) {
  const std::vector<std::string> abc{"A", "B", "Cin"};
  // The first name belongs to the highest mask bit: with three names 0b100 is A and 0b001 is Cin.
  // In a product the value bits read inverted, so {0b110, 0b010} is the factor A + B', which is 0
  // just when A is 0 and B is 1.
  struct TCase {
    TMinimalForm Form;
    const char* Plain;
    const char* Verilog;
  };
  // The literals are split after \xB7 because a hex escape takes in every hex digit that follows,
  // and B and C are such digits.
  const TCase cases[] = {
      {{TFormKind::SumOfProducts, {{0b110, 0b100}, {0b001, 0b001}}},
       "A\xC2\xB7"
       "B' + Cin",
       "(A & ~B) | Cin"},
      {{TFormKind::SumOfProducts, {{0b011, 0b001}}},
       "B'\xC2\xB7"
       "Cin",
       "~B & Cin"},
      {{TFormKind::ProductOfSums, {{0b110, 0b010}, {0b001, 0b000}}},
       "(A + B')\xC2\xB7"
       "Cin",
       "(A | ~B) & Cin"},
      {{TFormKind::ProductOfSums, {{0b101, 0b101}}}, "A' + Cin'", "~A | ~Cin"},
      {{TFormKind::SumOfProducts, {}}, "0", "1'b0"},
      {{TFormKind::SumOfProducts, {{0, 0}}}, "1", "1'b1"},
      {{TFormKind::ProductOfSums, {}}, "1", "1'b1"},
      {{TFormKind::ProductOfSums, {{0, 0}}}, "0", "1'b0"},
  };
  for (const TCase& c : cases) {
    EXPECT_EQ(PlainText(c.Form, abc), c.Plain);
    EXPECT_EQ(VerilogText(c.Form, abc), c.Verilog);
  }
  // A name that is no Verilog identifier is written escaped.
  EXPECT_EQ(VerilogText({TFormKind::SumOfProducts, {{0b10, 0}, {0b01, 0b01}}}, {"2x", "b"}),
            "~\\2x  | b");
}

TEST(MinimiseTest, TermsComeInReadingOrder) {
  const TTruthTable majority = TableOf(3, {3, 5, 6, 7});
  EXPECT_EQ(PlainText(MinimalSum(majority, 0), majority.Inputs()),
            "A\xC2\xB7"
            "B + A\xC2\xB7"
            "C + B\xC2\xB7"
            "C");
  // Rows 0 to 3 have A and B both 0 and rows 12 to 15 have both 1, so C and D drop out. The plain
  // literals come first although their rows have the higher numbers.
  const TTruthTable table = TableOf(4, {0, 1, 2, 3, 12, 13, 14, 15});
  EXPECT_EQ(PlainText(MinimalSum(table, 0), table.Inputs()),
            "A\xC2\xB7"
            "B + A'\xC2\xB7"
            "B'");
}

}  // namespace
}  // namespace velmora
