#include "analysis/cMinimise.h"

#include <algorithm>
#include <bit>
#include <cctype>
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

// Petrick's method: the clauses multiplied out into sums of products of candidates, each
// product absorbing its supersets, and any product already dearer than `bound` dropped (its cost
// only grows as clauses add to it). Empty when the products grew past a working limit.
std::vector<int> PetrickCover(const TCoverProblem& problem, TCost bound) {
  constexpr std::size_t kMaxProducts = 20000;
  using TProduct = std::vector<int>;  // sorted candidates
  auto costOf = [&](const TProduct& product) {
    TCost cost{product.size(), 0};
    for (int i : product)
      cost.Literals += problem.Primes[i].Literals();
    return cost;
  };
  std::vector<TProduct> products{{}};
  for (const auto& clause : problem.Clauses) {
    std::set<TProduct> next;
    for (const TProduct& product : products) {
      const bool met = std::any_of(clause.begin(), clause.end(), [&](int c) {
        return std::binary_search(product.begin(), product.end(), c);
      });
      if (met) {
        next.insert(product);
        continue;
      }
      for (int candidate : clause) {
        TProduct grown = product;
        grown.insert(std::upper_bound(grown.begin(), grown.end(), candidate), candidate);
        if (costOf(grown) <= bound) next.insert(std::move(grown));
      }
    }
    // A product that holds another adds nothing to it.
    products.clear();
    std::vector<TProduct> bySize(next.begin(), next.end());
    std::stable_sort(bySize.begin(), bySize.end(),
                     [](const TProduct& a, const TProduct& b) { return a.size() < b.size(); });
    for (TProduct& product : bySize) {
      const bool absorbed = std::any_of(products.begin(), products.end(), [&](const TProduct& p) {
        return std::includes(product.begin(), product.end(), p.begin(), p.end());
      });
      if (!absorbed) products.push_back(std::move(product));
    }
    if (products.size() > kMaxProducts) return {};
  }
  const auto best =
      std::min_element(products.begin(), products.end(),
                       [&](const TProduct& a, const TProduct& b) { return costOf(a) < costOf(b); });
  return best == products.end() ? TProduct{} : *best;
}

// The cheapest cover of the rows on by primes: the essential primes first, then Petrick's method
// on what they leave, bounded by a greedy cover (and falling back to it).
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
  if (!problem.Clauses.empty()) {
    const std::vector<int> greedy = GreedyCover(problem);
    std::vector<TImplicant> greedyTerms;
    for (int i : greedy)
      greedyTerms.push_back(problem.Primes[i]);
    rest = PetrickCover(problem, CostOf(greedyTerms));
    if (rest.empty()) {
      rest = greedy;
      exact = false;
    }
  }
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

}  // namespace velmora
