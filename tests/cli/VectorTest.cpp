#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <regex>
#include <sstream>

#include "cli/ShellSupport.h"
#include "cli/cCli.h"
#include "cli/cPartBench.h"
#include "cli/cVectorTest.h"
#include "fuzz/cFuzzSeeds.h"
#include "persistence/cCircuitFile.h"
#include "persistence/cFileIO.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;

const fs::path kExamples = fs::path(VELMORA_SOURCE_DIR) / "examples";
// Circuits of an independent writer of the format: an unlabelled LED among labelled ones, and
// names with control characters.
const fs::path kFixtures = fs::path(VELMORA_SOURCE_DIR) / "tests/fixtures/vectors";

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

  // velmora-cli test as a program of its own, with its output in files and the peak of the
  // memory it held.
  struct TMeasuredRun {
    int Exit;
    std::string Out;
    std::string Err;
    long PeakKilobytes;
  };
  TMeasuredRun Measured(const fs::path& circuit, const std::string& vectors,
                        const std::vector<std::string>& options = {}) {
    WriteFileAtomically(folder_ / "checks.vec", vectors);
    // AddressSanitizer holds on to what is freed for a while; what counts is what the program
    // keeps.
    std::string command = std::string("ASAN_OPTIONS=\"${ASAN_OPTIONS:+$ASAN_OPTIONS:}") +
                          "quarantine_size_mb=1\" '" + VELMORA_PEAK_MEMORY + "' '" +
                          (folder_ / "peak").string() + "' '" + VELMORA_CLI + "' test '" +
                          circuit.string() + "' '" + (folder_ / "checks.vec").string() + "'";
    for (const std::string& option : options)
      command += " '" + option + "'";
    command += " >'" + (folder_ / "out").string() + "' 2>'" + (folder_ / "err").string() + "'";
    const int status = std::system(command.c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadFileBytes(folder_ / "out"),
            ReadFileBytes(folder_ / "err"), std::stol(ReadFileBytes(folder_ / "peak"))};
  }
  std::string FirstLine(const std::string& text) { return text.substr(0, text.find('\n')); }
  // The message velmora-cli gives for the vectors here, at a line.
  std::string Refusal(const std::string& atLine) {
    return (folder_ / "checks.vec").string() + ":" + atLine;
  }
  // The same where the circuit is at fault: its path first.
  std::string Mismatch(const fs::path& circuit, const std::string& atLine) {
    return circuit.string() + ": " + Refusal(atLine);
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
      junit, std::regex("<testsuites name=\"full-adder.vlx\" tests=\"2\" failures=\"1\" "
                        "errors=\"0\"[^>]*>\\s*"
                        "<testsuite name=\"full-adder.vlx\" tests=\"2\" failures=\"1\"[^>]*>\\s*"
                        "<testcase classname=\"full-adder.vlx\" name=\"line 2\"[^>]*>\\s*"
                        "<failure message=\"S expected 1, got 0\" type=\"mismatch\"/>\\s*"
                        "</testcase>\\s*"
                        "<testcase classname=\"full-adder.vlx\" name=\"line 3\"[^>]*/>\\s*"
                        "</testsuite>\\s*</testsuites>")))
      << junit;

  const TTestRun tap = Test("full-adder.vlx", "A B Cin S Cout\n1 1 0 1 1\n1 0 0 1 0\n", {"--tap"});
  EXPECT_EQ(tap.Out,
            "TAP version 13\n1..2\nnot ok 1 - line 2: S expected 1, got 0\nok 2 - line 3\n");
}

