// Speed of the combinational analysis on a table of ten inputs: the minimal sum and product of
// each output (the heuristic, past the exact limit) and the circuit built from the table, for
// a function of some structure (a 5-bit comparator's A > B) and for random ones with don't
// cares; and the exact forms of random functions of eight inputs. Run:
// build/bench/velmora-bench --benchmark_filter=Minimise

#include <benchmark/benchmark.h>

#include <random>

#include "analysis/cMinimise.h"
#include "analysis/cTableCircuit.h"

namespace velmora {
namespace {

TTruthTable TenInputTable(bool structured) {
  TTruthTable table({"A4", "A3", "A2", "A1", "A0", "B4", "B3", "B2", "B1", "B0"}, {"F", "G"});
  std::mt19937 random(10);
  std::uniform_int_distribution<int> draw(0, 9);
  for (std::size_t row = 0; row < table.RowCount(); ++row) {
    const std::size_t a = row >> 5, b = row & 31;
    for (std::size_t output = 0; output < 2; ++output) {
      const bool one = structured ? (output == 0 ? a > b : a == b) : draw(random) < 4;
      const bool free = !structured && draw(random) == 0;
      table.Set(row, output,
                free  ? TTableValue::DontCare
                : one ? TTableValue::One
                      : TTableValue::Zero);
    }
  }
  return table;
}

void BM_MinimiseTenInputs(benchmark::State& state) {
  const TTruthTable table = TenInputTable(state.range(0) == 1);
  std::size_t terms = 0;
  for (auto _ : state) {
    terms = 0;
    for (std::size_t output = 0; output < table.OutputCount(); ++output) {
      terms += MinimalSum(table, output).Terms.size();
      terms += MinimalProduct(table, output).Terms.size();
    }
    benchmark::DoNotOptimize(terms);
  }
  state.counters["terms"] = static_cast<double>(terms);
}
BENCHMARK(BM_MinimiseTenInputs)
    ->Arg(1)
    ->Arg(0)
    ->ArgNames({"structured"})
    ->Unit(benchmark::kMillisecond);

// The exact forms at their limit: Quine-McCluskey and Petrick's method on random functions of
// eight inputs, a third of the rows ones, a tenth don't care.
void BM_MinimiseEightInputsExactly(benchmark::State& state) {
  TTruthTable table({"A", "B", "C", "D", "E", "F", "G", "H"}, {"F"});
  std::mt19937 random(static_cast<unsigned>(state.range(0)));
  std::uniform_int_distribution<int> draw(0, 9);
  for (std::size_t row = 0; row < table.RowCount(); ++row) {
    const int d = draw(random);
    table.Set(row, 0,
              d == 0  ? TTableValue::DontCare
              : d < 4 ? TTableValue::One
                      : TTableValue::Zero);
  }
  bool exact = true;
  for (auto _ : state) {
    const TMinimalForm sum = MinimalSum(table, 0);
    exact = sum.Exact;
    benchmark::DoNotOptimize(sum);
  }
  state.counters["exact"] = exact ? 1 : 0;
}
BENCHMARK(BM_MinimiseEightInputsExactly)->DenseRange(1, 4)->Unit(benchmark::kMillisecond);

void BM_BuildTenInputCircuit(benchmark::State& state) {
  const TTruthTable table = TenInputTable(state.range(0) == 1);
  int devices = 0;
  for (auto _ : state) {
    const auto root = BuildTableCircuit(table, TGateChoice::AndOrNot);
    devices = root->Devices->Count();
    benchmark::DoNotOptimize(devices);
  }
  state.counters["gates"] = devices;
}
BENCHMARK(BM_BuildTenInputCircuit)
    ->Arg(1)
    ->Arg(0)
    ->ArgNames({"structured"})
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace velmora
