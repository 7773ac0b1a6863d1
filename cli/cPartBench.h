#pragma once

// cPartBench.h: PinBinding and PartBench, testing a macro file through its outline pins.
//
// A library part is a macro file: its top level holds tags linked to the pins of its outline,
// not inputs and lamps. Vectors name its pins as "NAME:N" (pin N, counted from 1 as the outline
// numbers them); the bench places the part in a new circuit the way a user would, with an
// interactive input labelled "NAME:N" on each named input pin and an LED so labelled on each
// named output pin, so that the vectors run on it like on any circuit.

#include <memory>
#include <optional>
#include <string>

#include "circuit/cMacro.h"
#include "cli/cVectors.h"

namespace velmora {

// The pin number a signal name binds ("Q:5" gives 5), or none for a plain device name.
std::optional<int> PinBinding(const std::string& name);

// True when any signal of the vectors names a pin.
bool NamesPins(const TVectorFile& vectors);

// A new root level holding the part, closed, and a device on each pin the vectors name. Names
// that fit no pin of the part throw EVectorSignal at the header line, a pin named twice
// EVectorSyntax.
std::unique_ptr<TMacro> PartBench(std::unique_ptr<TMacro> part, const TVectorFile& vectors);

}  // namespace velmora
