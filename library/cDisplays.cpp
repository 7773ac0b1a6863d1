#include "library/cLibrary.h"

namespace velmora {

std::vector<TChip> DisplayChips() {
  return {};
}

}  // namespace velmora
