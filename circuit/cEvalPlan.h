#pragma once

// cEvalPlan.h: TEvalPlan, the compiled plan of a macro's loop, and TOpRun and TPinIo, what the
// logic of a device runs on.
//
// The plan is built from a macro's lists and nets, and built again when a list or the wiring
// changes. Gates and flip-flops (devices that give TDeviceOps) run from it: a small record each,
// reading their inputs through pointers and driving their outputs into a table of nets. A net
// that one such device or one source drives and only such devices and indicators read is a
// compiled net: its value lives in one array, and a change wakes exactly the devices that read it,
// so that a pass runs only what an input change can affect. Every other net stays in its objects,
// walked pin by pin as before, and every other device runs through its Calculate in every pass.
//
// The values of compiled nets reach the indicators' pins after every loop (ShowIndicators), and
// the other pins and wires only when the macro's owner asks (WriteBack), for the nets touched
// since.

#include <bit>
#include <cstdint>
#include <vector>

#include "circuit/cDevice.h"

namespace velmora {

class TMacro;
class TTagDevice;
class TOpRun;

inline constexpr int kMaxOpInputs = 5;
inline constexpr int kMaxOpOutputs = 2;

// A device's logic as the compiled loop runs it. Calculate: true when a pin value changed;
// SetSlaveInputs: true when the device took in new state.
using TOpFn = bool (*)(TOpRun& run);

// What a device that the compiled loop runs itself gives it. The device's pins are its outputs
// first (Outputs of them, of the output kind), then its inputs (of the input kind).
struct TDeviceOps {
  int Outputs;
  TOpFn Calculate;
  TOpFn SetSlaveInputs = nullptr;  // clocked devices
  // Running it again may change something even when no input did (a latch told to set and
  // reset at once flips twice in every evaluation): the loop runs it in every pass.
  bool EveryPass = false;
};

// A device's own pins as its logic sees them in Calculate: the outputs first, then the inputs,
// the order in which TOpRun shows them in the compiled loop.
class TPinIo {
 public:
  TPinIo(TDevice& device, int outputs) : device_(device), outputs_(outputs) {}

  int InputCount() const { return device_.PinCount() - outputs_; }
  bool In(int i) const { return (InValue(i) & 1) != 0; }
  std::int32_t InValue(int i) const { return device_.Pin(outputs_ + i)->Value; }
  std::int32_t Out(int o) const { return device_.Pin(o)->Value; }
  bool Drive(int o, std::int32_t value) { return device_.Pin(o)->SetValue(&device_, value); }

 private:
  TDevice& device_;
  int outputs_;
};

// An output of a compiled device: a compiled net, or a pin whose net stays in its objects.
struct TOutRef {
  TPin* Pin = nullptr;
  std::uint32_t Net = 0;
};

// One device of the loop, in list order.
struct TCompiledOp {
  TOpFn Run = nullptr;  // none: the device runs through its Calculate
  TOpFn Capture = nullptr;
  TDevice* Device = nullptr;
  const std::int32_t* In[kMaxOpInputs] = {};
  std::int32_t Seen[kMaxOpInputs] = {};  // inputs from object nets, as it last ran on them
  TOutRef Out[kMaxOpOutputs];
  std::uint8_t Inputs = 0;
  std::uint8_t ObjectInputs = 0;  // bit i: input i is read from a net kept in its objects
  bool Stale = true;              // must run at its next visit
  bool AlwaysRun = false;         // runs at every visit
  bool AlwaysVisit = false;       // visited in every pass, to run or to look at its inputs
};

// A net that one compiled device or one source drives and only compiled devices and indicators
// read.
struct TCompiledNet {
  TPin* DriverPin = nullptr;
  TDevice* Source = nullptr;  // the source that drives it, or none: a compiled device does
  std::uint32_t DriverOp = 0;
  std::int32_t DriverValue = 0;  // the driving pin's own value; the array holds the others'
  std::uint32_t FirstPin = 0, PinCount = 0;  // the other pins
  std::uint32_t FirstWire = 0, WireCount = 0;
  std::uint32_t FirstReader = 0, ReaderCount = 0;
  bool HasWire = false;
  bool Fresh = true;  // its wires may not all hold its value yet: the first walk writes them
  bool Queued = false;
};

// The typed view of a macro's lists and the compiled form of its loop.
class TEvalPlan {
 public:
  std::vector<TDevice*> Devices;  // the devices of Devices, in order (annotations left out)
  // Devices with tri-state outputs that may fight over a net: buffers, memories, and sub-macros,
  // whose outline pins take their kinds from the tags inside and whose insides may fight too.
  struct TFighter {
    TDevice* Device;
    TMacro* Macro;  // the device as a sub-macro, or none
  };
  std::vector<TFighter> TriStates;
  std::vector<TMacro*> SubMacros;
  std::vector<TTagDevice*> Tags;
  std::vector<TInputDevice*> Inputs;
  std::vector<TOutputDevice*> Outputs;
  std::vector<TWire*> Wires;
  std::vector<TSolder*> Solders;

