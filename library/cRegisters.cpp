#include "library/cLibrary.h"

namespace velmora {

std::vector<TChip> RegisterChips() {
  return {};
}

}  // namespace velmora
