// Speed of the Parts Centre's listing: a library folder of 500 macro files (the ripple adder,
// 21 kB each) read by the fronts of the files alone, the same folder listed in the window, and,
// to compare, the same files read as whole circuits; and a folder of 100 hard links to one macro
// whose display name is 4 MB long, which must list about as fast as 100 short ones.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTemporaryDir>
#include <filesystem>
#include <string>

#include "bench/cQtBenchMain.h"
#include "persistence/cCircuitFile.h"
#include "persistence/cFileIO.h"
#include "tools/PartsUnit.h"
#include "tools/cPartsFolder.h"

namespace velmora {
namespace {

constexpr int kMacroFiles = 500;
constexpr int kHugeNameLinks = 100;

// The folder, made once for every benchmark of the run.
QString LibraryFolder() {
  static QTemporaryDir folder;
  static const bool made = [] {
    TCircuitFile adder =
        ReadCircuit(ReadFileBytes(std::string(VELMORA_SOURCE_DIR) + "/examples/ripple-adder.vlx"));
    for (int i = 0; i < kMacroFiles; ++i) {
      const std::string name = "adder " + std::to_string(i);
      WriteFileAtomically(folder.filePath(QString::fromStdString(name + ".vlx")).toStdString(),
                          WriteCircuit(*adder.Macro, "Ripple Adder " + std::to_string(i)));
    }
    return true;
  }();
  (void)made;
  return folder.path();
}

// The folder of links, made once for every benchmark of the run.
QString HugeNameFolder() {
  static QTemporaryDir folder;
  static const bool made = [] {
    TCircuitFile adder =
        ReadCircuit(ReadFileBytes(std::string(VELMORA_SOURCE_DIR) + "/examples/half-adder.vlx"));
    const std::filesystem::path first = folder.filePath(QStringLiteral("huge 0.vlx")).toStdString();
    WriteFileAtomically(first, WriteCircuit(*adder.Macro, std::string(std::size_t{4} << 20, 'N')));
    for (int i = 1; i < kHugeNameLinks; ++i) {
      std::filesystem::create_hard_link(
          first, folder.filePath(QString::fromStdString("huge " + std::to_string(i) + ".vlx"))
                     .toStdString());
    }
    return true;
  }();
  (void)made;
  return folder.path();
}

// The folder that folderOf makes, listed from the fronts of its files.
void BM_ListFolder(benchmark::State& state, QString (*folderOf)()) {
  const std::filesystem::path folder = folderOf().toStdString();
  std::size_t listed = 0;
  for (auto _ : state) {
    listed = ListPartsFolder(folder, folder).size();
    benchmark::DoNotOptimize(listed);
  }
  state.counters["listed"] = static_cast<double>(listed);
}
BENCHMARK_CAPTURE(BM_ListFolder, Of500Macros, &LibraryFolder)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ListFolder, Of100LinksToAHugeName, &HugeNameFolder)
    ->Unit(benchmark::kMillisecond);

void BM_PartsCentreRelistsFolderOf500Macros(benchmark::State& state) {
  TPartsForm parts;
  parts.SetRoot(LibraryFolder());
  for (auto _ : state)
    parts.Relist();
  state.counters["listed"] = parts.List().count();
}
BENCHMARK(BM_PartsCentreRelistsFolderOf500Macros)->Unit(benchmark::kMillisecond);

// What listing would cost if it read every circuit.
void BM_ReadWholeCircuitsOf500Macros(benchmark::State& state) {
  const std::filesystem::path folder = LibraryFolder().toStdString();
  for (auto _ : state) {
    for (const auto& entry : std::filesystem::directory_iterator(folder))
      benchmark::DoNotOptimize(ReadCircuit(ReadFileBytes(entry.path())).Macro.get());
  }
}
BENCHMARK(BM_ReadWholeCircuitsOf500Macros)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace velmora

int main(int argc, char** argv) {
  return velmora::bench::RunQtBenchmarks(argc, argv);
}
