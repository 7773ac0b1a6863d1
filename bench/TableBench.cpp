// Speed of truth tables: the 64 combinations at once, as nanoseconds per gate per combination,
// the table of a 20-input circuit, and velmora-cli compare of two such circuits over their 2^20
// combinations, files and all. Run: build/bench/velmora-bench --benchmark_filter=Table

#include <benchmark/benchmark.h>

#include <filesystem>
#include <sstream>

#include "analysis/cLevelFunction.h"
#include "bench/cBenchSupport.h"
#include "cli/cCli.h"
#include "cli/cTables.h"
#include "devices/cGateDevice.h"
#include "devices/cInteractive.h"
#include "devices/cOutput.h"
#include "examples/cExamples.h"
#include "persistence/cCircuitFile.h"
#include "persistence/cFileIO.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;

constexpr int kInputs = 20;

// A circuit of random gates of every family and size: each reads nets of the gates just before
// it, mostly, so that it is deep; 16 LEDs show the last.
std::unique_ptr<TMacro> RandomGates(int gates) {
  auto root = bench::OpenRoot();
  TCircuitBuilder build(*root);
  std::vector<TPin*> drivers;
  for (int i = 0; i < kInputs; ++i)
    drivers.push_back(
        build.AddLabelled<TInteractiveInput>({0, 40 * i}, "I" + std::to_string(i))->Pin(0));
  std::uint64_t state = 88172645463325252ull;
  auto below = [&state](std::size_t n) {
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    return static_cast<std::size_t>(state % n);
  };
  std::vector<std::vector<TPin*>> readers(drivers.size());
  for (int g = 0; g < gates; ++g) {
    const auto family = static_cast<TGateFamily>(below(6));
    const int count = family == TGateFamily::Xor || family == TGateFamily::Xnor
                          ? 2
                          : 2 + static_cast<int>(below(3));
    std::unique_ptr<TGateDevice> made = MakeGate(family, count);
    made->Move(static_cast<float>(100 + 60 * (g / 100)), static_cast<float>(40 * (g % 100)));
    auto* gate = static_cast<TDevice*>(root->AddObject(std::move(made)));
    for (int i = 1; i < gate->PinCount(); ++i) {
      const std::size_t recent = std::min<std::size_t>(drivers.size(), 40);
      const std::size_t from =
          below(4) == 0 ? below(drivers.size()) : drivers.size() - 1 - below(recent);
      readers[from].push_back(gate->Pin(i));
    }
    drivers.push_back(gate->Pin(0));
    readers.emplace_back();
  }
  for (int i = 0; i < 16; ++i) {
    auto* led = build.AddLabelled<TLEDDevice>({100 + 60 * (gates / 100 + 1), 40 * i},
                                              "L" + std::to_string(i));
    readers[drivers.size() - 1 - static_cast<std::size_t>(i)].push_back(led->Pin(0));
  }
  for (std::size_t d = 0; d < drivers.size(); ++d) {
    if (!readers[d].empty())
      build.Fan(*drivers[d], readers[d], RoundPoint(drivers[d]->GetCentre()).X + 10);
  }
  return root;
}

struct TTabled {
  std::unique_ptr<TMacro> Root;
  TLevelSignals Signals;
  TDeviceNamer Namer = NameInLevel;
};

TTabled Tabled(int gates) {
  TTabled tabled{RandomGates(gates), {}};
  tabled.Signals = TableSignals(NameDevices(*tabled.Root), TCliOptions{});
  return tabled;
}

// One pass of the plan over 64 combinations, reported per gate that runs and per combination.
void BM_TableLanesPerGate(benchmark::State& state) {
  TTabled tabled = Tabled(static_cast<int>(state.range(0)));
  TLevelFunction function(*tabled.Root, tabled.Signals.Inputs, tabled.Signals.Outputs,
                          tabled.Namer);
  if (!function.UsesLanes()) state.SkipWithError(function.WhyStepped().c_str());
  std::vector<std::uint64_t> columns(function.ColumnCount());
  std::uint64_t first = 0;
  for (auto _ : state) {
    function.Evaluate(first, columns);
    benchmark::DoNotOptimize(columns.data());
    first = (first + 64) & (function.CombinationCount() - 1);
  }
  const double gateVectors = static_cast<double>(function.OperationCount()) * 64.0;
  state.counters["gates"] = static_cast<double>(function.OperationCount());
  // Seconds per gate and combination.
  state.counters["per_gate_vector"] =
      benchmark::Counter(gateVectors * static_cast<double>(state.iterations()),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_TableLanesPerGate)->Arg(1000)->Arg(10000);

// The whole table of 2^20 rows of a 20-input circuit, plan included.
void BM_TableOf20Inputs(benchmark::State& state) {
  TTabled tabled = Tabled(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    TLevelFunction function(*tabled.Root, tabled.Signals.Inputs, tabled.Signals.Outputs,
                            tabled.Namer);
    benchmark::DoNotOptimize(LevelTable(function));
  }
}
BENCHMARK(BM_TableOf20Inputs)->Arg(1000)->Unit(benchmark::kMillisecond);

// velmora-cli compare of two files of the same 20-input circuit: reading both, and every one of
// the 2^20 combinations.
void BM_TableCompare20Inputs(benchmark::State& state) {
  const fs::path folder = fs::temp_directory_path() / "velmora-table-bench";
  fs::create_directories(folder);
  const std::string bytes = WriteCircuit(*RandomGates(static_cast<int>(state.range(0))), "gates");
  WriteFileAtomically(folder / "a.vlx", bytes);
  WriteFileAtomically(folder / "b.vlx", bytes);
  for (auto _ : state) {
    std::ostringstream out, err;
    if (RunCli({"compare", (folder / "a.vlx").string(), (folder / "b.vlx").string()}, out, err) !=
        exDone) {
      state.SkipWithError(err.str().c_str());
      break;
    }
  }
  fs::remove_all(folder);
}
BENCHMARK(BM_TableCompare20Inputs)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace velmora
