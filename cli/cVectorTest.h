#pragma once

// cVectorTest.h: RunVectors and the reports of `velmora-cli test`.
// The checks go to the reports one by one as they are made, so that a run of a billion checks
// takes no more memory than one of ten.

#include <chrono>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "circuit/cMacro.h"
#include "cli/cVectors.h"

namespace velmora {

// The outcome of one check: a row, or one repeat of it.
struct TCheckResult {
  int Line = 0;
  std::int64_t Repeat = 1;  // from 1; more than 1 only for a repeated row
  std::string Failure;      // what differed, or why it halted; empty when the check passed
  bool Halted = false;      // a step of it halted the simulation, and the test with it
  // What reports call it, in the place of "line N (repeat R)": a check that is no row of a file.
  // Checks of one name and line are one row's repeats.
  std::string Name = {};
};

struct TRunCounts {
  std::int64_t Checks = 0;  // made
  std::int64_t Failures = 0;
  bool Halted = false;  // the last check made halted the test
};

// Takes the checks of a run as they are made.
class TCheckReport {
 public:
  virtual ~TCheckReport() = default;
  // Before the first check, how many there will be.
  virtual void Begin(std::int64_t checks);
  virtual void Add(const TCheckResult& result) = 0;
  virtual void End(const TRunCounts& counts);
};

// Resets the circuit, then row by row sets the inputs, steps (one step, the clock's full cycles
// or the pulses asked for) and compares the outputs, handing each check to every report; a step
// that halts the simulation ends the test with that check. Names, values and counts that do not
// fit the circuit throw EVectorSyntax (EVectorSignal where the circuit is at fault) before
// anything runs, and so does a test that would make more than stepLimit steps.
TRunCounts RunVectors(TMacro& root, const TVectorFile& vectors,
                      const std::vector<TCheckReport*>& reports,
                      std::int64_t stepLimit = kMaxVectorSteps);

// One line for each failed check, then a summary; for a terminal, with control characters
// escaped.
class TTextReport : public TCheckReport {
 public:
  explicit TTextReport(std::ostream& out) : out_(out) {}
  void Begin(std::int64_t checks) override;
  void Add(const TCheckResult& result) override;
  void End(const TRunCounts& counts) override;

 private:
  std::ostream& out_;
  std::int64_t planned_ = 0;
};

// The Test Anything Protocol, escaped like the text report; a halt bails out.
class TTapReport : public TCheckReport {
 public:
  explicit TTapReport(std::ostream& out) : out_(out) {}
  void Begin(std::int64_t checks) override;
  void Add(const TCheckResult& result) override;

 private:
  std::ostream& out_;
  std::int64_t number_ = 0;
};

// A JUnit report: one test suite, a test case for each failed check and one for each run of
// passing checks of a row between them ("line 4 (repeats 1 to 1000)"). Once its cases and
// messages take kDetailBytes, the rest of each row is one test case that counts its failures and
// gives the first, so that the report stays small however many checks fail. A check that halted,
// or a test that could not run at all, is a case with an error. It carries what the common
// schema of JUnit reports asks: counts, times, when and on which host it ran.
class TJUnitReport : public TCheckReport {
 public:
  static constexpr std::size_t kDetailBytes = 1 << 20;

  TJUnitReport();
  void Begin(std::int64_t checks) override;
  void Add(const TCheckResult& result) override;
  // An outcome other than a check: a case of that name with an error of that type.
  void AddError(const std::string& name, const std::string& type, const std::string& message);
  // The XML, the suite and the class of its cases named suite.
  std::string Xml(const std::string& suite) const;

 private:
  using TClock = std::chrono::steady_clock;
  struct TError {
    std::string Name;
    std::string Type;
    std::string Message;
    double Seconds;
  };
  // Repeats First to Last of the row on Line.
  struct TCase {
    int Line;
    std::string Name;  // the checks' own, or none
    std::int64_t First;
    std::int64_t Last;
    std::int64_t Failed;       // how many of them
    std::int64_t FirstFailed;  // the repeat
    std::string Failure;       // its message, while they are kept
    double Seconds;
  };
  // The seconds since the last check or error, which the next one took.
  double Lap();

  std::vector<TCase> cases_;
  std::vector<TError> errors_;
  std::size_t detail_ = 0;  // bytes of the cases and messages kept in detail
  std::chrono::system_clock::time_point started_;
  TClock::time_point start_;
  TClock::time_point lap_;
};

}  // namespace velmora
