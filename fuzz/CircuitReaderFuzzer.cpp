// Feeds arbitrary bytes to the circuit file reader, then runs, resets and measures what it read.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "persistence/cCircuitFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  try {
    velmora::TCircuitFile file = velmora::ReadCircuit(bytes);
    velmora::TMacro& root = *file.Macro;
    root.Closed = false;
    root.Current = true;
    root.Embedded = false;
    root.Reset();
    for (int step = 0; step < 3; ++step) {
      const velmora::EvalResult result = root.Step();
      if (result.Stops()) root.Reset();
    }
    root.UpdateWireEnds();
    (void)root.GetBounds();
    (void)root.HitTest(0, 0);
    (void)velmora::ReadCircuitSummary(bytes);
  } catch (const std::exception&) {
    // Every refusal is an exception of the reader; anything else is a fault the fuzzer reports.
  }
  return 0;
}
