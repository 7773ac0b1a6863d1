// Feeds arbitrary bytes to the Parts Centre's summary scan: a file name up to the first zero byte,
// then the front of its file, read as a whole file and as a front cut short, and the list entry
// with its caption that a summary makes. Shown names must be text, and a front cut short may only
// list more than a whole one, never otherwise.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "tools/cPartsFolder.h"

namespace {

// A caption is UTF-8 already: showing it again leaves it as it is.
void CheckShown(const std::string& shown) {
  if (velmora::ShownFileName(shown) != shown) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const std::size_t nameEnd = bytes.find('\0');
  const std::string name(bytes.substr(0, nameEnd));
  const std::string_view front =
      nameEnd == std::string_view::npos ? std::string_view() : bytes.substr(nameEnd + 1);
  CheckShown(velmora::ShownFileName(name));

  const std::optional<velmora::TCircuitSummary> whole = velmora::ReadMacroSummary(front, false);
  const std::optional<velmora::TCircuitSummary> cut = velmora::ReadMacroSummary(front, true);
  if (whole && (!cut || cut->DisplayName != whole->DisplayName ||
                cut->Datasheet != whole->Datasheet || cut->Topic != whole->Topic)) {
    __builtin_trap();
  }
  if (cut) {
    const velmora::TFileData record = velmora::MacroRecord(name, *cut);
    CheckShown(velmora::FileCaption(record));
    if (record.ContextId.empty()) __builtin_trap();
  }
  return 0;
}
