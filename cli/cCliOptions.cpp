#include "cli/cCliOptions.h"

#include <charconv>
#include <cstdlib>

#include "persistence/cPictureFormat.h"

namespace velmora {

const char* const kCliUsage =
    "usage: velmora-cli run FILE [--steps N] [--set NAME=V]... [--signals NAME,NAME...]...\n"
    "                        [--format table|csv|json] [--last | --quiet] [--vcd OUT]\n"
    "       velmora-cli test FILE VECTORS [--junit OUT] [--tap] [--name NAME]\n"
    "       velmora-cli export FILE OUT.png|OUT.svg|OUT.pdf [--scale S]\n"
    "       velmora-cli export FILE OUT.v [--testbench TB.v] [--steps N] [--set NAME=V]...\n"
    "       velmora-cli info FILE\n"
    "       velmora-cli check FILE\n"
    "       velmora-cli upgrade FILE [-o OUT]\n"
    "       velmora-cli --help | --version\n";

const char* const kCliHelp =
    "exit codes: 0 done, every check passed\n"
    "            1 the command line is wrong\n"
    "            2 a file cannot be read or written\n"
    "            3 the simulation halted (race condition, bus contention)\n"
    "            4 a check failed\n"
    "            5 the circuit lacks a signal named, or it is of the wrong kind, or has no Verilog "
    "form\n";

namespace {

std::vector<std::string> SplitNames(const std::string& list) {
  std::vector<std::string> names;
  std::string name;
  for (char c : list) {
    if (c == ',') {
      names.push_back(name);
      name.clear();
    } else {
      name += c;
    }
  }
  names.push_back(name);
  for (const std::string& each : names) {
    if (each.empty()) throw EUsage("--signals names an empty signal");
  }
  return names;
}

long ParseSteps(const std::string& text) {
  long steps = -1;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), steps);
  if (error != std::errc() || end != text.data() + text.size() || steps < 0) {
    throw EUsage("--steps needs a whole number of steps, not '" + text + "'");
  }
  return steps;
}

double ParseScale(const std::string& text) {
  // Up to 16: a picture of the largest circuit stays within what an image may hold.
  char* end = nullptr;
  const double scale = std::strtod(text.c_str(), &end);
  if (text.empty() || *end != '\0' || !(scale > 0 && scale <= 16)) {
    throw EUsage("--scale needs a number above 0 and up to 16, not '" + text + "'");
  }
  return scale;
}

TCliOptions::TFormat ParseFormat(const std::string& text) {
  if (text == "table") return TCliOptions::fmtTable;
  if (text == "csv") return TCliOptions::fmtCsv;
  if (text == "json") return TCliOptions::fmtJson;
  throw EUsage("--format must be table, csv or json, not '" + text + "'");
}

// The value after an option, which must be there.
const std::string& ValueOf(const std::vector<std::string>& args, std::size_t& i) {
  if (i + 1 >= args.size()) throw EUsage(args[i] + " needs a value");
  return args[++i];
}

void ParseRunOption(const std::vector<std::string>& args, std::size_t& i, TCliOptions& options) {
  const std::string& option = args[i];
  if (option == "--steps") {
    options.Steps = ParseSteps(ValueOf(args, i));
  } else if (option == "--set") {
    const std::string& assignment = ValueOf(args, i);
    const std::size_t equals = assignment.rfind('=');
    if (equals == std::string::npos || equals == 0) {
      throw EUsage("--set needs NAME=V, not '" + assignment + "'");
    }
    options.Sets.emplace_back(assignment.substr(0, equals), assignment.substr(equals + 1));
  } else if (option == "--signals") {
    // Each further list adds to those before.
    options.SignalsGiven = true;
    const std::vector<std::string> names = SplitNames(ValueOf(args, i));
    options.Signals.insert(options.Signals.end(), names.begin(), names.end());
  } else if (option == "--format") {
    options.Format = ParseFormat(ValueOf(args, i));
  } else if (option == "--last") {
    options.Last = true;
  } else if (option == "--quiet") {
    options.Quiet = true;
  } else if (option == "--vcd") {
    options.VcdPath = ValueOf(args, i);
  } else {
    throw EUsage("run does not know the option '" + option + "'");
  }
}

}  // namespace

