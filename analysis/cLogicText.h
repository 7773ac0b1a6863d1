#pragma once

// cLogicText.h: truth tables from typed text: an expression per output, or the rows of a table.
//
// Layer: the combinational analysis; plain C++. Text is UTF-8.
//
// Expressions: names of the inputs, 0 and 1, parentheses; NOT as a postfix ' or a prefix ! or ~;
// AND as ·, * or &, or by writing two factors side by side ("A B", "A'B", "A(B + C)"); XOR as ^;
// OR as + or |. NOT binds tightest, then AND, then XOR, then OR. A name is a whole run of letters,
// digits and underscores, so "AB" names an input AB and never means A·B: the inputs may have
// names longer than a letter (Cin), and a product of single letters reads the same either way
// once spaced.
//
// Table text: an optional first line of names, the inputs, a bar, the outputs ("A B Cin | S
// Cout"); then one line per row: its input bits, a bar, each output's value as 0, 1, x or -
// ("0 1 1 | 0 1", or "011|01"). Every combination must come exactly once, in any order. Blank
// lines and lines from # on are skipped. Without the names the inputs are A, B, C ... and the
// outputs F1, F2 ...

#include <cstddef>
#include <stdexcept>
#include <string>
#include <vector>

#include "analysis/cTruthTable.h"

namespace velmora {

// Text that does not parse, with where (1-based; the column counts characters, not bytes).
class ELogicText : public std::invalid_argument {
 public:
  ELogicText(std::size_t line, std::size_t column, const std::string& message);
  std::size_t Line;
  std::size_t Column;
  std::string Reason;  // the message without the place
};

struct TOutputExpression {
  std::string Name;
  std::string Expression;
};

// The table of the outputs over the inputs named, in that order; ELogicText for an expression
// that does not parse or names no input (its line is the output's position, from 1).
TTruthTable TableFromExpressions(std::vector<std::string> inputs,
                                 const std::vector<TOutputExpression>& outputs);
// The names an expression uses, in the order they first appear; ELogicText as above (line 1).
std::vector<std::string> NamesInExpression(const std::string& expression);

TTruthTable TableFromText(const std::string& text);
// The names a table gets when none are given: A, B, C ... for inputs, F1, F2 ... for outputs.
std::vector<std::string> DefaultNames(std::size_t count, bool inputs);
// The text TableFromText reads back: the names line, then the rows in order.
std::string TableText(const TTruthTable& table);

}  // namespace velmora