TEST_F(Vectors, MalformedVectorsNameTheirLine) {
  // The file's own mistakes, and names or values the circuit's devices do not fit, which are
  // the circuit's: those messages start with its path.
  struct TCase {
    const char* Vectors;
    int Exit;
    const char* Message;
  };
  const TCase cases[] = {
      {"# no signals at all\n", exUnreadable, "1: no signals are named"},
      {"A B Q\n0 0 0\n", exMissingSignal, "1: no device is named 'Q'"},
      {"A A\n", exUnreadable, "1: 'A' is named twice"},
      {"A B S\n0 0 0\n0 1\n", exUnreadable, "3: the row has 2 values for 3 signals"},
      {"A B S\n\n0 2 0\n", exUnreadable, "3: '2' is not a value for B"},
      {"A S\n0 x\n1 10\n", exMissingSignal, "3: '10' is not a value for S"},
      {"A S\n0 0 *0\n", exUnreadable, "2: '*0' is not a count of repeats"},
      {"", exUnreadable, "1: the file is empty"},
      {"\xEF\xBB\xBF\n \n", exUnreadable, "1: the file is empty"},
      // Files that check nothing would pass whatever the circuit does.
      {"A B\n1 1\n0 1\n", exMissingSignal,
       "1: no output is named (every signal named is an input or a clock): there is "
       "nothing to test"},
      {"A B S\n", exUnreadable, "1: no row checks an output: there is nothing to test"},
      {"A B S\n1 1 x\n0 1 X *3\n", exUnreadable,
       "1: no row checks an output: there is nothing to test"},
  };
  for (const TCase& c : cases) {
    const TTestRun run = Test("full-adder.vlx", c.Vectors);
    EXPECT_EQ(run.Exit, c.Exit) << c.Vectors;
    EXPECT_EQ(FirstLine(run.Err), c.Exit == exMissingSignal
                                      ? Mismatch(kExamples / "full-adder.vlx", c.Message)
                                      : Refusal(c.Message));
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

// What run prints names a device for test too: a "#" inside a name is no comment, only one that
// begins a field. A byte-order mark before the names is skipped.
TEST_F(Vectors, NamesAsRunPrintsThemAndAByteOrderMarkBeforeThem) {
  const TTestRun unlabelled = TestFile(kFixtures / "tt.vlx",
                                       "A TLEDDevice#2   # a comment\n"
                                       "1 1 #and another\n"
                                       "0 0\n");
  EXPECT_EQ(unlabelled.Exit, exDone) << unlabelled.Err;
  EXPECT_EQ(unlabelled.Out, "2 checks, all passed\n");
  const TTestRun marked = Test("full-adder.vlx",
                               "\xEF\xBB\xBF"
                               "A B Cin S Cout\n1 1 0 0 1\n");
  EXPECT_EQ(marked.Exit, exDone) << marked.Err;
}

// A file that cannot be run still gives a TAP stream, which says why it stops.
TEST_F(Vectors, ARefusedFileBailsOutOfItsTapStream) {
  const TTestRun run = Test("full-adder.vlx", "A B Q\n0 0 0\n", {"--tap"});
  EXPECT_EQ(run.Exit, exMissingSignal);
  EXPECT_EQ(run.Out, "TAP version 13\nBail out! " + Mismatch(kExamples / "full-adder.vlx", "1") +
                         ": no device is named 'Q'\n");
}

// A part's pin that is an input, named where an output was meant, checks nothing either.
TEST_F(Vectors, APartWhosePinsNamedAreAllInputsIsRefused) {
  const TTestRun run = TestFile(kNands, "1A:1 1B:2\n1 1\n");
  EXPECT_EQ(run.Exit, exMissingSignal);
  EXPECT_EQ(FirstLine(run.Err), Mismatch(kNands, "1") +
                                    ": no output is named (every signal named is an input or a "
                                    "clock): there is nothing to test");
}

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
    int Exit;
    const char* Message;
  };
  const TCase cases[] = {
      {"1D:2 1Q:99\n1 x\n", exMissingSignal, "1: the part has no pin 99"},
      {"1D:2 D:2\n1 1\n", exUnreadable, "1: pin 2 is named twice"},
      {"1D:2 GND:7\n1 x\n", exMissingSignal, "1: pin 7 is neither an input nor an output"},
      {"1D:2 Q\n1 x\n", exMissingSignal, "1: 'Q' names no pin; a part's signals are NAME:PIN"},
      {"1D:2 1Q:5\n1 C\n", exMissingSignal, "2: 'C' is not a value for 1Q:5"},
  };
  for (const TCase& c : cases) {
    const TTestRun run = TestFile(kFlipFlops / "7474.vlx", c.Vectors);
    EXPECT_EQ(run.Exit, c.Exit) << c.Vectors;
    EXPECT_EQ(FirstLine(run.Err), c.Exit == exMissingSignal
                                      ? Mismatch(kFlipFlops / "7474.vlx", c.Message)
                                      : Refusal(c.Message));
  }
  // No cycle at all is "-"; "C0" is taken for a slip.
  const TTestRun none = Test("counter.vlx", "clock count\nC0 x\n");
  EXPECT_EQ(none.Exit, exUnreadable);
  EXPECT_EQ(FirstLine(none.Err), Refusal("2") + ": 'C0' is not a value for clock");
}

