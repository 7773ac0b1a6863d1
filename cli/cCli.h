#pragma once

// cCli.h: RunCli, velmora-cli as a whole, and its exit codes.
// Layer: the command line, on the plain C++ core alone. RunCli reads a circuit through
// persistence/cCircuitFile, steps its root TMacro (circuit/cMacro) and writes what the devices
// show (cSignals, cTrace, persistence/cVcdFile), or checks it against test vectors (cVectors,
// cVectorTest).

#include <filesystem>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace velmora {

// Exit codes of velmora-cli, which tell apart whose fault an outcome is.
enum TCliExit : int {
  exDone = 0,
  exUsage = 1,          // the command line
  exUnreadable = 2,     // a file cannot be read or written, or its contents make no sense
  exHalted = 3,         // the simulation halted: a race condition or a bus contention
  exChecksFailed = 4,   // test: a check of the vectors failed
  exMissingSignal = 5,  // the circuit lacks a signal named, or its device is of another kind
};

class TMacro;

// Draws a circuit level into a picture file at a scale, titled with the circuit's name; the
// program hands one in where it has a canvas to draw with (the command line itself has none).
using TPictureExporter = std::function<void(const TMacro& level, const std::filesystem::path& path,
                                            double scale, const std::string& title)>;

// Takes the circuit of a command that is done with it. The program hands in one that keeps it to
// the exit, where freeing a large circuit would take a good part of the command's time; without
// one, the command frees it.
using TCircuitKeeper = std::function<void(std::unique_ptr<TMacro> circuit)>;

// Runs the command line (without the program name); traces go to out, errors to err.
int RunCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
           const TPictureExporter& exportPicture = {}, const TCircuitKeeper& keep = {});

}  // namespace velmora
