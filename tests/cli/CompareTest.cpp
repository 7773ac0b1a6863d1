// velmora-cli table and compare: the table in each format, the circuits refused, circuits that
// behave alike and circuits with one gate changed, the vectors of the first difference run by
// velmora-cli test, every exit code, and the reports.

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "cli/ShellSupport.h"
#include "cli/cCli.h"
#include "cli/cTables.h"
#include "devices/cFlipFlop.h"
#include "devices/cGateDevice.h"
#include "devices/cInteractive.h"
#include "devices/cOutput.h"
#include "devices/cinput.h"
#include "examples/cExamples.h"
#include "persistence/cCircuitFile.h"
#include "persistence/cFileIO.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;

// Examples are read from the source tree, so the expected texts below depend on the labels and
// device numbers in those files.
const fs::path kExamples = fs::path(VELMORA_SOURCE_DIR) / "examples";
const fs::path kJUnitSchema = fs::path(VELMORA_SOURCE_DIR) / "tests/fixtures/junit/junit-10.xsd";

struct TCliRun {
  int Exit;
  std::string Out;
  std::string Err;
};

std::unique_ptr<TMacro> OpenRoot() {
  auto root = std::make_unique<TMacro>();
  root->Closed = false;
  root->Current = true;
  return root;
}

// A full adder of gates with inputs A, B, Cin and LEDs S, Cout; slipped, its sum is an XNOR.
std::unique_ptr<TMacro> Adder(bool slipped) {
  auto root = OpenRoot();
  TCircuitBuilder build(*root);
  TPin& a = *build.AddLabelled<TInteractiveInput>({0, 0}, "A")->Pin(0);
  TPin& b = *build.AddLabelled<TInteractiveInput>({0, 100}, "B")->Pin(0);
  TPin& carryIn = *build.AddLabelled<TInteractiveInput>({0, 200}, "Cin")->Pin(0);
  // Pins go by number: 0 is a gate's output, 1 and 2 its inputs. With A=1, B=0, Cin=1, half is 1
  // and both is 0, so sum is 0, carried 1 and either 1: S=0, Cout=1.
  TDevice* half = build.Add<T2XorGate>({200, 50});
  TDevice* both = build.Add<T2AndGate>({200, 150});
  // Only this gate depends on slipped, so Cout stays right while S is inverted in all eight rows.
  // The casts are needed because the arms of ?: point to different classes, which have no common
  // pointer type of their own.
  TDevice* sum = slipped ? static_cast<TDevice*>(build.Add<T2XnorGate>({400, 50}))
                         : static_cast<TDevice*>(build.Add<T2XorGate>({400, 50}));
  TDevice* carried = build.Add<T2AndGate>({400, 150});
  TDevice* either = build.Add<T2OrGate>({600, 150});
  build.Fan(a, {half->Pin(1), both->Pin(1)}, 100);
  build.Fan(b, {half->Pin(2), both->Pin(2)}, 120);
  build.Fan(*half->Pin(0), {sum->Pin(1), carried->Pin(1)}, 300);
  build.Fan(carryIn, {sum->Pin(2), carried->Pin(2)}, 320);
  build.Wire(*carried->Pin(0), *either->Pin(1));
  build.Wire(*both->Pin(0), *either->Pin(2));
  build.Wire(*sum->Pin(0), *build.AddLabelled<TLEDDevice>({800, 50}, "S")->Pin(0));
  build.Wire(*either->Pin(0), *build.AddLabelled<TLEDDevice>({800, 150}, "Cout")->Pin(0));
  return root;
}