// The checks after a halt would test a circuit reset halfway: the test ends at the halt.
TEST_F(Vectors, AHaltedStepEndsTheTest) {
  const char* vectors = "X Y EX EY bus\n0 0 0 0 1\n1 0 1 1 x\n0 0 0 0 0\n";
  const TTestRun run = Test("tristate-bus.vlx", vectors);
  EXPECT_EQ(run.Exit, exHalted);
  EXPECT_EQ(run.Out,
            "line 2: bus expected 1, got 0\nline 3: the step ended in a bus contention\n"
            "2 of 3 checks, 1 failed, halted\n");
  const TTestRun tap = Test("tristate-bus.vlx", vectors, {"--tap"});
  EXPECT_EQ(tap.Exit, exHalted);
  EXPECT_EQ(tap.Out,
            "TAP version 13\n1..3\nnot ok 1 - line 2: bus expected 1, got 0\n"
            "Bail out! line 3: the step ended in a bus contention\n");
}

TEST_F(Vectors, APinNamedWithALetterBeyondAsciiIsFound) {
  const TTestRun run = TestFile(kNands, "\xC3\x84:1 1B:2 1Y:3\n1 1 0\n0 1 1\n");
  EXPECT_EQ(run.Exit, exDone) << run.Err;
  EXPECT_EQ(run.Out, "2 checks, all passed\n");
}

TEST_F(Vectors, CountsThatWouldPassTheStepLimitAreRefusedAtTheirLine) {
  const std::string pastTheLimit =
      ": the row takes the test past 1000000000 steps, the most a test may make";
  struct TCase {
    fs::path Circuit;
    const char* Vectors;
    const char* Line;
  };
  const TCase cases[] = {
      {kExamples / "full-adder.vlx", "A B Cin S Cout\n0 0 0 0 0 *2000000000\n", "2"},
      {kExamples / "full-adder.vlx", "A B Cin S Cout\n0 0 0 0 0 *99999999999999999999999\n", "2"},
      // Cycles of a clock of two steps; 2^30 + 2 of them overflow an int.
      {kExamples / "counter.vlx", "clock count\nC1073741826 0000\n", "2"},
      {kExamples / "counter.vlx", "clock count\nC9223372036854775807 x\n", "2"},
      {kExamples / "counter.vlx", "clock count\nC x *600000000\n", "2"},
      // Each within the limit, the three together past it.
      {kExamples / "counter.vlx", "clock count\n- x *400000000\n- x *400000000\n- x *400000000\n",
       "4"},
      // Two steps for each pulse and one more.
      {kNands, "1A:1 1B:2 1Y:3\nC1073741824 1 x\n", "2"},
      {kNands, "1A:1 1B:2 1Y:3\nC500000000 1 x\n", "2"},
  };
  for (const TCase& c : cases) {
    const TTestRun run = TestFile(c.Circuit, c.Vectors);
    EXPECT_EQ(run.Exit, exUnreadable) << c.Vectors;
    EXPECT_EQ(FirstLine(run.Err), Refusal(c.Line) + pastTheLimit) << c.Vectors;
    EXPECT_EQ(run.Out, "");
  }
}

