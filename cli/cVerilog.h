#pragma once

// cVerilog.h: ExportVerilog and ENoVerilogForm, a circuit as structural Verilog-2005.
// Layer: the command line, on the plain C++ core alone. It walks the levels of a TMacro
// (circuit/cMacro) and writes one module per distinct macro: gates as primitives, tri-state
// outputs as bufif1 on wire nets (a net that only they drive keeps its last value), flip-flops
// as always blocks that keep Velmora's master and slave, memories as reg arrays loaded by
// $readmemh, sub-macros as instances with their tags as ports. Clocks and sequence generators
// become ports that a testbench drives (cVerilogBench).

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace velmora {

class TDevice;
class TMacro;

// A device without a faithful form in Verilog: the message names it and says why.
class ENoVerilogForm : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A port of the top module and the device behind it: an interactive input, a switch's control,
// a clock, a sequence generator or an input in pulse mode (inputs, at any level); an LED, a
// 7-segment LED (seven ports, Name_a to Name_g) or a numeric display (one vector, pin 0 its
// lowest bit), all of the root (outputs).
struct TVerilogPort {
  std::string Name;
  const TDevice* Device;
};

struct TVerilogDesign {
  std::string TopModule;
  std::string Text;  // every module, the ones used before the ones using them
  // Beside the module: the file names $readmemh reads, and their text.
  std::vector<std::pair<std::string, std::string>> MemoryFiles;
  std::vector<TVerilogPort> Inputs;
  std::vector<TVerilogPort> Outputs;
  // The input whose rising edge ends a step: the clocked flip-flops take their inputs, as
  // Velmora's do once a step has settled. None without clocked flip-flops.
  std::string CapturePort;
};

// The circuit of the level as Verilog; name names the top module (the display name, else the
// file name), memoryStem starts the names of the memory files. A level exported as a part has
// its tags as ports, and shows no indicators. ENoVerilogForm where a device cannot be written
// faithfully.
TVerilogDesign ExportVerilog(const TMacro& level, const std::string& name,
                             const std::string& memoryStem, bool asPart = false);

// A text made a legal Verilog identifier: other characters become '_', a leading digit or an
// empty text gets a '_' before it, a keyword one after.
std::string VerilogIdentifier(const std::string& text);

}  // namespace velmora
