#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>

#include <filesystem>
#include <regex>
#include <sstream>

#include "cli/ShellSupport.h"
#include "cli/cCli.h"
#include "cli/cSignals.h"
#include "devices/cGateDevice.h"
#include "devices/cInteractive.h"
#include "devices/cMemory.h"
#include "devices/cOutput.h"
#include "devices/cinput.h"
#include "examples/cExamples.h"
#include "persistence/cCircuitFile.h"

namespace velmora {
namespace {

const std::filesystem::path kExamples = std::filesystem::path(VELMORA_SOURCE_DIR) / "examples";

struct TCliRun {
  int Exit;
  std::string Out;
  std::string Err;
};

TCliRun Cli(std::vector<std::string> args) {
  std::ostringstream out;
  std::ostringstream err;
  const int exit = RunCli(args, out, err);
  return {exit, out.str(), err.str()};
}

std::string Example(const char* name) {
  return (kExamples / name).string();
}

TEST(Examples, TheFilesInTheTreeAreWhatTheBuilderMakes) {
  for (const TExample& example : BuildExamples()) {
    EXPECT_EQ(ReadFileBytes(kExamples / example.FileName),
              WriteCircuit(*example.Root, example.DisplayName))
        << example.FileName << " is stale: run velmora-make-examples examples";
  }
}

TEST(CliRun, ExamplesGiveTheirTraces) {
  struct Case {
    std::vector<std::string> args;
    std::string trace;
  } cases[] = {
      {{"run", Example("half-adder.vlx"), "--steps", "1", "--set", "A=1", "--set", "B=1",
        "--format", "csv"},
       "step,A,B,S,C\n1,1,1,0,1\n"},
      {{"run", Example("full-adder.vlx"), "--steps", "1", "--set", "A=1", "--set", "Cin=1",
        "--format", "csv"},
       "step,A,B,Cin,S,Cout\n1,1,0,1,0,1\n"},
      // The counter goes up on every falling edge of the clock: in steps 3, 5, 7 ...
      {{"run", Example("counter.vlx"), "--steps", "8", "--signals", "clock,count", "--format",
        "csv"},
       "step,clock,count\n1,0,0000\n2,1,0000\n3,0,0001\n4,1,0001\n5,0,0002\n6,1,0002\n7,0,0003\n"
       "8,1,0003\n"},
      {{"run", Example("traffic-light.vlx"), "--steps", "8", "--signals", "red,amber,green",
        "--format", "csv"},
       "step,red,amber,green\n1,1,0,0\n2,1,0,0\n3,1,1,0\n4,1,1,0\n5,0,0,1\n6,0,0,1\n7,0,1,0\n"
       "8,0,1,0\n"},
      // 11 + 6 = 17: 0001 carry 1.
      {{"run", Example("ripple-adder.vlx"), "--steps", "1", "--set", "A0=1", "--set", "A1=1",
        "--set", "A3=1", "--set", "B1=1", "--set", "B2=1", "--signals", "S0,S1,S2,S3,C4",
        "--format", "csv"},
       "step,S0,S1,S2,S3,C4\n1,1,0,0,0,1\n"},
      // Written while "write" is high, read back from the RAM once it is low.
      {{"run", Example("ram.vlx"), "--steps", "4", "--set", "A2=1", "--set", "D3=1", "--set",
        "D0=1", "--signals", "write,bus", "--format", "csv"},
       "step,write,bus\n1,1,0009\n2,1,0009\n3,0,0009\n4,0,0009\n"},
      {{"run", Example("tristate-bus.vlx"), "--steps", "2", "--set", "Y=1", "--set", "EY=1",
        "--signals", "bus", "--format", "csv"},
       "step,bus\n1,1\n2,1\n"},
  };
  for (const Case& c : cases) {
    TCliRun run = Cli(c.args);
    EXPECT_EQ(run.Exit, exDone) << run.Err;
    EXPECT_EQ(run.Out, c.trace) << c.args[1];
  }
}

TEST(Examples, TheRamStoresTheWordAndDrivesItBackWhileReading) {
  TCircuitFile file = ReadCircuit(ReadFileBytes(Example("ram.vlx")));
  TMacro& root = *file.Macro;
  const std::vector<TNamedDevice> devices = NameDevices(root);
  for (const char* name : {"A2", "D3", "D0"})
    ApplySetting(*FindNamed(devices, name).Device, name, "1");
  TMemoryDevice* ram = nullptr;
  for (TSerialize* item : *root.Devices->Items) {
    if (auto* memory = dynamic_cast<TMemoryDevice*>(item)) ram = memory;
  }
  ASSERT_NE(ram, nullptr);
  root.Reset();
  auto step = [&root] { EXPECT_FALSE(root.Step().Stops()); };
  step();
  step();
  EXPECT_EQ(ram->ReadWord(4), 9);  // written while "write" was high
  step();                          // reading: the RAM itself drives the bus
  for (int line = 0; line < 4; ++line)
    EXPECT_EQ(ram->Pin(4 + line)->Driver, ram);
}

TEST(CliRun, AHaltingStepIsNotRecordedAndExitsThree) {
  TCliRun run = Cli(
      {"run", Example("tristate-bus.vlx"), "--set", "EX=1", "--set", "EY=1", "--format", "csv"});
  EXPECT_EQ(run.Exit, exHalted);
  EXPECT_EQ(run.Out, "step,X,Y,EX,EY,bus\n");
  EXPECT_EQ(run.Err, Example("tristate-bus.vlx") +
                         ": step 1: Bus contention, process halted: TTriState#2\n");
}

// Fights across macro boundaries, in circuits of an independent writer of the format: two
// tri-state outline pins of one sub-macro on one net; an overlap of two enables inside a
// sub-macro that lasts one pass of the root; a root whose own buffer fights beside a sub-macro.
TEST(CliRun, FightsAcrossMacroBoundariesAreJudgedWhenTheStepEnds) {
  const std::filesystem::path fixtures =
      std::filesystem::path(VELMORA_SOURCE_DIR) / "tests/fixtures/contention";
  const struct {
    const char* File;
    const char* Steps;
    int Exit;
    const char* Out;
    const char* Err;
  } cases[] = {
      {"two_tags_one_net.vlx", "3", exHalted, "step,bus\n",
       ": step 1: Bus contention, process halted: TMacro#1\n"},
      {"two_tags_one_net_same.vlx", "3", exHalted, "step,bus\n",
       ": step 1: Bus contention, process halted: TMacro#1\n"},
      {"momentary_inner_overlap.vlx", "4", exDone, "step,en,y\n1,0,1\n2,1,1\n3,0,1\n4,1,1\n", ""},
      {"fight_source_order.vlx", "2", exHalted, "step,TSupply#1,TGround#2,TSupply#3,bus,y\n",
       ": step 1: Bus contention, process halted: TTriState#1\n"},
  };
  for (const auto& c : cases) {
    const TCliRun run =
        Cli({"run", (fixtures / c.File).string(), "--steps", c.Steps, "--format", "csv"});
    EXPECT_EQ(run.Exit, c.Exit) << c.File;
    EXPECT_EQ(run.Out, c.Out) << c.File;
    // A message starts with the circuit's path.
    EXPECT_EQ(run.Err, *c.Err != '\0' ? (fixtures / c.File).string() + c.Err : "") << c.File;
  }
}

// A circuit file of an interactive input wired to an LED, labelled as given (Windows-1252).
std::filesystem::path InputToLamp(const std::string& input, const std::string& lamp) {
  auto root = std::make_unique<TMacro>();
  root->Closed = false;
  TCircuitBuilder build(*root);
  build.Wire(*build.AddLabelled<TInteractiveInput>({0, 0}, input)->Pin(0),
             *build.AddLabelled<TLEDDevice>({200, 0}, lamp)->Pin(0));
  const std::filesystem::path file = std::filesystem::temp_directory_path() / "velmora-names.vlx";
  WriteFileAtomically(file, WriteCircuit(*root, ""));
  return file;
}

TEST(CliRun, AccentedNamesAreGivenInUtf8) {
  // "Z\xE4hler" is "Zähler", "\x80" is the euro sign.
  const std::filesystem::path file = InputToLamp("Z\xE4hler", "\x80 Gr\xFC\xDF");

  TCliRun run = Cli({"run", file.string(), "--steps", "1", "--set", "Zähler=1", "--signals",
                     "Zähler,€ Grüß", "--format", "csv"});
  EXPECT_EQ(run.Exit, exDone) << run.Err;
  EXPECT_EQ(run.Out, "step,Zähler,€ Grüß\n1,1,1\n");
  // A character that Windows-1252 lacks names nothing; the message quotes it as given.
  TCliRun unknown = Cli({"run", file.string(), "--set", "Zähler\u2126=1"});
  EXPECT_EQ(unknown.Exit, exMissingSignal);
  EXPECT_EQ(unknown.Err, file.string() + ": no device is named 'Zähler\u2126'\n");
  std::filesystem::remove(file);
}

TEST(CliRun, CsvFieldsAreQuotedWhereTheyMustBe) {
  const std::filesystem::path file = InputToLamp("a,b", "say \"hi\"");
  TCliRun run = Cli({"run", file.string(), "--steps", "1", "--format", "csv"});
  EXPECT_EQ(run.Out, "step,\"a,b\",\"say \"\"hi\"\"\"\n1,0,0\n");
  std::filesystem::remove(file);
}

TEST(CliRun, OutputFormatsAndOptions) {
  const std::string file = Example("half-adder.vlx");
  TCliRun table = Cli({"run", file, "--steps", "2", "--set", "A=1"});
  EXPECT_EQ(table.Out, "step  A  B  S  C\n1     1  0  1  0\n2     1  0  1  0\n");

  TCliRun last = Cli({"run", file, "--steps", "30", "--set", "B=1", "--last", "--format", "csv"});
  EXPECT_EQ(last.Out, "step,A,B,S,C\n30,0,1,1,0\n");

  TCliRun quiet = Cli({"run", file, "--quiet"});
  EXPECT_EQ(quiet.Exit, exDone);
  EXPECT_EQ(quiet.Out, "");

  TCliRun twice =
      Cli({"run", file, "--steps", "1", "--signals", "C", "--signals", "A,S", "--format", "csv"});
  EXPECT_EQ(twice.Out, "step,C,A,S\n1,0,0,0\n");

  TCliRun json = Cli({"run", file, "--steps", "1", "--signals", "S", "--format", "json"});
  EXPECT_EQ(json.Out,
            "{\"name\": \"Half adder\", \"signals\": [\"S\"], \"steps\": [{\"step\": 1, "
            "\"values\": {\"S\": \"0\"}}]}\n");
}

// Rows go out as they are made: a table's columns are as wide as the longest run it may record
// from the first row on, a halted JSON run still closes its document, and --last keeps one row,
// as wide as it needs.
TEST(CliRun, RowsAreWrittenAsTheyAreMade) {
  const std::string file = Example("half-adder.vlx");
  TCliRun table = Cli({"run", file, "--steps", "10000", "--set", "A=1"});
  EXPECT_EQ(table.Exit, exDone) << table.Err;
  EXPECT_EQ(table.Out.substr(0, 44), "step   A  B  S  C\n1      1  0  1  0\n2      1");
  EXPECT_EQ(std::count(table.Out.begin(), table.Out.end(), '\n'), 10001);
  EXPECT_EQ(table.Out.substr(table.Out.size() - 18), "10000  1  0  1  0\n");

  TCliRun last = Cli({"run", file, "--steps", "10000", "--set", "B=1", "--last"});
  EXPECT_EQ(last.Out, "step   A  B  S  C\n10000  0  1  1  0\n");

  TCliRun json = Cli({"run", Example("tristate-bus.vlx"), "--set", "EX=1", "--set", "EY=1",
                      "--signals", "bus", "--format", "json"});
  EXPECT_EQ(json.Exit, exHalted);
  EXPECT_EQ(json.Out, "{\"name\": \"Tri-state bus\", \"signals\": [\"bus\"], \"steps\": []}\n");

  TCliRun rows = Cli({"run", file, "--steps", "2", "--signals", "S", "--format", "json"});
  EXPECT_EQ(rows.Out,
            "{\"name\": \"Half adder\", \"signals\": [\"S\"], \"steps\": [{\"step\": 1, "
            "\"values\": {\"S\": \"0\"}}, {\"step\": 2, \"values\": {\"S\": \"0\"}}]}\n");
}

// Two buffers that drive a bus apart: one always, the other while the clock is high, so the
// run halts at the clock's first rise.
std::filesystem::path ClockedFight() {
  auto root = std::make_unique<TMacro>();
  root->Closed = false;
  TCircuitBuilder build(*root);
  auto* clock = build.AddLabelled<TClockDevice>({0, 0}, "clock");
  auto* always = build.Add<TTriState>({200, 0});
  auto* clocked = build.Add<TTriState>({200, 100});
  build.Wire(*build.Add<TSupply>({0, 100})->Pin(0), *always->Pin(0));
  build.Wire(*build.Add<TSupply>({0, 200})->Pin(0), *always->Pin(2));
  build.Wire(*build.Add<TGround>({0, 300})->Pin(0), *clocked->Pin(0));
  build.Wire(*clock->Pin(0), *clocked->Pin(2));
  build.Fan(*always->Pin(1),
            {clocked->Pin(1), build.AddLabelled<TLEDDevice>({400, 0}, "bus")->Pin(0)}, 300);
  const std::filesystem::path file = std::filesystem::temp_directory_path() / "velmora-fight.vlx";
  WriteFileAtomically(file, WriteCircuit(*root, ""));
  return file;
}

// --last prints the header and the last row the whole run prints, the step before a halt
// included, numeric displays and segments alike.
TEST(CliRun, LastPrintsTheLastRowOfTheWholeRun) {
  const std::filesystem::path fight = ClockedFight();
  for (const std::string& file :
       {Example("counter.vlx"), Example("traffic-light.vlx"), Example("ram.vlx"), fight.string()}) {
    for (const char* steps : {"1", "37"}) {
      TCliRun whole = Cli({"run", file, "--steps", steps, "--format", "csv"});
      TCliRun last = Cli({"run", file, "--steps", steps, "--format", "csv", "--last"});
      EXPECT_EQ(last.Exit, whole.Exit) << file;
      const std::size_t header = whole.Out.find('\n') + 1;
      const std::size_t lastRow = whole.Out.rfind('\n', whole.Out.size() - 2) + 1;
      EXPECT_EQ(last.Out,
                whole.Out.substr(0, header) + (lastRow >= header ? whole.Out.substr(lastRow) : ""))
          << file << " " << steps;
    }
  }
  TCliRun halted = Cli({"run", fight.string(), "--steps", "5", "--signals", "clock,bus", "--format",
                        "csv", "--last"});
  EXPECT_EQ(halted.Exit, exHalted);
  EXPECT_EQ(halted.Out, "step,clock,bus\n1,0,1\n");
  std::filesystem::remove(fight);
}

TEST(CliRun, ValueChangeDump) {
  const std::filesystem::path vcd = std::filesystem::temp_directory_path() / "velmora-cli.vcd";
  TCliRun run = Cli({"run", Example("counter.vlx"), "--steps", "4", "--signals", "clock,count",
                     "--quiet", "--vcd", vcd.string()});
  ASSERT_EQ(run.Exit, exDone) << run.Err;
  const std::string dump = ReadFileBytes(vcd);
  std::filesystem::remove(vcd);
  EXPECT_NE(dump.find("$var wire 1 ! clock $end"), std::string::npos) << dump;
  EXPECT_NE(dump.find("$var wire 4 \" count $end"), std::string::npos) << dump;
  // Step 1 dumps everything; later steps only what changed.
  EXPECT_NE(dump.find("#1\n0!\nb0000 \"\n#2\n1!\n#3\n0!\nb0001 \"\n#4\n1!\n"), std::string::npos)
      << dump;
}

TEST(CliRun, HostileNamesKeepTheOutputsWellFormed) {
  // "$end" and a line break would end a dump's declaration early; ESC would steer a terminal.
  const std::filesystem::path file = InputToLamp("a $end\nb", "\x1b[2Jx");
  const std::filesystem::path vcd = std::filesystem::temp_directory_path() / "velmora-names.vcd";
  TCliRun table = Cli({"run", file.string(), "--steps", "1", "--vcd", vcd.string()});
  EXPECT_EQ(table.Exit, exDone) << table.Err;
  EXPECT_EQ(table.Out.substr(0, table.Out.find('\n')), "step  a $end\\nb  \\x1b[2Jx");

  const std::string dump = ReadFileBytes(vcd);
  EXPECT_NE(
      dump.find("$var wire 1 ! a__end_b $end\n$comment a__end_b is a\\u0020\\u0024end\\u000ab "
                "$end\n$var wire 1 \" __2Jx $end\n$comment __2Jx is \\u001b[2Jx $end\n"),
      std::string::npos)
      << dump;
  TCliRun json = Cli({"run", file.string(), "--steps", "1", "--format", "json"});
  EXPECT_NE(json.Out.find("\"a $end\\nb\", \"\\u001b[2Jx\""), std::string::npos) << json.Out;

  // Names that come out alike once made safe stay apart.
  InputToLamp("x y", "x-y");
  Cli({"run", file.string(), "--steps", "1", "--vcd", vcd.string()});
  EXPECT_NE(ReadFileBytes(vcd).find("! x_y $end\n$comment x_y is x\\u0020y $end\n"
                                    "$var wire 1 \" x_y_2 $end\n$comment x_y_2 is x-y $end\n"),
            std::string::npos)
      << ReadFileBytes(vcd);
  std::filesystem::remove(file);
  std::filesystem::remove(vcd);
}

// GTKWave reads only printable ASCII in a dump's names: letters beyond it become '_', alike names
// are numbered, and the names as they were are kept in comments. GTKWave's own reader (vcd2fst,
// and fst2vcd to see what it took) reads every variable and change.
TEST(CliRun, AValueChangeDumpThatGtkWaveReads) {
  // "Z\xE4hler" is "Zähler", "Z\xF6hler" "Zöhler", "\x80" the euro sign.
  const std::filesystem::path file = InputToLamp("Z\xE4hler", "Z\xF6hler \x80");
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / "velmora-gtkwave";
  std::filesystem::create_directories(folder);
  const std::filesystem::path vcd = folder / "names.vcd";
  const TCliRun run = Cli({"run", file.string(), "--steps", "3", "--set", "Zähler=1", "--quiet",
                           "--vcd", vcd.string()});
  ASSERT_EQ(run.Exit, exDone) << run.Err;
  const std::string dump = ReadFileBytes(vcd);
  EXPECT_TRUE(std::all_of(dump.begin(), dump.end(), [](char c) {
    return c == '\n' || (c >= ' ' && c < 0x7F);
  })) << dump;
  EXPECT_NE(
      dump.find("$var wire 1 ! Z_hler $end\n$comment Z_hler is Z\\u00e4hler $end\n"
                "$var wire 1 \" Z_hler__ $end\n$comment Z_hler__ is Z\\u00f6hler\\u0020\\u20ac "
                "$end\n"),
      std::string::npos)
      << dump;

  if (Shell("command -v vcd2fst && command -v fst2vcd").Exit != 0) {
    std::filesystem::remove_all(folder);
    std::filesystem::remove(file);
    GTEST_SKIP() << "GTKWave is not installed";
  }
  const TShellRun read = Shell("vcd2fst " + Quoted(vcd) + " " + Quoted(folder / "names.fst") +
                               " >/dev/null && fst2vcd " + Quoted(folder / "names.fst"));
  EXPECT_EQ(read.Exit, 0) << read.Out;
  EXPECT_NE(read.Out.find("$var wire 1 ! Z_hler $end\n$var wire 1 \" Z_hler__ $end\n"),
            std::string::npos)
      << read.Out;
  EXPECT_NE(read.Out.find("#1\n$dumpvars\n1\"\n1!\n"), std::string::npos) << read.Out;
  std::filesystem::remove_all(folder);
  std::filesystem::remove(file);
}

TEST(CliRun, AnOutputThatCannotBeWrittenFailsBeforeOrAfterTheRun) {
  // A dump into a missing folder is refused before the first step prints anything.
  TCliRun missing = Cli({"run", Example("half-adder.vlx"), "--vcd", "/no/such/folder/x.vcd"});
  EXPECT_EQ(missing.Exit, exUnreadable);
  EXPECT_EQ(missing.Out, "");
  EXPECT_NE(missing.Err.find("No such file or directory"), std::string::npos) << missing.Err;

  // A halted run still writes its dump and keeps its own exit code.
  const std::filesystem::path vcd = std::filesystem::temp_directory_path() / "velmora-halt.vcd";
  TCliRun halted = Cli({"run", Example("tristate-bus.vlx"), "--set", "EX=1", "--set", "EY=1",
                        "--vcd", vcd.string()});
  EXPECT_EQ(halted.Exit, exHalted);
  EXPECT_NE(ReadFileBytes(vcd).find("$enddefinitions $end"), std::string::npos);
  std::filesystem::remove(vcd);

  // The program itself, its standard output on a device that is always full.
  const std::string command =
      std::string(VELMORA_CLI) + " run '" + Example("half-adder.vlx") + "' >/dev/full 2>/dev/null";
  const int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), exUnreadable);

