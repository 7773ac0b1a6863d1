/*
 * Turns typed Boolean expressions or rows of 0s and 1s into truth tables, and writes tables back
 * as text. An expression goes through a recursive-descent parser into a tree, which is then either
 * walked for its names or evaluated over all rows at once as packed bits that are copied into the
 * table one output at a time. Row text takes a separate path, line by line: the first row fixes
 * the table's shape, and a flag per row catches repeats and gaps. Both paths report bad text by
 * throwing ELogicText with a line and column.
 */
#include "analysis/cLogicText.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <memory>
#include <optional>
#include <sstream>
#include <utility>

namespace velmora {

ELogicText::ELogicText(std::size_t line, std::size_t column, const std::string& message)
    : std::invalid_argument("line " + std::to_string(line) + ", column " + std::to_string(column) +
                            ": " + message),
      Line(line),
      Column(column),
      Reason(message) {}

namespace {

// The cast matters because char may be signed: a byte of a UTF-8 sequence would then be negative,
// which std::isalpha does not accept.
bool IsNameStart(char c) {
  return std::isalpha(static_cast<unsigned char>(c)) || c == '_';
}

bool IsNamePart(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

// ---------------------------------------------------------------------------------------------
// Expressions

// A name or constant, or the AND, XOR or OR of its arguments; negated or not. Chains of one
// operator are one node and a negation is a flag, so only parentheses make the tree deeper.
struct TNode {
  enum TOp { opInput, opConstant, opAnd, opXor, opOr } Op = opInput;
  bool Negated = false;
  std::string Name;  // of an input
  bool Value = false;
  // Set for names and constants only; operator nodes keep 0. Evaluate needs it to place an unknown
  // name, long after the parser is gone.
  std::size_t Offset = 0;  // of its first byte in the text
  std::vector<std::unique_ptr<TNode>> Args;
};

using TNodePtr = std::unique_ptr<TNode>;

// The column of a byte of UTF-8 text, counting characters from 1.
std::size_t ColumnOf(const std::string& text, std::size_t offset) {
  // Counts the bytes before the offset that are not UTF-8 continuation bytes (10xxxxxx). In "A·B"
  // the B is at byte 3; A and the first byte of the two-byte dot count, so its column is 1 + 2 =
  // 3.
  return 1 + static_cast<std::size_t>(std::count_if(
                 text.begin(), text.begin() + static_cast<long>(offset),
                 [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

// Deeper parentheses are refused before they could exhaust the stack.
constexpr int kMaxNesting = 100;

// Recursive descent with one method per precedence level, loosest first: ParseOr calls ParseXor,
// then ParseAnd, ParseUnary and ParsePrimary, which returns to ParseOr inside parentheses. Between
// tokens the position rests on a non-space character or the end, because Skip runs at the start
// and after each token.
class TExpressionParser {
 public:
  // Keeps a reference to the text, so the string must outlive the parser. The position is not
  // reset, so one parser serves one Parse.
  TExpressionParser(const std::string& text, std::size_t line) : text_(text), line_(line) {}

  TNodePtr Parse() {
    Skip();
    if (AtEnd()) Fail("an empty expression");
    TNodePtr node = ParseOr();
    // ParseOr stops at the first thing that cannot continue an expression, such as the ')' in
    // "A)", so leftover text has to be refused here.
    if (!AtEnd()) Fail("unexpected '" + Peek() + "'");
    return node;
  }

 private:
  const std::string& text_;
  std::size_t line_;
  std::size_t at_ = 0;
  int nesting_ = 0;

  bool AtEnd() const { return at_ >= text_.size(); }
  // The character at the position, whole (a UTF-8 sequence).
  std::string Peek() const {
    // Must not be called at the end of the text. Continuation bytes are included so that a message
    // quotes a whole character rather than a broken piece of one.
    std::size_t end = at_ + 1;
    while (end < text_.size() && (static_cast<unsigned char>(text_[end]) & 0xC0) == 0x80)
      ++end;
    return text_.substr(at_, end - at_);
  }
  [[noreturn]] void Fail(const std::string& message, std::optional<std::size_t> at = {}) const {
    throw ELogicText(line_, ColumnOf(text_, at.value_or(at_)), message);
  }
  void Skip() {
    while (!AtEnd() && std::isspace(static_cast<unsigned char>(text_[at_])))
      ++at_;
  }
  // Takes one of the spellings when it comes next.
  bool Take(std::initializer_list<const char*> spellings) {
    for (const char* spelling : spellings) {
      // Near the end of the text compare looks at the bytes that are left, so a spelling longer
      // than the remainder simply does not match.
      if (text_.compare(at_, std::char_traits<char>::length(spelling), spelling) == 0) {
        at_ += std::char_traits<char>::length(spelling);
        Skip();
        return true;
      }
    }
    return false;
  }
  // Tells whether an operand begins here without consuming anything, which is what lets TakeAnd
  // accept side-by-side factors.
  bool StartsFactor() const {
    if (AtEnd()) return false;
    const char c = text_[at_];
    return IsNameStart(c) || c == '0' || c == '1' || c == '(' || c == '!' || c == '~';
  }

  // Operands of one operator for as long as they come, in one node.
  template <class Next, class More>
  TNodePtr ParseChain(TNode::TOp op, Next next, More more) {
    TNodePtr first = (this->*next)();
    // A lone operand is returned as it is, so "A" passes up through the OR, XOR and AND levels
    // without gaining a node, and operator nodes have at least two arguments.
    if (!(this->*more)()) return first;
    auto node = std::make_unique<TNode>();
    node->Op = op;
    node->Args.push_back(std::move(first));
    do {
      node->Args.push_back((this->*next)());
    } while ((this->*more)());
    return node;
  }
  bool TakeOr() { return Take({"+", "|"}); }
  bool TakeXor() { return Take({"^"}); }
  // The written operators come first and are consumed. If none is there, the start of a factor
  // counts as an AND and stays in place for ParseUnary to read: in "A'B" the B itself signals the
  // AND.
  bool TakeAnd() { return Take({"\xC2\xB7", "*", "&"}) || StartsFactor(); }
  TNodePtr ParseOr() {
    return ParseChain(TNode::opOr, &TExpressionParser::ParseXor, &TExpressionParser::TakeOr);
  }
  TNodePtr ParseXor() {
    return ParseChain(TNode::opXor, &TExpressionParser::ParseAnd, &TExpressionParser::TakeXor);
  }
  TNodePtr ParseAnd() {
    return ParseChain(TNode::opAnd, &TExpressionParser::ParseUnary, &TExpressionParser::TakeAnd);
  }
  TNodePtr ParseUnary() {
    // Prefix and postfix marks toggle one flag, so pairs cancel: "!A'" goes to true and back to
    // false, leaving plain A.
    bool negated = false;
    while (Take({"!", "~"}))
      negated = !negated;
    TNodePtr node = ParsePrimary();
    while (Take({"'"}))
      negated = !negated;
    // Combines with the flag a parenthesised operand may already carry. For "(A')'" the inner node
    // is negated and so is this level; true != true gives false, which is A again.
    node->Negated = node->Negated != negated;
    return node;
  }
  TNodePtr ParsePrimary() {
    if (AtEnd()) Fail("the expression ends where a name, 0, 1 or '(' should be");
    const std::size_t offset = at_;
    if (Take({"("})) {
      // Counts the parentheses open now, not those seen so far, since the count drops again after
      // each ')'. The limit also bounds the recursion of CollectNames and Evaluate over the
      // finished tree.
      if (++nesting_ > kMaxNesting)
        Fail("parentheses nest deeper than " + std::to_string(kMaxNesting), offset);
      TNodePtr node = ParseOr();
      if (!Take({")"})) Fail(AtEnd() ? "a '(' is not closed" : "expected ')'");
      --nesting_;
      return node;
    }
    const std::size_t start = at_;
    while (!AtEnd() && IsNamePart(text_[at_]))
      ++at_;
    // Takes the whole run of letters, digits and underscores before judging it, so "10" is refused
    // as one word instead of being read as 1 AND 0.
    const std::string word = text_.substr(start, at_ - start);
    if (word.empty()) Fail("unexpected '" + Peek() + "'");
    auto node = std::make_unique<TNode>();
    node->Offset = offset;
    if (IsNameStart(word[0])) {
      node->Op = TNode::opInput;
      node->Name = word;
    } else if (word == "0" || word == "1") {
      node->Op = TNode::opConstant;
      node->Value = word == "1";
    } else {
      // Steps back to the start of the word so that the error's column points at its first
      // character, not past its end.
      at_ = start;
      Fail("'" + word + "' is neither a name nor 0 or 1");
    }
    Skip();
    return node;
  }
};

// Visits arguments left to right and appends a name only if it is not in the list yet, which keeps
// the order of first appearance: "B A + B" gives B, A.
void CollectNames(const TNode& node, std::vector<std::string>& names) {
  if (node.Op == TNode::opInput && std::find(names.begin(), names.end(), node.Name) == names.end())
    names.push_back(node.Name);
  for (const TNodePtr& arg : node.Args)
    CollectNames(*arg, names);
}

// A value for each row of the table, 64 rows to a word.
using TRows = std::vector<std::uint64_t>;

TRows Evaluate(const TNode& node, const TTruthTable& table, std::size_t line,
               const std::string& text) {
  // Rounds up to whole words: 8 rows need (8 + 63) / 64 = 1 word, 128 rows need 2. Bits past the
  // last row may be set by a constant 1 or a negation, so readers must stay below RowCount.
  const std::size_t words = (table.RowCount() + 63) / 64;
  TRows rows(words, 0);
  if (node.Op == TNode::opConstant) {
    if (node.Value) rows.assign(words, ~std::uint64_t{0});
  } else if (node.Op == TNode::opInput) {
    const auto& inputs = table.Inputs();
    const auto found = std::find(inputs.begin(), inputs.end(), node.Name);
    // Arguments are evaluated in text order, so the unknown name reported is the first one in the
    // expression.
    if (found == inputs.end())
      throw ELogicText(line, ColumnOf(text, node.Offset), "no input named " + node.Name);
    const auto input = static_cast<std::size_t>(found - inputs.begin());
    for (std::size_t row = 0; row < table.RowCount(); ++row) {
      if (table.InputIn(row, input)) rows[row / 64] |= std::uint64_t{1} << (row % 64);
    }
  } else {
    // Folds the arguments from the left, 64 rows per step. For XOR this gives parity: three
    // arguments that are all 1 in a row go 1 ^ 1 = 0, then 0 ^ 1 = 1.
    rows = Evaluate(*node.Args[0], table, line, text);
    for (std::size_t a = 1; a < node.Args.size(); ++a) {
      const TRows more = Evaluate(*node.Args[a], table, line, text);
      for (std::size_t i = 0; i < words; ++i) {
        rows[i] = node.Op == TNode::opAnd   ? rows[i] & more[i]
                  : node.Op == TNode::opXor ? rows[i] ^ more[i]
                                            : rows[i] | more[i];
      }
    }
  }
  // Applied last, because the flag negates the node's finished result and not its separate
  // arguments.
  if (node.Negated) {
    for (auto& word : rows)
      word = ~word;
  }
  return rows;
}

// ---------------------------------------------------------------------------------------------
// Table text

std::string Trimmed(const std::string& text) {
  // Includes the carriage return, so lines ending in CR LF read the same as those ending in LF.
  const auto begin = text.find_first_not_of(" \t\r");
  if (begin == std::string::npos) return {};
  return text.substr(begin, text.find_last_not_of(" \t\r") - begin + 1);
}

std::vector<std::string> Words(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::string> words;
  for (std::string word; in >> word;)
    words.push_back(word);
  return words;
}

bool IsRowText(const std::string& text) {
  return std::all_of(text.begin(), text.end(), [](char c) {
    return std::string_view("01xX- \t|").find(c) != std::string_view::npos;
  });
}

}  // namespace

std::vector<std::string> DefaultNames(std::size_t count, bool inputs) {
  std::vector<std::string> names;
  for (std::size_t i = 0; i < count; ++i) {
    names.push_back(inputs ? std::string(1, static_cast<char>('A' + i))
                           : "F" + std::to_string(i + 1));
  }
  return names;
}

std::vector<std::string> NamesInExpression(const std::string& expression) {
  std::vector<std::string> names;
  // The parser and its tree are temporaries that live until the end of this statement; the names
  // are copied out before they go.
  CollectNames(*TExpressionParser(expression, 1).Parse(), names);
  return names;
}

TTruthTable TableFromExpressions(std::vector<std::string> inputs,
                                 const std::vector<TOutputExpression>& outputs) {
  std::vector<std::string> names;
  for (const TOutputExpression& output : outputs)
    names.push_back(output.Name);
  TTruthTable table(std::move(inputs), std::move(names));
  for (std::size_t output = 0; output < outputs.size(); ++output) {
    // The output's position, from 1, stands in for a line number, so an error tells which
    // expression it is in.
    const TNodePtr tree = TExpressionParser(outputs[output].Expression, output + 1).Parse();
    const TRows rows = Evaluate(*tree, table, output + 1, outputs[output].Expression);
    for (std::size_t row = 0; row < table.RowCount(); ++row) {
      // Row 70, for example, is bit 6 of word 1.
      const bool one = ((rows[row / 64] >> (row % 64)) & 1) != 0;
      table.Set(row, output, one ? TTableValue::One : TTableValue::Zero);
    }
  }
  return table;
}

TTruthTable TableFromText(const std::string& text) {
  // Stays empty until the first row, because without a names line only that row tells how many
  // inputs and outputs there are.
  std::optional<TTruthTable> table;
  std::vector<std::string> inputNames, outputNames;
  std::vector<bool> seen;
  std::istringstream in(text);
  std::size_t lineNumber = 0;
  for (std::string line; std::getline(in, line);) {
    ++lineNumber;
    // The comment is cut off before trimming, so a line holding only a comment becomes empty and
    // is skipped, yet it still counts in lineNumber.
    line = Trimmed(line.substr(0, line.find('#')));
    if (line.empty()) continue;
    const auto bar = line.find('|');
    if (bar == std::string::npos || line.find('|', bar + 1) != std::string::npos)
      throw ELogicText(lineNumber, 1, "a line needs one '|' between the inputs and the outputs");
    const std::string left = line.substr(0, bar);
    const std::string right = line.substr(bar + 1);
    // Names are accepted only ahead of the first row, and only if some character could not belong
    // to a row. A later line of names is read as a row and refused at its first character that is
    // not 0, 1 or blank.
    if (!table && inputNames.empty() && !IsRowText(line)) {
      inputNames = Words(left);
      outputNames = Words(right);
      if (inputNames.size() > kMaxTableInputs)
        throw ELogicText(lineNumber, 1, "a truth table has at most 20 inputs");
      continue;
    }
    // Blanks are dropped, so "0 1 1" and "011" give the same bits.
    std::string bits, values;
    for (char c : left) {
      if (c == '0' || c == '1')
        bits += c;
      else if (c != ' ' && c != '\t')
        throw ELogicText(lineNumber, 1, "an input is 0 or 1, not " + std::string(1, c));
    }
    for (char c : right) {
      if (c == '0' || c == '1' || c == 'x' || c == 'X' || c == '-')
        values += c;
      else if (c != ' ' && c != '\t')
        throw ELogicText(lineNumber, bar + 2,
                         "an output is 0, 1, x or -, not " + std::string(1, c));
    }
    if (!table) {
      if (inputNames.empty()) inputNames = DefaultNames(bits.size(), true);
      if (outputNames.empty()) outputNames = DefaultNames(values.size(), false);
      if (inputNames.size() > kMaxTableInputs)
        throw ELogicText(lineNumber, 1, "a truth table has at most 20 inputs");
      table.emplace(inputNames, outputNames);
      seen.assign(table->RowCount(), false);
    }
    // Has to come before the row number is computed: with exactly one bit per input, the number is
    // a valid index into seen and the table.
    if (bits.size() != table->InputCount() || values.size() != table->OutputCount()) {
      throw ELogicText(lineNumber, 1,
                       "a row needs " + std::to_string(table->InputCount()) + " inputs and " +
                           std::to_string(table->OutputCount()) + " outputs");
    }
    // The first input is the highest bit: "011" goes 0, 1, 3, so it is row 3.
    std::size_t row = 0;
    for (char bit : bits)
      row = row * 2 + (bit == '1' ? 1 : 0);
    if (seen[row]) throw ELogicText(lineNumber, 1, "the row " + bits + " comes twice");
    seen[row] = true;
    for (std::size_t output = 0; output < values.size(); ++output) {
      const char c = values[output];
      table->Set(row, output,
                 c == '1'   ? TTableValue::One
                 : c == '0' ? TTableValue::Zero
                            : TTableValue::DontCare);
    }
  }
  if (!table) throw ELogicText(lineNumber + 1, 1, "the table has no rows");
  // Rows may come in any order, so gaps show only once all lines are read. The lowest missing row
  // is reported, its bits spelled out in input order, at the line after the last.
  const auto missing = std::find(seen.begin(), seen.end(), false);
  if (missing != seen.end()) {
    const auto row = static_cast<std::size_t>(missing - seen.begin());
    std::string bits;
    for (std::size_t i = 0; i < table->InputCount(); ++i)
      bits += table->InputIn(row, i) ? '1' : '0';
    throw ELogicText(lineNumber + 1, 1, "the row " + bits + " is missing");
  }
  return *table;
}

std::string TableText(const TTruthTable& table) {
  auto joined = [](const std::vector<std::string>& words) {
    std::string text;
    for (const std::string& word : words)
      text += (text.empty() ? "" : " ") + word;
    return text;
  };
  std::string text = joined(table.Inputs()) + " | " + joined(table.Outputs()) + "\n";
  for (std::size_t row = 0; row < table.RowCount(); ++row) {
    std::string line;
    // Each input is followed by a space and each output preceded by one, so the bar has a space on
    // both sides, as in "0 1 1 | 0 1".
    for (std::size_t i = 0; i < table.InputCount(); ++i)
      line += std::string(table.InputIn(row, i) ? "1" : "0") + " ";
    line += "|";
    for (std::size_t output = 0; output < table.OutputCount(); ++output) {
      const TTableValue value = table.At(row, output);
      line += value == TTableValue::One ? " 1" : value == TTableValue::Zero ? " 0" : " x";
    }
    text += line + "\n";
  }
  return text;
}

}  // namespace velmora
