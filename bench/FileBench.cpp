// Memory of the object model and speed of circuit files. Run: build/bench/velmora-file-bench
//
// Every allocation of this program is counted (bench/cCountedHeap), so that the heap that an
// object takes is measured exactly, allocator rounding included, whatever else runs.

#include <benchmark/benchmark.h>
#include <memory>
#include <string>
#include <vector>

#include "bench/cBenchSupport.h"
#include "bench/cCountedHeap.h"
#include "devices/cGateDevice.h"
#include "devices/cinput.h"
#include "examples/cExamples.h"
#include "persistence/cCircuitFile.h"

namespace velmora {
namespace {

using bench::HeapNow;
using bench::THeapUse;

// Heap bytes and allocations that one placed object takes, kept in a circuit the way the editor
// keeps it; make places the i-th one.
template <class TMake>
void MeasurePerObject(benchmark::State& state, TMake&& make) {
  constexpr int kObjects = 2000;
  double bytes = 0;
  double count = 0;
  for (auto _ : state) {
    auto root = bench::OpenRoot();
    const THeapUse before = HeapNow();
    for (int i = 0; i < kObjects; ++i)
      make(*root, i);
    const THeapUse after = HeapNow();
    bytes = static_cast<double>(after.Bytes - before.Bytes) / kObjects;
    count = static_cast<double>(after.Allocations - before.Allocations) / kObjects;
    benchmark::DoNotOptimize(root.get());
  }
  state.counters["bytes"] = bytes;
  state.counters["allocations"] = count;
}

void BM_Memory2InputAndGate(benchmark::State& state) {
  MeasurePerObject(state, [](TMacro& root, int i) {
    TCircuitBuilder(root).Add<T2AndGate>({100 * (i % 100), 60 * (i / 100)});
  });
}
BENCHMARK(BM_Memory2InputAndGate)->Iterations(3);

void BM_MemorySolderJoint(benchmark::State& state) {
  MeasurePerObject(state, [](TMacro& root, int i) {
    TCircuitBuilder(root).Joint({10 * (i % 100), 10 * (i / 100)});
  });
}
BENCHMARK(BM_MemorySolderJoint)->Iterations(3);

// A mixed circuit of about 5 MB: rows of 2-input gates, each output fanned out through a solder
// joint to both inputs of the next gate, every fifth gate turned (its drawing then goes to the
// file), a labelled source at the head of each row.
std::unique_ptr<TMacro> FiveMegabyteCircuit() {
  constexpr int kRows = 75;
  constexpr int kGates = 125;
  auto root = bench::OpenRoot();
  TCircuitBuilder build(*root);
  for (int row = 0; row < kRows; ++row) {
    const int y = 200 * row;
    auto* source = build.AddLabelled<TClockDevice>({0, y}, "clk" + std::to_string(row));
    TPin* previous = source->Pin(0);
    for (int g = 0; g < kGates; ++g) {
      const int x = 120 + 120 * g;
      auto* gate = build.Add<T2AndGate>({x, y});
      if (g % 5 == 4) {
        gate->Rotate(90);
        gate->UpdateVertices();
      }
      build.Fan(*previous, {gate->Pin(1), gate->Pin(2)}, x - 60);
      previous = gate->Pin(0);
    }
  }
  return root;
}

void BM_SaveFiveMegabytes(benchmark::State& state) {
  auto root = FiveMegabyteCircuit();
  std::size_t bytes = 0;
  for (auto _ : state) {
    std::string file = WriteCircuit(*root, "large");
    bytes = file.size();
    benchmark::DoNotOptimize(file);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(bytes * state.iterations()));
  state.counters["file_MB"] = static_cast<double>(bytes) / 1e6;
}
BENCHMARK(BM_SaveFiveMegabytes)->Unit(benchmark::kMillisecond);

void BM_LoadFiveMegabytes(benchmark::State& state) {
  const std::string file = WriteCircuit(*FiveMegabyteCircuit(), "large");
  for (auto _ : state) {
    TCircuitFile read = ReadCircuit(file);
    benchmark::DoNotOptimize(read.Macro.get());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(file.size() * state.iterations()));
  state.counters["file_MB"] = static_cast<double>(file.size()) / 1e6;
}
BENCHMARK(BM_LoadFiveMegabytes)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace velmora

BENCHMARK_MAIN();
