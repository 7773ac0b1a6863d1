// Speed of painting: a view of 5,000 devices through the Qt canvas against raw QPainter drawing
// of the same primitives, a 50 Hz clock run with 750 gates on screen, each in every colour
// scheme (0 Classic, 1 High Contrast, 2 Dark; the two schemes with the marks on free pins), the
// same clock on circuits of 10,000 and 100,000 gates with a screenful in view, and the Logic
// History scrolled along 64 full records.
// Run: build/bench/velmora-paint-bench (it needs no display: the offscreen platform is used).

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QImage>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <memory>
#include <random>
#include <variant>
#include <vector>

#include "bench/cBenchSupport.h"
#include "bench/cCountedHeap.h"
#include "bench/cQtBenchMain.h"
#include "devices/cGateDevice.h"
#include "devices/cOutput.h"
#include "devices/cinput.h"
#include "editor/CDDraw.h"
#include "editor/ui/DrawingView.h"
#include "examples/cExamples.h"
#include "persistence/cCircuitFile.h"
#include "persistence/cFileIO.h"
#include "platform/cQtCanvas.h"
#include "tools/LogicAnalyserForm.h"

namespace velmora {
namespace {

// The process's CPU time: the machine may be shared, and both sides are timed alike.
struct TClock {
  using duration = std::chrono::nanoseconds;
  static std::chrono::nanoseconds now() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return std::chrono::seconds(t.tv_sec) + std::chrono::nanoseconds(t.tv_nsec);
  }
};

// Rows of 2-input AND gates led by a clock, each output fanned out through a joint to both
// inputs of the next gate; `pitch` apart.
std::unique_ptr<TMacro> GateRows(int columns, int rows, TSize pitch = {70, 40}) {
  auto root = bench::OpenRoot();
  TCircuitBuilder build(*root);
  for (int row = 0; row < rows; ++row) {
    const int y = 40 + pitch.Height * row;
    TPin* previous = build.Add<TClockDevice>({20, y})->Pin(0);
    for (int c = 0; c < columns; ++c) {
      const int x = 100 + pitch.Width * c;
      auto* gate = build.Add<T2AndGate>({x, y});
      build.Fan(*previous, {gate->Pin(1), gate->Pin(2)}, x - 35);
      previous = gate->Pin(0);
    }
  }
  return root;
}

std::filesystem::path SaveTemporary(const TMacro& root, const char* name) {
  const std::filesystem::path path = std::filesystem::temp_directory_path() / name;
  WriteFileAtomically(path, WriteCircuit(root, name));
  return path;
}

// What the canvas is asked to draw, kept to be drawn again with QPainter alone.
struct TPrimitive {
  enum TKind { Polyline, Polygon, Pixel, Fill } Kind;
  std::vector<QPoint> Points;
  QRect Rect;
  TColor PenColor;
  TColor BrushColor;
  bool Filled;
};

class TPrimitiveRecorder final : public TCanvas {
 public:
  std::vector<TPrimitive> Primitives;

  void MoveTo(int x, int y) override { at_ = {x, y}; }
  void LineTo(int x, int y) override {
    const TPoint line[] = {at_, {x, y}};
    Polyline(line);
    at_ = {x, y};
  }
  void Polyline(std::span<const TPoint> points) override {
    Add(TPrimitive::Polyline, points, false);
  }
  void Polygon(std::span<const TPoint> points) override {
    Add(TPrimitive::Polygon, points, Brush.Style == TBrushStyle::Solid);
  }
  void Rectangle(const TRect& r) override { AddRect(TPrimitive::Polygon, r); }
  void Ellipse(const TRect& r) override { AddRect(TPrimitive::Polygon, r); }
  void FillRect(const TRect& r) override { AddRect(TPrimitive::Fill, r); }
  void DrawFocusRect(const TRect&) override {}
  void SetPixel(int x, int y, TColor color) override {
    Primitives.push_back(
        {TPrimitive::Pixel, {}, QRect(Shift(x, y), QSize(1, 1)), color, color, false});
  }
  void TextOut(int, int, std::string_view, const TTextOptions&) override {}
  void TextRect(const TRect&, std::string_view, const TTextOptions&) override {}
  TSize TextExtent(std::string_view) override { return {}; }
  void CopyRect(const TRect&, TCanvas&, const TRect&) override {}

