#include "library/cLibrary.h"

namespace velmora {

std::vector<TChip> CounterChips() {
  return {};
}

}  // namespace velmora
