// Speed of the editor's own work: one undoable step of a large circuit.

#include <benchmark/benchmark.h>

#include "bench/cBenchSupport.h"
#include "devices/cGateDevice.h"
#include "editor/CDDraw.h"
#include "persistence/cCircuitFile.h"

namespace velmora {
namespace {

// 5,000 gates in rows, then the step that placing one more makes: the circuit streamed and kept.
void BM_UndoStep(benchmark::State& state) {
  bench::TQuietHost host;
  TDigitalDrawing surface(host);
  for (int i = 0; i < 5000; ++i)
    surface.AddObject(std::make_unique<T2AndGate>(), 100 * (i % 100), 60 * (i / 100), false);
  surface.CommitEdit("Place");
  int x = 0;
  for (auto _ : state) {
    surface.AddObject(std::make_unique<TNotGate>(), x, 4000, false);
    x += 60;
    surface.CommitEdit("Place");
    state.PauseTiming();
    surface.Undo();  // keeps the circuit the same size
    state.ResumeTiming();
  }
  state.counters["bytes_per_step"] = static_cast<double>(WriteObjectStream(surface.Root()).size());
}
BENCHMARK(BM_UndoStep)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace velmora
