#pragma once

// cVectors.h: TVectorFile, ReadVectors and TVectorRows, the test vectors of `velmora-cli test`.
//
// A vector file is plain text, UTF-8 (a byte-order mark before it is skipped). A "#" that begins
// a field starts a comment; blank lines are skipped. The first line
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
// pins, named "NAME:N" for pin N (cli/cPartBench). A file must check some output in some row:
// one that compares nothing is refused, as is an empty one.
//
// A file may come from anyone, so what it may ask for is bounded: a line has at most
// kMaxVectorLine bytes, and a test makes at most kMaxVectorSteps steps in all, each row its
// repeats times the steps of one check (one, or the clock's steps for each cycle, or one and two
// for each pulse). A file past either is refused at the line that goes past it.

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

inline constexpr std::size_t kMaxVectorLine = 64 * 1024;
// A counter checked through a million cycles takes two million steps; this is five hundred
// times that, and minutes of running for a small circuit.
inline constexpr std::int64_t kMaxVectorSteps = 1'000'000'000;

// A vector file that does not make sense, for itself or for the circuit; Line is where, from 1.
class EVectorSyntax : public std::runtime_error {
 public:
  EVectorSyntax(int line, const std::string& message);
  int Line;
};

// Vectors that name a signal the circuit lacks, or one whose device is of the wrong kind for the
// values given: the circuit's fault rather than the file's.
class EVectorSignal : public EVectorSyntax {
 public:
  using EVectorSyntax::EVectorSyntax;
};

struct TVectorRow {
  int Line = 0;                          // in the file, from 1
  std::vector<std::string_view> Values;  // one for each signal, in the file's text
  std::int64_t Repeats = 1;
};

// The header of a vector file and the text of its rows. The rows stay text until they are read
// one by one (TVectorRows), so that a long file takes no memory beyond its own bytes.
struct TVectorFile {
  std::string Text;
  int HeaderLine = 0;
  std::vector<std::string> Names;  // as written (UTF-8)
  std::size_t RowsStart = 0;       // where the line after the header begins in Text
  int RowCount = 0;
};

// Reads the header, and checks that every row has a value for each signal and, where it ends in
// "*", a count of repeats.
TVectorFile ReadVectors(std::string text);

// The rows of a vector file, in order.
class TVectorRows {
 public:
  explicit TVectorRows(const TVectorFile& vectors);
  // Reads the next row into row; false after the last.
  bool Next(TVectorRow& row);

 private:
  const TVectorFile& vectors_;
  std::size_t at_;
  int line_;
};

// The full cycles a clock column's value asks for: 0 for "-", 1 for "C", n for "Cn"; -1 when the
// value is none of these. A number too large for any count gives the largest int64_t.
std::int64_t ClockCycles(std::string_view value);
// Whether an input's column holds it high at a phase of its row's check: "1" high and "0" low
// throughout; pulsed ("Cn"), low at phase 0, then high at 2k - 1 and low at 2k for pulse k.
bool InputHighAt(std::string_view value, std::int64_t phase);
// "x" or "X": an output whose value does not matter.
bool IsDontCare(std::string_view value);

}  // namespace velmora
