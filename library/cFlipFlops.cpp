#include "library/cLibrary.h"

namespace velmora {

std::vector<TChip> FlipFlopChips() {
  return {};
}

}  // namespace velmora
