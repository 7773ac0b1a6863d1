/*
 * Turns the arguments into a TCliOptions or throws EUsage with the reason; no circuit is opened
 * here. The first argument picks the command, then one pass over the rest fills in options and
 * file names, and the rules that tie several of them together are checked after it, since options
 * may come in any order. The helpers share the loop's index: one that takes a value moves it onto
 * that value, and the loop's own increment then goes on to the next argument.
 */
#include "cli/cCliOptions.h"

#include <charconv>
#include <cstdlib>

#include "persistence/cPictureFormat.h"

namespace velmora {

// Printed after every usage error as well as for --help, while kCliHelp appears for --help alone.
// Neither is derived from the parser, so a new option has to be added here by hand.
const char* const kCliUsage =
    "usage: velmora-cli run FILE [--steps N] [--set NAME=V]... [--signals NAME,NAME...]...\n"
    "                        [--format table|csv|json] [--last | --quiet] [--vcd OUT]\n"
    "       velmora-cli test FILE VECTORS [--junit OUT] [--tap] [--name NAME]\n"
    "       velmora-cli table FILE [--inputs A,B...] [--outputs S,...] [--format table|csv|json]\n"
    "       velmora-cli expr FILE [--inputs A,B...] [--outputs S,...]\n"
    "       velmora-cli compare STUDENT REFERENCE [--inputs A,B...] [--outputs S,...]\n"
    "                        [--steps N] [--sequences N] [--seed S] [--junit OUT] [--tap]\n"
    "       velmora-cli export FILE OUT.png|OUT.svg|OUT.pdf [--scale S]\n"
    "       velmora-cli export FILE OUT.v [--testbench TB.v] [--steps N] [--set NAME=V]...\n"
    "       velmora-cli info FILE\n"
    "       velmora-cli check FILE\n"
    "       velmora-cli upgrade FILE [-o OUT]\n"
    "       velmora-cli --help | --version\n";

// The limits, defaults and exit codes are plain text here and must be changed together with the
// code that applies them.
const char* const kCliHelp =
    "table: the truth table of a circuit whose outputs depend on its inputs alone, every\n"
    "  combination of its interactive inputs and switches (at most 20; --inputs names them,\n"
    "  NAME:N a pin of a part) with what its LEDs, segments and display lines show.\n"
    "expr: for each output of that table, a minimal sum of products and a minimal product of\n"
    "  sums, in plain notation (A·B' + C) and as Verilog assignments.\n"
    "compare: whether STUDENT behaves as REFERENCE on the same named inputs and outputs (by\n"
    "  default the reference's): over every combination when both are combinational (at most\n"
    "  24 inputs), otherwise over --sequences random input sequences (1000) of --steps steps\n"
    "  (64) from reset, seeded by --seed (1); the first difference is printed as vectors that\n"
    "  velmora-cli test takes.\n"
    "exit codes: 0 done, every check passed, the circuits behave alike\n"
    "            1 the command line is wrong; table, expr: the circuit is not combinational\n"
    "            2 a file cannot be read or written\n"
    "            3 the simulation halted (race condition, bus contention)\n"
    "            4 a check failed; compare: the circuits differ\n"
    "            5 the circuit lacks a signal named, or it is of the wrong kind, or has no Verilog "
    "form\n";

namespace {

// "A,B" gives A and B. A comma always separates, so a name that contains one cannot be given.
std::vector<std::string> SplitNames(const std::string& list, const std::string& option) {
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
  // The last name has no comma after it and is added here. This also makes "A," and an empty list
  // end in an empty name, which is refused below just as in "A,,B".
  names.push_back(name);
  for (const std::string& each : names) {
    if (each.empty()) throw EUsage(option + " names an empty signal");
  }
  return names;
}

// A whole number of at least `least`, the value of the option.
template <class T>
T ParseCount(const std::string& text, const std::string& option, T least, const char* what) {
  T count = 0;
  // from_chars takes no leading space or plus sign and reports overflow as an error. It stops at
  // the first character that does not fit, so comparing end with the end of the text refuses
  // "12x".
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), count);
  if (error != std::errc() || end != text.data() + text.size() || count < least) {
    throw EUsage(option + " needs " + what + ", not '" + text + "'");
  }
  return count;
}

