#include "analysis/cMinimise.h"

#include <algorithm>
#include <bit>
#include <cctype>
#include <climits>
#include <cstdint>
#include <set>
#include <utility>

namespace velmora {

namespace {

// Each row's value for the cover: the rows to cover, the rows to keep clear, the free ones.
enum TWant : std::uint8_t { wOff, wOn, wFree };

struct TFunction {
  std::size_t Inputs = 0;
  std::vector<TWant> Rows;

  std::uint32_t Full() const { return (std::uint32_t{1} << Inputs) - 1; }
};

TFunction FunctionOf(const TTruthTable& table, std::size_t output, bool ones) {
  TFunction function{table.InputCount(), std::vector<TWant>(table.RowCount())};
  for (std::size_t row = 0; row < table.RowCount(); ++row) {
    const TTableValue value = table.At(row, output);
    if (value == TTableValue::DontCare) {
      function.Rows[row] = wFree;
    } else {
      function.Rows[row] = (value == TTableValue::One) == ones ? wOn : wOff;
    }
  }
  return function;
}

// Calls visit(row) for every row of the cube until it returns false; false when it did.
template <class Visit>
bool EveryRow(const TImplicant& cube, std::uint32_t full, Visit visit) {
  const std::uint32_t free = ~cube.Mask & full;
  for (std::uint32_t part = free;; part = (part - 1) & free) {
    if (!visit(cube.Value | part)) return false;
    if (part == 0) return true;
  }
}

struct TCost {
  std::size_t Terms = 0;
  int Literals = 0;
  auto operator<=>(const TCost&) const = default;
};

TCost CostOf(const std::vector<TImplicant>& terms) {
  TCost cost{terms.size(), 0};
  for (const TImplicant& term : terms)
    cost.Literals += term.Literals();
  return cost;
}

// Quine-McCluskey: cubes of the rows not off, merged in pairs that differ in one bit until none
// merge; the cubes never merged are the primes.
std::vector<TImplicant> PrimesOf(const TFunction& function) {
  std::set<TImplicant> current;
  for (std::uint32_t row = 0; row < function.Rows.size(); ++row) {
    if (function.Rows[row] != wOff) current.insert({function.Full(), row});
  }
  std::vector<TImplicant> primes;
  while (!current.empty()) {
    std::set<TImplicant> merged;
    std::set<TImplicant> used;
    for (const TImplicant& cube : current) {
      for (std::uint32_t bits = cube.Mask; bits != 0; bits &= bits - 1) {
        const std::uint32_t bit = bits & (~bits + 1);
        if (current.contains({cube.Mask, cube.Value ^ bit})) {
          merged.insert({cube.Mask & ~bit, cube.Value & ~bit});
          used.insert(cube);
        }
      }
    }
    for (const TImplicant& cube : current) {
      if (!used.contains(cube)) primes.push_back(cube);
    }
    current = std::move(merged);
  }
  return primes;
}

// The rows to cover, each with the candidates (indices into primes) that cover it.
struct TCoverProblem {
  std::vector<TImplicant> Primes;
  std::vector<std::vector<int>> Clauses;
};

// The cube that covers most of the rows still open, the cheaper on a tie, until none is open.
std::vector<int> GreedyCover(const TCoverProblem& problem) {
  std::vector<std::vector<int>> open = problem.Clauses;
  std::vector<int> chosen;
  while (!open.empty()) {
    std::vector<int> count(problem.Primes.size(), 0);
    for (const auto& clause : open) {
      for (int candidate : clause)
        ++count[candidate];
    }
    int best = 0;
    for (int i = 1; i < static_cast<int>(count.size()); ++i) {
      if (count[i] > count[best] ||
          (count[i] == count[best] &&
           problem.Primes[i].Literals() < problem.Primes[best].Literals()))
        best = i;
    }
    chosen.push_back(best);
    std::erase_if(open, [best](const std::vector<int>& clause) {
      return std::find(clause.begin(), clause.end(), best) != clause.end();
    });
  }
  return chosen;
}

// Petrick's method, its product of sums expanded depth first rather than multiplied out whole:
// the clause with fewest candidates is met by each of them in turn, a candidate tried is left
// out of the branches after it, and a branch stops once a lower bound on its cost (the clauses
// no two of which one prime meets each need a prime of their own) reaches the best cover found.
// Starting from the greedy cover, it returns the cheapest; or, past a limit of steps, the best
// found so far, with exact cleared.
class TPetrickSearch {
 public:
  TPetrickSearch(const TCoverProblem& problem, std::vector<int> start)
      : problem_(problem), best_(std::move(start)), bestCost_(CostOf(best_)) {
    const std::size_t clauses = problem.Clauses.size();
    meets_.assign(problem.Primes.size(), TClauses(clauses, false));
    for (std::size_t c = 0; c < clauses; ++c) {
      for (int prime : problem.Clauses[c])
        meets_[prime][c] = true;
    }
  }

