#include "cli/cVerilog.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <map>
#include <optional>
#include <set>
#include <string_view>
#include <unordered_map>

#include "circuit/cConnect.h"
#include "circuit/cMacro.h"
#include "circuit/cTagDevice.h"
#include "cli/cSignals.h"
#include "cli/cText.h"
#include "devices/cFlipFlop.h"
#include "devices/cGText.h"
#include "devices/cGateDevice.h"
#include "devices/cInteractive.h"
#include "devices/cMemory.h"
#include "devices/cOutput.h"
#include "devices/cinput.h"

namespace velmora {

namespace {

// Verilog-2005's keywords, and those of SystemVerilog that readers of Verilog often reserve.
constexpr std::string_view kKeywords =
    " always and assign automatic begin bit buf bufif0 bufif1 byte case casex casez cell cmos "
    "config const deassign default defparam design disable edge else end endcase endconfig "
    "endfunction endgenerate endmodule endprimitive endspecify endtable endtask event for force "
    "forever fork function generate genvar highz0 highz1 if ifnone incdir include initial inout "
    "input instance int integer join large liblist library localparam logic longint macromodule "
    "medium module nand negedge nmos nor noshowcancelled not notif0 notif1 or output parameter "
    "pmos posedge primitive property pull0 pull1 pulldown pullup pulsestyle_ondetect "
    "pulsestyle_onevent rcmos real realtime reg release repeat rnmos rpmos rtran rtranif0 "
    "rtranif1 scalared sequence shortint showcancelled signed small specify specparam string "
    "strong0 strong1 supply0 supply1 table task time tran tranif0 tranif1 tri tri0 tri1 triand "
    "trior trireg unsigned use uwire var vectored wait wand weak0 weak1 while wire wor xnor xor ";

// Marks in a module's text for what is named only once modules that read alike are one.
constexpr const char* kModuleMark = "\x01module\x01";
std::string MemoryMark(int memory) {
  return "\x01memory" + std::to_string(memory) + "\x01";
}

std::string ReplaceAll(std::string text, const std::string& mark, const std::string& by) {
  for (std::size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at)) {
    text.replace(at, mark.size(), by);
    at += by.size();
  }
  return text;
}

// A label as a comment shows it: UTF-8 on one line.
std::string CommentText(const std::string& label) {
  std::string text = Utf8FromWin1252(label);
  for (char& c : text) {
    if (static_cast<unsigned char>(c) < 0x20) c = ' ';
  }
  return text;
}

// The clauses of an if-else chain: a condition and its statements; an empty condition is always
// true and ends the chain.
using TClauses = std::vector<std::pair<std::string, std::string>>;

std::string Chain(const TClauses& clauses) {
  std::string text = "    ";
  for (std::size_t i = 0; i < clauses.size(); ++i) {
    const auto& [condition, statements] = clauses[i];
    if (i > 0) text += " else ";
    if (!condition.empty()) text += "if (" + condition + ") ";
    text += "begin\n      " + statements + "\n    end";
    if (condition.empty()) break;
  }
  return text + "\n";
}

// A value and its complement given to a pair of regs.
std::string Pair(const std::string& one, const std::string& other, bool value, const char* assign) {
  return one + assign + "1'b" + (value ? "1" : "0") + "; " + other + assign + "1'b" +
         (value ? "0" : "1") + ";";
}

// The nets of one level: the pins and joints that its wires join.
class TLevelNets {
 public:
  explicit TLevelNets(const TMacro& level) {
    for (const TSerialize* item : *level.Wires->Items) {
      const auto* wire = static_cast<const TWire*>(item);
      if (wire->EndA != nullptr && wire->EndB != nullptr) {
        parent_[static_cast<std::size_t>(Find(Index(wire->EndA)))] = Find(Index(wire->EndB));
      }
    }
  }

  // A pin without a wire is a net of its own.
  int Of(const TNetNode* node) { return Find(Index(node)); }

 private:
  int Index(const TNetNode* node) {
    const auto [at, added] = index_.try_emplace(node, static_cast<int>(parent_.size()));
    if (added) parent_.push_back(at->second);
    return at->second;
  }
  int Find(int i) {
    while (parent_[static_cast<std::size_t>(i)] != i) {
      auto& up = parent_[static_cast<std::size_t>(i)];
      up = parent_[static_cast<std::size_t>(up)];
      i = up;
    }
    return i;
  }