  // True while nothing the plan was built from has changed.
  bool Fits(const TMacro& macro);
  // Builds the plan from the macro's lists and nets, taking the values the pins hold; with
  // `compile` false every device runs through its Calculate and every net stays in its objects.
  void Build(const TMacro& macro, bool compile);

  // Clears the visited marks of the nets kept in objects: all of them before a step's sources,
  // and before each later pass those that a device of the loop or a tag may walk or look at.
  void ClearAllMarks();
  void ClearPassMarks();
  // Takes in the values the sources gave the nets compiled for them, after the sources ran.
  void TakeSources();
  // Forgets the drivers of the devices of Devices, for a new step: at once where the loop reads
  // them, and for compiled nets as they are written back.
  void ClearDrivers();
  // One pass over the devices in list order. A compiled device runs only when an input, or its
  // state, changed since it last ran; every other device runs. report(device, result) sees what
  // each device that ran reported, when it reported anything, and ends the pass by returning
  // true. True when a compiled device changed a value, whatever was reported after it.
  template <class Report>
  bool RunPass(bool first, Report&& report);
  // The clocked devices take in their inputs, after the loop.
  void CaptureClocked();
  // Takes the values of the pins again after something set them (a reset) and runs every
  // compiled device at the next pass.
  void Reload();
  // Gives the indicators' pins on compiled nets their values and drivers, before they look.
  void ShowIndicators();
  // Writes the values and drivers of the compiled nets to their pins and wires.
  void WriteBack();

  // Every device of the level gives the same result on the same inputs, and no net has two
  // drivers that give way to each other: compiled gates and flip-flops, sources, indicators,
  // sub-macros, and tags that carry a value in or out, each input tag alone on its net. No
  // tri-state output, switch, memory or device that runs in every pass.
  bool PureLevel() const { return pure_; }
  // A device of the level has a tri-state pin (a sub-macro, one of its outline pins).
  bool HasTriStatePins() const { return triStatePins_; }
  // A clocked device took in new state when the loop last ended.
  bool CapturedChange() const { return capturedChange_; }
  // The devices run so far, through their compiled logic or their Calculate, for the counts of
  // the benchmarks.
  std::uint64_t Evaluations() const { return evaluations_; }

 private:
  friend class TOpRun;

  bool Evaluate(TCompiledOp& op, EvalResult& result);
  bool TakeObjectInputs(TCompiledOp& op);
  void Wake(std::uint32_t op) {
    ops_[op].Stale = true;
    pending_[op >> 6] |= std::uint64_t{1} << (op & 63);
  }
  bool DriveNet(std::uint32_t net, std::int32_t value, bool walk);
  TDevice* DriverOf(const TCompiledNet& net) const {
    if (net.Source != nullptr) return sourcesRan_ ? net.Source : nullptr;
    return static_cast<int>(net.DriverOp) <= reach_ ? ops_[net.DriverOp].Device : nullptr;
  }
  void WriteDrivers(const TCompiledNet& net);

  // The phases of Build, in its order. TBuild holds what they find out on the way.
  struct TBuild;
  struct TNetParts;
  void BuildLists(const TMacro& macro);
  void RecordVersions(const TMacro& macro, bool compile);
  void PlanDevices(TBuild& build, bool compile);
  void MarkLevelPins(TBuild& build) const;
  void ClearNets();
  static std::vector<TNetParts> CollectNets(const std::vector<TWire*>& wires);
  void PlanNets(TBuild& build, bool compile);
  void AddNet(TBuild& build, TPin* driver, const TNetParts* parts);
  void KeepInObjects(const TNetParts& parts, bool walked);
  void ConnectOutputs(TBuild& build, TCompiledOp& op);
  void ConnectInputs(TBuild& build, std::uint32_t index);
  void ListReaders(const TBuild& build);
  void Start();

  std::vector<TCompiledOp> ops_;        // one per device of Devices
  std::vector<TDevice*> fallback_;      // the devices of Devices that run through Calculate
  std::vector<std::uint64_t> pending_;  // ops to visit, a bit each
  std::vector<std::uint32_t> clocked_;  // ops that take in their inputs after the loop
  std::vector<TCompiledNet> nets_;
  std::vector<std::int32_t> values_;  // of the compiled nets
  std::vector<TPin*> netPins_;
  std::vector<TWire*> netWires_;
  std::vector<std::uint32_t> readers_;
  std::vector<std::uint32_t> queued_;  // nets whose pins and wires wait to be written
  std::vector<TPin*> objectPins_;      // compiled devices' pins off compiled nets
  std::vector<std::pair<TPin*, std::uint32_t>> indicatorPins_;  // on compiled nets
  std::vector<bool*> allMarks_;
  std::vector<bool*> passMarks_;
  std::vector<std::uint32_t> sourceNets_;
  // The first wires of the sources' pins on compiled nets, marked before the sources run so that
  // a source sets only its own pin: the plan carries the value on.
  std::vector<bool*> sourceMarks_;
  // Drivers: the compiled devices up to this one ran since drivers were last forgotten.
  int reach_ = -1;
  int writtenReach_ = -2;
  // The sources ran since drivers were last forgotten.
  bool sourcesRan_ = false;
  bool writtenSourcesRan_ = false;

