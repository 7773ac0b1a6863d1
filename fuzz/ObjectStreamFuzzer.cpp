// Feeds arbitrary bytes to the object stream reader as a circuit, then runs what was read.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "circuit/cMacro.h"
#include "persistence/cSerialize.h"

namespace {

const velmora::TClassRegistry& Classes() {
  // Filled on the first call and kept for the life of the process, so later inputs skip the
  // registration.
  static const velmora::TClassRegistry registry = [] {
    velmora::TClassRegistry r;
    velmora::RegisterModelClasses(r);
    velmora::RegisterCircuitClasses(r);
    return r;
  }();
  return registry;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  // Only EReadError and EInvalidFileType count as refusals; another exception type escapes and
  // ends the run as a crash.
  try {
    velmora::TSerializeReader reader(bytes, 50397, Classes());
    reader.ReadHeader();
    auto* root = reader.ReadRoot<velmora::TMacro>();
    reader.Finish();
    auto macro = reader.TakeRoot(root);
    macro->Closed = false;
    macro->Embedded = false;
    macro->Reset();
    for (int step = 0; step < 3; ++step) {
      // Each pass starts with a fresh result and cleared drivers. The result is not looked at, so
      // three passes run whatever it reports, unless one throws.
      velmora::EvalResult result;
      macro->ClearDrivers();
      macro->Calculate(result);
    }
    macro->UpdateWireEnds();
    (void)macro->GetBounds();
    (void)macro->HitTest(0, 0);
  } catch (const velmora::EReadError&) {
  } catch (const velmora::EInvalidFileType&) {
  }
  return 0;
}