// A 2-bit counter of the rising edges of the input CLK, showing Q0 and Q1: of JK flip-flops,
// which change on a falling clock and so are clocked through an inverter, or of D flip-flops,
// whose second takes Q0 xor Q1 (or, slipped, Q0 or Q1).
std::unique_ptr<TMacro> Counter(bool fromD, bool slipped = false) {
  auto root = OpenRoot();
  TCircuitBuilder build(*root);
  TPin& clock = *build.AddLabelled<TInteractiveInput>({0, 0}, "CLK")->Pin(0);
  TDevice* first = fromD ? static_cast<TDevice*>(build.Add<TDFlipFlop>({300, 0}))
                         : static_cast<TDevice*>(build.Add<TJKFlipFlop>({300, 0}));
  TDevice* second = fromD ? static_cast<TDevice*>(build.Add<TDFlipFlop>({300, 300}))
                          : static_cast<TDevice*>(build.Add<TJKFlipFlop>({300, 300}));
  TPin& q0 = *build.AddLabelled<TLEDDevice>({600, 0}, "Q0")->Pin(0);
  TPin& q1 = *build.AddLabelled<TLEDDevice>({600, 300}, "Q1")->Pin(0);
  // slipped matters only in this branch; the JK circuit is the same either way.
  if (fromD) {
    build.Fan(clock, {first->Pin(3), second->Pin(3)}, 100);
    // Pin 1 gives the complement of pin 0, so feeding it back to D on pin 2 makes the first
    // flip-flop toggle at each rising edge.
    build.Wire(*first->Pin(1), *first->Pin(2));
    // Q1 Q0 run 00, 01, 10, 11, 00. From 11 the XOR takes Q1 to 0, but the OR gives 1, so the
    // first three edges agree and the fourth does not; after that the slipped Q1 stays at 1.
    TDevice* next = slipped ? static_cast<TDevice*>(build.Add<T2OrGate>({200, 300}))
                            : static_cast<TDevice*>(build.Add<T2XorGate>({200, 300}));
    build.Fan(*first->Pin(0), {next->Pin(1), &q0}, 450);
    build.Fan(*second->Pin(0), {next->Pin(2), &q1}, 470);
    build.Wire(*next->Pin(0), *second->Pin(2));
  } else {
    TDevice* inverter = build.Add<TNotGate>({100, 0});
    build.Wire(clock, *inverter->Pin(1));
    // Both flip-flops share the inverted clock, so the second still takes Q0 as it was before the
    // edge.
    build.Fan(*inverter->Pin(0), {first->Pin(3), second->Pin(3)}, 150);
    // Pins 2 and 6 are J and K. Tied high, they make the first flip-flop toggle at every edge; the
    // second has Q0 on both and toggles just when Q0 is 1, which matches the XOR of the D version.
    build.Fan(*build.Add<TSupply>({0, -100})->Pin(0), {first->Pin(2), first->Pin(6)}, 200);
    build.Fan(*first->Pin(0), {second->Pin(2), second->Pin(6), &q0}, 450);
    build.Wire(*second->Pin(0), q1);
  }
  return root;
}

