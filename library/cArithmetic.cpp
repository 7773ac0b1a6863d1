#include "library/cLibrary.h"

namespace velmora {

std::vector<TChip> ArithmeticChips() {
  return {};
}

}  // namespace velmora