// The steps a test makes, counted against a limit of ten: a counter from reset shows the full
// cycles made less one, as its first step only starts the clock.
TEST(VectorSteps, TheLimitCountsEveryRepeatCycleAndPulse) {
  struct TCase {
    bool Part;
    const char* Vectors;
    int RefusedAt;  // 0: runs and passes
  };
  const TCase cases[] = {
      {false, "clock count\nC5 0004\n", 0},
      {false, "clock count\nC5 0004\n- x\n", 3},
      {false, "clock count\nC 0000\nC x *4\n", 0},
      {false, "clock count\n- x\nC x *5\n", 3},
      {true, "1A:1 1B:2 1Y:3\nC4 1 1\n", 0},
      {true, "1A:1 1B:2 1Y:3\nC2 1 1 *2\n", 0},
      {true, "1A:1 1B:2 1Y:3\nC2 1 1 *2\n1 1 0\n", 3},
      {true, "1A:1 1B:2 1Y:3\nC5 1 x\n", 2},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Vectors);
    const TVectorFile vectors = ReadVectors(c.Vectors);
    TCircuitFile file = ReadCircuit(ReadFileBytes(c.Part ? kNands : kExamples / "counter.vlx"));
    std::unique_ptr<TMacro> root =
        c.Part ? PartBench(std::move(file.Macro), vectors) : std::move(file.Macro);
    std::ostringstream out;
    TTextReport text(out);
    try {
      const TRunCounts counts = RunVectors(*root, vectors, {&text}, 10);
      EXPECT_EQ(c.RefusedAt, 0);
      EXPECT_EQ(counts.Failures, 0) << out.str();
    } catch (const EVectorSyntax& e) {
      EXPECT_EQ(e.Line, c.RefusedAt) << e.what();
    }
  }
}

TEST_F(Vectors, ALineTooLongIsRefusedWithItsNumber) {
  // A line of the most bytes a line may have is read.
  std::string row = "0 0 0 0 0";
  row.resize(kMaxVectorLine, ' ');
  EXPECT_EQ(Test("full-adder.vlx", "A B Cin S Cout\n" + row + "\n").Out, "1 check, all passed\n");
  const TTestRun run = Test("full-adder.vlx", "A B Cin S Cout\n# fine\n" + row + " #\n");
  EXPECT_EQ(run.Exit, exUnreadable);
  EXPECT_EQ(FirstLine(run.Err),
            Refusal("3") + ": the line is longer than the 65536 bytes a line may have");
}

