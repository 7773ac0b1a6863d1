#include "library/cLibrary.h"

namespace velmora {

std::vector<TChip> DecoderChips() {
  return {};
}

}  // namespace velmora
