#pragma once

// cCli.h: RunCli, velmora-cli as a whole, and its exit codes.
// Layer: the command line, on the plain C++ core alone. RunCli reads a circuit through
// persistence/cCircuitFile, steps its root TMacro (circuit/cMacro) and writes what the devices
// show (cSignals, cTrace, persistence/cVcdFile), or checks it against test vectors (cVectors,
// cVectorTest).

#include <ostream>
#include <string>
#include <vector>

namespace velmora {

// Exit codes of velmora-cli.
enum TCliExit : int {
  exDone = 0,
  exUsage = 1,
  exUnreadable = 2,
  exHalted = 3,
  exChecksFailed = 4,  // test: a check of the vectors failed
};

// Runs the command line (without the program name); traces go to out, errors to err.
int RunCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace velmora
