#pragma once

// cMutants.h: TMutant, Mutants, ApplyMutant and JudgeMutant, the mistakes a part's vectors must
// catch. A mutant is a part with one change that a slip in building its circuit would make: a
// gate of another kind, an inverter left out, an input tied low or high, a wire left out, or the
// wires of two pins of a flip-flop or buffer swapped. A mutant names what it changes by places
// in the part's lists, so that it is made again on a part built afresh.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "circuit/cMacro.h"
#include "cli/cVectors.h"
#include "devices/cGateDevice.h"
#include "library/cLibrary.h"

namespace velmora {

struct TMutant {
  enum TKind {
    mkGate,  // Devices[Device], a gate, made of Family; an inverter with no family becomes a buffer
    mkTie,   // input Pin of Devices[Device] (or of Tags[Device], an output tag) tied to Level
    mkDrop,  // Wires[Wire] left out
    mkSwap,  // the wires of pins Pin and Other of Devices[Device] swapped
  } Kind = mkGate;
  int Device = -1;
  bool OfTag = false;  // mkTie: Device counts in Tags
  int Pin = -1;
  int Other = -1;
  int Level = 0;
  int Wire = -1;
  std::optional<TGateFamily> Family;
};

// Every mutant of the part, each a real change: an input is not tied to the level it already
// has, the inputs of a gate are not swapped (they are alike), a wire that ends on an input is not
// left out (that input tied low is the same mutant), two pins on one net are not swapped.
std::vector<TMutant> Mutants(const TMacro& part);
void ApplyMutant(TMacro& part, const TMutant& mutant);
// "T2NandGate 12 made a NOR gate (by A:1, B:2)", "input 2 of T3AndGate 7 tied high", ...: the
// package pins in brackets share a net with the device.
std::string Describe(const TChip& chip, const TMacro& part, const TMutant& mutant);

// Whether a mutant behaves as the part does, seen at the package's pins.
struct TJudgement {
  bool Differs = false;
  // Differing: when and how, with the inputs since the last reset; equivalent: why it seems so.
  std::string Reason;
};

// Runs the part and the mutant side by side from a reset: through every combination of the
// inputs (when there are at most 16), which settles it for a part without flip-flops or loops;
// else through the vectors' own steps with inputs changed here and there, and for randomSteps
// steps of inputs that mostly keep to their habits in the vectors (the level an input mostly
// has there, or pulses when it is pulsed there), reset now and then.
TJudgement JudgeMutant(const TChip& chip, const TVectorFile& vectors, const TMutant& mutant,
                       int randomSteps, std::uint32_t seed);

}  // namespace velmora