  // The same for any stream that takes nothing.
  std::ostringstream full;
  full.setstate(std::ios::badbit);
  std::ostringstream err;
  EXPECT_EQ(RunCli({"run", Example("half-adder.vlx")}, full, err), exUnreadable);
  EXPECT_EQ(err.str().substr(0, 44), "velmora-cli: the output could not be written");
}

TEST(CliErrors, ExitCodesAndMessages) {
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / "velmora-cli-errors";
  std::filesystem::create_directories(folder);
  TCircuitFile half = ReadCircuit(ReadFileBytes(Example("half-adder.vlx")));
  WriteFileAtomically(folder / "outline.vlp", WriteTemplate(*half.Macro));
  std::string later = WriteCircuit(*half.Macro, "");
  later[3] = 35;
  WriteFileAtomically(folder / "later.vlx", later);

  struct Case {
    std::vector<std::string> args;
    int exit;
    std::string errStart;
  } cases[] = {
      {{"run", (folder / "missing.vlx").string()},
       exUnreadable,
       (folder / "missing.vlx").string() + ": No such file or directory\n"},
      {{"check", (folder / "outline.vlp").string()},
       exUnreadable,
       (folder / "outline.vlp").string() + ": This is not a valid Velmora file.\n"},
      {{"info", (folder / "later.vlx").string()},
       exUnreadable,
       (folder / "later.vlx").string() +
           ": You need a later version of Velmora to read this file.\n"},
      {{"upgrade", Example("half-adder.vlx"), "-o", (folder / "no/such.vlx").string()},
       exUnreadable,
       (folder / "no/such.vlx").string() + ": No such file or directory\n"},
      {{"run", Example("half-adder.vlx"), "--vcd", (folder / "no/such.vcd").string()},
       exUnreadable,
       (folder / "no/such.vcd").string() + ": No such file or directory\n"},
      {{"run", Example("half-adder.vlx"), "--set", "A=2"}, exUsage, "velmora-cli: --set A takes"},
      // The circuit's fault, not the command line's: its devices are not what is named.
      {{"run", Example("half-adder.vlx"), "--set", "S=1"},
       exMissingSignal,
       Example("half-adder.vlx") + ": 'S' is neither an interactive input nor a switch\n"},
      {{"run", Example("half-adder.vlx"), "--set", "Q=1"},
       exMissingSignal,
       Example("half-adder.vlx") + ": no device is named 'Q'\n"},
      {{"run", Example("half-adder.vlx"), "--signals", "A,Q"},
       exMissingSignal,
       Example("half-adder.vlx") + ": no device is named 'Q'\n"},
      {{"run", Example("half-adder.vlx"), "--steps", "-3"}, exUsage, "velmora-cli: --steps"},
      {{"run", Example("half-adder.vlx"), "--last", "--quiet"}, exUsage, "velmora-cli: --last"},
      {{"export", Example("half-adder.vlx"), "adder.bmp"}, exUsage, "velmora-cli: export needs"},
      {{"export", Example("half-adder.vlx"), "a.png", "--scale", "0"},
       exUsage,
       "velmora-cli: --scale"},
      {{"export", Example("half-adder.vlx"), "a.png", "--scale", "17"},
       exUsage,
       "velmora-cli: --scale"},
      {{"frobnicate"}, exUsage, "velmora-cli: unknown command"},
      {{"run"}, exUsage, "velmora-cli: run needs a FILE"},
  };
  for (const Case& c : cases) {
    TCliRun run = Cli(c.args);
    EXPECT_EQ(run.Exit, c.exit) << c.args[0] << " " << run.Err;
    EXPECT_EQ(run.Err.substr(0, c.errStart.size()), c.errStart) << run.Err;
    if (c.exit == exUsage) {
      EXPECT_NE(run.Err.find("usage: velmora-cli run"), std::string::npos);
    }
  }

  // The fixed text first, then the reader's reason and the byte where it gave up.
  const std::string whole = ReadFileBytes(Example("half-adder.vlx"));
  WriteFileAtomically(folder / "truncated.vlx", whole.substr(0, whole.size() - 10));
  TCliRun truncated = Cli({"check", (folder / "truncated.vlx").string()});
  EXPECT_EQ(truncated.Exit, exUnreadable);
  EXPECT_TRUE(std::regex_match(truncated.Err,
                               std::regex((folder / "truncated.vlx").string() +
                                          ": An error has occurred trying to read this "
                                          "Velmora file\\. Reason: .+ \\(at byte [0-9]+\\)\n")))
      << truncated.Err;
  std::filesystem::remove_all(folder);
}