 private:
  QPoint Shift(int x, int y) const { return {x - ViewOrigin.X, y - ViewOrigin.Y}; }
  void Add(TPrimitive::TKind kind, std::span<const TPoint> points, bool filled) {
    TPrimitive p{kind, {}, {}, Pen.Color, Brush.Color, filled};
    for (const TPoint& point : points)
      p.Points.push_back(Shift(point.X, point.Y));
    Primitives.push_back(std::move(p));
  }
  void AddRect(TPrimitive::TKind kind, const TRect& r) {
    TPrimitive p{kind,      {},          QRect(Shift(r.Left, r.Top), QSize(r.Width(), r.Height())),
                 Pen.Color, Brush.Color, Brush.Style == TBrushStyle::Solid};
    Primitives.push_back(std::move(p));
  }
  TPoint at_;
};

// The same primitives drawn straight with QPainter: thin aliased pens, even-odd fill.
void DrawRaw(QPainter& painter, const std::vector<TPrimitive>& primitives) {
  painter.setRenderHint(QPainter::Antialiasing, false);
  for (const TPrimitive& p : primitives) {
    switch (p.Kind) {
      case TPrimitive::Polyline:
        painter.setPen(QPen(ToQColor(p.PenColor), 0));
        painter.drawPolyline(p.Points.data(), static_cast<int>(p.Points.size()));
        break;
      case TPrimitive::Polygon:
        painter.setPen(QPen(ToQColor(p.PenColor), 0));
        painter.setBrush(p.Filled ? QBrush(ToQColor(p.BrushColor)) : QBrush(Qt::NoBrush));
        if (p.Points.empty()) {
          painter.drawRect(p.Rect);
        } else {
          painter.drawPolygon(p.Points.data(), static_cast<int>(p.Points.size()), Qt::OddEvenFill);
        }
        break;
      case TPrimitive::Pixel:
        painter.setPen(QPen(ToQColor(p.PenColor), 0));
        painter.drawPoint(p.Rect.topLeft());
        break;
      case TPrimitive::Fill:
        painter.fillRect(p.Rect, ToQColor(p.BrushColor));
        break;
    }
  }
}

double Milliseconds(TClock::duration d) {
  return std::chrono::duration<double, std::milli>(d).count();
}

// Paints the view as the editor's widget does (one off-screen image the size of the view), and
// in the same run draws the same primitives with raw QPainter, to print how far apart they are.
void PaintView(benchmark::State& state, TSize view) {
  const bool showGrid = state.range(0) != 0;
  const auto scheme = static_cast<TSchemeKind>(state.range(1));
  const std::filesystem::path path = SaveTemporary(*GateRows(100, 50), "velmora-paint-bench.vlx");
  bench::TQuietHost host(view);
  TDigitalDrawing surface(host);
  surface.LoadFromFile(path);
  std::filesystem::remove(path);
  surface.Grid().ShowGrid = showGrid;
  surface.Scheme = scheme;
  surface.MarkFreePins = scheme != TSchemeKind::Classic;

  TPrimitiveRecorder recorder;
  recorder.Screen = surface.ScreenOptions();
  surface.Paint(recorder);
  TQtCanvas canvas(view.Width, view.Height, surface.BackgroundColor);
  canvas.Screen = surface.ScreenOptions();
  TClock::duration painting{};
  for (auto _ : state) {
    const auto start = TClock::now();
    surface.Paint(canvas);
    painting += TClock::now() - start;
  }
  QImage raw(view.Width, view.Height, QImage::Format_RGB32);
  const auto rawStart = TClock::now();
  for (std::int64_t i = 0; i < state.iterations(); ++i) {
    QPainter painter(&raw);
    DrawRaw(painter, recorder.Primitives);
  }
  const double rawMs =
      Milliseconds(TClock::now() - rawStart) / static_cast<double>(state.iterations());
  const double paintMs = Milliseconds(painting) / static_cast<double>(state.iterations());
  state.counters["paint_cpu_ms"] = paintMs;
  state.counters["raw_QPainter_cpu_ms"] = rawMs;
  state.counters["x_raw"] = paintMs / rawMs;
  state.counters["primitives"] = static_cast<double>(recorder.Primitives.size());
}

// The whole circuit in view: 5,000 gates, 10,000 wires, 5,000 joints, 50 clocks.
void BM_PaintView5000Devices(benchmark::State& state) {
  PaintView(state, {7200, 2100});
}
BENCHMARK(BM_PaintView5000Devices)
    ->ArgNames({"grid", "scheme"})
    ->ArgsProduct({{0, 1}, {0, 1, 2}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);

// A screen's worth of the same circuit.
void BM_PaintScreenOfLargeCircuit(benchmark::State& state) {
  PaintView(state, {1920, 1200});
}
BENCHMARK(BM_PaintScreenOfLargeCircuit)
    ->ArgNames({"grid", "scheme"})
    ->ArgsProduct({{0, 1}, {0, 1, 2}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(30);

// The editor's widget in a 1920 x 1200 scroll area showing the top-left corner of a circuit, by
// default one of 754 gates that fits in view, shown in a scheme (the two new ones with marks on
// free pins).
struct TGatesOnScreen {
  explicit TGatesOnScreen(TSchemeKind scheme, std::unique_ptr<TMacro> circuit = GateRows(26, 29)) {
    const std::filesystem::path path = SaveTemporary(*circuit, "velmora-gates-bench.vlx");
    circuit.reset();
    Area.resize(1920, 1200);
    View.Surface().LoadFromFile(path);
    std::filesystem::remove(path);
    View.Surface().Scheme = scheme;
    View.Surface().MarkFreePins = scheme != TSchemeKind::Classic;
    Area.show();
    QApplication::processEvents();
  }
  QScrollArea Area;
  TDrawingView View{Area};
};

// What a run of the Run button's 50 Hz clock took.
struct TClockRun {
  int Kept = 0;  // ticks
  qint64 ElapsedMs = 0;
  TClock::duration Cpu{};
  qint64 LongestLateMs = 0;  // of a timer due every 50 ms beside it: what a click waits for
  long long Allocations = 0;
  // The run ends when the loop gets round to it: the ticks due are those of the time it took.
  double Due() const { return static_cast<double>(ElapsedMs / kIntervalMs); }
  static constexpr int kIntervalMs = 20;
};

// Steps the view's circuit by a 50 Hz timer as the Run button does, for `ticks` ticks' time.
TClockRun RunClock(TDrawingView& view, int ticks) {
  TClockRun run;
  QTimer clock;
  clock.setInterval(TClockRun::kIntervalMs);
  QObject::connect(&clock, &QTimer::timeout, [&] {
    view.Surface().StepCircuit();
    ++run.Kept;
  });
  QElapsedTimer elapsed;
  QTimer watch;
  watch.setInterval(50);
  qint64 lastWatch = 0;
  QObject::connect(&watch, &QTimer::timeout, [&] {
    const qint64 now = elapsed.elapsed();
    run.LongestLateMs = std::max(run.LongestLateMs, now - lastWatch - watch.interval());
    lastWatch = now;
  });
  QEventLoop loop;
  QTimer::singleShot(TClockRun::kIntervalMs * ticks, &loop, &QEventLoop::quit);
  const auto start = TClock::now();
  const long long allocatedBefore = bench::HeapNow().Allocations;
  elapsed.start();
  clock.start();
  watch.start();
  loop.exec();
  run.ElapsedMs = elapsed.elapsed();
  run.Cpu = TClock::now() - start;
  run.Allocations = bench::HeapNow().Allocations - allocatedBefore;
  return run;
}

// The editor's widget in a 1920 x 1200 scroll area with 754 gates in view, stepped by a 50 Hz
// timer for 300 ticks' time: how many ticks were kept.
void BM_Clock50HzWith750Gates(benchmark::State& state) {
  TGatesOnScreen screen(static_cast<TSchemeKind>(state.range(0)));
  TClockRun run;
  for (auto _ : state)
    run = RunClock(screen.View, 300);
  state.counters["ticks_due"] = run.Due();
  state.counters["ticks_kept"] = run.Kept;
  state.counters["kept_%"] = 100.0 * run.Kept / run.Due();
}
BENCHMARK(BM_Clock50HzWith750Gates)
    ->ArgName("scheme")
    ->DenseRange(0, 2)
    ->Unit(benchmark::kSecond)
    ->Iterations(1);

// The editor's widget showing 754 gates of a circuit of 10,000 (100 rows of 100) or 100,000
// (500 rows of 200, closer together), stepped by a 50 Hz timer for 150 ticks' time: the share
// of the processor that the run takes, the ticks kept, how late a timer beside it fired (what a
// click on a menu waits for), and the allocations through operator new that a tick makes, the
// toolkit's own included.
void BM_Clock50HzLargeCircuit(benchmark::State& state) {
  const bool large = state.range(0) >= 100000;
  TGatesOnScreen screen(TSchemeKind::Classic,
                        large ? GateRows(200, 500, {65, 36}) : GateRows(100, 100));
  screen.View.Surface().StepCircuit();  // once, for the nets and the first repaint
  QApplication::processEvents();
  TClockRun run;
  for (auto _ : state)
    run = RunClock(screen.View, 150);
  const double cpuMs = Milliseconds(run.Cpu);
  const double ticks = std::max(run.Kept, 1);
  state.counters["cpu_%"] = 100.0 * cpuMs / static_cast<double>(run.ElapsedMs);
  state.counters["cpu_ms/tick"] = cpuMs / ticks;
  state.counters["kept_%"] = 100.0 * run.Kept / run.Due();
  state.counters["longest_wait_ms"] = static_cast<double>(run.LongestLateMs);
  state.counters["allocations/tick"] = static_cast<double>(run.Allocations) / ticks;
}
BENCHMARK(BM_Clock50HzLargeCircuit)
    ->ArgName("gates")
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kSecond)
    ->Iterations(1);

// The CPU time of one step of the same circuit with its repaint on screen, the way a clock tick
// shows it: the evaluation, the wires it recolours and the parts of the view painted anew.
void BM_StepRepaint750Gates(benchmark::State& state) {
  TGatesOnScreen screen(static_cast<TSchemeKind>(state.range(0)));
  TDrawingView& view = screen.View;
  TClock::duration spent{};
  for (auto _ : state) {
    const auto start = TClock::now();
    view.Surface().StepCircuit();
    QApplication::processEvents();  // paints what the step invalidated
    spent += TClock::now() - start;
  }
  state.counters["step_repaint_cpu_ms"] =
      Milliseconds(spent) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_StepRepaint750Gates)
    ->ArgName("scheme")
    ->DenseRange(0, 2)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(200);

// The Logic History at its widest range with 64 rows of full records (1,024 samples, 512 of
// them drawn): a screenful of traces painted at each step of a scroll along them, as
// waveforms (1) or as digits (0).
void BM_LogicHistoryScroll(benchmark::State& state) {
  constexpr int kRows = 64;
  TMacro level;
  std::vector<THistoryDevice*> devices;
  for (int i = 0; i < kRows; ++i)
    devices.push_back(static_cast<TLEDDevice*>(level.AddObject(std::make_unique<TLEDDevice>())));
  TAnalyserForm window;
  window.resize(800, 600);
  window.SetRange(8);
  window.RebuildAndReset(level, "bench", devices);
  std::mt19937 random(1);
  for (THistoryDevice* device : devices) {
    for (std::size_t k = 0; k < THistoryDevice::MaxHistory; ++k)
      device->History += random() % 2 == 0 ? '0' : '1';
  }
  if (state.range(0) == 0) window.findChild<QAction*>(QStringLiteral("AnalyserDisplay"))->trigger();
  window.show();
  window.DrawSamples();
  auto* area = window.findChild<QScrollArea*>(QStringLiteral("TraceArea"));
  QScrollBar* bar = area->horizontalScrollBar();
  QImage screen(area->viewport()->size(), QImage::Format_RGB32);
  int x = 0;
  for (auto _ : state) {
    bar->setValue(x);
    x = (x + 40) % (bar->maximum() + 1);
    const QRect visible(QPoint(bar->value(), area->verticalScrollBar()->value()),
                        area->viewport()->size());
    area->widget()->render(&screen, QPoint(), QRegion(visible));
  }
  state.counters["width_px"] = area->widget()->width();
}
BENCHMARK(BM_LogicHistoryScroll)
    ->ArgName("waveform")
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace velmora

int main(int argc, char** argv) {
  return velmora::bench::RunQtBenchmarks(argc, argv);
}
