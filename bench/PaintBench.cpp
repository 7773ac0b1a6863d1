// Speed of painting: a view of 5,000 devices through the Qt canvas against raw QPainter drawing
// of the same primitives, a 50 Hz clock run with 750 gates on screen, each in every colour
// scheme (0 Classic, 1 High Contrast, 2 Dark; the two schemes with the marks on free pins), and
// the Logic History scrolled along 64 full records.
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
#include <chrono>
#include <ctime>
#include <filesystem>
#include <memory>
#include <random>
#include <variant>
#include <vector>

#include "bench/cBenchSupport.h"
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
// inputs of the next gate.
std::unique_ptr<TMacro> GateRows(int columns, int rows) {
  auto root = bench::OpenRoot();
  TCircuitBuilder build(*root);
  for (int row = 0; row < rows; ++row) {
    const int y = 40 + 40 * row;
    TPin* previous = build.Add<TClockDevice>({20, y})->Pin(0);
    for (int c = 0; c < columns; ++c) {
      const int x = 100 + 70 * c;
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

// The editor's widget in a 1920 x 1200 scroll area with 754 gates in view, shown in a scheme
// (the two new ones with marks on free pins).
struct TGatesOnScreen {
  explicit TGatesOnScreen(TSchemeKind scheme) {
    const std::filesystem::path path = SaveTemporary(*GateRows(26, 29), "velmora-gates-bench.vlx");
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

// The editor's widget in a 1920 x 1200 scroll area with 754 gates in view, stepped by a 50 Hz
// timer as the Run button does, for 300 ticks' time: how many ticks were kept.
void BM_Clock50HzWith750Gates(benchmark::State& state) {
  TGatesOnScreen screen(static_cast<TSchemeKind>(state.range(0)));
  TDrawingView& view = screen.View;

  constexpr int kIntervalMs = 20;
  constexpr int kTicks = 300;
  int kept = 0;
  qint64 elapsedMs = 0;
  for (auto _ : state) {
    kept = 0;
    QTimer clock;
    clock.setInterval(kIntervalMs);
    QObject::connect(&clock, &QTimer::timeout, [&] {
      view.Surface().StepCircuit();
      ++kept;
    });
    QEventLoop loop;
    QTimer::singleShot(kIntervalMs * kTicks, &loop, &QEventLoop::quit);
    QElapsedTimer elapsed;
    elapsed.start();
    clock.start();
    loop.exec();
    elapsedMs = elapsed.elapsed();
  }
  // The run ends when the loop gets round to it: the ticks due are those of the time it took.
  const double due = static_cast<double>(elapsedMs / kIntervalMs);
  state.counters["ticks_due"] = due;
  state.counters["ticks_kept"] = kept;
  state.counters["kept_%"] = 100.0 * kept / due;
}
BENCHMARK(BM_Clock50HzWith750Gates)
    ->ArgName("scheme")
    ->DenseRange(0, 2)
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