// A grading script starts the program once for each submission: it loads no Qt library, which
// would take most of a test's time, and hands export to the program beside it that draws.
TEST(CliCommands, TheProgramStartsWithoutQt) {
  const TShellRun libraries = Shell("ldd " + Quoted(VELMORA_CLI));
  ASSERT_EQ(libraries.Exit, 0) << libraries.Out;
  EXPECT_NE(libraries.Out.find("libc.so"), std::string::npos) << libraries.Out;
  EXPECT_EQ(libraries.Out.find("libQt"), std::string::npos) << libraries.Out;
}

// The exit codes --help lists are the man page's, word for word, and mean what the program does.
TEST(CliCommands, TheManPageAndHelpGiveTheSameExitCodes) {
  const std::string help = Cli({"--help"}).Out;
  const std::string page =
      ReadFileBytes(std::filesystem::path(VELMORA_SOURCE_DIR) / "cli/velmora-cli.1");
  const std::regex code("(?:exit codes:)? +([0-9]) (.+)");
  int codes = 0;
  std::istringstream lines(help.substr(help.find("exit codes:")));
  for (std::string line; std::getline(lines, line); ++codes) {
    std::smatch match;
    ASSERT_TRUE(std::regex_match(line, match, code)) << line;
    EXPECT_EQ(std::stoi(match[1]), codes);
    EXPECT_NE(page.find(".TP\n.B " + match[1].str() + "\n" + match[2].str() + "\n"),
              std::string::npos)
        << line;
  }
  EXPECT_EQ(codes, exMissingSignal + 1);
}

