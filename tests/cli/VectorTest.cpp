#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <sstream>

#include "cli/cCli.h"
#include "persistence/cFileIO.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;

const fs::path kExamples = fs::path(VELMORA_SOURCE_DIR) / "examples";

struct TTestRun {
  int Exit;
  std::string Out;
  std::string Err;
};

class Vectors : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::temp_directory_path() /
              ("velmora-vectors-" +
               std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::create_directories(folder_);
  }
  void TearDown() override { fs::remove_all(folder_); }

  // velmora-cli test on an example with the vectors given, and the options.
  TTestRun Test(const char* example, const std::string& vectors,
                std::vector<std::string> options = {}) {
    return TestFile(kExamples / example, vectors, std::move(options));
  }
  TTestRun TestFile(const fs::path& circuit, const std::string& vectors,
                    std::vector<std::string> options = {}) {
    WriteFileAtomically(folder_ / "checks.vec", vectors);
    std::vector<std::string> args{"test", circuit.string(), (folder_ / "checks.vec").string()};
    args.insert(args.end(), options.begin(), options.end());
    std::ostringstream out;
    std::ostringstream err;
    const int exit = RunCli(args, out, err);
    return {exit, out.str(), err.str()};
  }

  fs::path folder_;
};

const char* const kFullAdder =
    "# The full adder's truth table, with a don't-care.\n"
    "A B Cin   S Cout\n"
    "0 0 0     0 0\n"
    "0 1 1     0 1\n"
    "\n"
    "1 1 1     1 x   # the carry is not checked here\n";

TEST_F(Vectors, ATruthTableThatHoldsPasses) {
  const TTestRun run = Test("full-adder.vlx", kFullAdder);
  EXPECT_EQ(run.Exit, exDone) << run.Err;
  EXPECT_EQ(run.Out, "3 checks, all passed\n");
}

TEST_F(Vectors, ClockCyclesAndRepeatsFollowTheCounter) {
  // The first step only starts the clock; each full cycle counts once.
  const TTestRun run = Test("counter.vlx",
                            "clock count\n"
                            "-   0000\n"
                            "C   0001\n"
                            "C2  0003\n"
                            "C   x     *4\n"
                            "C   0008\n");
  EXPECT_EQ(run.Exit, exDone) << run.Out << run.Err;
  EXPECT_EQ(run.Out, "8 checks, all passed\n");
}

TEST_F(Vectors, AWrongExpectationFailsNamingRowSignalAndValues) {
  const TTestRun run = Test("full-adder.vlx",
                            "A B Cin S Cout\n"
                            "1 1 0   1 1\n"
                            "1 0 0   1 0\n",
                            {"--junit", (folder_ / "report.xml").string()});
  EXPECT_EQ(run.Exit, exChecksFailed);
  EXPECT_EQ(run.Out, "line 2: S expected 1, got 0\n2 checks, 1 failed\n");

  const std::string junit = ReadFileBytes(folder_ / "report.xml");
  EXPECT_TRUE(std::regex_search(
      junit, std::regex("<testsuites tests=\"2\" failures=\"1\">\\s*"
                        "<testsuite name=\"checks.vec\" tests=\"2\" failures=\"1\">\\s*"
                        "<testcase classname=\"checks.vec\" name=\"line 2\">\\s*"
                        "<failure message=\"S expected 1, got 0\"/>\\s*</testcase>\\s*"
                        "<testcase classname=\"checks.vec\" name=\"line 3\"/>\\s*"
                        "</testsuite>\\s*</testsuites>")))
      << junit;

  const TTestRun tap = Test("full-adder.vlx", "A B Cin S Cout\n1 1 0 1 1\n1 0 0 1 0\n", {"--tap"});
  EXPECT_EQ(tap.Out,
            "TAP version 13\n1..2\nnot ok 1 - line 2: S expected 1, got 0\nok 2 - line 3\n");
}

TEST_F(Vectors, MalformedVectorsNameTheirLine) {
  struct TCase {
    const char* Vectors;
    const char* Message;
  };
  const TCase cases[] = {
      {"# no signals at all\n", "checks.vec:1: no signals are named"},
      {"A B Q\n0 0 0\n", "checks.vec:1: no device is named 'Q'"},
      {"A A\n", "checks.vec:1: 'A' is named twice"},
      {"A B S\n0 0 0\n0 1\n", "checks.vec:3: the row has 2 values for 3 signals"},
      {"A B S\n\n0 2 0\n", "checks.vec:3: '2' is not a value for B"},
      {"A S\n0 x\n1 10\n", "checks.vec:3: '10' is not a value for S"},
      {"A S\n0 0 *0\n", "checks.vec:2: '*0' is not a count of repeats"},
  };
  for (const TCase& c : cases) {
    const TTestRun run = Test("full-adder.vlx", c.Vectors);
    EXPECT_EQ(run.Exit, exUsage) << c.Vectors;
    const std::string message = std::string("velmora-cli: ") +
                                (folder_ / "checks.vec").parent_path().string() + "/" + c.Message;
    EXPECT_EQ(run.Err.substr(0, run.Err.find('\n')), message);
  }
  // Files that cannot be read are not vector mistakes.
  std::ostringstream out;
  std::ostringstream err;
  EXPECT_EQ(RunCli({"test", (kExamples / "full-adder.vlx").string(), "/no/such.vec"}, out, err),
            exUnreadable);
}