TEST_F(Vectors, RunsAndFilesTakeNoMemoryForEachCheckOrValue) {
  // Bounds in kilobytes above a test of one check: what a file itself takes, and a little more.
  const long slack = 8 * 1024;
  const fs::path adder = kExamples / "full-adder.vlx";
  const long one = Measured(adder, "A B Cin S Cout\n0 0 0 0 0\n").PeakKilobytes;
  std::string longLine = "A B Cin S Cout\n";
  longLine.append(32 << 20, ' ');
  std::string shortRows = "A B Cin S Cout\n";
  while (shortRows.size() < (16 << 20))
    shortRows += "0 0 0 0 0\n";
  struct TCase {
    const char* What;
    std::string Vectors;
    std::vector<std::string> Options;
    int Exit;
    std::string LastLine;  // of the output, or the first of the message
    long FileKilobytes;
  };
  const std::string junit = (folder_ / "report.xml").string();
  const TCase cases[] = {
      {"passing repeats",
       "A B Cin S Cout\n0 0 0 0 0 *300000\n",
       {"--junit", junit},
       exDone,
       "300000 checks, all passed",
       0},
      // The JUnit report keeps the detail of its first failures, up to its cap: with the
      // allocator's own overhead (the sanitizers' most of all) a few times that.
      {"failing repeats",
       "A B Cin S Cout\n0 0 0 0 1 *300000\n",
       {"--tap", "--junit", junit},
       exChecksFailed,
       "not ok 300000 - line 2 (repeat 300000): Cout expected 1, got 0",
       static_cast<long>(4 * TJUnitReport::kDetailBytes >> 10)},
      {"a long line",
       longLine,
       {},
       exUnreadable,
       Refusal("2") + ": the line is longer than the 65536 bytes a line may have",
       32 << 10},
      {"short rows, the last one wrong",
       shortRows + "0 0\n",
       {},
       exUnreadable,
       Refusal(std::to_string(std::count(shortRows.begin(), shortRows.end(), '\n') + 1)) +
           ": the row has 2 values for 5 signals",
       static_cast<long>(shortRows.size() >> 10)},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.What);
    const TMeasuredRun run = Measured(adder, c.Vectors, c.Options);
    EXPECT_EQ(run.Exit, c.Exit);
    if (c.Exit == exUnreadable) {
      EXPECT_EQ(FirstLine(run.Err), c.LastLine);
    } else {
      const std::string out = run.Out.substr(0, run.Out.size() - 1);
      EXPECT_EQ(out.substr(out.rfind('\n') + 1), c.LastLine) << run.Err;
    }
    EXPECT_LE(run.PeakKilobytes, one + c.FileKilobytes + slack) << "one check took " << one;
  }
}

TEST_F(Vectors, TextFromTheFileReachesTheTerminalEscaped) {
  const TTestRun unknown = Test("full-adder.vlx", "A\x1b]0;pwned\x07 B\n0 0\n");
  EXPECT_EQ(FirstLine(unknown.Err), Mismatch(kExamples / "full-adder.vlx", "1") +
                                        ": no device is named 'A\\x1b]0;pwned\\x07'");

  const std::string vectors = "1A:1 1B:2 \x1b[31mRED\xC2\x9B:3\n1 1 1\n";
  const TTestRun text = TestFile(kNands, vectors);
  EXPECT_EQ(text.Out, "line 2: \\x1b[31mRED\\x9b:3 expected 1, got 0\n1 check, 1 failed\n");
  const TTestRun tap = TestFile(kNands, vectors, {"--tap"});
  EXPECT_EQ(tap.Out,
            "TAP version 13\n1..1\nnot ok 1 - line 2: \\x1b[31mRED\\x9b:3 expected 1, got 0\n");

  // Labels of the circuit's own with control characters, named as written.
  const std::string labelled = "A\x01 Y\x1b\n1 0\n";
  EXPECT_EQ(TestFile(kFixtures / "ctl.vlx", labelled).Out,
            "line 2: Y\\x1b expected 0, got 1\n1 check, 1 failed\n");
  EXPECT_EQ(TestFile(kFixtures / "ctl.vlx", labelled, {"--tap"}).Out,
            "TAP version 13\n1..1\nnot ok 1 - line 2: Y\\x1b expected 0, got 1\n");
}