// "-" is standard input or output; /dev/stdin, /dev/stdout, process substitutions and pipes
// are read and written as streams, where the atomic writer could not rename.
TEST(CliPipes, StandardInputOutputAndProcessSubstitutions) {
  const std::string cli = Quoted(VELMORA_CLI);
  const std::string adder = Quoted(Example("full-adder.vlx"));
  const std::string counter = Quoted(Example("counter.vlx"));
  const std::string vectors = "printf 'A B Cin S Cout\\n1 1 0 0 1\\n1 1 1 1 0\\n'";
  const std::string vcdStart = "$version velmora-cli $end\n$timescale 1 ns $end\n";
  struct TCase {
    std::string Script;
    int Exit;
    std::string Out;  // the start of standard output and error, in that order
  } cases[] = {
      {"cat " + adder + " | " + cli + " test - <(" + vectors + ")", exChecksFailed,
       "line 3: Cout expected 0, got 1\n2 checks, 1 failed\n"},
      {vectors + " | " + cli + " test " + adder + " -", exChecksFailed, "line 3: Cout expected"},
      {cli + " check /dev/stdin < " + adder + " && cat " + adder + " | " + cli +
           " check /dev/stdin && echo read",
       exDone, "read\n"},
      {cli + " test " + adder + " <(" + vectors + ") --junit - | head -c 38", exChecksFailed,
       "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"},
      {cli + " test " + adder + " <(" + vectors + ") --tap --junit /dev/stdout | grep -c testcase",
       exChecksFailed, "3\n"},
      {cli + " test " + adder + " <(" + vectors + ") --junit >(cat >/dev/null) --tap | tail -1",
       exChecksFailed, "not ok 2 - line 3: Cout expected 0, got 1\n"},
      {cli + " run " + counter + " --steps 2 --quiet --vcd - | head -c " +
           std::to_string(vcdStart.size()),
       exDone, vcdStart},
      {cli + " run " + counter + " --steps 2 --quiet --vcd /dev/stdout | grep -c '^#'", exDone,
       "2\n"},
      {"cat " + adder + " | " + cli + " upgrade - -o - | " + cli + " info - | head -1", exDone,
       "Name: Full adder\n"},
      {cli + " run " + adder + " --steps 1 --vcd /dev/null --format csv | tail -1", exDone,
       "1,0,0,0,0,0\n"},
      // The cap on what a file may hold holds for a stream too.
      {"head -c 300M /dev/zero | " + cli + " check - 2>&1", exUnreadable,
       "/dev/stdin: more than the 256 MB a file may have\n"},
      {cli + " test - - 2>&1 </dev/null", exUsage,
       "velmora-cli: FILE and VECTORS cannot both be standard input\n"},
      {cli + " run " + counter + " --vcd - 2>&1", exUsage,
       "velmora-cli: --vcd - takes standard output from the trace: add --quiet\n"},
      {cli + " upgrade - 2>&1 </dev/null", exUsage,
       "velmora-cli: upgrade of standard input needs -o OUT\n"},
  };
  for (const TCase& c : cases) {
    // A pipeline's status is its first failure's, so that the program's own exit is seen.
    const TShellRun run = Shell("set -o pipefail; " + c.Script);
    EXPECT_EQ(run.Exit, c.Exit) << c.Script << "\n" << run.Out;
    EXPECT_EQ(run.Out.substr(0, c.Out.size()), c.Out) << c.Script;
  }
}

