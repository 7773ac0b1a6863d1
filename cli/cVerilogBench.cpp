/*
 * Builds a Verilog testbench as text that drives an exported top module and prints its signals as
 * CSV. VerilogBench renders the header through the trace writer, then gathers fragments: PlayPort
 * supplies declarations and input assignments, ShowSignal supplies checks and print statements,
 * and both work by appending to strings passed in. The pieces are joined in a fixed order inside
 * one loop over the steps: set inputs, wait, check outputs, print the row, pulse the capture port.
 * Header and rows follow the same signal list, which keeps columns and values in the same order.
 */
#include "cli/cVerilogBench.h"

#include <cstdio>
#include <sstream>

#include "circuit/cMacro.h"
#include "cli/cSignals.h"
#include "cli/cText.h"
#include "cli/cTrace.h"
#include "cli/cVerilog.h"
#include "devices/cInteractive.h"
#include "devices/cOutput.h"
#include "devices/cinput.h"

namespace velmora {

namespace {

// The number formats of a numeric display, as its text pads them: with zeros on the left, to as
// many characters as it has lines.
constexpr const char* kFormatTasks =
    "  task velmora_decimal(input integer value, input integer width);\n"
    "    integer digits, rest;\n"
    "    begin\n"
    "      digits = value < 0 ? 2 : 1;\n"
    "      rest = value < 0 ? -value : value;\n"
    "      while (rest >= 10) begin\n"
    "        rest = rest / 10;\n"
    "        digits = digits + 1;\n"
    "      end\n"
    "      repeat (width - digits) $write(\"0\");\n"
    "      $write(\"%0d\", value);\n"
    "    end\n"
    "  endtask\n"
    "  task velmora_hex(input [15:0] value, input integer lines);\n"
    "    integer digit, nibble;\n"
    "    begin\n"
    "      repeat (lines - (lines + 3) / 4) $write(\"0\");\n"
    "      for (digit = (lines + 3) / 4 - 1; digit >= 0; digit = digit - 1) begin\n"
    "        nibble = (value >> (4 * digit)) % 16;\n"
    "        $write(\"%c\", nibble < 10 ? 48 + nibble : 55 + nibble);\n"
    "      end\n"
    "    end\n"
    "  endtask\n";

// Bytes as a Verilog string literal.
std::string Literal(const std::string& bytes) {
  std::string text = "\"";
  for (char c : bytes) {
    // The unsigned value matters for bytes from 0x80 up: a negative char would pass the test below
    // 0x20 and print as a long, sign-extended octal number.
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      text += '\\';
      text += c;
    } else if (c == '\n') {
      text += "\\n";
    } else if (byte < 0x20 || byte >= 0x7F) {
      char escaped[8];
      // Three octal digits are the longest form Verilog reads, so a digit that follows in the text
      // is not drawn into the escape. Byte 0xE9 becomes \351.
      std::snprintf(escaped, sizeof escaped, "\\%03o", byte);
      text += escaped;
    } else {
      text += c;
    }
  }
  return text + "\"";
}

// Matches by the device's address, not by name. The result points into the given vector, and null
// means that the device has no port in that list.
const TVerilogPort* PortOf(const std::vector<TVerilogPort>& ports, const TDevice& device) {
  for (const TVerilogPort& port : ports) {
    if (port.Device == &device) return &port;
  }
  return nullptr;
}

// A pattern as a reg whose bit 0 is its first step.
std::string Pattern(const std::string& name, const std::string& sequence) {
  std::string bits;
  for (char c : sequence)
    bits += ((c - '0') & 1) != 0 ? '1' : '0';
  const std::string width = std::to_string(bits.size());
  // The ascending range gives the leftmost digit index 0, so the sequence keeps its reading order:
  // "011" becomes reg [0:2] name = 3'b011. The sequence must not be empty, because size() - 1
  // would wrap; PlayPort handles that case first.
  return "  reg [0:" + std::to_string(bits.size() - 1) + "] " + name + " = " + width + "'b" + bits +
         ";\n";
}

// What a step gives the port of an input device: the one-step or two-step patterns of clocks
// and sequence generators, the level of an interactive input (in pulse mode inverted in its odd
// pairs of steps), a switch's contact.
void PlayPort(const TVerilogPort& port, std::string& declarations, std::string& step) {
  const TDevice& device = *port.Device;
  std::string value;
  if (const auto* source = dynamic_cast<const TSeqInputDevice*>(&device)) {
    const std::string length = std::to_string(source->Sequence.size());
    // An empty sequence gets a constant 0 and no pattern reg, as the index below would otherwise
    // be taken modulo 0.
    if (source->Sequence.empty()) {
      value = "1'b0";
    } else {
      const std::string pattern = port.Name + "_pattern";
      declarations += Pattern(pattern, source->Sequence);
      // Steps count from 1, hence the - 1. A bit generator holds each entry for two steps: steps 1
      // and 2 read index 0, steps 3 and 4 index 1. Other sequences advance every step, and both
      // start again after the last entry.
      value = dynamic_cast<const TBitGenerator*>(&device) != nullptr
                  ? pattern + "[((velmora_step - 1) / 2) % " + length + "]"
                  : pattern + "[(velmora_step - 1) % " + length + "]";
    }
  } else if (const auto* input = dynamic_cast<const TInteractiveInput*>(&device)) {
    const std::string level = input->UserState != 0 ? "1'b1" : "1'b0";
    const std::string other = input->UserState != 0 ? "1'b0" : "1'b1";
    // Integer division pairs the steps: steps 1 and 2 give 1 and show the inverted level, steps 3
    // and 4 give 2 and show the level itself.
    value = input->PulseMode ? "((velmora_step + 1) / 2) % 2 ? " + other + " : " + level : level;
  } else if (const auto* contact = dynamic_cast<const TInteractiveSwitch*>(&device)) {
    value = contact->ContactClosed ? "1'b1" : "1'b0";
  }
  declarations += "  reg " + port.Name + ";\n";
  step += "      " + port.Name + " = " + value + ";\n";
}

// The ports an output device is read through.
std::vector<std::string> OutputWires(const TVerilogPort& port) {
  if (dynamic_cast<const TLEDSegmentDevice*>(port.Device) == nullptr) return {port.Name};
  std::vector<std::string> wires;
  for (int i = 0; i < TLEDSegmentDevice::SegmentCount; ++i)
    wires.push_back(port.Name + "_" + static_cast<char>('a' + i));
  return wires;
}

// The statements that print a signal's value after a comma, and check it first.
void ShowSignal(const TSignal& signal, const TVerilogDesign& design, std::string& checks,
                std::string& row) {
  const TDevice& device = signal.Device();
  // Ground and supply print as constants, before any port lookup.
  if (dynamic_cast<const TGround*>(&device) != nullptr) {
    row += "      $write(\",0\");\n";
    return;
  }
  if (dynamic_cast<const TSupply*>(&device) != nullptr) {
    row += "      $write(\",1\");\n";
    return;
  }
  // An input is printed from the bench's own reg, which the step has just assigned, so it gets no
  // check for x or z.
  if (const TVerilogPort* input = PortOf(design.Inputs, device)) {
    row += "      $write(\",%b\", " + input->Name + ");\n";
    return;
  }
  const TVerilogPort* output = PortOf(design.Outputs, device);
  if (output == nullptr) return;
  const std::vector<std::string> wires = OutputWires(*output);
  std::string all;
  for (const std::string& wire : wires)
    all += (all.empty() ? "" : ", ") + wire;
  // The reduction xor over all wires becomes x as soon as one bit is x or z. It takes === to test
  // for that, since == would itself yield x and the branch would not be taken.
  checks += "      if (^{" + all +
            "} === 1'bx) begin\n        $display(\"step %0d: %s is x or z\", " + "velmora_step, " +
            Literal(Utf8FromWin1252(signal.Name())) + ");\n        $finish(0);\n      end\n";
  if (const auto* segments = dynamic_cast<const TLEDSegmentDevice*>(&device)) {
    std::string format = ",";
    std::string values;
    for (const std::string& wire : wires) {
      format += "%b";
      // Without a common cathode a segment is active low, so its level is printed inverted.
      values += ", " + std::string(segments->CommonCathode ? "" : "!") + wire;
    }
    // The seven segments share one column: one comma, then a %b for each value, so format and
    // values must grow together.
    row += "      $write(\"" + format + "\"" + values + ");\n";
  } else if (const auto* display = dynamic_cast<const TNumericDevice*>(&device)) {
    const std::string lines = std::to_string(display->LineCount);
    row += "      $write(\",\");\n";
    // Decimal wins if both format flags are set; with neither, the vector prints in binary at its
    // full width.
    if ((display->DisplayFormat & dfDecimal) != 0) {
      const bool signedValue = (display->DisplayFormat & dfTwosComplement) != 0;
      // $signed makes the vector sign-extend into the task's integer. With 8 lines, 11111011
      // prints as 000000-5, but as 00000251 without it.
      row += "      velmora_decimal(" +
             (signedValue ? "$signed(" + output->Name + ")" : output->Name) + ", " + lines + ");\n";
    } else if ((display->DisplayFormat & dfHexadecimal) != 0) {
      // Ten lines need (10 + 3) / 4 = 3 hex digits, so seven zeros come first.
      row += "      velmora_hex(" + output->Name + ", " + lines + ");\n";
    } else {
      row += "      $write(\"%b\", " + output->Name + ");\n";
    }
  } else {
    row += "      $write(\",%b\", " + output->Name + ");\n";
  }
}

}  // namespace

