// Feeds arbitrary bytes to the memory map reader, loading them into a small RAM.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "devices/cMemory.h"
#include "devices/cMemoryMap.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  // One device for every input: building it costs more than reading a map into it.
  static velmora::TMemoryDevice memory;
  static const bool sized = [] {
    memory.SetSize(true, 4, 8);
    return true;
  }();
  (void)sized;
  try {
    velmora::LoadMemoryMapBytes(memory, bytes);
  } catch (const std::exception&) {
  }
  return 0;
}
