// Feeds arbitrary bytes to the template file reader and puts what it read on a macro.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "persistence/cCircuitFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  try {
    velmora::TMacro macro;
    velmora::ApplyTemplate(macro, velmora::ReadTemplate(bytes));
    macro.UpdateVertices();
    (void)macro.GetBounds();
    (void)macro.HitTest(0, 0);
  } catch (const std::exception&) {
  }
  return 0;
}