std::string VerilogBench(const TVerilogDesign& design, const TMacro& root,
                         const std::string& displayName, long steps) {
  const std::vector<TNamedDevice> devices = NameDevices(root);
  const std::vector<TSignal> signals = ReportedSignals(root, devices, false, {});
  std::ostringstream header;
  {
    TTraceColumns columns{displayName, {}, {}, steps};
    for (const TSignal& signal : signals)
      columns.Names.push_back(signal.Name());
    // The temporary writer gets no rows, so the stream holds only what it writes by itself.
    TTraceWriter(header, std::move(columns), TCliOptions::fmtCsv, false);
  }

  std::string declarations;
  std::string play;
  std::vector<std::string> connections;
  for (const TVerilogPort& port : design.Inputs) {
    PlayPort(port, declarations, play);
    connections.push_back(port.Name);
  }
  std::string capture;
  if (!design.CapturePort.empty()) {
    declarations += "  reg " + design.CapturePort + " = 1'b0;\n";
    connections.push_back(design.CapturePort);
    // The pulse comes after the row is printed, so flip-flops take the values of the settled step.
    // The #1 keeps the rising and falling edges apart in time.
    capture = "      " + design.CapturePort + " = 1'b1;\n      #1;\n      " + design.CapturePort +
              " = 1'b0;\n";
  }
  for (const TVerilogPort& port : design.Outputs) {
    const auto* display = dynamic_cast<const TNumericDevice*>(port.Device);
    // A display with 4 lines gets [3:0]; other outputs are single wires.
    const std::string width =
        display != nullptr ? "[" + std::to_string(display->LineCount - 1) + ":0] " : "";
    for (const std::string& wire : OutputWires(port)) {
      declarations += "  wire " + width + wire + ";\n";
      connections.push_back(wire);
    }
  }
  // Checks and row stay separate so that a step's checks all stand before the first character of
  // its row.
  std::string checks;
  std::string row;
  for (const TSignal& signal : signals)
    ShowSignal(signal, design, checks, row);

  std::string text =
      "// The trace of velmora-cli run --format csv --steps " + std::to_string(steps) + ".\n";
  text += "module " + design.TopModule + "_bench;\n" + declarations;
  text += "  " + design.TopModule + " velmora_dut (";
  for (std::size_t i = 0; i < connections.size(); ++i)
    text += (i > 0 ? ", ." : ".") + connections[i] + "(" + connections[i] + ")";
  text += ");\n  integer velmora_step;\n";
  text += kFormatTasks;
  // The header is passed as an argument to %s, so a percent sign in a name is not read as a
  // format.
  text += "  initial begin\n    $write(\"%s\", " + Literal(header.str()) + ");\n";
  text += "    for (velmora_step = 1; velmora_step <= " + std::to_string(steps) +
          "; velmora_step = velmora_step + 1) begin\n";
  // The #1 lets the new inputs propagate before the outputs are checked and read.
  text += play + "      #1;\n" + checks + "      $write(\"%0d\", velmora_step);\n" + row +
          "      $write(\"\\n\");\n" + capture + "    end\n  end\nendmodule\n";
  return text;
}

}  // namespace velmora