TEST_F(Vectors, AJUnitReportIsWellFormedUtf8WhateverTheNames) {
  // Neither the circuit's file name nor a signal's is UTF-8, and the signal's holds a control
  // character.
  const fs::path circuit = folder_ / "n\xFF\xFE.vlx";
  fs::copy_file(kNands, circuit);
  const fs::path vectors = folder_ / "checks.vec";
  WriteFileAtomically(vectors, "1A:1 1B:2 \x01Y\xFF:3\n1 1 1\n");
  std::ostringstream out;
  std::ostringstream err;
  const fs::path report = folder_ / "report.xml";
  EXPECT_EQ(
      RunCli({"test", circuit.string(), vectors.string(), "--junit", report.string()}, out, err),
      exChecksFailed)
      << err.str();
  const std::string xml = ReadFileBytes(report);
  const std::string fffd = "\xEF\xBF\xBD";
  EXPECT_NE(xml.find("<testsuite name=\"n" + fffd + fffd +
                     ".vlx\" tests=\"1\" failures=\"1\" errors=\"0\""),
            std::string::npos)
      << xml;
  EXPECT_NE(xml.find("<failure message=\"" + fffd + "Y" + fffd +
                     ":3 expected 1, got 0\" type=\"mismatch\"/>"),
            std::string::npos)
      << xml;
  if (std::system("command -v xmllint >/dev/null 2>&1") != 0) GTEST_SKIP() << "no xmllint";
  EXPECT_EQ(std::system(("xmllint --noout '" + report.string() + "'").c_str()), 0);
}

TEST_F(Vectors, AJUnitReportGivesFailuresAloneAndPassingRepeatsTogether) {
  const TTestRun run = Test("counter.vlx", "clock count\n- 0000\nC 0001 *3\nC x *4\n",
                            {"--junit", (folder_ / "report.xml").string()});
  EXPECT_EQ(run.Exit, exChecksFailed);
  EXPECT_EQ(run.Out,
            "line 3 (repeat 2): count expected 0001, got 0002\n"
            "line 3 (repeat 3): count expected 0001, got 0003\n"
            "8 checks, 2 failed\n");
  const std::string junit = ReadFileBytes(folder_ / "report.xml");
  EXPECT_TRUE(std::regex_search(
      junit,
      std::regex("<testsuite name=\"counter.vlx\" tests=\"5\" failures=\"2\" errors=\"0\"[^>]*>\\s*"
                 "<testcase classname=\"counter.vlx\" name=\"line 2\" time=\"[0-9.]+\"/>\\s*"
                 "<testcase classname=\"counter.vlx\" name=\"line 3\" time=\"[0-9.]+\"/>\\s*"
                 "<testcase classname=\"counter.vlx\" name=\"line 3 \\(repeat 2\\)\" "
                 "time=\"[0-9.]+\">\\s*"
                 "<failure message=\"count expected 0001, got 0002\" type=\"mismatch\"/>\\s*"
                 "</testcase>\\s*"
                 "<testcase classname=\"counter.vlx\" name=\"line 3 \\(repeat 3\\)\" "
                 "time=\"[0-9.]+\">\\s*"
                 "<failure message=\"count expected 0001, got 0003\" type=\"mismatch\"/>\\s*"
                 "</testcase>\\s*"
                 "<testcase classname=\"counter.vlx\" name=\"line 4 \\(repeats 1 to 4\\)\" "
                 "time=\"[0-9.]+\"/>\\s*</testsuite>")))
      << junit;
}

const fs::path kJUnitSchema = fs::path(VELMORA_SOURCE_DIR) / "tests/fixtures/junit/junit-10.xsd";

