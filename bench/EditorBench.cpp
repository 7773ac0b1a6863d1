// Speed of the editor's own work: one undoable step of a large circuit.

#include <benchmark/benchmark.h>

#include "devices/cGateDevice.h"
#include "editor/CDDraw.h"
#include "persistence/cCircuitFile.h"

namespace velmora {
namespace {

// A window that shows nothing.
class TNoHost final : public TSurfaceHost {
 public:
  void Invalidate(const TRect&, bool) override {}
  void InvalidateAll() override {}
  void SetCursor(int) override {}
  TSize ClientSize() const override { return {800, 600}; }
  TPoint ScrollPosition() const override { return {}; }
  void DrawDirect(const std::function<void(TCanvas&)>&) override {}
  int ShowMessage(TMessageKind, const std::string&, int) override { return mbOK; }
  void SetBusy(bool) override {}
  void ShowFileStatus(const std::string&) override {}
  void FileProgress(int) override {}
  void HideFileStatus() override {}
  void PutPictureOnClipboard(TSize, const std::function<void(TCanvas&)>&) override {}
};

// 5,000 gates in rows, then the step that placing one more makes: the circuit streamed and kept.
void BM_UndoStep(benchmark::State& state) {
  TNoHost host;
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