class Compare : public ::testing::Test {
 protected:
  void SetUp() override {
    // The folder carries the running test's name, so tests of this fixture run side by side do not
    // overwrite or delete one another's files.
    folder_ = fs::temp_directory_path() /
              ("velmora-compare-" +
               std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::create_directories(folder_);
  }
  void TearDown() override { fs::remove_all(folder_); }

  // Returns the path as text, ready for an argument list. The file lives until TearDown, so a
  // second circuit in the same test needs a name of its own.
  std::string Saved(const TMacro& circuit, const std::string& name) {
    const fs::path path = folder_ / name;
    WriteFileAtomically(path, WriteCircuit(circuit, name));
    return path.string();
  }
  static TCliRun Cli(const std::vector<std::string>& args) {
    std::ostringstream out, err;
    const int exit = RunCli(args, out, err);
    return {exit, out.str(), err.str()};
  }
  // The vectors the comparison printed after its difference, run by velmora-cli test.
  int TestOnVectors(const std::string& circuit, const std::string& compareOut) {
    // The marker must match compare's wording to the letter: all that follows it, to the end of
    // the output, becomes the vector file.
    const std::string marker = "as vectors for velmora-cli test:\n";
    const std::size_t at = compareOut.find(marker);
    EXPECT_NE(at, std::string::npos) << compareOut;
    WriteFileAtomically(folder_ / "difference.vec", compareOut.substr(at + marker.size()));
    return Cli({"test", circuit, (folder_ / "difference.vec").string()}).Exit;
  }

  fs::path folder_;
};

TEST_F(Compare, TableInEachFormat) {
  const std::string adder = (kExamples / "full-adder.vlx").string();
  // Rows count upwards with the first input named as the highest bit. With B at 0, Cout is Cin and
  // A, so only the CSV row 1,1 gives 1. The JSON case leaves out Cin, which makes S equal A xor B,
  // and gives --outputs first: the order of options does not matter.
  struct TCase {
    std::vector<std::string> Options;
    std::string Out;
  } cases[] = {
      {{},
       "A  B  Cin  S  Cout\n0  0  0    0  0\n0  0  1    1  0\n0  1  0    1  0\n0  1  1    0  1\n"
       "1  0  0    1  0\n1  0  1    0  1\n1  1  0    0  1\n1  1  1    1  1\n"},
      {{"--inputs", "Cin,A", "--outputs", "Cout", "--format", "csv"},
       "Cin,A,Cout\n0,0,0\n0,1,0\n1,0,0\n1,1,1\n"},  // B is left at its level in the file: 0
      {{"--outputs", "S", "--inputs", "A,B", "--format", "json"},
       "{\"inputs\":[\"A\",\"B\"],\"outputs\":[\"S\"],\"rows\":[[0,0,0],[0,1,1],[1,0,1],[1,1,0]]}"
       "\n"},
  };
  for (const TCase& each : cases) {
    std::vector<std::string> args{"table", adder};
    args.insert(args.end(), each.Options.begin(), each.Options.end());
    const TCliRun run = Cli(args);
    EXPECT_EQ(run.Exit, exDone) << run.Err;
    EXPECT_EQ(run.Out, each.Out);
  }
}

TEST_F(Compare, TableRefusals) {
  const std::string adder = (kExamples / "full-adder.vlx").string();
  const std::string counter = (kExamples / "counter.vlx").string();
  auto wide = OpenRoot();
  // One input more than a table takes; 21 of them would need 2097152 rows. The label is set before
  // the move, after which input is empty.
  for (int i = 0; i < 21; ++i) {
    auto input = std::make_unique<TInteractiveInput>();
    input->SetLabelText("I" + std::to_string(i));
    wide->AddObject(std::move(input));
  }
  const std::string inputs21 = Saved(*wide, "wide.vlx");
  // An empty Err pins only the exit code, not the wording. A signal that exists but is of the
  // wrong kind, such as the LED S named as an input, counts as missing and not as bad usage.
  struct TCase {
    std::vector<std::string> Args;
    int Exit;
    std::string Err;
  } cases[] = {
      {{"table", counter},
       exUsage,
       counter + ": not combinational: TJKFlipFlop#2 is a flip-flop, which keeps state\n"},
      {{"table", adder, "--inputs", "A,Q"}, exMissingSignal, adder + ": no device is named 'Q'\n"},
      {{"table", adder, "--outputs", "A"},
       exMissingSignal,
       adder + ": 'A' is neither an LED, a 7-segment LED nor a numeric display\n"},
      {{"table", adder, "--inputs", "S"},
       exMissingSignal,
       adder + ": 'S' is neither an interactive input nor a switch\n"},
      {{"table", (kExamples / "tristate-bus.vlx").string()}, exHalted, ""},
      {{"table", adder, "--steps", "3"}, exUsage, ""},
      {{"table", inputs21},
       exUsage,
       inputs21 + ": a table takes at most 20 inputs, not 21: name fewer with --inputs\n"},
  };
  for (const TCase& each : cases) {
    const TCliRun run = Cli(each.Args);
    EXPECT_EQ(run.Exit, each.Exit) << run.Err;
    if (!each.Err.empty()) {
      EXPECT_EQ(run.Err, each.Err);
    }
    // Even the table that halts leaves standard output empty, with no rows from before the halt.
    EXPECT_EQ(run.Out, "");
  }
}

// expr: the minimal forms of each output named, in the plain and the Verilog notation.
TEST_F(Compare, ExprPrintsTheMinimalFormsOfEachOutput) {
  const std::string adder = (kExamples / "full-adder.vlx").string();
  // Cout is 1 when at least two inputs are 1, hence one product for each pair; in the product of
  // sums, each pair must hold at least one 1.
  const TCliRun carry = Cli({"expr", adder, "--outputs", "Cout"});
  EXPECT_EQ(carry.Exit, exDone) << carry.Err;
  EXPECT_EQ(carry.Out,
            "Minimal sum of products:\n  Cout = A\u00b7B + A\u00b7Cin + B\u00b7Cin\n"
            "Minimal product of sums:\n  Cout = (A + B)\u00b7(A + Cin)\u00b7(B + Cin)\n\n"
            "Verilog:\n  assign Cout = (A & B) | (A & Cin) | (B & Cin);\n"
            "  assign Cout = (A | B) & (A | Cin) & (B | Cin);\n");
  // Without --outputs the forms of S come first, then those of Cout after a blank line. No two
  // rows where S is 1 differ in just one input, so nothing merges and each product keeps all three
  // inputs.
  const TCliRun both = Cli({"expr", adder});
  EXPECT_EQ(both.Exit, exDone) << both.Err;
  EXPECT_NE(both.Out.find("  S = A\u00b7B\u00b7Cin + "), std::string::npos) << both.Out;
  EXPECT_NE(both.Out.find("\n\nMinimal sum of products:\n  Cout = "), std::string::npos);

  const std::string counter = (kExamples / "counter.vlx").string();
  const TCliRun sequential = Cli({"expr", counter});
  EXPECT_EQ(sequential.Exit, exUsage);
  EXPECT_EQ(sequential.Err,
            counter + ": not combinational: TJKFlipFlop#2 is a flip-flop, which keeps state\n");
  EXPECT_EQ(Cli({"expr", adder, "--format", "csv"}).Exit, exUsage);
}

// The editor's table of the level it shows: worked out on a copy, so the run's history stays,
// with the labels' Windows-1252 letters in UTF-8.
TEST_F(Compare, TheTableOfALevelLeavesTheLevelAsItWas) {
  auto root = Adder(false);
  TInteractiveInput* first = nullptr;
  // A was added first, so it is the first interactive input in the list.
  for (TSerialize* item : *root->Inputs->Items) {
    if (first == nullptr) first = dynamic_cast<TInteractiveInput*>(item);
  }
  ASSERT_NE(first, nullptr);
  first->SetLabelText("\xC4");  // "Ä" in Windows-1252
  first->Press();
  root->AddObject(std::make_unique<TTriState>());  // stepped by the simulator, not the lanes
  for (int step = 0; step < 3; ++step)
    root->Step();
  // One character a step for each LED, with a bar after each LED. The unchecked cast relies on the
  // level's Outputs holding history devices only, here S and Cout.
  const auto histories = [&root] {
    std::string all;
    for (TSerialize* item : *root->Outputs->Items)
      all += static_cast<THistoryDevice*>(item)->History + "|";
    return all;
  };
  const std::string saved = WriteCircuit(*root, "adder");
  const std::string history = histories();
  // This has to hold first: comparing the histories afterwards would prove nothing if they were
  // empty.
  ASSERT_EQ(history, "111|000|");  // A high: the sum lit, no carry

  const TTruthTable table = TableOfLevel(*root);
  EXPECT_EQ(table.Inputs(), (std::vector<std::string>{"\xC3\x84", "B", "Cin"}));
  EXPECT_EQ(table.Outputs(), (std::vector<std::string>{"S", "Cout"}));
  for (std::size_t row = 0; row < table.RowCount(); ++row) {
    // The expected values come from counting, not from gates. For 1, 0, 1 the count is 2, so S is
    // 0 and Cout 1. Rows with A=0 are covered too, although A is pressed in the level.
    const int ones =
        static_cast<int>(table.InputIn(row, 0)) + table.InputIn(row, 1) + table.InputIn(row, 2);
    EXPECT_EQ(table.At(row, 0), ones % 2 == 1 ? TTableValue::One : TTableValue::Zero) << row;
    EXPECT_EQ(table.At(row, 1), ones >= 2 ? TTableValue::One : TTableValue::Zero) << row;
  }
  EXPECT_EQ(WriteCircuit(*root, "adder"), saved);
  EXPECT_EQ(histories(), history);

  // This comes last because it changes the level. The flip-flop is wired to nothing: its presence
  // alone brings the refusal.
  root->AddObject(std::make_unique<TDFlipFlop>());
  EXPECT_THROW(TableOfLevel(*root), ENotCombinational);
}

TEST_F(Compare, AFullAdderWithOneGateChangedDiffersAtTheFirstRow) {
  const std::string reference = (kExamples / "full-adder.vlx").string();
  // The first circuit is checked against the second, whose values are the expected ones. Each
  // output is one check, so S and Cout make 2, while 8 is the number of rows tried.
  const TCliRun alike = Cli({"compare", Saved(*Adder(false), "adder.vlx"), reference});
  EXPECT_EQ(alike.Exit, exDone) << alike.Out << alike.Err;
  EXPECT_EQ(alike.Out, "2 checks, all passed\nalike over every combination of the inputs (8)\n");

  const std::string slipped = Saved(*Adder(true), "slipped.vlx");
  // The XNOR is wrong in every row, so the first difference is at 0 0 0. Cout is untouched, so one
  // of the two checks fails.
  const TCliRun differs = Cli({"compare", slipped, reference});
  EXPECT_EQ(differs.Exit, exChecksFailed) << differs.Err;
  EXPECT_EQ(differs.Out,
            "output S: at A=0 B=0 Cin=0: S expected 0, got 1\n"
            "2 checks, 1 failed\n"
            "they differ; the first difference, as vectors for velmora-cli test:\n"
            "A B Cin S Cout\n0 0 0 0 0\n");
  // The vectors carry the reference's values, so the same file must fail on the slipped circuit
  // and pass on the reference.
  EXPECT_EQ(TestOnVectors(slipped, differs.Out), exChecksFailed);
  EXPECT_EQ(TestOnVectors(reference, differs.Out), exDone);
}

TEST_F(Compare, CountersOfJKAndOfDFlipFlopsAreAlikeUntilAGateChanges) {
  const std::string jk = Saved(*Counter(false), "jk.vlx");
  // Circuits that keep state are compared over random sequences, and here each sequence is one
  // check.
  const TCliRun alike = Cli({"compare", Saved(*Counter(true), "d.vlx"), jk, "--sequences", "200"});
  EXPECT_EQ(alike.Exit, exDone) << alike.Out << alike.Err;
  EXPECT_EQ(alike.Out, "200 checks, all passed\nalike over 200 random sequences of 64 steps\n");

  const std::string slipped = Saved(*Counter(true, true), "slipped.vlx");
  const TCliRun differs = Cli({"compare", slipped, jk, "--seed", "7"});
  EXPECT_EQ(differs.Exit, exChecksFailed) << differs.Err;
  // Q1 goes wrong when it should fall: from 11, the fourth rising edge.
  EXPECT_NE(differs.Out.find("sequence 1: step "), std::string::npos) << differs.Out;
  EXPECT_NE(differs.Out.find("Q1 expected 0, got 1"), std::string::npos) << differs.Out;
  EXPECT_EQ(TestOnVectors(slipped, differs.Out), exChecksFailed);
  EXPECT_EQ(TestOnVectors(jk, differs.Out), exDone);
  // The same seed gives the same sequences; another seed other ones.
  EXPECT_EQ(Cli({"compare", slipped, jk, "--seed", "7"}).Out, differs.Out);
  // This needs seeds 7 and 8 to lead to different reports, so a change to how sequences are drawn
  // may call for other seeds.
  EXPECT_NE(Cli({"compare", slipped, jk, "--seed", "8"}).Out, differs.Out);
}

TEST_F(Compare, EveryExitCode) {
  const std::string full = (kExamples / "full-adder.vlx").string();
  const std::string bus = (kExamples / "tristate-bus.vlx").string();
  const std::string slipped = Saved(*Adder(true), "slipped.vlx");
  // Comparing a circuit with itself is no guarantee of a pass: the bus halts and gives exHalted.
  // Options that do not fit, such as 0 steps or csv, are exUsage, while the input A named as an
  // output is exMissingSignal.
  struct TCase {
    std::vector<std::string> Args;
    int Exit;
  } cases[] = {
      {{"compare", full, full}, exDone},
      {{"compare", full}, exUsage},
      {{"compare", full, full, "--steps", "0"}, exUsage},
      {{"compare", full, full, "--format", "csv"}, exUsage},
      {{"compare", full, (folder_ / "missing.vlx").string()}, exUnreadable},
      {{"compare", bus, bus}, exHalted},
      {{"compare", slipped, full}, exChecksFailed},
      {{"compare", (kExamples / "half-adder.vlx").string(), full}, exMissingSignal},
      {{"compare", full, full, "--outputs", "A"}, exMissingSignal},
  };
  for (const TCase& each : cases) {
    const TCliRun run = Cli(each.Args);
    EXPECT_EQ(run.Exit, each.Exit) << each.Args.back() << ": " << run.Out << run.Err;
  }
}

// The reports of every outcome: a JUnit report the common schema takes and a TAP stream prove
// reads.
TEST_F(Compare, EveryOutcomeHasItsReports) {
  // The && makes the script fail if either tool is missing.
  if (Shell("command -v xmllint && command -v prove").Exit != 0) {
    GTEST_SKIP() << "no xmllint or prove";
  }
  const std::string full = (kExamples / "full-adder.vlx").string();
  const std::string bus = (kExamples / "tristate-bus.vlx").string();
  const std::string slipped = Saved(*Adder(true), "slipped.vlx");
  const std::string jk = Saved(*Counter(false), "jk.vlx");
  const std::string d = Saved(*Counter(true), "d.vlx");
  // The suite counts 2 checks for the two outputs, or 1000 for the sequences when --sequences is
  // not given. A run that halts or cannot read a circuit has a single case, an error.
  struct TCase {
    const char* What;
    std::string Student, Reference;
    int Exit;
    const char* Counts;  // of the JUnit suite
    const char* Prove;   // what prove says
  } cases[] = {
      {"alike", full, full, exDone, R"(tests="2" failures="0" errors="0")", "Result: PASS"},
      {"alike in sequences", d, jk, exDone, R"(tests="1000" failures="0" errors="0")",
       "Result: PASS"},
      {"differ", slipped, full, exChecksFailed, R"(tests="2" failures="1" errors="0")",
       "Failed 1/2 subtests"},
      {"halted", bus, bus, exHalted, R"(tests="1" failures="0" errors="1")", "Bailout called."},
      {"unreadable", full, (folder_ / "none.vlx").string(), exUnreadable,
       R"(tests="1" failures="0" errors="1")", "Bailout called."},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.What);
    const fs::path report = folder_ / "report.xml";
    const fs::path tap = folder_ / "report.tap";
    // Otherwise a run that wrote no report would be judged by the one the case before it left.
    // Removing a file that is not there is no error, so the first case passes here too.
    fs::remove(report);
    const TShellRun run =
        Shell(Quoted(VELMORA_CLI) + " compare " + Quoted(c.Student) + " " + Quoted(c.Reference) +
              " --tap --junit " + Quoted(report) + " >" + Quoted(tap) + " 2>/dev/null");
    EXPECT_EQ(run.Exit, c.Exit);
    const std::string xml = ReadFileBytes(report);
    EXPECT_EQ(
        Shell("xmllint --noout --schema " + Quoted(kJUnitSchema) + " " + Quoted(report) + " 2>&1")
            .Exit,
        0)
        << xml;
    EXPECT_NE(xml.find(c.Counts), std::string::npos) << xml;
    // With -e cat, prove runs cat on the saved file in place of a test program and so parses the
    // stream as compare wrote it.
    const TShellRun prove = Shell("prove -e cat " + Quoted(tap) + " 2>&1");
    // A bail-out ends the stream before its plan is run through.
    if (c.Exit != exHalted && c.Exit != exUnreadable) {
      EXPECT_EQ(prove.Out.find("Parse errors"), std::string::npos) << prove.Out;
    }
    EXPECT_NE(prove.Out.find(c.Prove), std::string::npos) << prove.Out;
  }
}

}  // namespace
}  // namespace velmora
