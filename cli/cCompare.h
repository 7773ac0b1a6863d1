#pragma once

// cCompare.h: CompareCircuits, whether a circuit behaves as a reference does, for
// `velmora-cli compare`.
//
// Both combinational: every combination of the inputs, 64 at a time where the devices allow
// (analysis/cLevelFunction), a check for each output. Otherwise, or past kMaxCompareInputs
// inputs: random input sequences from reset on the simulator, a check for each sequence, up to
// the first that differs. The first difference is replayed on both circuits and written as
// vectors that `velmora-cli test` takes: the inputs of each step and what the reference showed.

#include <cstdint>
#include <string>
#include <vector>

#include "circuit/cMacro.h"
#include "cli/cCliOptions.h"
#include "cli/cVectorTest.h"

namespace velmora {

inline constexpr std::size_t kMaxCompareInputs = 24;

struct TComparison {
  TRunCounts Counts;
  bool Combinational = false;
  std::uint64_t Combinations = 0;  // when combinational
  std::string Vectors;             // the first difference, or empty
};

// ESignal when a name is missing from either circuit or names devices of different kinds.
TComparison CompareCircuits(TMacro& student, TMacro& reference, const TCliOptions& options,
                            const std::vector<TCheckReport*>& reports);

}  // namespace velmora
