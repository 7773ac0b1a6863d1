#pragma once

// cMinimise.h: TImplicant, TMinimalForm and the minimal sum of products or product of sums of
// one output of a truth table, with its text in plain notation and in Verilog.
//
// Layer: the combinational analysis; plain C++.
//
// Up to kExactInputs inputs the forms are exact: Quine-McCluskey finds the prime implicants and
// Petrick's method, searched depth first with bounds, picks the cheapest cover (fewest terms,
// then fewest literals); should the search run past its limit of steps, the best cover found is
// given and marked not exact. Beyond, an expand/irredundant heuristic in the manner of Espresso
// gives a small cover of primes that need not be the smallest.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "analysis/cTruthTable.h"

namespace velmora {

inline constexpr std::size_t kExactInputs = 8;

// A cube of rows: those whose bits under Mask equal Value (bits laid out as the table's rows,
// the first input the most significant). A product term when it covers ones, and the negation
// of a sum term when it covers zeros.
struct TImplicant {
  std::uint32_t Mask = 0;
  std::uint32_t Value = 0;

  bool Covers(std::uint32_t row) const { return (row & Mask) == Value; }
  int Literals() const;
  auto operator<=>(const TImplicant&) const = default;
};

enum class TFormKind { SumOfProducts, ProductOfSums };

// A sum of products lists the cubes of its product terms; a product of sums lists, for each sum
// term, the cube of zeros it excludes (the sum term has each literal of the cube negated). No
// term: the constant 0 (a sum) or 1 (a product); a term of no literal: the constant 1 or 0.
struct TMinimalForm {
  TFormKind Kind = TFormKind::SumOfProducts;
  std::vector<TImplicant> Terms;
  bool Exact = true;  // false where the heuristic gave it

  int LiteralCount() const;
  // The form's value in a row.
  bool ValueIn(std::uint32_t row) const;
};

TMinimalForm MinimalSum(const TTruthTable& table, std::size_t output);
TMinimalForm MinimalProduct(const TTruthTable& table, std::size_t output);

// "A·B' + C", "(A + B')·C", "0", "1": the product's dot is U+00B7 in UTF-8.
std::string PlainText(const TMinimalForm& form, const std::vector<std::string>& inputs);
// "(A & ~B) | C", "(A | ~B) & C", "1'b0", "1'b1".
std::string VerilogText(const TMinimalForm& form, const std::vector<std::string>& inputs);

// An output's minimal sum of products and product of sums, in plain notation and as Verilog
// assignments, with a note when they are not proven minimal: what the analysis window and
// `velmora-cli expr` show.
std::string FormsText(const std::string& output, const std::vector<std::string>& inputs,
                      const TMinimalForm& sum, const TMinimalForm& product);

}  // namespace velmora