// A library part: a dual D flip-flop with active-low preset and clear, rising edge.
const fs::path kFlipFlops =
    fs::path(VELMORA_SOURCE_DIR) / "resources" / "Parts Centre" / "Flip-Flops";

// Four 2-input NAND gates: 1A, 1B and 1Y on pins 1 to 3.
const fs::path kNands =
    fs::path(VELMORA_SOURCE_DIR) / "resources" / "Parts Centre" / "Gates" / "7400.vlx";

TEST_F(Vectors, APartIsCheckedThroughItsPinsAndPulsedClock) {
  // A pulse sets the row's other inputs, then takes the clock low, high and low again: D set in
  // the same row is taken at the rising edge. Levels written out act as they are set: raising
  // the clock takes the D of the row before, lowering it takes nothing.
  const TTestRun run = TestFile(kFlipFlops / "7474.vlx",
                                "~1CLR:1 ~1PRE:4 1D:2 1CLK:3   1Q:5 ~1Q:6\n"
                                "1       1       1    0        0    1     # reset: Q low\n"
                                "1       1       1    C        1    0\n"
                                "1       1       0    C2       0    1\n"
                                "1       1       1    0        0    1\n"
                                "1       1       1    1        1    0\n"
                                "1       1       0    0        1    0\n"
                                "0       1       1    C        0    1     # clear wins\n"
                                "1       1       1    0        0    1     *2\n");
  EXPECT_EQ(run.Exit, exDone) << run.Out << run.Err;
  EXPECT_EQ(run.Out, "9 checks, all passed\n");

  const TTestRun wrong = TestFile(kFlipFlops / "7474.vlx",
                                  "1D:2 1CLK:3 ~1CLR:1 ~1PRE:4  1Q:5\n"
                                  "1    C      1       1        0\n");
  EXPECT_EQ(wrong.Exit, exChecksFailed);
  EXPECT_EQ(wrong.Out, "line 2: 1Q:5 expected 0, got 1\n1 check, 1 failed\n");
}

TEST_F(Vectors, PinNamesThatDoNotFitThePartNameTheHeader) {
  struct TCase {
    const char* Vectors;
    const char* Message;
  };
  const TCase cases[] = {
      {"1D:2 1Q:99\n1 x\n", "checks.vec:1: the part has no pin 99"},
      {"1D:2 D:2\n1 1\n", "checks.vec:1: pin 2 is named twice"},
      {"1D:2 GND:7\n1 x\n", "checks.vec:1: pin 7 is neither an input nor an output"},
      {"1D:2 Q\n1 x\n", "checks.vec:1: 'Q' names no pin; a part's signals are NAME:PIN"},
      {"1D:2 1Q:5\n1 C\n", "checks.vec:2: 'C' is not a value for 1Q:5"},
  };
  for (const TCase& c : cases) {
    const TTestRun run = TestFile(kFlipFlops / "7474.vlx", c.Vectors);
    EXPECT_EQ(run.Exit, exUsage) << c.Vectors;
    EXPECT_EQ(run.Err.substr(0, run.Err.find('\n')),
              "velmora-cli: " + (folder_ / c.Message).string());
  }
  // No cycle at all is "-"; "C0" is taken for a slip.
  const TTestRun none = Test("counter.vlx", "clock count\nC0 x\n");
  EXPECT_EQ(none.Err.substr(0, none.Err.find('\n')),
            "velmora-cli: " + (folder_ / "checks.vec:2: 'C0' is not a value for clock").string());
}

TEST_F(Vectors, AHaltedStepFailsItsCheck) {
  const TTestRun run = Test("tristate-bus.vlx", "X Y EX EY bus\n1 0 1 1 x\n0 0 0 0 0\n");
  EXPECT_EQ(run.Exit, exChecksFailed);
  EXPECT_EQ(run.Out, "line 2: the step ended in a bus contention\n2 checks, 1 failed\n");
}

TEST_F(Vectors, APinNamedWithALetterBeyondAsciiIsFound) {
  const TTestRun run = TestFile(kNands, "\xC3\x84:1 1B:2 1Y:3\n1 1 0\n0 1 1\n");
  EXPECT_EQ(run.Exit, exDone) << run.Err;
  EXPECT_EQ(run.Out, "2 checks, all passed\n");
}

}  // namespace
}  // namespace velmora
