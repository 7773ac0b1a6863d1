#pragma once

// cQtBenchMain.h: RunQtBenchmarks, the main program of the benchmarks that need Qt.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <memory>

#include "platform/cQtTextMetrics.h"

namespace velmora::bench {

// Runs the benchmarks on the offscreen platform with the editor's fonts and text metrics.
inline int RunQtBenchmarks(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  InstallFontSubstitutions();
  SetTextMetrics(std::make_unique<TQtTextMetrics>());
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

}  // namespace velmora::bench