  bool compiled_ = false;
  bool pure_ = false;
  bool triStatePins_ = false;
  bool capturedChange_ = false;
  std::uint64_t evaluations_ = 0;
  std::uint64_t listsSeen_ = 0;
  std::uint64_t wiring_ = 0;
  std::uint64_t versions_[6] = {};
  std::vector<std::uint64_t> pinVersions_;  // of every device's pin list, in build order
};

// What a compiled device's logic sees of it: its inputs and outputs in the order TPinIo gives
// them, and the device itself for its state.
class TOpRun {
 public:
  TOpRun(TEvalPlan& plan, TCompiledOp& op) : plan_(plan), op_(op) {}

  int InputCount() const { return op_.Inputs; }
  bool In(int i) const { return (*op_.In[i] & 1) != 0; }
  std::int32_t InValue(int i) const { return *op_.In[i]; }
  std::int32_t Out(int o) const {
    const TOutRef& out = op_.Out[o];
    return out.Pin != nullptr ? out.Pin->Value : plan_.nets_[out.Net].DriverValue;
  }
  // As TPin::SetValue: the first drive of an output in one run walks its net, a second one in
  // the same run sets only the pin (the net was reached in this pass).
  bool Drive(int o, std::int32_t value) {
    const TOutRef& out = op_.Out[o];
    if (out.Pin != nullptr) return out.Pin->SetValue(op_.Device, value);
    const bool walk = !walked_[o];
    walked_[o] = true;
    return plan_.DriveNet(out.Net, value, walk);
  }
  template <class T>
  T& Device() const {
    return static_cast<T&>(*op_.Device);
  }

 private:
  TEvalPlan& plan_;
  TCompiledOp& op_;
  bool walked_[kMaxOpOutputs] = {};
};

inline bool TEvalPlan::DriveNet(std::uint32_t index, std::int32_t value, bool walk) {
  TCompiledNet& net = nets_[index];
  bool changed = net.DriverValue != value;
  bool touched = changed;
  net.DriverValue = value;
  if (walk && net.HasWire) {
    std::int32_t& held = values_[index];
    touched = touched || held != value || net.Fresh;
    net.Fresh = false;
    if (held != value) {
      held = value;
      changed = changed || net.PinCount > 0;
      for (std::uint32_t r = 0; r < net.ReaderCount; ++r)
        Wake(readers_[net.FirstReader + r]);
    }
  }
  if (touched && !net.Queued) {
    net.Queued = true;
    queued_.push_back(index);
  }
  return changed;
}

inline bool TEvalPlan::Evaluate(TCompiledOp& op, EvalResult& result) {
  if (op.Run == nullptr) {
    ++evaluations_;
    op.Device->Calculate(result);
    return result.Changed || result.RaceCondition || result.BusContention;
  }
  const bool moved = op.ObjectInputs != 0 && TakeObjectInputs(op);
  if (!op.Stale && !moved) return false;
  op.Stale = op.AlwaysRun;
  ++evaluations_;
  TOpRun run(*this, op);
  result.Changed = op.Run(run);
  return result.Changed;
}

template <class Report>
bool TEvalPlan::RunPass(bool first, Report&& report) {
  // A compiled device reports only a change, which the next report overwrites and which never
  // ends the pass: the last one after every other report is the one told.
  const TCompiledOp* lastChanged = nullptr;
  bool compiledChanged = false;
  for (std::size_t word = 0; word < pending_.size(); ++word) {
    std::uint64_t passed = 0;  // this word's bits up to the op being visited
    for (;;) {
      const std::uint64_t bits = pending_[word] & ~passed;
      if (bits == 0) break;
      const std::uint64_t bit = bits & (~bits + 1);
      passed |= bit | (bit - 1);
      const std::size_t index = word * 64 + static_cast<std::size_t>(std::countr_zero(bits));
      TCompiledOp& op = ops_[index];
      if (!op.AlwaysVisit) pending_[word] &= ~bit;
      EvalResult result;
      if (!Evaluate(op, result)) continue;
      if (op.Run != nullptr) {
        lastChanged = &op;
        compiledChanged = true;
        continue;
      }
      lastChanged = nullptr;
      if (report(op.Device, result)) {
        if (first && static_cast<int>(index) > reach_) reach_ = static_cast<int>(index);
        return compiledChanged;
      }
    }
  }
  if (lastChanged != nullptr) {
    EvalResult changed;
    changed.Changed = true;
    report(lastChanged->Device, changed);
  }
  if (first) reach_ = static_cast<int>(ops_.size());
  return compiledChanged;
}

}  // namespace velmora