TEST(CliCommands, InfoCheckUpgradeHelpVersion) {
  TCliRun info = Cli({"info", Example("ripple-adder.vlx")});
  EXPECT_EQ(info.Exit, exDone);
  EXPECT_NE(info.Out.find("Name: 4-bit ripple-carry adder\n"), std::string::npos);
  EXPECT_NE(info.Out.find("Version: 34\n"), std::string::npos);
  EXPECT_NE(info.Out.find("Level root: TGraphicText 1, TGround 1, TInteractiveInput 8, "
                          "TLEDDevice 5, TMacro 4, TWire 17\n"),
            std::string::npos)
      << info.Out;
  EXPECT_NE(info.Out.find("Level root/TMacro#2: T2AndGate 2, T2OrGate 1, T2XorGate 2, TSolder 4, "
                          "TTagDevice 5, TWire 16\n"),
            std::string::npos);
  EXPECT_NE(info.Out.find("Outputs: S0, S1, S2, S3, C4\n"), std::string::npos);

  TCliRun check = Cli({"check", Example("counter.vlx")});
  EXPECT_EQ(check.Exit, exDone);
  EXPECT_EQ(check.Out + check.Err, "");

  // A version-30 file upgraded keeps its name, datasheet and topic.
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / "velmora-upgrade";
  std::filesystem::create_directories(folder);
  std::string old;
  TSerializeWriter writer(old, kCircuitFileType, 30);
  writer.WriteHeader();
  writer.WriteBool(true);
  writer.WriteStr("Old one");
  writer.WriteStr("old.pdf");
  writer.WriteInt(12);
  writer.WriteObject(ReadCircuit(ReadFileBytes(Example("half-adder.vlx"))).Macro.get());
  WriteFileAtomically(folder / "old.vlx", old);
  EXPECT_EQ(
      Cli({"upgrade", (folder / "old.vlx").string(), "-o", (folder / "new.vlx").string()}).Exit,
      exDone);
  TCircuitSummary summary = ReadCircuitSummary(ReadFileBytes(folder / "new.vlx"));
  EXPECT_EQ(summary.Version, 34);
  EXPECT_EQ(summary.DisplayName, "Old one");
  EXPECT_EQ(summary.Datasheet, "old.pdf");
  EXPECT_EQ(summary.Topic, "12");
  EXPECT_EQ(ReadFileBytes(folder / "old.vlx"), old);  // -o leaves the original alone
  std::filesystem::remove_all(folder);

  const std::string help = Cli({"--help"}).Out;
  EXPECT_NE(help.find("usage: velmora-cli"), std::string::npos);
  EXPECT_NE(help.find("5 the circuit lacks a signal named"), std::string::npos) << help;
  EXPECT_EQ(Cli({"--version"}).Out, "velmora-cli 3.4.0\n");
}

