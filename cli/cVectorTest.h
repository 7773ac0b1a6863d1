#pragma once

// cVectorTest.h: RunVectors and the reports of `velmora-cli test`.

#include <ostream>
#include <string>
#include <vector>

#include "circuit/cMacro.h"
#include "cli/cVectors.h"

namespace velmora {

// The outcome of one check: a row, or one repeat of it.
struct TCheckResult {
  int Line = 0;
  int Repeat = 1;       // from 1; more than 1 only for a repeated row
  std::string Failure;  // what differed; empty when the check passed
};

// Resets the circuit, then row by row sets the inputs, steps (one step, or the clock's full
// cycles asked for) and compares the outputs. Names and values that do not fit the circuit throw
// EVectorSyntax before anything runs.
std::vector<TCheckResult> RunVectors(TMacro& root, const TVectorFile& vectors);

int FailureCount(const std::vector<TCheckResult>& results);
// One line for each failed check, then a summary.
void WriteTextReport(std::ostream& out, const std::vector<TCheckResult>& results);
// The Test Anything Protocol.
void WriteTap(std::ostream& out, const std::vector<TCheckResult>& results);
// A JUnit report: one test suite named suite, one test case for each check.
std::string JUnitReport(const std::string& suite, const std::vector<TCheckResult>& results);

}  // namespace velmora