  std::vector<int> Run(bool& exact) {
    std::vector<int> chosen;
    Search(TClauses(problem_.Clauses.size(), true), std::vector<bool>(problem_.Primes.size()),
           chosen, {0, 0});
    exact = exact && steps_ <= kMaxSteps;
    return best_;
  }

 private:
  using TClauses = std::vector<bool>;
  static constexpr long kMaxSteps = 2000000;

  const TCoverProblem& problem_;
  std::vector<TClauses> meets_;  // of each prime, the clauses it meets
  std::vector<int> best_;
  TCost bestCost_;
  long steps_ = 0;

  TCost CostOf(const std::vector<int>& primes) const {
    TCost cost{primes.size(), 0};
    for (int prime : primes)
      cost.Literals += problem_.Primes[prime].Literals();
    return cost;
  }

  void Search(const TClauses& open, std::vector<bool> left, std::vector<int>& chosen, TCost cost) {
    if (++steps_ > kMaxSteps) return;
    const std::size_t clauses = open.size();
    // The bound, and the open clause with fewest candidates still allowed.
    TClauses blocked(clauses, false);
    TCost bound = cost;
    std::size_t branch = clauses, fewest = SIZE_MAX;
    for (std::size_t c = 0; c < clauses; ++c) {
      if (!open[c]) continue;
      std::size_t allowed = 0;
      int cheapest = INT_MAX;
      for (int prime : problem_.Clauses[c]) {
        if (left[prime]) continue;
        ++allowed;
        cheapest = std::min(cheapest, problem_.Primes[prime].Literals());
      }
      if (allowed == 0) return;  // the primes left out were its only ones
      if (allowed < fewest) fewest = allowed, branch = c;
      if (blocked[c]) continue;
      ++bound.Terms;
      bound.Literals += cheapest;
      for (int prime : problem_.Clauses[c]) {
        for (std::size_t other = 0; other < clauses; ++other)
          if (meets_[prime][other]) blocked[other] = true;
      }
    }
    if (branch == clauses) {
      if (cost < bestCost_) best_ = chosen, bestCost_ = cost;
      return;
    }
    if (bound >= bestCost_) return;
    for (int prime : problem_.Clauses[branch]) {
      if (left[prime]) continue;
      TClauses rest = open;
      for (std::size_t c = 0; c < clauses; ++c)
        if (meets_[prime][c]) rest[c] = false;
      chosen.push_back(prime);
      Search(rest, left, chosen,
             {cost.Terms + 1, cost.Literals + problem_.Primes[prime].Literals()});
      chosen.pop_back();
      left[prime] = true;
    }
  }
};

// The cheapest cover of the rows on by primes: the essential primes first, then Petrick's method
// on what they leave.
std::vector<TImplicant> ExactCover(const TFunction& function, bool& exact) {
  TCoverProblem problem{PrimesOf(function), {}};
  for (std::uint32_t row = 0; row < function.Rows.size(); ++row) {
    if (function.Rows[row] != wOn) continue;
    std::vector<int> clause;
    for (int i = 0; i < static_cast<int>(problem.Primes.size()); ++i) {
      if (problem.Primes[i].Covers(row)) clause.push_back(i);
    }
    problem.Clauses.push_back(std::move(clause));
  }
  std::vector<int> chosen;
  for (const auto& clause : problem.Clauses) {
    if (clause.size() == 1 && std::find(chosen.begin(), chosen.end(), clause[0]) == chosen.end())
      chosen.push_back(clause[0]);
  }
  std::erase_if(problem.Clauses, [&](const std::vector<int>& clause) {
    return std::any_of(clause.begin(), clause.end(), [&](int c) {
      return std::find(chosen.begin(), chosen.end(), c) != chosen.end();
    });
  });
  // A clause that holds another is met whenever that one is.
  std::sort(problem.Clauses.begin(), problem.Clauses.end(),
            [](const auto& a, const auto& b) { return a.size() < b.size(); });
  std::vector<std::vector<int>> kept;
  for (auto& clause : problem.Clauses) {
    const bool implied = std::any_of(kept.begin(), kept.end(), [&](const std::vector<int>& k) {
      return std::includes(clause.begin(), clause.end(), k.begin(), k.end());
    });
    if (!implied) kept.push_back(std::move(clause));
  }
  problem.Clauses = std::move(kept);

  std::vector<int> rest;
  if (!problem.Clauses.empty()) rest = TPetrickSearch(problem, GreedyCover(problem)).Run(exact);
  chosen.insert(chosen.end(), rest.begin(), rest.end());
  std::vector<TImplicant> terms;
  for (int i : chosen)
    terms.push_back(problem.Primes[i]);
  return terms;
}

// Expand and irredundant: each row on that no cube covers yet grows into a prime by dropping
// each literal in turn while the cube keeps clear of the rows off; then the cubes whose rows on
// all lie in others go, the smallest first.
std::vector<TImplicant> HeuristicCover(const TFunction& function) {
  const std::uint32_t full = function.Full();
  std::vector<int> coverCount(function.Rows.size(), 0);
  std::vector<TImplicant> cubes;
  auto clearOfOff = [&](const TImplicant& cube) {
    return EveryRow(cube, full, [&](std::uint32_t row) { return function.Rows[row] != wOff; });
  };
  for (std::uint32_t row = 0; row < function.Rows.size(); ++row) {
    if (function.Rows[row] != wOn || coverCount[row] > 0) continue;
    TImplicant cube{full, row};
    for (std::uint32_t bit = std::uint32_t{1} << (function.Inputs - 1); bit != 0; bit >>= 1) {
      // Only the half that dropping the literal adds needs looking at.
      if (clearOfOff({cube.Mask, cube.Value ^ bit})) cube = {cube.Mask & ~bit, cube.Value & ~bit};
    }
    EveryRow(cube, full, [&](std::uint32_t r) { return ++coverCount[r], true; });
    cubes.push_back(cube);
  }
  std::stable_sort(cubes.begin(), cubes.end(), [](const TImplicant& a, const TImplicant& b) {
    return std::popcount(a.Mask) > std::popcount(b.Mask);
  });
  std::vector<TImplicant> kept;
  for (const TImplicant& cube : cubes) {
    const bool redundant = EveryRow(
        cube, full, [&](std::uint32_t r) { return function.Rows[r] != wOn || coverCount[r] > 1; });
    if (redundant) {
      EveryRow(cube, full, [&](std::uint32_t r) { return --coverCount[r], true; });
    } else {
      kept.push_back(cube);
    }
  }
  return kept;
}

TMinimalForm MinimalForm(const TTruthTable& table, std::size_t output, TFormKind kind) {
  const TFunction function = FunctionOf(table, output, kind == TFormKind::SumOfProducts);
  TMinimalForm form{kind, {}, true};
  form.Terms =
      function.Inputs <= kExactInputs ? ExactCover(function, form.Exact) : HeuristicCover(function);
  form.Exact = form.Exact && function.Inputs <= kExactInputs;
  // In the order a reader expects: by the first input, its plain literal before its negation
  // before its absence, then by the next.
  const std::size_t inputs = table.InputCount();
  auto key = [inputs](const TImplicant& term) {
    std::string text;
    for (std::size_t i = 0; i < inputs; ++i) {
      const std::uint32_t bit = std::uint32_t{1} << (inputs - 1 - i);
      text += (term.Mask & bit) == 0 ? '2' : (term.Value & bit) != 0 ? '0' : '1';
    }
    return text;
  };
  std::sort(form.Terms.begin(), form.Terms.end(),
            [&](const TImplicant& a, const TImplicant& b) { return key(a) < key(b); });
  return form;
}

struct TNotation {
  const char* And;
  const char* Or;
  const char* Zero;
  const char* One;
  bool PrefixNot;        // "~A" rather than "A'"
  bool BracketProducts;  // "(A & B) | C" rather than "A·B + C"
};

std::string VerilogName(const std::string& name) {
  const bool plain = !name.empty() && !std::isdigit(static_cast<unsigned char>(name[0])) &&
                     std::all_of(name.begin(), name.end(), [](char c) {
                       return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
                     });
  return plain ? name : "\\" + name + " ";  // an escaped identifier ends at white space
}

std::string TextOf(const TMinimalForm& form, const std::vector<std::string>& inputs,
                   const TNotation& notation) {
  const bool sum = form.Kind == TFormKind::SumOfProducts;
  const char* outer = sum ? notation.Or : notation.And;
  const char* inner = sum ? notation.And : notation.Or;
  if (form.Terms.empty()) return sum ? notation.Zero : notation.One;
  std::string text;
  for (const TImplicant& term : form.Terms) {
    if (term.Mask == 0) return sum ? notation.One : notation.Zero;
    std::vector<std::string> literals;
    for (std::size_t i = 0; i < inputs.size(); ++i) {
      const std::uint32_t bit = std::uint32_t{1} << (inputs.size() - 1 - i);
      if ((term.Mask & bit) == 0) continue;
      // A sum term excludes its cube: its literals are the cube's negated.
      const bool negated = ((term.Value & bit) == 0) == sum;
      const std::string name = notation.PrefixNot ? VerilogName(inputs[i]) : inputs[i];
      literals.push_back(!negated ? name : notation.PrefixNot ? "~" + name : name + "'");
    }
    std::string part;
    for (const std::string& literal : literals)
      part += (part.empty() ? "" : inner) + literal;
    if (literals.size() > 1 && form.Terms.size() > 1 && (!sum || notation.BracketProducts))
      part = "(" + part + ")";
    text += (text.empty() ? "" : outer) + part;
  }
  return text;
}

}  // namespace

int TImplicant::Literals() const {
  return std::popcount(Mask);
}

int TMinimalForm::LiteralCount() const {
  return CostOf(Terms).Literals;
}

bool TMinimalForm::ValueIn(std::uint32_t row) const {
  const bool anyCovers =
      std::any_of(Terms.begin(), Terms.end(), [row](const TImplicant& t) { return t.Covers(row); });
  return Kind == TFormKind::SumOfProducts ? anyCovers : !anyCovers;
}

TMinimalForm MinimalSum(const TTruthTable& table, std::size_t output) {
  return MinimalForm(table, output, TFormKind::SumOfProducts);
}

TMinimalForm MinimalProduct(const TTruthTable& table, std::size_t output) {
  return MinimalForm(table, output, TFormKind::ProductOfSums);
}

std::string PlainText(const TMinimalForm& form, const std::vector<std::string>& inputs) {
  return TextOf(form, inputs, {"\xC2\xB7", " + ", "0", "1", false, false});
}

std::string VerilogText(const TMinimalForm& form, const std::vector<std::string>& inputs) {
  return TextOf(form, inputs, {" & ", " | ", "1'b0", "1'b1", true, true});
}

std::string FormsText(const std::string& name, const std::vector<std::string>& inputs,
                      const TMinimalForm& sum, const TMinimalForm& product) {
  std::string text = "Minimal sum of products:\n  " + name + " = " + PlainText(sum, inputs);
  text += "\nMinimal product of sums:\n  " + name + " = " + PlainText(product, inputs);
  text += "\n\nVerilog:\n  assign " + name + " = " + VerilogText(sum, inputs) + ";";
  text += "\n  assign " + name + " = " + VerilogText(product, inputs) + ";";
  if (!sum.Exact || !product.Exact)
    text += "\n\nBeyond eight inputs the forms are small but not proven minimal.";
  return text;
}

}  // namespace velmora