  std::unordered_map<const TNetNode*, int> index_;
  std::vector<int> parent_;
};

// A level's module as its parent instantiates it.
struct TModuleUse {
  std::string Module;
  // The outline pins that have ports, in pin order, by index; the ports' names, and for a
  // tri-state tag the port that says when the inside drives it.
  struct TPort {
    int Pin;
    std::string Name;
    std::string Driven;
  };
  std::vector<TPort> Ports;
  // The ports of the clocks, sequence generators and pulsing inputs inside, and in this use the
  // devices behind them.
  std::vector<std::string> PatternPorts;
  std::vector<const TDevice*> PatternDevices;
  std::string CapturePort;  // none when no flip-flop inside is clocked
};

// What a module is, before the modules that read alike are made one.
struct TModuleDraft {
  std::string NameHint;
  std::string Text;  // with kModuleMark and MemoryMark(i) for what the names give
  std::vector<std::string> Memories;
  TModuleUse Use;
};

class TExporter;

// Writes the module of one level.
class TLevelWriter {
 public:
  TLevelWriter(const TMacro& level, bool top, TExporter& exporter)
      : level_(level), top_(top), exporter_(exporter), nets_(level), named_(NameDevices(level)) {}

  TModuleDraft Write(std::string nameHint);

 private:
  bool Drives(const TDevice& device, const TPin& pin) const;
  void CountDrivers();
  std::string Unique(const std::string& wanted);
  std::string NetName(int net);
  std::string Read(const TPin* pin);
  std::string DriveNet(const TPin* pin);
  void DriveTriState(const TPin* pin, const std::string& data, const std::string& enable);
  // What enables a tri-state output on a kept net.
  void NoteEnable(const TPin* pin, const std::string& enable);
  std::string Enabled(int net) const;
  std::string KeptName(int net);
  void Assign(const TPin* pin, const std::string& expression);
  std::string DeviceName(const TDevice& device) const;
  void Port(const std::string& declaration, const std::string& comment);
  std::string InputPort(const TDevice& device, const std::string& wanted);
  std::string PatternPort(const TDevice& device, const std::string& wanted,
                          const std::string& comment);

  void WriteTags();
  void WriteTriStateNets();
  void WriteInput(const TDevice& device);
  void WriteDevice(const TDevice& device, int position);
  void WriteOutput(const TDevice& device);
  void WriteGate(const TGateDevice& gate);
  void WriteClockedFlipFlop(const TClockedFlipFlop& flipFlop, int position);
  void WriteRSFlipFlop(const TRSFlipFlop& flipFlop, int position);
  bool Unconnected(const TFlipFlop& flipFlop);
  std::string CapturePort();
  void WriteState(const std::string& q, const std::string& qn, const TClauses& capture,
                  TClauses show);
  void WriteSwitch(const TInteractiveSwitch& contact);
  void WriteMemory(const TMemoryDevice& memory, int position);
  void WriteInstance(const TMacro& macro, int position);

  const TMacro& level_;
  bool top_;
  TExporter& exporter_;
  TLevelNets nets_;
  std::vector<TNamedDevice> named_;
  std::set<std::string> names_;
  std::map<int, std::string> netNames_;
  std::vector<int> netOrder_;         // the nets in the order they were named
  std::map<int, int> drivers_;        // drives written
  std::map<int, int> staticDrivers_;  // drivers of every kind but switches
  std::map<int, int> switches_;
  // Nets that only tri-state outputs of this level drive, with what enables each: they keep
  // their value while none drives them, as Velmora's nets do.
  std::map<int, std::vector<std::string>> kept_;
  struct TTriStateTag {
    std::string Port;
    std::string Driven;
    const TPin* Pin;
  };
  std::vector<TTriStateTag> triStateTags_;
  std::vector<std::string> wires_;  // declared besides the nets
  std::vector<std::string> ports_;
  std::string body_;
  TModuleDraft draft_;
};

class TExporter {
 public:
  explicit TExporter(std::string memoryStem) : memoryStem_(std::move(memoryStem)) {}

  TModuleUse Module(const TMacro& level, bool top, const std::string& nameHint) {
    TModuleDraft draft = TLevelWriter(level, top, *this).Write(nameHint);
    std::string key = draft.Text;
    for (const std::string& contents : draft.Memories)
      key += '\0' + contents;
    const auto known = made_.find(key);
    if (known != made_.end()) {
      TModuleUse use = known->second;
      use.PatternDevices = std::move(draft.Use.PatternDevices);
      return use;
    }
    std::string name = VerilogIdentifier(draft.NameHint);
    for (int n = 2; !moduleNames_.insert(name).second; ++n)
      name = VerilogIdentifier(draft.NameHint) + "_" + std::to_string(n);
    std::string text = ReplaceAll(draft.Text, kModuleMark, name);
    for (std::size_t i = 0; i < draft.Memories.size(); ++i) {
      const std::string file = memoryStem_ + "_" + name + "_" + std::to_string(i + 1) + ".hex";
      text = ReplaceAll(text, MemoryMark(static_cast<int>(i)), file);
      memoryFiles_.emplace_back(file, draft.Memories[i]);
    }
    text_ += text;
    draft.Use.Module = name;
    made_.emplace(std::move(key), draft.Use);
    return draft.Use;
  }

