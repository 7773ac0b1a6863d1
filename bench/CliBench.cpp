// Speed of grading with velmora-cli test: the time per check of a library part's vectors and of
// the whole library's, in the program's own loop, and a whole run of the program, start-up and
// all, as a grading script makes it for each submission. Run: build/bench/velmora-bench
// --benchmark_filter=Cli

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "cli/cCli.h"

extern char** environ;

namespace velmora {
namespace {

namespace fs = std::filesystem;

const fs::path kParts = fs::path(VELMORA_SOURCE_DIR) / "resources" / "Parts Centre";

// Every part of the library that has its vectors beside it.
std::vector<fs::path> PartsWithVectors() {
  std::vector<fs::path> parts;
  for (const auto& entry : fs::recursive_directory_iterator(kParts)) {
    if (entry.path().extension() == ".vlx" &&
        fs::exists(fs::path(entry.path()).replace_extension(".vec"))) {
      parts.push_back(entry.path());
    }
  }
  return parts;
}

// The checks of one test, from the summary it prints ("256 checks, all passed").
long TestOnce(const fs::path& part) {
  std::ostringstream out;
  std::ostringstream err;
  const std::string vectors = fs::path(part).replace_extension(".vec").string();
  if (RunCli({"test", part.string(), vectors}, out, err) != exDone) return -1;
  return std::stol(out.str());
}

void ReportPerCheck(benchmark::State& state, long checks) {
  state.counters["checks"] = static_cast<double>(checks);
  // The time of one check, with the loading of the circuit and its vectors shared among them.
  state.counters["per_check"] = benchmark::Counter(
      static_cast<double>(checks),
      benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_CliTestOnePart(benchmark::State& state) {
  const fs::path part = kParts / "Gates" / "7400.vlx";
  long checks = 0;
  for (auto _ : state)
    checks = TestOnce(part);
  if (checks < 0) state.SkipWithError("the 7400 did not pass its vectors");
  ReportPerCheck(state, checks);
}
BENCHMARK(BM_CliTestOnePart)->Unit(benchmark::kMillisecond);

void BM_CliTestTheLibrary(benchmark::State& state) {
  const std::vector<fs::path> parts = PartsWithVectors();
  long checks = 0;
  for (auto _ : state) {
    checks = 0;
    for (const fs::path& part : parts) {
      const long made = TestOnce(part);
      if (made < 0) state.SkipWithError(("failed: " + part.string()).c_str());
      checks += made;
    }
  }
  state.counters["parts"] = static_cast<double>(parts.size());
  ReportPerCheck(state, checks);
}
BENCHMARK(BM_CliTestTheLibrary)->Unit(benchmark::kMillisecond);

// The program beside this one's folder, as the build puts it.
std::string CliProgram() {
  return (fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "cli" / "velmora-cli")
      .string();
}

// velmora-cli test on the 7400 as a program of its own: start-up, the test and exit.
void BM_CliProgramTestsOnePart(benchmark::State& state) {
  const std::string program = CliProgram();
  const std::string part = (kParts / "Gates" / "7400.vlx").string();
  const std::string vectors = (kParts / "Gates" / "7400.vec").string();
  std::vector<char*> argv{const_cast<char*>(program.c_str()), const_cast<char*>("test"),
                          const_cast<char*>(part.c_str()), const_cast<char*>(vectors.c_str()),
                          nullptr};
  posix_spawn_file_actions_t quiet;
  posix_spawn_file_actions_init(&quiet);
  posix_spawn_file_actions_addopen(&quiet, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  for (auto _ : state) {
    pid_t child = 0;
    int status = 0;
    if (posix_spawn(&child, program.c_str(), &quiet, nullptr, argv.data(), environ) != 0 ||
        waitpid(child, &status, 0) != child || !WIFEXITED(status) ||
        WEXITSTATUS(status) != exDone) {
      state.SkipWithError(("could not run " + program).c_str());
      break;
    }
  }
  posix_spawn_file_actions_destroy(&quiet);
}
BENCHMARK(BM_CliProgramTestsOnePart)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace velmora