long ParseSteps(const std::string& text) {
  // 0 steps are allowed here, unlike for compare, whose --steps must be at least 1.
  return ParseCount<long>(text, "--steps", 0, "a whole number of steps");
}

double ParseScale(const std::string& text) {
  // Up to 16: a picture of the largest circuit stays within what an image may hold.
  char* end = nullptr;
  const double scale = std::strtod(text.c_str(), &end);
  // An empty text needs its own test, as strtod then leaves end on the terminator, just as after a
  // full number. The range is written as a negated "within" so that "nan", which fails every
  // comparison, is refused too.
  if (text.empty() || *end != '\0' || !(scale > 0 && scale <= 16)) {
    throw EUsage("--scale needs a number above 0 and up to 16, not '" + text + "'");
  }
  return scale;
}

TCliOptions::TFormat ParseFormat(const std::string& text) {
  // The match is exact, so "JSON" is refused.
  if (text == "table") return TCliOptions::fmtTable;
  if (text == "csv") return TCliOptions::fmtCsv;
  if (text == "json") return TCliOptions::fmtJson;
  throw EUsage("--format must be table, csv or json, not '" + text + "'");
}

// The value after an option, which must be there.
const std::string& ValueOf(const std::vector<std::string>& args, std::size_t& i) {
  // The next argument is the value whatever it looks like: "--vcd -" takes "-", and "--vcd --last"
  // takes "--last" as the path.
  if (i + 1 >= args.size()) throw EUsage(args[i] + " needs a value");
  return args[++i];
}

// The options that table and compare share, and compare's own; false for an option neither knows.
bool ParseTableOption(const std::vector<std::string>& args, std::size_t& i, TCliOptions& options) {
  // Refers to the argument itself, not to the index, so it still names the option after ValueOf
  // has moved i.
  const std::string& option = args[i];
  // For expr, which also comes here, both this and the test for table fail, which leaves it
  // --inputs and --outputs alone.
  const bool compare = options.Command == TCliOptions::cmdCompare;
  if (option == "--inputs" || option == "--outputs") {
    const bool inputs = option == "--inputs";
    (inputs ? options.InputsGiven : options.OutputsGiven) = true;
    const std::vector<std::string> names = SplitNames(ValueOf(args, i), option);
    std::vector<std::string>& into = inputs ? options.Inputs : options.Outputs;
    // A repeated option adds to the list: "--inputs A --inputs B" equals "--inputs A,B".
    into.insert(into.end(), names.begin(), names.end());
  } else if (option == "--format" && options.Command == TCliOptions::cmdTable) {
    options.Format = ParseFormat(ValueOf(args, i));
  } else if (option == "--steps" && compare) {
    // Goes into SequenceSteps, apart from the Steps that run and export use.
    options.SequenceSteps = ParseCount<long>(ValueOf(args, i), option, 1, "a number of steps");
  } else if (option == "--sequences" && compare) {
    options.Sequences = ParseCount<long>(ValueOf(args, i), option, 1, "a number of sequences");
  } else if (option == "--seed" && compare) {
    // Takes the full unsigned 64-bit range; a minus sign is refused, since from_chars accepts one
    // only for signed types.
    options.Seed = ParseCount<std::uint64_t>(ValueOf(args, i), option, 0, "a whole number");
  } else if (option == "--junit" && compare) {
    options.JUnitPath = ValueOf(args, i);
  } else if (option == "--tap" && compare) {
    options.Tap = true;
  } else {
    // i has not moved at this point, so the caller can still name the option in its error.
    return false;
  }
  return true;
}