// A command done with its circuit hands it to the program's keeper, once, in place of freeing
// it, and prints the same as without one.
TEST(CliCommands, EachCommandHandsItsCircuitToTheKeeper) {
  const std::string out =
      (std::filesystem::temp_directory_path() / "velmora-kept-upgrade.vlx").string();
  const std::string counter = (kExamples / "counter.vlx").string();
  const std::vector<std::vector<std::string>> commands = {
      {"check", counter},
      {"info", counter},
      {"run", counter, "--steps", "4"},
      {"test", counter, (kExamples / "counter.vec").string()},
      {"upgrade", counter, "-o", out},
  };
  for (const std::vector<std::string>& args : commands) {
    SCOPED_TRACE(args[0]);
    std::vector<std::unique_ptr<TMacro>> kept;
    std::ostringstream keptOut;
    std::ostringstream keptErr;
    const int exit = RunCli(args, keptOut, keptErr, {}, [&kept](std::unique_ptr<TMacro> circuit) {
      kept.push_back(std::move(circuit));
    });
    const TCliRun freed = Cli(args);
    EXPECT_EQ(exit, exDone) << keptErr.str();
    EXPECT_EQ(exit, freed.Exit);
    EXPECT_EQ(keptOut.str(), freed.Out);
    EXPECT_EQ(keptErr.str(), freed.Err);
    ASSERT_EQ(kept.size(), 1u);
    ASSERT_NE(kept[0], nullptr);
    EXPECT_GT(kept[0]->Devices->Count(), 0);
  }
  std::filesystem::remove(out);
}

}  // namespace
}  // namespace velmora
