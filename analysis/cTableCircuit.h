#pragma once

// cTableCircuit.h: BuildTableCircuit, a circuit of gates that computes a truth table.
//
// Layer: the combinational analysis, on the circuit files and the example circuits' builder;
// plain C++.
//
// Each output's minimal form becomes gates of the kind chosen: the sum of products as AND and OR
// gates with inverters, or as NAND gates only; the product of sums as NOR gates only (the forms
// that map onto those gates with no more than two levels beside the inverters). Gates take at
// most four inputs, so wider terms become trees; a term that two outputs share is one gate. The
// circuit is an open root macro as a new circuit is: an interactive input per input, on the left,
// labelled with its name; the gates in columns by their depth; an LED per output, on the right,
// labelled; a constant output is a ground or Vcc source wired to its LED. Every device sits on the
// 10-unit grid (a four-input gate's inputs lie between its lines, as the gate is drawn).

#include <memory>

#include "analysis/cTruthTable.h"
#include "circuit/cMacro.h"

namespace velmora {

enum class TGateChoice { AndOrNot, NandOnly, NorOnly };

std::unique_ptr<TMacro> BuildTableCircuit(const TTruthTable& table, TGateChoice gates);

}  // namespace velmora
