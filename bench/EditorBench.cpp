// Speed of the editor's own work: the undo history of a large circuit.

#include <benchmark/benchmark.h>

#include "bench/cBenchSupport.h"
#include "devices/cGateDevice.h"
#include "editor/CDDraw.h"

namespace velmora {
namespace {

// 5,000 gates in rows.
void PlaceGates(TDigitalDrawing& surface) {
  for (int i = 0; i < 5000; ++i)
    surface.AddObject(std::make_unique<T2AndGate>(), 100 * (i % 100), 60 * (i / 100), false);
  surface.CommitEdit("Place");
}

// The step that placing one more gate makes: the circuit streamed and kept.
void BM_UndoStep(benchmark::State& state) {
  bench::TQuietHost host;
  TDigitalDrawing surface(host);
  PlaceGates(surface);
  int x = 0;
  for (auto _ : state) {
    surface.AddObject(std::make_unique<TNotGate>(), x, 4000, false);
    x += 60;
    surface.CommitEdit("Place");
    state.PauseTiming();
    surface.Undo();  // keeps the circuit the same size
    state.ResumeTiming();
  }
  state.counters["bytes_per_step"] = static_cast<double>(surface.CaptureState().Bytes.size());
}
BENCHMARK(BM_UndoStep)->Unit(benchmark::kMillisecond);

// What the user's next press or key costs after a step of the simulation or a repaint: the
// circuit as it stands taken in as the state shown.
void BM_UndoSyncAfterAStep(benchmark::State& state) {
  bench::TQuietHost host;
  TDigitalDrawing surface(host);
  PlaceGates(surface);
  for (auto _ : state) {
    state.PauseTiming();
    surface.StepCircuit();
    state.ResumeTiming();
    surface.SyncUndo();
  }
}
BENCHMARK(BM_UndoSyncAfterAStep)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace velmora
