// Feeds arbitrary bytes to the object stream reader as a list of drawables.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "model/CImage.h"
#include "persistence/cSerialize.h"

namespace {

const velmora::TClassRegistry& Classes() {
  static const velmora::TClassRegistry registry = [] {
    velmora::TClassRegistry r;
    velmora::RegisterModelClasses(r);
    return r;
  }();
  return registry;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  try {
    velmora::TSerializeReader reader(bytes, 50397, Classes());
    reader.ReadHeader();
    auto* root = reader.ReadRoot<velmora::TGraphicList>();
    reader.Finish();
    auto list = reader.TakeRoot(root);
    list->UpdateVertices();
    (void)list->GetBounds();
    (void)list->HitTest(0, 0);
  } catch (const velmora::EReadError&) {
  } catch (const velmora::EInvalidFileType&) {
  }
  return 0;
}