TCliOptions ParseCliOptions(const std::vector<std::string>& args) {
  TCliOptions options;
  if (args.empty()) throw EUsage("a command is needed");
  const std::string& command = args[0];
  if (command == "--help" || command == "-h") {
    options.Command = TCliOptions::cmdHelp;
    return options;
  }
  if (command == "--version") {
    options.Command = TCliOptions::cmdVersion;
    return options;
  }
  if (command == "run") {
    options.Command = TCliOptions::cmdRun;
  } else if (command == "test") {
    options.Command = TCliOptions::cmdTest;
  } else if (command == "export") {
    options.Command = TCliOptions::cmdExport;
  } else if (command == "info") {
    options.Command = TCliOptions::cmdInfo;
  } else if (command == "check") {
    options.Command = TCliOptions::cmdCheck;
  } else if (command == "upgrade") {
    options.Command = TCliOptions::cmdUpgrade;
  } else {
    throw EUsage("unknown command '" + command + "'");
  }

  bool scaleGiven = false;  // export: the options of a picture, and of a Verilog testbench
  bool benchGiven = false;
  for (std::size_t i = 1; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg.size() > 1 && arg[0] == '-') {
      if (options.Command == TCliOptions::cmdRun) {
        ParseRunOption(args, i, options);
      } else if (options.Command == TCliOptions::cmdUpgrade && arg == "-o") {
        options.OutPath = ValueOf(args, i);
      } else if (options.Command == TCliOptions::cmdTest && arg == "--junit") {
        options.JUnitPath = ValueOf(args, i);
      } else if (options.Command == TCliOptions::cmdExport && arg == "--scale") {
        options.Scale = ParseScale(ValueOf(args, i));
        scaleGiven = true;
      } else if (options.Command == TCliOptions::cmdExport && arg == "--testbench") {
        options.TestbenchPath = ValueOf(args, i);
        benchGiven = true;
      } else if (options.Command == TCliOptions::cmdExport &&
                 (arg == "--steps" || arg == "--set")) {
        ParseRunOption(args, i, options);
        benchGiven = true;
      } else if (options.Command == TCliOptions::cmdTest && arg == "--tap") {
        options.Tap = true;
      } else if (options.Command == TCliOptions::cmdTest && arg == "--name") {
        options.Name = ValueOf(args, i);
      } else {
        throw EUsage(command + " does not know the option '" + arg + "'");
      }
    } else if (options.File.empty()) {
      options.File = arg;
    } else if (options.Command == TCliOptions::cmdTest && options.VectorsPath.empty()) {
      options.VectorsPath = arg;
    } else if (options.Command == TCliOptions::cmdExport && options.OutPath.empty()) {
      options.OutPath = arg;
    } else {
      throw EUsage("only one FILE is taken, '" + arg + "' is one too many");
    }
  }
  if (options.File.empty()) throw EUsage(command + " needs a FILE");
  if (options.Command == TCliOptions::cmdTest && options.VectorsPath.empty()) {
    throw EUsage("test needs a file of VECTORS");
  }
  if (options.Command == TCliOptions::cmdExport) {
    options.Verilog = options.OutPath.size() > 2 && options.OutPath.ends_with(".v");
    if (!options.Verilog && PictureFormatOf(options.OutPath) == TPictureFormat::None) {
      throw EUsage("export needs a file to write: OUT.png, OUT.svg, OUT.pdf or OUT.v");
    }
    if (options.Verilog && scaleGiven) throw EUsage("--scale is for pictures, not OUT.v");
    if (!options.Verilog && benchGiven) {
      throw EUsage("--testbench, --steps and --set are for OUT.v, not pictures");
    }
  }
  if (options.Last && options.Quiet) throw EUsage("--last and --quiet exclude each other");
  // "-" is standard input or output, which one file alone can be.
  if (options.File == "-" && options.VectorsPath == "-") {
    throw EUsage("FILE and VECTORS cannot both be standard input");
  }
  if (options.Command == TCliOptions::cmdUpgrade && options.File == "-" &&
      options.OutPath.empty()) {
    throw EUsage("upgrade of standard input needs -o OUT");
  }
  if (options.VcdPath == "-" && !options.Quiet) {
    throw EUsage("--vcd - takes standard output from the trace: add --quiet");
  }
  if (options.JUnitPath == "-" && options.Tap) {
    throw EUsage("--junit - and --tap cannot both take standard output");
  }
  return options;
}

}  // namespace velmora
