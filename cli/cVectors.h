#pragma once

// cVectors.h: TVectorFile and ReadVectors, the test vectors of `velmora-cli test`.
//
// A vector file is plain text. "#" starts a comment; blank lines are skipped. The first line
// that is left names the signals, separated by white space: interactive inputs and switches to
// set, the outputs to check, and at most one clock. Every further line is one check with a
// value for each signal, in the same order:
//   0, 1     an input's level, or an output's expected bit;
//   x        an output whose value does not matter;
//   text     a numeric display's expected text ("0009"), or a 7-segment LED's segments a to g;
//   C, Cn    in the clock's column: make one (or n) full clock cycles before checking;
//            in an input's column: one (or n) pulses on that input, with the row's other
//            inputs set first: a step with it low, then a step high and a step low for each;
//   -        in the clock's column: no cycle, one step.
// A row may end in "*n" to be made n times over. A macro file is tested through its outline
// pins, named "NAME:N" for pin N (cli/cPartBench).

#include <stdexcept>
#include <string>
#include <vector>

namespace velmora {

// A vector file that does not make sense, for itself or for the circuit; Line is where, from 1.
class EVectorSyntax : public std::runtime_error {
 public:
  EVectorSyntax(int line, const std::string& message);
  int Line;
};

struct TVectorRow {
  int Line = 0;                     // in the file, from 1
  std::vector<std::string> Values;  // one for each signal
  int Repeats = 1;
};

struct TVectorFile {
  int HeaderLine = 0;
  std::vector<std::string> Names;  // as written (UTF-8)
  std::vector<TVectorRow> Rows;
};

TVectorFile ReadVectors(const std::string& text);
// The full cycles a clock column's value asks for: 0 for "-", 1 for "C", n for "Cn"; -1 when the
// value is none of these.
int ClockCycles(const std::string& value);

}  // namespace velmora