// Serves run with all its options and export with --steps and --set. Unlike ParseTableOption it
// throws for an option it does not know, and the message speaks of run.
void ParseRunOption(const std::vector<std::string>& args, std::size_t& i, TCliOptions& options) {
  const std::string& option = args[i];
  if (option == "--steps") {
    options.Steps = ParseSteps(ValueOf(args, i));
  } else if (option == "--set") {
    const std::string& assignment = ValueOf(args, i);
    // Split at the last equals sign, so a name may contain one and a value may not: "A=B=1" sets
    // "A=B" to "1". "=1" is refused for want of a name, while "A=" passes on an empty value.
    const std::size_t equals = assignment.rfind('=');
    if (equals == std::string::npos || equals == 0) {
      throw EUsage("--set needs NAME=V, not '" + assignment + "'");
    }
    options.Sets.emplace_back(assignment.substr(0, equals), assignment.substr(equals + 1));
  } else if (option == "--signals") {
    // Each further list adds to those before.
    options.SignalsGiven = true;
    const std::vector<std::string> names = SplitNames(ValueOf(args, i), option);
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
  // Must come first, as args[0] is read next.
  if (args.empty()) throw EUsage("a command is needed");
  const std::string& command = args[0];
  // Help and version count only as the first argument and return at once, so whatever follows them
  // is ignored.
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
  } else if (command == "table") {
    options.Command = TCliOptions::cmdTable;
  } else if (command == "expr") {
    options.Command = TCliOptions::cmdExpr;
  } else if (command == "compare") {
    options.Command = TCliOptions::cmdCompare;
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
  // Noted rather than judged in the loop, because OUT may come after the options and only its
  // ending tells a picture from Verilog.
  bool benchGiven = false;
  for (std::size_t i = 1; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // A lone "-" is a file name, standard input or output, and falls through to the files below.
    if (arg.size() > 1 && arg[0] == '-') {
      // ParseTableOption does its work inside the condition of the next branch, whose body is
      // therefore empty; when it returns false, the chain goes on to the error at the end.
      if (options.Command == TCliOptions::cmdRun) {
        ParseRunOption(args, i, options);
      } else if ((options.Command == TCliOptions::cmdTable ||
                  options.Command == TCliOptions::cmdExpr ||
                  options.Command == TCliOptions::cmdCompare) &&
                 ParseTableOption(args, i, options)) {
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
        // Only these two options reach the run parser from export, so run's others, such as --vcd,
        // stay unknown to it.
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
      // Files are told apart by position, and an empty field means not given yet: the first is
      // FILE, and a second is taken only by test, compare and export, each into its own field.
      options.File = arg;
    } else if (options.Command == TCliOptions::cmdTest && options.VectorsPath.empty()) {
      options.VectorsPath = arg;
    } else if (options.Command == TCliOptions::cmdCompare && options.ReferencePath.empty()) {
      options.ReferencePath = arg;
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
  if (options.Command == TCliOptions::cmdCompare && options.ReferencePath.empty()) {
    throw EUsage("compare needs a STUDENT and a REFERENCE circuit");
  }
  // ReferencePath is filled by compare alone, so the test does nothing for other commands.
  if (options.File == "-" && options.ReferencePath == "-") {
    throw EUsage("STUDENT and REFERENCE cannot both be standard input");
  }
  if (options.Command == TCliOptions::cmdExport) {
    // The length test keeps a bare ".v", an ending without a name, from counting as a Verilog
    // file. The ending is compared by case, so "X.V" is not one.
    options.Verilog = options.OutPath.size() > 2 && options.OutPath.ends_with(".v");
    if (!options.Verilog && PictureFormatOf(options.OutPath) == TPictureFormat::None) {
      throw EUsage("export needs a file to write: OUT.png, OUT.svg, OUT.pdf or OUT.v");
    }
    // From here the kind of output is known, so an option meant for the other kind is refused
    // rather than silently ignored.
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
  // Without -o the result goes back to FILE, and standard input is no file to write back to.
  if (options.Command == TCliOptions::cmdUpgrade && options.File == "-" &&
      options.OutPath.empty()) {
    throw EUsage("upgrade of standard input needs -o OUT");
  }
  // --quiet leaves out the trace, so that the VCD text has standard output to itself.
  if (options.VcdPath == "-" && !options.Quiet) {
    throw EUsage("--vcd - takes standard output from the trace: add --quiet");
  }
  // The XML and the TAP lines would run into each other; with --junit OUT naming a file, both
  // reports can be had at once.
  if (options.JUnitPath == "-" && options.Tap) {
    throw EUsage("--junit - and --tap cannot both take standard output");
  }
  return options;
}

}  // namespace velmora
