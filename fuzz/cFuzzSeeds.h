#pragma once

// cFuzzSeeds.h: BuildFuzzSeeds, the fuzzers' seeds.
// The seed inputs of the fuzz harnesses, built with the core's own operations so that they follow
// the formats (velmora-make-fuzz-seeds writes them into fuzz/seeds/). Each is small, so that the
// fuzzer's mutations stay quick, and together they reach every class a reader creates.

#include <string>
#include <vector>

namespace velmora {

struct TFuzzSeed {
  std::string Reader;    // the harness's folder: circuit_reader, template_reader, memory_map,
                         // parts_summary, vector_test
  std::string FileName;  // in that folder
  std::string Bytes;
};

std::vector<TFuzzSeed> BuildFuzzSeeds();

}  // namespace velmora