// Every outcome of a test has its reports, and they tell which it was: a JUnit report that the
// common schema takes, with a failure or an error of its type and message, and a TAP stream that
// prove reads, bailing out where the test could not run or halted.
TEST_F(Vectors, EveryOutcomeHasItsReports) {
  if (Shell("command -v xmllint && command -v prove").Exit != 0) {
    GTEST_SKIP() << "no xmllint or prove";
  }
  const fs::path adder = kExamples / "full-adder.vlx";
  const fs::path broken = folder_ / "broken.vlx";
  const std::string whole = ReadFileBytes(adder);
  WriteFileAtomically(broken, whole.substr(0, whole.size() / 2));
  const std::string checks = (folder_ / "checks.vec").string();
  struct TCase {
    const char* What;
    fs::path Circuit;
    const char* Vectors;  // none: the file is missing
    int Exit;
    const char* Counts;   // of the JUnit suite
    const char* Error;    // the type of its error case
    std::string Message;  // of the error, the TAP stream's bail-out and the first line of stderr
  };
  const TCase cases[] = {
      {"passed", adder, kFullAdder, exDone, R"(tests="3" failures="0" errors="0")", nullptr, ""},
      {"failed", adder, "A B Cin S Cout\n1 1 0 1 1\n1 0 0 1 0\n", exChecksFailed,
       R"(tests="2" failures="1" errors="0")", nullptr, ""},
      {"circuit unreadable", broken, kFullAdder, exUnreadable,
       R"(tests="1" failures="0" errors="1")", "unreadable",
       broken.string() + ": An error has occurred trying to read this Velmora file. Reason: "},
      {"vectors missing", adder, nullptr, exUnreadable, R"(tests="1" failures="0" errors="1")",
       "unreadable", checks + ": No such file or directory"},
      {"vectors malformed", adder, "A B\n0\n", exUnreadable, R"(tests="1" failures="0" errors="1")",
       "unreadable", checks + ":2: the row has 1 values for 2 signals"},
      {"signal missing", adder, "A B Q\n0 0 0\n", exMissingSignal,
       R"(tests="1" failures="0" errors="1")", "missing signal",
       adder.string() + ": " + checks + ":1: no device is named 'Q'"},
      {"halted", kExamples / "tristate-bus.vlx", "X Y EX EY bus\n0 0 0 0 0\n1 0 1 1 x\n", exHalted,
       R"(tests="2" failures="0" errors="1")", "halted",
       "line 3: the step ended in a bus contention"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.What);
    fs::remove(checks);
    if (c.Vectors != nullptr) WriteFileAtomically(checks, c.Vectors);
    const fs::path report = folder_ / "report.xml";
    const fs::path tap = folder_ / "report.tap";
    const fs::path err = folder_ / "err";
    const TShellRun run =
        Shell(Quoted(VELMORA_CLI) + " test " + Quoted(c.Circuit) + " " + Quoted(checks) +
              " --tap --junit " + Quoted(report) + " >" + Quoted(tap) + " 2>" + Quoted(err));
    const std::string messages = ReadFileBytes(err);
    EXPECT_EQ(run.Exit, c.Exit) << messages;
    const std::string xml = ReadFileBytes(report);
    EXPECT_EQ(
        Shell("xmllint --noout --schema " + Quoted(kJUnitSchema) + " " + Quoted(report) + " 2>&1")
            .Exit,
        0)
        << xml;
    EXPECT_NE(xml.find(std::string("<testsuite name=\"") + c.Circuit.filename().string() + "\" " +
                       c.Counts),
              std::string::npos)
        << xml;

    const TShellRun prove = Shell("prove -e cat " + Quoted(tap) + " 2>&1");
    if (c.Error == nullptr) {
      EXPECT_EQ(prove.Out.find("Parse errors"), std::string::npos) << prove.Out;
      EXPECT_NE(prove.Out.find(c.Exit == exDone ? "Result: PASS" : "Failed 1/2 subtests"),
                std::string::npos)
          << prove.Out;
      continue;
    }
    // A halted check's case is named after its line, as the bail-out begins.
    const std::string error =
        c.Exit == exHalted ? c.Message.substr(c.Message.find(": ") + 2) : c.Message;
    EXPECT_NE(xml.find("<error message=\"" + error), std::string::npos) << xml;
    EXPECT_NE(xml.find(std::string("type=\"") + c.Error + "\"/>"), std::string::npos) << xml;
    EXPECT_NE(prove.Out.find("Bailout called.  Further testing stopped:  " + c.Message),
              std::string::npos)
        << prove.Out;
    if (c.Exit != exHalted) {
      EXPECT_EQ(messages.substr(0, c.Message.size()), c.Message);
    }
  }
}

