/*
 * Runs circuits through the command line twice, once simulated and once exported to Verilog, and
 * requires Icarus to print the same trace from the export as Velmora's own run. Most comparisons
 * follow one path: a circuit is built in memory, Save writes it into a TScratch folder, and
 * RunBoth runs it, exports it with a testbench and compares the lines. Tests that simulate are
 * skipped where iverilog is not installed, and synthesis is tried only where yosys is. The
 * remaining tests need neither tool: they check port order, fixtures, refusals, option errors and
 * identifiers directly.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <sstream>

#include "circuit/cTagDevice.h"
#include "cli/ShellSupport.h"
#include "cli/cCli.h"
#include "cli/cVerilog.h"
#include "devices/cFlipFlop.h"
#include "devices/cGateDevice.h"
#include "devices/cInteractive.h"
#include "devices/cOutput.h"
#include "devices/cinput.h"
#include "persistence/cCircuitFile.h"
#include "persistence/cFileIO.h"
#include "support/CircuitGenerator.h"
#include "support/CircuitTestSupport.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;

// The path is compiled in, so examples, parts and fixtures are read from the source tree whatever
// the working directory is; the tree must still be there when the tests run.
const fs::path kSource = VELMORA_SOURCE_DIR;

struct TCliRun {
  int Exit;
  std::string Out;
  std::string Err;
};

// Calls RunCli in this process with string streams in place of the console, so a test can check
// the exit code, the output and the error text separately.
TCliRun Cli(const std::vector<std::string>& args) {
  std::ostringstream out;
  std::ostringstream err;
  const int exit = RunCli(args, out, err);
  return {exit, out.str(), err.str()};
}

// The shell's own lookup decides, by exit code. The name goes into the command unquoted, so it
// must be a plain word.
bool Have(const std::string& tool) {
  return Shell("command -v " + tool + " >/dev/null").Exit == 0;
}

// A folder of the test's own, removed with everything in it unless VELMORA_KEEP_VERILOG is set,
// for a reader to look into a comparison that failed.
class TScratch {
 public:
  // The process id keeps test processes running side by side apart, and the counter keeps the
  // folders of one process apart, since a test makes a new one for each case.
  TScratch() {
    static int made = 0;
    path_ = fs::temp_directory_path() /
            ("velmora-verilog-" + std::to_string(::getpid()) + "-" + std::to_string(++made));
    fs::create_directories(path_);
  }
  // The error_code overload reports a failed removal instead of throwing, which a destructor must
  // not do. Hand the object on by reference: a copy would delete the folder at the end of its own
  // life.
  ~TScratch() {
    if (std::getenv("VELMORA_KEEP_VERILOG") != nullptr) return;
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  const fs::path& Path() const { return path_; }
  // Gives a string rather than a path because the result goes straight into the argument lists of
  // Cli.
  std::string operator/(const std::string& name) const { return (path_ / name).string(); }

 private:
  fs::path path_;
};

// Newlines are dropped, and a final newline adds no empty line: "a\nb\n" gives two lines and an
// empty text gives none. The line counts in RunBoth rely on this.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);)
    lines.push_back(line);
  return lines;
}

// What Icarus prints, compiling and then running the export and its testbench.
TShellRun Icarus(const TScratch& folder) {
  // The names circuit.v and bench.v must match those RunBoth exports to. Compiler messages are
  // merged into the output, so a warning lands in front of the trace; a failed compilation skips
  // vvp and leaves its own exit code. With -n, a $stop ends the simulation instead of waiting at a
  // prompt.
  return Shell("cd " + Quoted(folder.Path()) +
               " && iverilog -g2005 -Wall -o sim circuit.v bench.v 2>&1 && vvp -n sim 2>&1");
}

// How a circuit ran in Velmora and in Icarus: the rows both printed agree, and whether that is
// the whole run (Velmora did not halt, no printed signal was x or z).
struct TComparison {
  // False until proven, so the early return after a failed export counts as a disagreement.
  bool Agrees = false;
  bool Whole = false;
  bool Halted = false;  // Velmora halted (a race, a contention) before the last step
  std::string Detail;
};

// Both commands get the same step count, and the Verilog files stay in the folder afterwards,
// where YosysFault picks up circuit.v. The exit code of the Velmora run is not a reason to stop
// here: a halted run still has rows worth comparing.
TComparison RunBoth(const std::string& circuit, const TScratch& folder, long steps) {
  TComparison result;
  const std::string count = std::to_string(steps);
  const TCliRun velmora = Cli({"run", circuit, "--format", "csv", "--steps", count});
  const TCliRun exported = Cli({"export", circuit, folder / "circuit.v", "--testbench",
                                folder / "bench.v", "--steps", count});
  if (exported.Exit != exDone) {
    result.Detail = "export: " + exported.Err;
    return result;
  }
  // Anything Icarus says besides the trace, a warning first of all, spoils the comparison.
  const TShellRun icarus = Icarus(folder);
  std::vector<std::string> simulated = Lines(icarus.Out);
  std::vector<std::string> run = Lines(velmora.Out);
  // The last line may be a message that a signal is x or z instead of a row. It is taken off
  // before comparing, and it also explains why the trace is short.
  const bool unknown =
      !simulated.empty() && simulated.back().find(" is x or z") != std::string::npos;
  if (unknown) simulated.pop_back();
  // Only the rows both sides have are compared. If Velmora halts after 10 lines of a 24-step run,
  // Icarus still prints 25 and the first 10 must match; if Icarus stops at an unknown signal after
  // 7 rows, those 7 must match.
  const std::size_t rows = std::min(simulated.size(), run.size());
  // A full trace has one line more than there are steps, 25 for 24. Fewer lines are accepted only
  // with the x or z message, and extra ones, such as warnings, are not.
  const bool complete = unknown || simulated.size() == static_cast<std::size_t>(steps) + 1;
  const bool halted = velmora.Exit == exHalted;
  // Velmora may print fewer lines than Icarus only if it halted; otherwise a short run would pass
  // on its common rows alone.
  result.Agrees = icarus.Exit == 0 && complete && (halted || run.size() >= simulated.size()) &&
                  std::equal(run.begin(), run.begin() + static_cast<long>(rows), simulated.begin());
  // Stricter than Agrees: a halt or an unknown signal leaves Agrees true but makes this false.
  result.Whole = result.Agrees && !unknown && velmora.Exit == exDone;
  result.Halted = halted;
  if (!result.Agrees) {
    result.Detail =
        folder.Path().string() + "\nVelmora:\n" + velmora.Out + "Icarus:\n" + icarus.Out;
  }
  return result;
}

// Yosys reads the export without a warning and synthesizes it.
std::string YosysFault(const TScratch& folder) {
  // Left open after -p so that each call below can add its own quoted script.
  const std::string in = "cd " + Quoted(folder.Path()) + " && yosys -q -p ";
  // With -q, yosys prints only warnings and errors, so any output at all counts as a fault, even
  // when the exit code is 0.
  const TShellRun read = Shell(in + "'read_verilog circuit.v' 2>&1");
  if (read.Exit != 0 || !read.Out.empty()) return "read_verilog: " + read.Out;
  // The order of the redirections matters: stderr is first sent to the captured stdout, then
  // stdout itself is discarded, so only the error text is kept. Unlike the read, synthesis is
  // judged by its exit code alone.
  const TShellRun synth = Shell(in + "'read_verilog circuit.v; synth -auto-top' 2>&1 >/dev/null");
  if (synth.Exit != 0) return "synth: " + synth.Out;
  // An empty string means no fault, and callers compare against it.
  return {};
}

// The name serves both as the file's stem and as the name passed to WriteCircuit. The returned
// path is ready to be an argument of Cli.
std::string Save(const TMacro& root, const TScratch& folder, const std::string& name) {
  const std::string path = folder / (name + ".vlx");
  WriteFileAtomically(path, WriteCircuit(root, name));
  return path;
}

// A source that plays a pattern one character a step, named, wired to a pin.
void Play(TMacro& root, TPin& pin, const std::string& name, const std::string& pattern, int row) {
  auto* source = test::Place<TClockDevice>(root, {0, 40 * row});
  source->SetSequence(pattern);
  source->SetLabelText(name);
  test::Connect(root, *source->Pin(0), pin);
}

// The counterpart of Play: sources are placed at x = 0 and LEDs at x = 400, 40 apart by row. Two
// calls with the same row would give the same position, so callers count rows up.
void Show(TMacro& root, TPin& pin, const std::string& name, int row) {
  auto* led = test::Place<TLEDDevice>(root, {400, 40 * row});
  led->SetLabelText(name);
  test::Connect(root, pin, *led->Pin(0));
}

// A library part placed in a circuit as a user would: each input pin played by a source of a
// pattern of its own, each output pin shown by an LED. One input at most changes in a step: a
// latch built of gates (the 7475's) settles one way or the other when its data and its enable
// change together, by the order Velmora evaluates its gates in or by the order of Icarus' events.
std::unique_ptr<TMacro> PlayedPart(const fs::path& file, std::uint32_t seed, int steps) {
  TCircuitFile part = ReadCircuit(ReadFileBytes(file));
  auto root = test::Root();
  // The flags are set while the circuit is still held by part; after the move below it belongs to
  // root and is reached only through placed.
  part.Macro->Embedded = true;
  part.Macro->Closed = true;
  part.Macro->Current = false;
  auto& placed = static_cast<TMacro&>(*root->AddObject(std::move(part.Macro)));
  const int pins = placed.PinCount();
  for (int i = 0; i < pins; ++i) {
    TPin& pin = *placed.Pin(i);
    const std::string name = "pin" + std::to_string(i + 1);
    // Pins of other kinds than those handled here are left unconnected.
    if (pin.Kind == pkInput) {
      std::string pattern;
      bool level = false;
      for (int step = 0; step < steps; ++step) {
        // Unsigned arithmetic wraps, so the sequence is the same on every platform and a failure
        // can be repeated from its seed. The seed runs on from pin to pin, which gives each input
        // its own pattern. Bit 16 is used because the lowest bit of such a generator merely
        // alternates.
        seed = seed * 1103515245u + 12345u;
        // Each step belongs to one pin, the one whose index is step % pins, and only that pin may
        // flip. With 14 pins and 40 steps, pin index 2 can change at steps 2, 16 and 30. Step 0 is
        // the exception: it flips every level from false, so all inputs start at 1.
        if (step == 0 || (step % pins == i && (seed >> 16) % 2 != 0)) level = !level;
        pattern += level ? '1' : '0';
      }
      Play(*root, pin, name, pattern, i);
    } else if (pin.Kind == pkOutput || pin.Kind == pkTriState) {
      Show(*root, pin, name, i);
    }
  }
  return root;
}

TEST(VerilogExport, EveryFlipFlopRowRunsAlikeInBothSimulators) {
  if (!Have("iverilog")) GTEST_SKIP() << "iverilog is not installed";
  enum TKind { kD, kJK, kRS };
  // The patterns of the inputs, one character a step; an input without one is unconnected.
  struct TCase {
    const char* Row;
    TKind Kind;
    std::vector<std::pair<int, std::string>> Inputs;  // pin, pattern
  };
  // Counting characters from 0, the clock is low at even ones and rises at 1, 3, 5 and so on. In
  // the first row below, D changes only at even characters, so the edges meet 0, 1, 1, 0, 0, 1, 1,
  // 0.
  const std::string clock = "0101010101010101";
  const TCase cases[] = {
      {"D taken on the rising edge", kD, {{2, "0011110000111100"}, {3, clock}}},
      {"D changing while the clock is high", kD, {{2, "0110011001100110"}, {3, clock}}},
      {"D: the clock high from the first step", kD, {{2, "1111111111111111"}, {3, "1"}}},
      {"D: clear while the clock is high, released",
       kD,
       {{2, "1111111111111111"}, {3, clock}, {4, "0000011100000000"}}},
      {"D: preset, and preset with clear",
       kD,
       {{2, "0000000000000000"}, {3, clock}, {4, "0000000001110000"}, {5, "0011000001111000"}}},
      {"D: preset from the first step, released",
       kD,
       {{2, "1010101010101010"}, {3, clock}, {5, "1111100000000000"}}},
      {"JK toggles", kJK, {{2, "1"}, {6, "1"}, {3, clock}}},
      {"JK set, reset and hold",
       kJK,
       {{2, "1111000000001100"}, {6, "0000111100001100"}, {3, clock}}},
      {"JK: clear and preset",
       kJK,
       {{2, "1"}, {6, "1"}, {3, clock}, {4, "0001110000000000"}, {5, "0000000011100000"}}},
      {"JK: the clock from a pattern of its own",
       kJK,
       {{2, "1100"}, {6, "0110"}, {3, "0011101100"}}},
      {"RS set, hold, reset, hold", kRS, {{3, "0110000000000110"}, {2, "0000001100000000"}}},
  };
  for (const TCase& each : cases) {
    SCOPED_TRACE(each.Row);
    TScratch folder;
    auto root = test::Root();
    TDevice* flipFlop = nullptr;
    switch (each.Kind) {
      case kD:
        flipFlop = test::Place<TDFlipFlop>(*root, {200, 0});
        break;
      case kJK:
        flipFlop = test::Place<TJKFlipFlop>(*root, {200, 0});
        break;
      case kRS:
        flipFlop = test::Place<TRSFlipFlop>(*root, {200, 0});
        break;
    }
    // Indexed by pin number. Pins 0 and 1 are the outputs, shown below as Q and notQ, so their
    // entries stay empty. The table fits the D kind and most JK pins; pin 2 of a JK is J, and pins
    // 2 and 3 of an RS are R and S.
    static const char* const kNames[] = {"", "", "D", "clock", "clear", "preset", "K"};
    int row = 0;
    for (const auto& [pin, pattern] : each.Inputs) {
      const std::string name = each.Kind == kRS               ? (pin == 2 ? "R" : "S")
                               : each.Kind == kJK && pin == 2 ? "J"
                                                              : kNames[pin];
      Play(*root, *flipFlop->Pin(pin), name, pattern, row++);
    }
    Show(*root, *flipFlop->Pin(0), "Q", 0);
    Show(*root, *flipFlop->Pin(1), "notQ", 1);
    // The 24 steps outlast the longest pattern, 16 characters, so what the sources do after their
    // last character is compared too. Whole is required: none of these rows may halt or show an
    // unknown signal.
    const TComparison comparison = RunBoth(Save(*root, folder, "flip-flop"), folder, 24);
    EXPECT_TRUE(comparison.Whole) << comparison.Detail;
  }
}

// Takes the seed by reference, so successive calls continue one sequence and give different
// patterns. Unlike in PlayedPart, each character is drawn on its own and several inputs may change
// in the same step.
std::string Pattern(std::uint32_t& seed, int length) {
  std::string pattern;
  for (int bit = 0; bit < length; ++bit) {
    seed = seed * 1103515245u + 12345u;
    pattern += (seed >> 16) % 2 != 0 ? '1' : '0';
  }
  return pattern;
}

// A numeric display in each format and of each size, and 7-segment LEDs of both kinds, fed by
// patterns of their own.
TEST(VerilogExport, IndicatorsShowAlikeInBothSimulators) {
  if (!Have("iverilog")) GTEST_SKIP() << "iverilog is not installed";
  struct TCase {
    int Lines;
    std::int32_t Format;
  };
  const TCase cases[] = {
      {2, dfBinary},
      {4, dfHexadecimal},
      {8, dfHexadecimal},
      {16, dfHexadecimal},
      {4, dfDecimal},
      {8, dfDecimal | dfTwosComplement},
      {16, dfDecimal | dfTwosComplement | dfSuppressZeros},
  };
  // Fixed and carried through all cases, so every run plays the same patterns; inserting a case
  // changes the patterns of those after it.
  std::uint32_t seed = 7;
  for (const TCase& each : cases) {
    SCOPED_TRACE(std::to_string(each.Lines) + " lines, format " + std::to_string(each.Format));
    TScratch folder;
    auto root = test::Root();
    auto* display = test::Place<TNumericDevice>(*root, {300, 0});
    display->SetLineCount(each.Lines);
    display->DisplayFormat = each.Format;
    // Counts on through the display's lines and both digits, which keeps the source positions
    // apart and the segment names unique: with a 2-line display the first digit's sources start at
    // segment2.
    int row = 0;
    for (int i = 0; i < each.Lines; ++i, ++row)
      Play(*root, *display->Pin(i), "line" + std::to_string(i), Pattern(seed, 7 + i), row);
    for (const bool cathode : {true, false}) {
      // The bool counts as 0 or 1, placing the common-cathode digit at y = 300 and the other at y
      // = 200.
      auto* digit = test::Place<TLEDSegmentDevice>(*root, {300, 200 + 100 * cathode});
      digit->CommonCathode = cathode;
      for (int i = 0; i < TLEDSegmentDevice::SegmentCount; ++i, ++row)
        Play(*root, *digit->Pin(i), "segment" + std::to_string(row), Pattern(seed, 5 + i), row);
    }
    const TComparison comparison = RunBoth(Save(*root, folder, "indicators"), folder, 30);
    EXPECT_TRUE(comparison.Whole) << comparison.Detail;
  }
}

// A part whose tags carry values in, out, and out through a tri-state output that lets go: the
// net outside keeps its value then, as in Velmora.
TEST(VerilogExport, TagsOfEveryDirectionRunAlike) {
  if (!Have("iverilog")) GTEST_SKIP() << "iverilog is not installed";
  TScratch folder;
  auto root = test::Root();
  // TagsInside and Outline share the order of this list: index 0 is the same tag seen from within
  // the part and from outside it.
  const test::TSubMacro part = test::AddSubMacro(
      *root, {200, 0},
      {TTagDevice::tdInput, TTagDevice::tdInput, TTagDevice::tdOutput, TTagDevice::tdTriState});
  TMacro& inside = *part.Macro;
  auto* inverter = test::Place<TNotGate>(inside, {0, 100});
  test::Connect(inside, *part.TagsInside[0]->GetPin(), *inverter->Pin(1));
  test::Connect(inside, *inverter->Pin(0), *part.TagsInside[2]->GetPin());
  // Pin 0 takes the data, pin 1 is the output and pin 2 the enable. The data comes from a source
  // inside the part, while the enable enters through the second tag.
  auto* buffer = test::Place<TTriState>(inside, {100, 100});
  auto* source = test::Place<TClockDevice>(inside, {100, 200});
  source->SetSequence("0111");
  test::Connect(inside, *source->Pin(0), *buffer->Pin(0));
  test::Connect(inside, *part.TagsInside[1]->GetPin(), *buffer->Pin(2));
  test::Connect(inside, *buffer->Pin(1), *part.TagsInside[3]->GetPin());
  Play(*root, *part.Outline[0], "A", "0110", 0);
  // The enable is high for two characters, low for three, high for one and low for one, so the
  // buffer both drives the bus and lets it go within the run.
  Play(*root, *part.Outline[1], "enable", "1100010", 1);
  Show(*root, *part.Outline[2], "notA", 2);
  Show(*root, *part.Outline[3], "bus", 3);
  const TComparison comparison = RunBoth(Save(*root, folder, "tags"), folder, 24);
  EXPECT_TRUE(comparison.Whole) << comparison.Detail;
}

// A macro level exported as a part, as the editor does for the level shown: a module whose ports
// are its tags, named after their numbers.
TEST(VerilogExport, APartsPortsAreItsTagsInPinOrder) {
  auto root = test::Root();
  const test::TSubMacro part = test::AddSubMacro(
      *root, {200, 0},
      {TTagDevice::tdOutput, TTagDevice::tdInput, TTagDevice::tdNone, TTagDevice::tdTriState});
  const TVerilogDesign design = ExportVerilog(*part.Macro, "my part", "part", true);
  EXPECT_EQ(design.TopModule, "my_part");
  // Cut at the first ");", the end of the port list, so that text in the module's body cannot
  // satisfy the searches below.
  const std::string header = design.Text.substr(0, design.Text.find(");"));
  const std::size_t out = header.find("output wire pin0,");
  const std::size_t in = header.find("input wire pin1,");
  // The comma is needed: without it the search could also match pin3_driven.
  const std::size_t triState = header.find("output wire pin3,");
  const std::size_t driven = header.find("output wire pin3_driven");
  // Only this position needs the hard check. npos is the largest value, so an absent earlier port
  // fails one of the comparisons below, but an absent pin3_driven would let the last one pass.
  ASSERT_NE(driven, std::string::npos) << header;
  EXPECT_LT(out, in) << header;
  EXPECT_LT(in, triState) << header;
  EXPECT_LT(triState, driven) << header;
  EXPECT_EQ(header.find("pin2"), std::string::npos) << "a tag without a direction carries nothing";
}

// Switches, tri-state buses that keep their value, memories, displays, nested macros: the
// circuits of the examples and of the library, and random circuits that settle.
TEST(VerilogExport, ExamplesLibraryAndRandomCircuitsRunAlikeInIcarus) {
  if (!Have("iverilog")) GTEST_SKIP() << "iverilog is not installed";
  const bool yosys = Have("yosys");
  int compared = 0;
  int whole = 0;
  int halted = 0;
  int synthesized = 0;
  // Uses EXPECT, so one disagreeing circuit is reported and the rest still run. Synthesis waits
  // for agreement, when the folder is known to hold an export that Icarus compiled.
  auto check = [&](const std::string& circuit, const TScratch& folder, bool synthesize) {
    SCOPED_TRACE(circuit);
    const TComparison comparison = RunBoth(circuit, folder, 40);
    EXPECT_TRUE(comparison.Agrees) << comparison.Detail;
    ++compared;
    whole += comparison.Whole;
    halted += comparison.Halted;
    if (yosys && synthesize && comparison.Agrees) {
      EXPECT_EQ(YosysFault(folder), "");
      ++synthesized;
    }
  };
  auto circuits = [](const fs::path& folder, bool deep) {
    std::vector<fs::path> files;
    auto take = [&files](const fs::directory_entry& entry) {
      if (entry.path().extension() == ".vlx") files.push_back(entry.path());
    };
    if (deep) {
      // The empty braces become a default-constructed directory iterator, which is the end of the
      // listing.
      std::for_each(fs::recursive_directory_iterator(folder), {}, take);
    } else {
      std::for_each(fs::directory_iterator(folder), {}, take);
    }
    // Directory order is unspecified. Sorting fixes it, which matters because a part's position in
    // the list is its seed below.
    std::sort(files.begin(), files.end());
    return files;
  };
  for (const fs::path& file : circuits(kSource / "examples", false)) {
    TScratch folder;
    check(file.string(), folder, true);
  }
  std::uint32_t part = 0;
  for (const fs::path& file : circuits(kSource / "resources/Parts Centre", true)) {
    TScratch folder;
    // The 40 steps of pattern match the 40 that check runs. The temporary circuit lives until the
    // whole statement ends, so it is still there while Save writes it.
    check(Save(*PlayedPart(file, ++part, 40), folder, file.stem().string()), folder, true);
  }
  // The first argument of Root goes from 10 to 21 with the seed: 23 gives 21, 24 gives 10 again.
  // Every tenth seed is offered to yosys, 30 circuits at most.
  for (std::uint64_t seed = 1; seed <= 300; ++seed) {
    TScratch folder;
    auto root = test::TCircuitGenerator(seed, 0, test::TMix::Settling)
                    .Root(10 + static_cast<int>(seed % 12), 1);
    check(Save(*root, folder, "random-" + std::to_string(seed)), folder, seed % 10 == 0);
  }
  std::cout << "compared " << compared << " circuits in Velmora and Icarus, " << whole
            << " over every step, " << halted << " up to Velmora's halt, the others up to a "
            << "signal that is x or z; " << synthesized << " synthesized by Yosys\n";
  // Agreement up to a halt or an unknown signal is enough for a single circuit, so this keeps the
  // test from passing on short common beginnings: more than half must match over every step.
  EXPECT_GT(whole, compared / 2);
}

// The comparison is byte for byte, so an intended change to the exported text means exporting the
// fixtures again with these same options, including the 16 steps. It needs no simulator.
TEST(VerilogExport, TheFixturesAreWhatTheExamplesExportTo) {
  for (const std::string name : {"full-adder", "counter"}) {
    SCOPED_TRACE(name);
    TScratch folder;
    const TCliRun run =
        Cli({"export", (kSource / "examples" / (name + ".vlx")).string(), folder / (name + ".v"),
             "--testbench", folder / (name + ".bench.v"), "--steps", "16"});
    ASSERT_EQ(run.Exit, exDone) << run.Err;
    const fs::path fixtures = kSource / "tests/fixtures/verilog";
    for (const std::string& file : {name + ".v", name + ".bench.v"}) {
      EXPECT_EQ(ReadFileBytes(folder.Path() / file), ReadFileBytes(fixtures / file))
          << file << " differs from its fixture";
    }
  }
}

// A switch passes the side that is driven; where both sides or a second switch could drive,
// only the run knows which, and the export refuses, naming the switch, and writes nothing.
TEST(VerilogExport, RefusesASwitchWhoseDirectionOnlyTheRunKnows) {
  struct TCase {
    const char* Row;
    bool SecondSwitch;
  };
  for (const TCase& each : {TCase{"two driven sides", false}, TCase{"two switches", true}}) {
    SCOPED_TRACE(each.Row);
    TScratch folder;
    auto root = test::Root();
    auto* left = test::Place<TNotGate>(*root, {0, 0});
    auto* contact = test::Place<TInteractiveSwitch>(*root, {100, 0});
    contact->SetLabelText("S1");
    // Pin 0 of a gate is its output, so one side of the switch is driven in both cases. The far
    // side then gets either a second switch or another gate's output.
    test::Connect(*root, *left->Pin(0), *contact->Pin(0));
    if (each.SecondSwitch) {
      auto* other = test::Place<TInteractiveSwitch>(*root, {200, 0});
      test::Connect(*root, *contact->Pin(1), *other->Pin(0));
    } else {
      auto* right = test::Place<TNotGate>(*root, {200, 0});
      test::Connect(*root, *right->Pin(0), *contact->Pin(1));
    }
    const TCliRun run = Cli({"export", Save(*root, folder, "switch"), folder / "out.v",
                             "--testbench", folder / "bench.v"});
    EXPECT_EQ(run.Exit, exMissingSignal);
    EXPECT_NE(run.Err.find("'S1'"), std::string::npos) << run.Err;
    // Neither file may exist after a refusal, so a caller is never left with half an export.
    EXPECT_FALSE(fs::exists(folder / "out.v"));
    EXPECT_FALSE(fs::exists(folder / "bench.v"));
  }
}

TEST(VerilogExport, ASwitchPassesOrPullsDownAsInVelmora) {
  if (!Have("iverilog")) GTEST_SKIP() << "iverilog is not installed";
  for (const char* closed : {"0", "1"}) {
    SCOPED_TRACE(closed);
    TScratch folder;
    auto root = test::Root();
    auto* source = test::Place<TClockDevice>(*root, {0, 0});
    source->SetSequence("0111");
    auto* contact = test::Place<TInteractiveSwitch>(*root, {100, 0});
    contact->SetLabelText("S1");
    // The source drives pin 1 and the lamp hangs on pin 0, the reverse of the driven side in the
    // test above.
    test::Connect(*root, *source->Pin(0), *contact->Pin(1));
    Show(*root, *contact->Pin(0), "lamp", 0);
    const std::string circuit = Save(*root, folder, "switch");
    // The same setting goes to the run and to the export; otherwise the two traces would describe
    // different switch positions.
    const std::string set = std::string("S1=") + closed;
    const TCliRun velmora = Cli({"run", circuit, "--format", "csv", "--steps", "6", "--set", set});
    ASSERT_EQ(Cli({"export", circuit, folder / "circuit.v", "--testbench", folder / "bench.v",
                   "--steps", "6", "--set", set})
                  .Exit,
              exDone);
    // Compared as whole texts, since RunBoth has no way to pass a --set. A warning from Icarus or
    // a trace cut short therefore fails the test as well.
    EXPECT_EQ(Icarus(folder).Out, velmora.Out);
  }
}

TEST(VerilogExport, OptionsBelongToTheirKindOfFile) {
  const std::string circuit = (kSource / "examples/full-adder.vlx").string();
  struct TCase {
    std::vector<std::string> Args;
    const char* Message;
  };
  // The messages are fragments looked for in the error text. The first three cases pair an option
  // with a kind of file it does not apply to; the last has an extension that is no export format.
  const TCase cases[] = {
      {{"export", circuit, "out.v", "--scale", "2"}, "--scale is for pictures"},
      {{"export", circuit, "out.svg", "--testbench", "tb.v"}, "are for OUT.v"},
      {{"export", circuit, "out.svg", "--steps", "3"}, "are for OUT.v"},
      {{"export", circuit, "out.txt"}, "OUT.png, OUT.svg, OUT.pdf or OUT.v"},
  };
  for (const TCase& each : cases) {
    const TCliRun run = Cli(each.Args);
    EXPECT_EQ(run.Exit, exUsage) << each.Args.back();
    EXPECT_NE(run.Err.find(each.Message), std::string::npos) << run.Err;
  }
}

TEST(VerilogExport, NamesAreMadeLegalIdentifiers) {
  // Characters other than letters, digits and underscores become underscores, one per byte, even
  // the $ that Verilog allows inside a name. A leading digit gets an underscore in front and a
  // keyword one behind, including sequence, which is reserved only in SystemVerilog.
  const std::pair<std::string, std::string> cases[] = {
      {"A in", "A_in"}, {"3rd", "_3rd"},           {"module", "module_"},
      {"", "_"},        {"\xC4x", "_x"},           {"Cin", "Cin"},
      {"a$b", "a_b"},   {"sequence", "sequence_"}, {"TLEDDevice#2", "TLEDDevice_2"},
  };
  for (const auto& [text, identifier] : cases)
    EXPECT_EQ(VerilogIdentifier(text), identifier) << text;
}

}  // namespace
}  // namespace velmora