  std::string Text() const { return text_; }
  std::vector<std::pair<std::string, std::string>> MemoryFiles() const { return memoryFiles_; }

  std::vector<TVerilogPort> TopInputs;
  std::vector<TVerilogPort> TopOutputs;
  std::string TopCapture;

 private:
  std::string memoryStem_;
  std::map<std::string, TModuleUse> made_;
  std::set<std::string> moduleNames_;
  std::string text_;
  std::vector<std::pair<std::string, std::string>> memoryFiles_;
};

// A sub-macro's name: the first text of its outline, else "macro".
std::string MacroName(const TMacro& macro) {
  for (const TSerialize* item : *macro.Items) {
    const auto* text = dynamic_cast<const TGraphicText*>(item);
    if (text != nullptr && !text->Text.empty()) return text->Text;
  }
  return "macro";
}

bool TLevelWriter::Drives(const TDevice& device, const TPin& pin) const {
  if (const auto* tag = dynamic_cast<const TTagDevice*>(&device)) {
    return tag->Direction == TTagDevice::tdInput && tag->LinkPin->Partner != nullptr;
  }
  return pin.Kind == pkOutput || pin.Kind == pkTriState;
}

// Which nets have drivers, before anything is written: a switch passes values from the side that
// has them.
void TLevelWriter::CountDrivers() {
  std::map<int, int> others;  // drivers whose enable this level does not see
  for (const TGraphicList* list :
       {level_.Inputs.get(), level_.Devices.get(), level_.Tags.get(), level_.Outputs.get()}) {
    for (const TSerialize* item : *list->Items) {
      const auto* device = dynamic_cast<const TDevice*>(item);
      if (device == nullptr) continue;
      const bool contact = dynamic_cast<const TInteractiveSwitch*>(device) != nullptr;
      // Tri-state outputs whose enable this level sees: buffers, memories, and parts, which
      // say when they drive.
      const bool enabled = dynamic_cast<const TTriState*>(device) != nullptr ||
                           dynamic_cast<const TMemoryDevice*>(device) != nullptr ||
                           dynamic_cast<const TMacro*>(device) != nullptr;
      for (int i = 0; i < device->PinCount(); ++i) {
        const TPin* pin = device->Pin(i);
        if (pin->Wire == nullptr || !Drives(*device, *pin)) continue;
        const int net = nets_.Of(pin);
        ++(contact ? switches_ : staticDrivers_)[net];
        if (contact || !enabled || pin->Kind != pkTriState) ++others[net];
      }
    }
  }
  for (const auto& [net, count] : staticDrivers_) {
    if (others[net] == 0 && switches_[net] == 0) kept_[net];
  }
}

std::string TLevelWriter::Unique(const std::string& wanted) {
  const std::string base = VerilogIdentifier(wanted);
  std::string name = base;
  for (int n = 2; !names_.insert(name).second; ++n)
    name = base + "_" + std::to_string(n);
  return name;
}

std::string TLevelWriter::NetName(int net) {
  auto known = netNames_.find(net);
  if (known != netNames_.end()) return known->second;
  netOrder_.push_back(net);
  return netNames_.emplace(net, Unique("n" + std::to_string(netNames_.size() + 1))).first->second;
}

// What a reader sees: nothing drives a pin without a wire, which keeps the 0 of a reset.
std::string TLevelWriter::Read(const TPin* pin) {
  if (pin->Wire == nullptr) return "1'b0";
  const int net = nets_.Of(pin);
  return kept_.contains(net) ? KeptName(net) : NetName(net);
}

std::string TLevelWriter::KeptName(int net) {
  return NetName(net) + "_kept";
}

void TLevelWriter::DriveTriState(const TPin* pin, const std::string& data,
                                 const std::string& enable) {
  if (enable == "1'b0") return;  // unconnected: it never drives
  body_ += "  bufif1 (" + DriveNet(pin) + ", " + data + ", " + enable + ");\n";
  NoteEnable(pin, enable);
}

void TLevelWriter::NoteEnable(const TPin* pin, const std::string& enable) {
  if (pin->Wire == nullptr) return;
  const auto kept = kept_.find(nets_.Of(pin));
  if (kept != kept_.end() &&
      std::find(kept->second.begin(), kept->second.end(), enable) == kept->second.end()) {
    kept->second.push_back(enable);
  }
}

// Whether any tri-state output of a kept net drives it.
std::string TLevelWriter::Enabled(int net) const {
  std::string any;
  for (const std::string& enable : kept_.at(net))
    any += (any.empty() ? "" : " || ") + enable;
  return any.empty() ? "1'b0" : any;
}

std::string TLevelWriter::DriveNet(const TPin* pin) {
  const int net = nets_.Of(pin);
  ++drivers_[net];
  return NetName(net);
}

void TLevelWriter::Assign(const TPin* pin, const std::string& expression) {
  body_ += "  assign " + DriveNet(pin) + " = " + expression + ";\n";
}

std::string TLevelWriter::DeviceName(const TDevice& device) const {
  return CommentText(NameOf(named_, &device));
}

void TLevelWriter::Port(const std::string& declaration, const std::string& comment) {
  ports_.push_back(declaration + (comment.empty() ? "" : "  // " + comment));
}

std::string TLevelWriter::InputPort(const TDevice& device, const std::string& wanted) {
  const std::string name = Unique(wanted);
  Port("input wire " + name, DeviceName(device));
  exporter_.TopInputs.push_back({name, &device});
  return name;
}

std::string TLevelWriter::PatternPort(const TDevice& device, const std::string& wanted,
                                      const std::string& comment) {
  const std::string name = Unique(wanted);
  Port("input wire " + name, comment + ", played by the testbench");
  if (top_) {
    exporter_.TopInputs.push_back({name, &device});
    return name;
  }
  draft_.Use.PatternPorts.push_back(name);
  draft_.Use.PatternDevices.push_back(&device);
  return name;
}

TModuleDraft TLevelWriter::Write(std::string nameHint) {
  draft_.NameHint = std::move(nameHint);
  CountDrivers();
  if (!top_) WriteTags();
  for (const TSerialize* item : *level_.Inputs->Items) {
    if (const auto* device = dynamic_cast<const TDevice*>(item)) WriteInput(*device);
  }
  int position = 0;
  for (const TSerialize* item : *level_.Devices->Items) {
    ++position;
    if (const auto* device = dynamic_cast<const TDevice*>(item)) WriteDevice(*device, position);
  }
  for (const TSerialize* item : *level_.Outputs->Items) {
    if (const auto* device = dynamic_cast<const TDevice*>(item)) WriteOutput(*device);
  }

  WriteTriStateNets();

  std::string text = std::string("module ") + kModuleMark;
  if (ports_.empty()) {
    text += ";\n";
  } else {
    text += " (\n";
    for (std::size_t i = 0; i < ports_.size(); ++i) {
      std::string line = ports_[i];
      const std::size_t comment = line.find("  //");
      const std::string separator = i + 1 < ports_.size() ? "," : "";
      if (comment == std::string::npos) {
        line += separator;
      } else {
        line.insert(comment, separator);
      }
      text += "  " + line + "\n";
    }
    text += ");\n";
  }
  for (const std::string& wire : wires_)
    text += "  wire " + wire + ";\n";
  for (int net : netOrder_) {
    text += "  wire " + netNames_[net] + ";\n";
    if (kept_.contains(net)) {
      text += "  wire " + KeptName(net) + ";\n";
      if (!kept_[net].empty()) text += "  reg " + NetName(net) + "_last = 1'b0;\n";
    }
  }
  for (int net : netOrder_) {
    // Nothing drives it: it keeps the 0 of a reset.
    if (drivers_[net] == 0) text += "  assign " + netNames_[net] + " = 1'b0;\n";
  }
  text += body_ + "endmodule\n\n";
  draft_.Text = std::move(text);
  return std::move(draft_);
}

// A net that only tri-state outputs of this level drive shows what drives it, and while nothing
// does, the value it had at the end of the last step that drove it, as Velmora's nets keep
// theirs. A tri-state tag hands out what drives the inside, high impedance while nothing does.
void TLevelWriter::WriteTriStateNets() {
  for (const auto& [port, driven, pin] : triStateTags_) {
    // Unwired, nothing inside drives it; driven by more than tri-state outputs, always.
    const int net = nets_.Of(pin);
    const bool kept = pin->Wire != nullptr && kept_.contains(net);
    const std::string on = pin->Wire == nullptr ? "1'b0" : kept ? Enabled(net) : "1'b1";
    body_ += "  assign " + driven + " = " + on + ";\n";
    body_ += "  assign " + port + " = " + driven + " ? " + Read(pin) + " : 1'bz;\n";
  }
  for (const auto& [net, enables] : kept_) {
    if (!netNames_.contains(net)) continue;
    const std::string kept = KeptName(net);
    const std::string last = NetName(net) + "_last";
    names_.insert(kept);
    names_.insert(last);
    if (enables.empty()) {
      body_ += "  assign " + kept + " = 1'b0;\n";
      continue;
    }
    body_ +=
        "  assign " + kept + " = (" + Enabled(net) + ") ? " + NetName(net) + " : " + last + ";\n";
    body_ += "  always @(posedge " + CapturePort() + ")\n    if (" + Enabled(net) + ") " + last +
             " <= " + NetName(net) + ";\n";
  }
}

// The ports of a sub-macro's module, one per outline pin whose tag carries values.
void TLevelWriter::WriteTags() {
  for (int i = 0; i < level_.PinCount(); ++i) {
    const auto* outline = dynamic_cast<const TMacroPin*>(level_.Pin(i));
    const TTagDevice* tag = outline != nullptr ? level_.FindTagOfPin(outline) : nullptr;
    if (tag == nullptr || tag->Direction == TTagDevice::tdNone ||
        tag->Direction > TTagDevice::tdTriState) {
      continue;
    }
    const std::string label = tag->LabelText().Text;
    const std::string name = Unique("pin" + (label.empty() ? std::to_string(i + 1) : label));
    std::string driven;
    switch (tag->Direction) {
      case TTagDevice::tdInput:
        Port("input wire " + name, "");
        Assign(tag->GetPin(), name);
        break;
      case TTagDevice::tdOutput:
        Port("output wire " + name, "");
        body_ += "  assign " + name + " = " + Read(tag->GetPin()) + ";\n";
        break;
      default:
        driven = Unique(name + "_driven");
        Port("output wire " + name, "tri-state");
        Port("output wire " + driven, "high while the inside drives " + name);
        triStateTags_.push_back({name, driven, tag->GetPin()});
        break;
    }
    draft_.Use.Ports.push_back({i, name, driven});
  }
}

void TLevelWriter::WriteInput(const TDevice& device) {
  const TPin* out = device.Pin(0);
  if (dynamic_cast<const TGround*>(&device) != nullptr) {
    Assign(out, "1'b0");
  } else if (dynamic_cast<const TSupply*>(&device) != nullptr) {
    Assign(out, "1'b1");
  } else if (const auto* input = dynamic_cast<const TInteractiveInput*>(&device)) {
    if (top_) {
      Assign(out, InputPort(device, NameOf(named_, &device)));
    } else if (input->PulseMode) {
      Assign(out, PatternPort(device, NameOf(named_, &device), DeviceName(device)));
    } else {
      Assign(out, input->UserState != 0 ? "1'b1" : "1'b0");
    }
  } else if (dynamic_cast<const TSeqInputDevice*>(&device) != nullptr) {
    Assign(out, PatternPort(device, NameOf(named_, &device), DeviceName(device)));
  } else {
    throw ENoVerilogForm("'" + DeviceName(device) + "' (" + device.ClassName() +
                         ") is an input device that has no Verilog form");
  }
}

void TLevelWriter::WriteDevice(const TDevice& device, int position) {
  if (const auto* gate = dynamic_cast<const TGateDevice*>(&device)) {
    WriteGate(*gate);
  } else if (dynamic_cast<const TTriState*>(&device) != nullptr) {
    DriveTriState(device.Pin(1), Read(device.Pin(0)), Read(device.Pin(2)));
  } else if (const auto* clocked = dynamic_cast<const TClockedFlipFlop*>(&device)) {
    WriteClockedFlipFlop(*clocked, position);
  } else if (const auto* rs = dynamic_cast<const TRSFlipFlop*>(&device)) {
    WriteRSFlipFlop(*rs, position);
  } else if (const auto* contact = dynamic_cast<const TInteractiveSwitch*>(&device)) {
    WriteSwitch(*contact);
  } else if (const auto* memory = dynamic_cast<const TMemoryDevice*>(&device)) {
    WriteMemory(*memory, position);
  } else if (const auto* macro = dynamic_cast<const TMacro*>(&device)) {
    WriteInstance(*macro, position);
  } else {
    throw ENoVerilogForm("'" + DeviceName(device) + "' (" + device.ClassName() +
                         ") is a device that has no Verilog form");
  }
}

void TLevelWriter::WriteGate(const TGateDevice& gate) {
  static constexpr std::array kPrimitives = {"and", "nand", "or", "nor", "xor", "xnor"};
  const std::optional<TGateFamily> family = FamilyOf(gate);
  std::string line = "  ";
  line += family ? kPrimitives[static_cast<std::size_t>(*family)] : "not";
  line += " (" + DriveNet(gate.Pin(0));
  // The inverter reads one input, XOR and XNOR two, the others every input pin.
  const int inputs = !family ? 1
                     : *family == TGateFamily::Xor || *family == TGateFamily::Xnor
                         ? 2
                         : gate.PinCount() - 1;
  for (int i = 1; i <= inputs; ++i)
    line += ", " + Read(gate.Pin(i));
  body_ += line + ");\n";
}

// As in Velmora, a master and a slave. The outputs are worked out afresh from the inputs while
// a step settles: preset, then clear, at once; else the slave m while the clock is high (D) or
// low (JK); else what they were when the last step ended. At the end of each step (the rising
// edge of the capture port) the outputs are kept, and the slave takes D while the clock is low,
// or J and K while it is high, or the level that preset or clear forces. Keeping state only
// between steps, as Velmora does, spares it the glitches of inputs that change together.
void TLevelWriter::WriteClockedFlipFlop(const TClockedFlipFlop& flipFlop, int position) {
  if (Unconnected(flipFlop)) return;
  const bool isD = dynamic_cast<const TDFlipFlop*>(&flipFlop) != nullptr;
  const std::string r = Unique((isD ? "dff" : "jkff") + std::to_string(position));
  const std::string q = r + "_q", qn = r + "_qn", m = r + "_m", mn = r + "_mn";
  for (const std::string& name : {q, qn, m, mn})
    names_.insert(name);
  const std::string clock = Read(flipFlop.Pin(TClockedFlipFlop::ClockPin));
  const std::string clear = Read(flipFlop.Pin(TClockedFlipFlop::ClearPin));
  const std::string preset = Read(flipFlop.Pin(TClockedFlipFlop::PresetPin));
  // An unconnected clock reads low for good.
  const bool stillClock = clock == "1'b0";
  const std::string low = stillClock ? "" : "!" + clock;
  const std::string high = stillClock ? "" : clock;
  // When the outputs show the slave and when it captures; "" for always, none for never.
  const std::optional<std::string> shown =
      isD ? (stillClock ? std::nullopt : std::optional(high)) : std::optional(low);
  const std::optional<std::string> captures =
      isD ? std::optional(low) : (stillClock ? std::nullopt : std::optional(high));
  TClauses capture;
  TClauses show;
  for (const auto& [input, value] : {std::pair{preset, true}, std::pair{clear, false}}) {
    if (input == "1'b0") continue;
    capture.emplace_back(input, Pair(m, mn, value, " <= "));
    show.emplace_back(input, Pair(q, qn, value, " = "));
  }
  if (captures) {
    if (isD) {
      const std::string d = Read(flipFlop.Pin(2));
      capture.emplace_back(*captures, m + " <= " + d + "; " + mn + " <= !" + d + ";");
    } else {
      const std::string j = Read(flipFlop.Pin(2));
      const std::string k = Read(flipFlop.Pin(6));
      capture.emplace_back(*captures, "if (" + j + " && " + k + ") begin\n        " + m + " <= !" +
                                          q + "; " + mn + " <= !" + qn + ";\n      end else if (" +
                                          j + ") begin\n        " + Pair(m, mn, true, " <= ") +
                                          "\n      end else if (" + k + ") begin\n        " +
                                          Pair(m, mn, false, " <= ") + "\n      end");
    }
  }
  if (shown) show.emplace_back(*shown, q + " = " + m + "; " + qn + " = " + mn + ";");
  body_ += "  // " + std::string(isD ? "D" : "JK") + " flip-flop " + DeviceName(flipFlop) + "\n";
  body_ += "  reg " + q + ", " + qn + ";\n  reg " + m + " = 1'b0, " + mn + " = 1'b1;\n";
  WriteState(q, qn, capture, show);
  Assign(flipFlop.Pin(0), q);
  Assign(flipFlop.Pin(1), qn);
}

// A flip-flop's outputs between steps: the state they were last in, which the end of each step
// renews, 0 and 1 at power-on.
void TLevelWriter::WriteState(const std::string& q, const std::string& qn, const TClauses& capture,
                              TClauses show) {
  const std::string last = q + "_last", lastBar = qn + "_last";
  names_.insert(last);
  names_.insert(lastBar);
  body_ += "  reg " + last + " = 1'b0, " + lastBar + " = 1'b1;\n";
  show.emplace_back("", q + " = " + last + "; " + qn + " = " + lastBar + ";");
  body_ += "  always @*\n" + Chain(show);
  body_ += "  always @(posedge " + CapturePort() + ") begin\n";
  if (!capture.empty()) body_ += Chain(capture);
  body_ += "    " + last + " <= " + q + "; " + lastBar + " <= " + qn + ";\n  end\n";
}

std::string TLevelWriter::CapturePort() {
  if (!draft_.Use.CapturePort.empty()) return draft_.Use.CapturePort;
  draft_.Use.CapturePort = Unique("velmora_capture");
  Port("input wire " + draft_.Use.CapturePort,
       "high at the end of each step, when the flip-flops take their inputs");
  if (top_) exporter_.TopCapture = draft_.Use.CapturePort;
  return draft_.Use.CapturePort;
}

// A flip-flop whose inputs are all unconnected shows its power-on state for good: an always
// block would have nothing to wait for.
bool TLevelWriter::Unconnected(const TFlipFlop& flipFlop) {
  for (int i = 2; i < flipFlop.PinCount(); ++i) {
    if (flipFlop.Pin(i)->Wire != nullptr) return false;
  }
  Assign(flipFlop.Pin(0), "1'b0");
  Assign(flipFlop.Pin(1), "1'b1");
  return true;
}

// Level sensitive: reset wins over set, and with neither the outputs hold.
void TLevelWriter::WriteRSFlipFlop(const TRSFlipFlop& flipFlop, int position) {
  if (Unconnected(flipFlop)) return;
  const std::string r = Unique("rsff" + std::to_string(position));
  const std::string q = r + "_q", qn = r + "_qn";
  names_.insert(q);
  names_.insert(qn);
  TClauses show;
  for (const auto& [input, value] :
       {std::pair{Read(flipFlop.Pin(2)), false}, std::pair{Read(flipFlop.Pin(3)), true}}) {
    if (input != "1'b0") show.emplace_back(input, Pair(q, qn, value, " = "));
  }
  body_ += "  // RS flip-flop " + DeviceName(flipFlop) + "\n";
  body_ += "  reg " + q + ", " + qn + ";\n";
  WriteState(q, qn, {}, show);
  Assign(flipFlop.Pin(0), q);
  Assign(flipFlop.Pin(1), qn);
}

// Closed, the switch passes the driven side to the other; open, it pulls the other side to 0.
// Which side that is must be plain from the wiring.
void TLevelWriter::WriteSwitch(const TInteractiveSwitch& contact) {
  const TPin* a = contact.Pin(0);
  const TPin* b = contact.Pin(1);
  const int netA = a->Wire != nullptr ? nets_.Of(a) : -1;
  const int netB = b->Wire != nullptr ? nets_.Of(b) : -2;
  const std::string name = "'" + DeviceName(contact) + "'";
  if ((netA >= 0 && switches_[netA] > 1) || (netB >= 0 && switches_[netB] > 1)) {
    throw ENoVerilogForm(name +
                         " is a switch joined to another switch: which side drives is only "
                         "known while the circuit runs");
  }
  const bool drivenA = netA >= 0 && staticDrivers_[netA] > 0;
  const bool drivenB = netB >= 0 && staticDrivers_[netB] > 0;
  if (drivenA && drivenB) {
    throw ENoVerilogForm(name +
                         " is a switch between two driven nets: which side drives is only "
                         "known while the circuit runs");
  }
  if (netA == netB || (!drivenA && !drivenB)) return;  // passes nothing
  const std::string control = top_ ? InputPort(contact, NameOf(named_, &contact))
                                   : (contact.ContactClosed ? "1'b1" : "1'b0");
  const TPin* from = drivenA ? a : b;
  const TPin* to = drivenA ? b : a;
  body_ += "  // switch " + DeviceName(contact) + "\n";
  Assign(to, control + " ? " + Read(from) + " : 1'b0");
}

// A reg array loaded from its file; selected (chip select low) it drives the data lines for a
// read, and a RAM whose read/write line is low takes them at the end of the step.
void TLevelWriter::WriteMemory(const TMemoryDevice& memory, int position) {
  const int address = memory.AddressLines();
  const int data = memory.DataLines();
  const std::string r = Unique((memory.IsRAM() ? "ram" : "rom") + std::to_string(position));
  const std::string addr = r + "_address", word = r + "_word", reading = r + "_reading";
  for (const std::string& name : {addr, word, reading})
    names_.insert(name);
  std::string addressBits;
  for (int i = 0; i < address; ++i)
    addressBits += (i > 0 ? ", " : "") + Read(memory.Pin(i));
  std::string dataBits;
  for (int i = 0; i < data; ++i)
    dataBits += (i > 0 ? ", " : "") + Read(memory.Pin(address + i));
  const std::string select = Read(memory.Pin(address + data));
  const std::string readWrite = memory.IsRAM() ? Read(memory.Pin(address + data + 1)) : "1'b1";
  const std::string top = std::to_string(data - 1);
  body_ += "  // " + std::string(memory.IsRAM() ? "RAM " : "ROM ") + DeviceName(memory) + "\n";
  body_ += "  reg [" + top + ":0] " + r + " [0:" + std::to_string(memory.WordCount() - 1) + "];\n";
  body_ += "  initial $readmemh(\"" + MemoryMark(static_cast<int>(draft_.Memories.size())) +
           "\", " + r + ");\n";
  body_ += "  wire [" + std::to_string(address - 1) + ":0] " + addr + " = {" + addressBits + "};\n";
  body_ += "  wire [" + top + ":0] " + word + " = " + r + "[" + addr + "];\n";
  body_ += "  wire " + reading + " = !" + select + " && " + readWrite + ";\n";
  if (memory.IsRAM()) {
    // Velmora writes the word while the step settles; what stays is the data the step settles
    // on, written here when it ends.
    body_ += "  always @(posedge " + CapturePort() + ")\n    if (!" + select + " && !" + readWrite +
             ") " + r + "[" + addr + "] <= {" + dataBits + "};\n";
  }
  for (int bit = 0; bit < data; ++bit) {
    DriveTriState(memory.Pin(address + data - 1 - bit), word + "[" + std::to_string(bit) + "]",
                  reading);
  }
  std::string contents;
  char line[8];
  for (std::uint16_t value : memory.Contents()) {
    const unsigned mask = data >= 16 ? 0xFFFFu : (1u << data) - 1;
    std::snprintf(line, sizeof line, "%x\n", value & mask);
    contents += line;
  }
  draft_.Memories.push_back(std::move(contents));
}

void TLevelWriter::WriteInstance(const TMacro& macro, int position) {
  const TModuleUse use = exporter_.Module(macro, false, MacroName(macro));
  const std::string instance = Unique("u" + std::to_string(position));
  std::vector<std::string> connections;
  for (const auto& [index, port, driven] : use.Ports) {
    const auto* outline = static_cast<const TMacroPin*>(macro.Pin(index));
    const TTagDevice* tag = macro.FindTagOfPin(outline);
    if (!driven.empty()) {
      // The part's tri-state output, which drives its net like a tri-state buffer.
      const std::string on = Unique(instance + "_" + driven);
      wires_.push_back(on);
      connections.push_back("." + driven + "(" + on + ")");
      NoteEnable(outline, on);
    }
    connections.push_back(
        "." + port + "(" +
        (tag->Direction == TTagDevice::tdInput ? Read(outline) : DriveNet(outline)) + ")");
  }
  if (!use.CapturePort.empty()) {
    connections.push_back("." + use.CapturePort + "(" + CapturePort() + ")");
  }
  for (std::size_t i = 0; i < use.PatternPorts.size(); ++i) {
    const std::string mine =
        PatternPort(*use.PatternDevices[i], instance + "_" + use.PatternPorts[i],
                    use.PatternPorts[i] + " of " + instance);
    connections.push_back("." + use.PatternPorts[i] + "(" + mine + ")");
  }
  body_ += "  // macro " + DeviceName(macro) + "\n  " + use.Module + " " + instance + " (";
  for (std::size_t i = 0; i < connections.size(); ++i)
    body_ += (i > 0 ? ", " : "") + connections[i];
  body_ += ");\n";
}

void TLevelWriter::WriteOutput(const TDevice& device) {
  if (!top_) return;  // shows nothing outside its level
  const std::string name = NameOf(named_, &device);
  if (dynamic_cast<const TLEDDevice*>(&device) != nullptr) {
    const std::string port = Unique(name);
    Port("output wire " + port, DeviceName(device));
    exporter_.TopOutputs.push_back({port, &device});
    body_ += "  assign " + port + " = " + Read(device.Pin(0)) + ";\n";
  } else if (dynamic_cast<const TLEDSegmentDevice*>(&device) != nullptr) {
    const std::string base = Unique(name);
    exporter_.TopOutputs.push_back({base, &device});
    for (int i = 0; i < TLEDSegmentDevice::SegmentCount; ++i) {
      const std::string port = base + "_" + static_cast<char>('a' + i);
      names_.insert(port);
      Port("output wire " + port, DeviceName(device) + ", segment " + static_cast<char>('a' + i));
      body_ += "  assign " + port + " = " + Read(device.Pin(i)) + ";\n";
    }
  } else if (const auto* display = dynamic_cast<const TNumericDevice*>(&device)) {
    const std::string port = Unique(name);
    Port("output wire [" + std::to_string(display->LineCount - 1) + ":0] " + port,
         DeviceName(device));
    exporter_.TopOutputs.push_back({port, &device});
    std::string lines;
    for (int i = display->LineCount - 1; i >= 0; --i)
      lines += Read(device.Pin(i)) + (i > 0 ? ", " : "");
    body_ += "  assign " + port + " = {" + lines + "};\n";
  } else {
    throw ENoVerilogForm("'" + DeviceName(device) + "' (" + device.ClassName() +
                         ") is an output device that has no Verilog form");
  }
}

}  // namespace

std::string VerilogIdentifier(const std::string& text) {
  std::string name;
  for (char c : text) {
    const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
    const bool digit = c >= '0' && c <= '9';
    name += letter || digit ? c : '_';
  }
  if (name.empty() || (name[0] >= '0' && name[0] <= '9')) name.insert(0, "_");
  if (kKeywords.find(" " + name + " ") != std::string_view::npos) name += '_';
  return name;
}

TVerilogDesign ExportVerilog(const TMacro& level, const std::string& name,
                             const std::string& memoryStem, bool asPart) {
  TExporter exporter(memoryStem);
  TVerilogDesign design;
  design.TopModule = exporter.Module(level, !asPart, name).Module;
  design.Text = exporter.Text();
  design.MemoryFiles = exporter.MemoryFiles();
  design.Inputs = std::move(exporter.TopInputs);
  design.Outputs = std::move(exporter.TopOutputs);
  design.CapturePort = exporter.TopCapture;
  return design;
}

}  // namespace velmora
