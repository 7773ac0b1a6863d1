#pragma once

// cVerilogBench.h: VerilogBench, a testbench that prints a circuit's trace.
// Layer: the command line, on the plain C++ core alone. The testbench instantiates the top
// module of an export (cVerilog), plays the clocks, sequence generators and interactive inputs
// of the root step by step as velmora-cli run does, ends each step with the capture edge of the
// flip-flops, and prints the same CSV header and rows (cTrace); the first printed signal that is
// x or z ends it with a line that says so.

#include <string>

namespace velmora {

class TMacro;
struct TVerilogDesign;

// The testbench of the design exported from root, as the circuit stands (the --set values
// applied), for steps steps; displayName heads the trace as it heads the run's.
std::string VerilogBench(const TVerilogDesign& design, const TMacro& root,
                         const std::string& displayName, long steps);

}  // namespace velmora
