/*
 * Carries out one velmora-cli command, from its arguments to an exit code. RunCommand parses the
 * arguments and Carry picks the command's function, which loads the circuit, works on its root
 * macro, writes the results and hands the macro to Leave just before it returns. Refusals travel
 * as exceptions: RunCommand turns them into a line on err and an exit code, except that
 * WithReports catches EFailure itself so that the reports tell of it too. RunCli flushes the
 * output last, since a failed write may show only then.
 */
#include "cli/cCli.h"

#include <cerrno>
#include <cstring>
#include <map>
#include <sstream>

#include "analysis/cMinimise.h"
#include "cli/cCliOptions.h"
#include "cli/cCompare.h"
#include "cli/cPartBench.h"
#include "cli/cSignals.h"
#include "cli/cStreams.h"
#include "cli/cTables.h"
#include "cli/cText.h"
#include "cli/cTrace.h"
#include "cli/cVectorTest.h"
#include "cli/cVerilog.h"
#include "cli/cVerilogBench.h"
#include "persistence/cCircuitFile.h"
#include "persistence/cVcdFile.h"

namespace velmora {

namespace {

constexpr const char* kVersion = "velmora-cli 3.4.0";

// A command that could not be carried out: the exit code that tells whose fault it is, and the
// message, which starts with the path of the file it concerns. Case names the outcome in a
// report, where it is not the whole circuit.
class EFailure : public std::runtime_error {
 public:
  // The message goes to err as it stands, so whoever throws must first make paths and text taken
  // from files fit for a terminal.
  EFailure(int exit, const std::string& message, std::string reportCase = {})
      : std::runtime_error(message), Exit(exit), Case(std::move(reportCase)) {}
  // A TCliExit value, which RunCommand or WithReports returns unchanged as the command's exit
  // code.
  int Exit;
  // Empty when a circuit file cannot be loaded; the JUnit report then files the error under the
  // suite's name.
  std::string Case;
};

// A path as messages show it.
std::string Shown(const std::string& path) {
  return TerminalUtf8(path);
}

// Every way of failing to read a circuit ends as exUnreadable. The text of an EFileError is used
// without a path put before it; the other messages get the path here.
TCircuitFile Load(const std::string& path) {
  try {
    TCircuitFile file = ReadCircuit(ReadInput(path));
    // These flags are overwritten whatever the file held, so each command starts from the same
    // values.
    file.Macro->Closed = false;
    file.Macro->Current = true;
    file.Macro->Embedded = false;
    return file;
  } catch (const EFileError& e) {
    throw EFailure(exUnreadable, TerminalUtf8(e.what()));
  } catch (const ELaterVersion&) {
    throw EFailure(exUnreadable, Shown(path) + ": " + kLaterVersionMessage);
  } catch (const EInvalidFileType&) {
    throw EFailure(exUnreadable, Shown(path) + ": " + kNotACircuitFileMessage);
  } catch (const std::exception& e) {
    // Must stay the last handler: handlers are tried in order, and this one takes whatever derives
    // from std::exception.
    throw EFailure(exUnreadable, Shown(path) + ": " + ReadErrorMessage(e.what()));
  }
}

// Hands a command's circuit to the keeper, where there is one; otherwise it is freed with the
// command's other objects.
void Leave(std::unique_ptr<TMacro>& circuit, const TCircuitKeeper& keep) {
  // With a keeper the caller's pointer is null afterwards, and references into the circuit last
  // only as long as the keeper holds it, so this comes after the last use. A command that throws
  // never gets here, and its circuit is freed as the stack unwinds.
  if (keep) keep(std::move(circuit));
}

// Applies the settings, opens the outputs, then steps the circuit and feeds each step to the trace
// and the VCD writer. Both are optional and independent: --quiet drops the trace alone, and
// without either the run still tells of a halt through err and the exit code.
int Run(const TCliOptions& options, std::ostream& out, std::ostream& err,
        const TCircuitKeeper& keep) {
  TCircuitFile file = Load(options.File);
  TMacro& root = *file.Macro;
  // This one list serves the settings, the signals and, after a halt, the name of the device that
  // caused it.
  const std::vector<TNamedDevice> devices = NameDevices(root);
  for (const auto& [name, value] : options.Sets)
    ApplySetting(*FindNamed(devices, name).Device, name, value);
  // Settings and signals are resolved before the VCD output is opened, so an exception from either
  // leaves that path untouched.
  const std::vector<TSignal> signals =
      ReportedSignals(root, devices, options.SignalsGiven, options.Signals);

  // Opened before the first step, so that a path that cannot be written stops the run before
  // anything was printed.
  std::unique_ptr<TVcdWriter> vcd;
  // Filled only for a path that WritesStraightThrough accepts; for others the VCD writer gets the
  // path and opens it itself, and there is nothing to commit at the end.
  std::optional<TOutput> vcdStream;
  if (!options.VcdPath.empty()) {
    // Variables stand in the order of signals. The bits passed to Record at each step follow the
    // same order, which is all that ties a value to its variable.
    std::vector<TVcdVariable> variables;
    for (const TSignal& signal : signals)
      variables.push_back({Utf8FromWin1252(signal.Name()), signal.Width()});
    const std::string scope = Utf8FromWin1252(file.Summary.DisplayName);
    if (WritesStraightThrough(options.VcdPath)) {
      vcdStream.emplace(options.VcdPath, out);
      vcd = std::make_unique<TVcdWriter>(*vcdStream->Stream(), "velmora-cli", scope, variables);
    } else {
      vcd = std::make_unique<TVcdWriter>(options.VcdPath, "velmora-cli", scope, variables);
    }
  }
  std::unique_ptr<TTraceWriter> trace;
  if (!options.Quiet) {
    TTraceColumns columns{file.Summary.DisplayName, {}, {}, options.Steps};
    for (const TSignal& signal : signals) {
      columns.Names.push_back(signal.Name());
      // The trace column takes the width of the widest printed value, whereas the VCD variable
      // above takes the signal's own Width.
      columns.Widths.push_back(signal.WidestValue());
    }
    trace = std::make_unique<TTraceWriter>(out, std::move(columns), options.Format, options.Last);
  }

  // Steps count from this reset. With --steps 0 the loop below does not run, and the trace and VCD
  // are finished without a single step.
  root.Reset();
  int exit = exDone;
  // Allocated once and overwritten at every step, index for index with signals.
  std::vector<std::string> values(signals.size());  // of one step, and their bits
  std::vector<std::string> bits(signals.size());
  // With --last only the latest step is printed: its states are kept, their text made once.
  std::vector<TSignalState> kept(signals.size());
  // 0 means that no step was kept, which cannot be mistaken for a step since they count from 1.
  long keptStep = 0;
  for (long step = 1; step <= options.Steps; ++step) {
    const EvalResult result = root.StepForRecords();
    // Tested before anything is recorded, so the step that halts appears in neither trace nor VCD.
    // Where both flags are set, the message names the race condition.
    if (result.BusContention || result.RaceCondition) {
      err << Shown(options.File) << ": step " << step << ": "
          << (result.RaceCondition ? "Race condition, process halted"
                                   : "Bus contention, process halted")
          << ": " << TerminalText(NameOf(devices, result.Source)) << '\n';
      root.Reset();
      exit = exHalted;
      // Leaves the loop only: the steps before the halt are still printed, finished and committed
      // below.
      break;
    }
    if (trace && options.Last) {
      for (std::size_t i = 0; i < signals.size(); ++i)
        kept[i] = signals[i].State();
      keptStep = step;
    } else if (trace) {
      for (std::size_t i = 0; i < signals.size(); ++i)
        values[i] = signals[i].Value();
      trace->Add(step, values);
    }
    // The VCD gets every step, also under --last, which thins out the trace alone.
    if (vcd) {
      for (std::size_t i = 0; i < signals.size(); ++i)
        bits[i] = signals[i].Bits();
      vcd->Record(step, bits);
    }
  }
  // With --last and a halt at step 5, step 4 was the latest kept and is printed here. After a halt
  // at step 1 keptStep is still 0 and no row is added.
  if (trace && keptStep > 0) {
    for (std::size_t i = 0; i < signals.size(); ++i)
      values[i] = signals[i].ValueOf(kept[i]);
    trace->Add(keptStep, values);
  }
  if (trace) trace->Finish();
  // The writer finishes before the stream beneath it is committed, so that its closing text is
  // part of what is committed.
  if (vcd) vcd->Finish();
  if (vcdStream) vcdStream->Commit();
  Leave(file.Macro, keep);
  return exit;
}

// The vectors run on the circuit: the reports get every check, and a refusal or halt is thrown
// as the failure it is.
TRunCounts CheckCircuit(const TCliOptions& options, const std::vector<TCheckReport*>& reports,
                        const TCircuitKeeper& keep) {
  // Loaded outside the try, so a circuit that cannot be read keeps the failure Load made, without
  // a case name, while trouble with the vectors is filed under the vectors file.
  TCircuitFile file = Load(options.File);
  const std::string vectorsPath = Shown(options.VectorsPath);
  try {
    const TVectorFile vectors = ReadVectors(ReadInput(options.VectorsPath));
    // Vectors that name pins run on a bench built around the circuit, others on the circuit
    // itself. Either way the circuit is reached through root from here on, no longer through
    // file.Macro.
    std::unique_ptr<TMacro> root =
        NamesPins(vectors) ? PartBench(std::move(file.Macro), vectors) : std::move(file.Macro);
    const TRunCounts counts = RunVectors(*root, vectors, reports);
    Leave(root, keep);
    return counts;
  } catch (const EFileError& e) {
    throw EFailure(exUnreadable, TerminalUtf8(e.what()), vectorsPath);
  } catch (const EVectorSignal& e) {
    const std::string where = vectorsPath + ":" + std::to_string(e.Line);
    throw EFailure(exMissingSignal,
                   Shown(options.File) + ": " + where + ": " + TerminalUtf8(e.what()), where);
  } catch (const EVectorSyntax& e) {
    const std::string where = vectorsPath + ":" + std::to_string(e.Line);
    throw EFailure(exUnreadable, where + ": " + TerminalUtf8(e.what()), where);
  }
}

// The word that goes with a failure in the JUnit report. Codes without a case of their own,
// exUsage among them, come out as "unreadable".
const char* ErrorType(int exit) {
  switch (exit) {
    case exHalted:
      return "halted";
    case exMissingSignal:
      return "missing signal";
    default:
      return "unreadable";
  }
}

// Runs the checks into the reports the options ask for. Every outcome has its reports: checks
// that cannot run, or halt, say so in each. checks(reports, text) gives the exit code; text is
// whether standard output takes the text report.
template <class Checks>
int WithReports(const TCliOptions& options, const std::string& suite, std::ostream& out,
                std::ostream& err, Checks&& checks) {
  // All three reports exist in every run, but only those put into the list receive the checks.
  TTextReport text(out);
  TTapReport tap(out);
  TJUnitReport junit;
  std::vector<TCheckReport*> reports;
  // Standard output takes one kind of report at most: "--tap --junit r.xml" gives TAP there and
  // JUnit in the file, while "--junit -" leaves the text report out so that the XML stands alone.
  if (options.Tap) {
    reports.push_back(&tap);
  } else if (options.JUnitPath != "-") {  // standard output takes the JUnit report alone
    reports.push_back(&text);
  }
  // Opened first, so that a report that cannot be written stops the checks before they run.
  std::optional<TOutput> junitFile;
  if (!options.JUnitPath.empty()) {
    junitFile.emplace(options.JUnitPath, out);
    reports.push_back(&junit);
  }
  int exit = exDone;
  try {
    // The flag repeats the condition under which the text report was chosen above; keep the two
    // alike, or a command's own lines would mix with TAP or XML.
    exit = checks(reports, !options.Tap && options.JUnitPath != "-");
  } catch (const EFailure& e) {
    // Only EFailure is caught. A command that wants another exception to appear in the reports
    // must turn it into one first, as Compare does with ESignal.
    exit = e.Exit;
    err << e.what() << '\n';
    // A TAP reader learns of the refusal from the stream itself.
    if (options.Tap) out << "TAP version 13\nBail out! " << e.what() << '\n';
    // Added even when no JUnit report was asked for; it is then simply not written.
    junit.AddError(e.Case.empty() ? suite : e.Case, ErrorType(e.Exit), e.what());
  }
  if (junitFile) {
    // Written whether the checks passed, failed or could not run, since the refusal was caught
    // above.
    junitFile->Write(junit.Xml(suite));
    junitFile->Commit();
  }
  return exit;
}

std::string SuiteName(const TCliOptions& options) {
  // The extension stays in the fallback name: "labs/adder.x" gives "adder.x".
  return !options.Name.empty() ? options.Name
                               : std::filesystem::path(options.File).filename().string();
}

int Test(const TCliOptions& options, std::ostream& out, std::ostream& err,
         const TCircuitKeeper& keep) {
  return WithReports(
      options, SuiteName(options), out, err, [&](const std::vector<TCheckReport*>& reports, bool) {
        const TRunCounts counts = CheckCircuit(options, reports, keep);
        // A halt outranks failed checks: two failures followed by a halt give exit code 3, not 4.
        return counts.Halted ? exHalted : counts.Failures == 0 ? exDone : exChecksFailed;
      });
}

// The truth table of the circuit named, for `table` and `expr`.
TTruthTable FileTable(const TCliOptions& options, const TCircuitKeeper& keep) {
  TCircuitFile file = Load(options.File);
  // TableLevel takes over the macro, so from here the circuit is level.
  std::unique_ptr<TMacro> level = TableLevel(std::move(file.Macro), options);
  const TLevelSignals signals = TableSignals(NameDevices(*level), options);
  // Checked before the table is worked out, because each further input doubles the rows: the 20
  // inputs named in the help text already make 1,048,576.
  if (signals.Inputs.size() > kMaxTableInputs) {
    throw EFailure(exUsage, Shown(options.File) + ": a table takes at most " +
                                std::to_string(kMaxTableInputs) + " inputs, not " +
                                std::to_string(signals.Inputs.size()) +
                                ": name fewer with --inputs");
  }
  const TDeviceNamer namer = NameInLevel;
  try {
    TLevelFunction function(*level, signals.Inputs, signals.Outputs, namer);
    TTruthTable table = LevelTable(function);
    Leave(level, keep);
    return table;
  } catch (const ENotCombinational& e) {
    // Refused with the usage code 1, as the help text documents, because the command does not suit
    // such a circuit; a halt while the table is made gives 3.
    throw EFailure(exUsage, Shown(options.File) + ": not combinational: " + TerminalText(e.what()));
  } catch (const ETableHalted& e) {
    throw EFailure(exHalted, Shown(options.File) + ": " + TerminalText(e.what()));
  }
}

int Table(const TCliOptions& options, std::ostream& out, const TCircuitKeeper& keep) {
  WriteTable(out, FileTable(options, keep), options.Format);
  return exDone;
}

// The minimal forms of each output, an output after another.
int Expr(const TCliOptions& options, std::ostream& out, const TCircuitKeeper& keep) {
  // The names are made fit for a terminal in the table itself, so the formulas built from it need
  // no conversion of their own.
  const TTruthTable table = WithNamesAs(FileTable(options, keep), TerminalText);
  for (std::size_t o = 0; o < table.OutputCount(); ++o) {
    if (o > 0) out << '\n';
    out << FormsText(table.Outputs()[o], table.Inputs(), MinimalSum(table, o),
                     MinimalProduct(table, o))
        << '\n';
  }
  return exDone;
}

int Compare(const TCliOptions& options, std::ostream& out, std::ostream& err,
            const TCircuitKeeper& keep) {
  return WithReports(
      options, SuiteName(options), out, err,
      [&](const std::vector<TCheckReport*>& reports, bool text) {
        TCircuitFile student = Load(options.File);
        TCircuitFile reference = Load(options.ReferencePath);
        // Declared outside the try because Leave needs both circuits after it.
        std::unique_ptr<TMacro> ours, theirs;
        TComparison comparison;
        try {
          ours = TableLevel(std::move(student.Macro), options);
          theirs = TableLevel(std::move(reference.Macro), options);
          comparison = CompareCircuits(*ours, *theirs, options, reports);
        } catch (const ESignal& e) {
          throw EFailure(exMissingSignal, Shown(options.File) + ": " + TerminalUtf8(e.what()));
        }
        const TRunCounts& counts = comparison.Counts;
        // A halt gives no verdict, so neither sentence is printed and the exit code tells of it.
        if (text && !counts.Halted) {
          if (counts.Failures == 0) {
            // A combinational pair is counted in input combinations, any other in checks, one for
            // each random sequence: with the defaults of the help text, "1000 random sequences of
            // 64 steps".
            out << "alike over "
                << (comparison.Combinational
                        ? "every combination of the inputs (" +
                              std::to_string(comparison.Combinations) + ")"
                        : std::to_string(counts.Checks) + " random sequences of " +
                              std::to_string(options.SequenceSteps) + " steps")
                << '\n';
          } else {
            out << "they differ; the first difference, as vectors for velmora-cli test:\n";
            std::istringstream lines(comparison.Vectors);
            // Converted line by line, so that the line breaks are written here and do not pass
            // through TerminalUtf8.
            for (std::string line; std::getline(lines, line);)
              out << TerminalUtf8(line) << '\n';
          }
        }
        Leave(ours, keep);
        Leave(theirs, keep);
        return counts.Halted ? exHalted : counts.Failures == 0 ? exDone : exChecksFailed;
      });
}

int Export(const TCliOptions& options, const TPictureExporter& exportPicture,
           const TCircuitKeeper& keep) {
  // Asked before the circuit is loaded, as no file could make up for the lack of an exporter.
  // RunCommand prints the usage text after this message.
  if (!exportPicture) throw EUsage("this program cannot draw pictures");
  TCircuitFile file = Load(options.File);
  // The circuit's name as the editor's title shows it: its file name up to the first dot.
  const std::string name = std::filesystem::path(options.File).filename().string();
  // "adder.v2.x" is titled "adder"; a name without a dot is kept whole, since find then gives
  // npos.
  exportPicture(*file.Macro, options.OutPath, options.Scale, name.substr(0, name.find('.')));
  Leave(file.Macro, keep);
  return exDone;
}

// The circuit as Verilog, with the testbench and the memory files beside it; the --set values
// are the circuit's state for the testbench. Every output is opened before anything is written.
int ExportToVerilog(const TCliOptions& options, std::ostream& out, const TCircuitKeeper& keep) {
  TCircuitFile file = Load(options.File);
  TMacro& root = *file.Macro;
  const std::vector<TNamedDevice> devices = NameDevices(root);
  for (const auto& [name, value] : options.Sets)
    ApplySetting(*FindNamed(devices, name).Device, name, value);
  const std::filesystem::path path(options.OutPath);
  // The display name is preferred; without one the file name up to its first dot stands in, as for
  // pictures.
  std::string name = file.Summary.DisplayName;
  if (name.empty()) {
    name = std::filesystem::path(options.File).filename().string();
    name = name.substr(0, name.find('.'));
  }
  TVerilogDesign design;
  try {
    // The design is complete before any output is opened, so a circuit without a Verilog form
    // leaves existing files alone. An OutPath of "out/cpu.v" passes "cpu" as the last argument.
    design = ExportVerilog(root, name, path.stem().string());
  } catch (const ENoVerilogForm& e) {
    throw EFailure(exMissingSignal, Shown(options.File) + ": " + TerminalUtf8(e.what()));
  }
  TOutput verilog(options.OutPath, out);
  std::optional<TOutput> bench;
  if (!options.TestbenchPath.empty()) bench.emplace(options.TestbenchPath, out);
  std::vector<std::unique_ptr<TOutput>> memories;
  for (const auto& [memoryName, contents] : design.MemoryFiles) {
    // Memory files go into the folder of the Verilog file, under the names the design gives them.
    memories.push_back(std::make_unique<TOutput>((path.parent_path() / memoryName).string(), out));
    memories.back()->Write(contents);
  }
  verilog.Write(design.Text);
  if (bench) bench->Write(VerilogBench(design, root, name, options.Steps));
  // Commits start only after the last write, testbench included, so an exception while any text is
  // made or written leaves none of the outputs committed.
  for (const auto& memory : memories)
    memory->Commit();
  verilog.Commit();
  if (bench) bench->Commit();
  Leave(file.Macro, keep);
  return exDone;
}

// Counts of each class, per level, the root first and then every sub-macro below it.
void CountClasses(const TMacro& level, const std::string& path, std::ostream& out) {
  // The map sorts by class name, so the line does not depend on the order of devices in the lists.
  std::map<std::string, int> counts;
  // Sub-macros are set aside and visited after this level's line is printed, as their own lines
  // would otherwise cut into it.
  std::vector<std::pair<std::string, const TMacro*>> below;
  const std::vector<TNamedDevice> named = NameDevices(level);
  for (const TGraphicList* list : {level.Devices.get(), level.Tags.get(), level.Inputs.get(),
                                   level.Outputs.get(), level.Solders.get(), level.Wires.get()}) {
    for (const TSerialize* item : *list->Items) {
      ++counts[item->ClassName()];
      if (const auto* macro = dynamic_cast<const TMacro*>(item)) {
        // The path grows by one name per level, as in "root/A/B", and is converted for the
        // terminal only when printed. A sub-macro also counts as one device of the level that
        // holds it.
        below.emplace_back(path + "/" + NameOf(named, macro), macro);
      }
    }
  }
  out << "Level " << TerminalText(path) << ":";
  const char* separator = " ";
  for (const auto& [name, count] : counts) {
    out << separator << name << ' ' << count;
    separator = ", ";
  }
  out << '\n';
  for (const auto& [subPath, macro] : below)
    CountClasses(*macro, subPath, out);
}

int Info(const TCliOptions& options, std::ostream& out, const TCircuitKeeper& keep) {
  TCircuitFile file = Load(options.File);
  const TMacro& root = *file.Macro;
  out << "Name: " << TerminalText(file.Summary.DisplayName) << '\n'
      << "Datasheet: " << TerminalText(file.Summary.Datasheet) << '\n'
      << "Topic: " << TerminalText(root.HelpTopic) << '\n'
      << "Version: " << file.Summary.Version << '\n';
  CountClasses(root, "root", out);
  const std::vector<TNamedDevice> devices = NameDevices(root);
  for (const auto& [title, list] :
       {std::pair{"Inputs:", root.Inputs.get()}, {"Outputs:", root.Outputs.get()}}) {
    out << title;
    const char* separator = " ";
    for (const TNamedDevice& each : devices) {
      // Walking the named devices and skipping those outside the list gives the names in the order
      // of NameDevices. A circuit without inputs or outputs still gets the bare title.
      if (list->Items->IndexOf(each.Device) < 0) continue;
      out << separator << TerminalText(each.Name);
      separator = ", ";
    }
    out << '\n';
  }
  Leave(file.Macro, keep);
  return exDone;
}

int Upgrade(const TCliOptions& options, std::ostream& out, const TCircuitKeeper& keep) {
  TCircuitFile file = Load(options.File);
  // Must precede WriteCircuit, which is given the macro and the display name but not the summary's
  // datasheet. An empty one leaves the macro's own value in place.
  if (!file.Summary.Datasheet.empty()) file.Macro->Datasheet = file.Summary.Datasheet;
  // Without -o the circuit is written back over its own file, which is possible because Load has
  // finished reading it.
  TOutput target(options.OutPath.empty() ? options.File : options.OutPath, out);
  target.Write(WriteCircuit(*file.Macro, file.Summary.DisplayName));
  target.Commit();
  Leave(file.Macro, keep);
  return exDone;
}

int Carry(const TCliOptions& options, std::ostream& out, std::ostream& err,
          const TPictureExporter& exportPicture, const TCircuitKeeper& keep) {
  // There is no default label, so compilers can warn when a command is added without a case.
  switch (options.Command) {
    case TCliOptions::cmdHelp:
      out << kCliUsage << kCliHelp;
      return exDone;
    case TCliOptions::cmdVersion:
      out << kVersion << '\n';
      return exDone;
    case TCliOptions::cmdRun:
      return Run(options, out, err, keep);
    case TCliOptions::cmdTest:
      return Test(options, out, err, keep);
    case TCliOptions::cmdTable:
      return Table(options, out, keep);
    case TCliOptions::cmdExpr:
      return Expr(options, out, keep);
    case TCliOptions::cmdCompare:
      return Compare(options, out, err, keep);
    case TCliOptions::cmdExport:
      return options.Verilog ? ExportToVerilog(options, out, keep)
                             : Export(options, exportPicture, keep);
    case TCliOptions::cmdInfo:
      return Info(options, out, keep);
    case TCliOptions::cmdCheck: {
      // Loading is the whole check: a file that cannot be read throws exUnreadable, and a good one
      // prints nothing.
      TCircuitFile file = Load(options.File);
      Leave(file.Macro, keep);
      return exDone;
    }
    case TCliOptions::cmdUpgrade:
      return Upgrade(options, out, keep);
  }
  return exDone;
}

int Usage(const EUsage& e, std::ostream& err) {
  err << "velmora-cli: " << e.what() << '\n' << kCliUsage;
  return exUsage;
}

int RunCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
               const TPictureExporter& exportPicture, const TCircuitKeeper& keep) {
  // Declared outside both try blocks because the later handlers name options.File.
  TCliOptions options;
  try {
    options = ParseCliOptions(args);
  } catch (const EUsage& e) {
    return Usage(e, err);
  }
  try {
    return Carry(options, out, err, exportPicture, keep);
  } catch (const EUsage& e) {
    // Some usage errors show only once a command runs, such as Export without an exporter; they
    // look the same as those of the parser.
    return Usage(e, err);
  } catch (const ESignal& e) {
    err << Shown(options.File) << ": " << TerminalUtf8(e.what()) << '\n';
    return exMissingSignal;
  } catch (const ETableSignal& e) {
    err << Shown(options.File) << ": " << TerminalUtf8(e.what()) << '\n';
    return exMissingSignal;
  } catch (const EFailure& e) {
    // Printed without conversion, since the message was made ready where it was thrown. Exceptions
    // of types not listed here pass through RunCli to its caller.
    err << e.what() << '\n';
    return e.Exit;
  } catch (const EFileError& e) {
    err << TerminalUtf8(e.what()) << '\n';
    return exUnreadable;
  }
}

}  // namespace

int RunCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
           const TPictureExporter& exportPicture, const TCircuitKeeper& keep) {
  const int exit = RunCommand(args, out, err, exportPicture, keep);
  // What was printed must have arrived: a full disk or a closed pipe is a failure.
  errno = 0;
  // errno was cleared so that a leftover value is not given as the reason; where the flush fails
  // without setting it, none is printed. The test also catches a write that failed earlier, as the
  // stream keeps its error state.
  if (!out.flush()) {
    err << "velmora-cli: the output could not be written"
        << (errno != 0 ? std::string(": ") + std::strerror(errno) : std::string()) << '\n';
    // Replaces the command's own exit code, even one for failed checks, because the reader cannot
    // have received the whole result.
    return exUnreadable;
  }
  return exit;
}

}  // namespace velmora
