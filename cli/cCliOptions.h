#pragma once

// cCliOptions.h: TCliOptions and EUsage, the arguments of velmora-cli.
// The command line of velmora-cli.

#include <cstdint>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace velmora {

// A command line that cannot be carried out; the message says why in one line.
class EUsage : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct TCliOptions {
  enum TCommand {
    cmdRun,
    cmdTest,
    cmdTable,
    cmdExpr,
    cmdCompare,
    cmdExport,
    cmdInfo,
    cmdCheck,
    cmdUpgrade,
    cmdHelp,
    cmdVersion
  };
  enum TFormat { fmtTable, fmtCsv, fmtJson };

  TCommand Command = cmdHelp;
  std::string File;
  long Steps = 20;
  std::vector<std::pair<std::string, std::string>> Sets;  // NAME and value, in order given
  bool SignalsGiven = false;
  std::vector<std::string> Signals;  // of every --signals, in order given
  TFormat Format = fmtTable;
  bool Last = false;
  bool Quiet = false;
  std::string VcdPath;
  std::string OutPath;   // upgrade -o, export OUT
  double Scale = 1.0;    // export of a picture
  bool Verilog = false;  // export to OUT.v, with --steps and --set for its testbench
  std::string TestbenchPath;
  std::string VectorsPath;  // test
  std::string JUnitPath;
  bool Tap = false;
  std::string Name;  // test: the report's suite, in the place of the circuit's file name
  // table and compare: the inputs and outputs named, in order given, or else the circuit's own.
  bool InputsGiven = false;
  std::vector<std::string> Inputs;
  bool OutputsGiven = false;
  std::vector<std::string> Outputs;
  std::string ReferencePath;  // compare
  long SequenceSteps = 64;    // compare, when either circuit has state
  long Sequences = 1000;
  std::uint64_t Seed = 1;
};

TCliOptions ParseCliOptions(const std::vector<std::string>& args);

extern const char* const kCliUsage;
// The usage, and what the exit codes mean.
extern const char* const kCliHelp;

}  // namespace velmora