// A grading run's writers of one report path at once: each succeeds, and the file is always one
// whole report, the last writer's.
TEST_F(Vectors, FortyWritersOfOneReportAtOnceAllSucceed) {
  WriteFileAtomically(folder_ / "checks.vec", "A B Cin S Cout\n0 0 0 0 0 *100000\n");
  const std::string test = Quoted(VELMORA_CLI) + " test " + Quoted(kExamples / "full-adder.vlx");
  const std::string script = "cd " + Quoted(folder_) + " || exit 99\n" + R"sh(
for i in $(seq 40); do
  { )sh" + test + R"sh( checks.vec --junit report.xml --name "writer $i" >/dev/null 2>"err$i"
    echo $? >"status$i"; } &
done
# Every read while they write finds a whole report.
while [ -n "$(jobs -r)" ]; do
  if [ -e report.xml ]; then
    report=$(<report.xml)
    case "$report" in '<?xml'*'</testsuites>') ;; *) echo torn; exit 1 ;; esac
  fi
done
wait
cat status* | sort | uniq -c | sed 's/^ *//'
cat err*
grep -c '<testsuite name="writer [0-9]*"' report.xml
ls -a | grep '[.]tmp$' | wc -l
)sh";
  const TShellRun run = Shell(script);
  EXPECT_EQ(run.Exit, 0) << run.Out;
  EXPECT_EQ(run.Out, "40 0\n1\n0\n");
}

TEST(VectorFuzzSeeds, AreRead) {
  int seeds = 0;
  for (const TFuzzSeed& seed : BuildFuzzSeeds()) {
    if (seed.Reader != "vector_test") continue;
    EXPECT_GT(ReadVectors(seed.Bytes).RowCount, 0) << seed.FileName;
    ++seeds;
  }
  EXPECT_GT(seeds, 0);
}

TEST(JUnitReport, PastItsDetailFailuresAreCountedNotKept) {
  TJUnitReport report;
  const std::string failure = "count expected 0001, got 0002; carry expected 1, got 0";
  for (std::int64_t repeat = 1; repeat <= 200'000; ++repeat)
    report.Add({2, repeat, failure});
  report.Add({3, 1, failure});
  report.Add({3, 2, ""});
  const std::string xml = report.Xml("checks.vec");
  EXPECT_LT(xml.size(), 4 * TJUnitReport::kDetailBytes);
  // The first failures each a case, then the rest of their row as one, then the next row.
  EXPECT_TRUE(std::regex_search(xml, std::regex("<testcase classname=\"checks.vec\" name=\"line "
                                                "2\" time=\"[0-9.]+\">\n      <failure message=\"" +
                                                failure + "\" type=\"mismatch\"/>")));
  const std::regex rest(
      "name=\"line 2 \\(repeats ([0-9]+) to 200000\\)\" time=\"[0-9.]+\">\\s*<failure "
      "message=\"([0-9]+) of "
      "([0-9]+) repeats failed; the first, repeat ([0-9]+): " +
      failure + "\" type=\"mismatch\"/>");
  std::smatch match;
  ASSERT_TRUE(std::regex_search(xml, match, rest)) << xml.substr(xml.size() - 2000);
  EXPECT_EQ(match[1], match[4]);
  EXPECT_EQ(std::stol(match[2]), 200'001 - std::stol(match[1]));
  EXPECT_EQ(match[2], match[3]);
  EXPECT_TRUE(std::regex_search(
      xml,
      std::regex("name=\"line 3 \\(repeats 1 to 2\\)\" time=\"[0-9.]+\">\n      <failure "
                 "message=\"1 of 2 repeats failed; the first, repeat 1: the message is left "
                 "out: the report gives its first 1 MB of failures only\" type=\"mismatch\"/>")))
      << xml.substr(xml.size() - 2000);
}

}  // namespace
}  // namespace velmora
