#pragma once

// cVectorTest.h: RunVectors and the reports of `velmora-cli test`.
// The checks go to the reports one by one as they are made, so that a run of a billion checks
// takes no more memory than one of ten.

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
  std::string Failure;      // what differed; empty when the check passed
};

struct TRunCounts {
  std::int64_t Checks = 0;
  std::int64_t Failures = 0;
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
// or the pulses asked for) and compares the outputs, handing each check to every report. Names,
// values and counts that do not fit the circuit throw EVectorSyntax before anything runs, and so
// does a test that would make more than stepLimit steps.
TRunCounts RunVectors(TMacro& root, const TVectorFile& vectors,
                      const std::vector<TCheckReport*>& reports,
                      std::int64_t stepLimit = kMaxVectorSteps);

// One line for each failed check, then a summary; for a terminal, with control characters
// escaped.
class TTextReport : public TCheckReport {
 public:
  explicit TTextReport(std::ostream& out) : out_(out) {}
  void Add(const TCheckResult& result) override;
  void End(const TRunCounts& counts) override;

 private:
  std::ostream& out_;
};

// The Test Anything Protocol, escaped like the text report.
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
// gives the first, so that the report stays small however many checks fail.
class TJUnitReport : public TCheckReport {
 public:
  static constexpr std::size_t kDetailBytes = 1 << 20;

  void Add(const TCheckResult& result) override;
  // The XML, the suite and the class of its cases named suite.
  std::string Xml(const std::string& suite) const;

 private:
  // Repeats First to Last of the row on Line.
  struct TCase {
    int Line;
    std::int64_t First;
    std::int64_t Last;
    std::int64_t Failed;       // how many of them
    std::int64_t FirstFailed;  // the repeat
    std::string Failure;       // its message, while they are kept
  };
  std::vector<TCase> cases_;
  std::size_t detail_ = 0;  // bytes of the cases and messages kept in detail
};

}  // namespace velmora
