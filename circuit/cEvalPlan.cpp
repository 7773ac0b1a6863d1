#include "circuit/cEvalPlan.h"

#include <algorithm>
#include <array>
#include <unordered_map>

#include "circuit/cMacro.h"
#include "circuit/cTagDevice.h"

namespace velmora {

namespace {

template <class T>
void TypedItems(const TGraphicList& list, std::vector<T*>& into) {
  into.clear();
  for (TSerialize* item : *list.Items)
    into.push_back(static_cast<T*>(item));
}

bool HasTriStatePin(const TDevice& device) {
  for (int i = 0; i < device.PinCount(); ++i) {
    if (device.Pin(i)->Kind == pkTriState) return true;
  }
  return false;
}

// The operations the loop runs a device of Devices by, when its pins are the ones they index:
// outputs first, then inputs, within the record's limits. None: it runs through Calculate.
const TDeviceOps* CompiledOps(const TDevice& device) {
  const TDeviceOps* ops = device.Ops();
  if (ops == nullptr || (device.Clocked && ops->SetSlaveInputs == nullptr)) return nullptr;
  const int inputs = device.PinCount() - ops->Outputs;
  if (ops->Outputs < 1 || ops->Outputs > kMaxOpOutputs || inputs < 0 || inputs > kMaxOpInputs) {
    return nullptr;
  }
  for (int i = 0; i < device.PinCount(); ++i) {
    if (device.Pin(i)->Kind != (i < ops->Outputs ? pkOutput : pkInput)) return nullptr;
  }
  return ops;
}

// What a pin of the level is to the loop.
struct TPinRole {
  int Op = -1;                // the compiled device it belongs to
  int Output = -1;            // its output number there
  int Input = -1;             // or its input number
  bool Indicator = false;     // an input of an output device, read after the loop
  TDevice* Source = nullptr;  // the source whose output it is
  bool Walked = false;        // a device of the loop or a tag may walk its net or look at its marks
  bool InputTag = false;      // the pin of a tag that carries a value into the macro
};

}  // namespace

void TEvalPlan::BuildLists(const TMacro& macro) {
  Devices.clear();
  TriStates.clear();
  SubMacros.clear();
  triStatePins_ = false;
  for (TSerialize* item : *macro.Devices->Items) {
    auto* device = dynamic_cast<TDevice*>(item);
    if (device == nullptr) continue;  // annotations and drawings take no part
    Devices.push_back(device);
    auto* sub = dynamic_cast<TMacro*>(device);
    if (sub != nullptr) SubMacros.push_back(sub);
    const bool triState = HasTriStatePin(*device);
    triStatePins_ = triStatePins_ || triState;
    if (sub != nullptr || triState) TriStates.push_back({device, sub});
  }
  TypedItems(*macro.Tags, Tags);
  TypedItems(*macro.Inputs, Inputs);
  TypedItems(*macro.Outputs, Outputs);
  TypedItems(*macro.Wires, Wires);
  TypedItems(*macro.Solders, Solders);
}

bool TEvalPlan::Fits(const TMacro& macro) {
  if (wiring_ != WiringVersion() || compiled_ != macro.Compiled) return false;
  const std::uint64_t latest = TSerializeList::LatestVersion();
  if (listsSeen_ == latest) return true;
  // Some list changed somewhere: was it one of this level's, or a pin list of its devices?
  const std::array<TGraphicList*, 6> lists = macro.ListsInFileOrder();
  for (std::size_t i = 0; i < lists.size(); ++i) {
    if (versions_[i] != lists[i]->Items->Version()) return false;
  }
  std::size_t next = 0;
  for (const TGraphicList* list : lists) {
    for (TSerialize* item : *list->Items) {
      if (auto* device = dynamic_cast<TDevice*>(item)) {
        if (next == pinVersions_.size() || pinVersions_[next++] != device->Pins->Items->Version())
          return false;
      }
    }
  }
  listsSeen_ = latest;
  return true;
}

// A net of the level as the wires and joints reached from one another, with the pins at their
// ends; pins without a wire are nets of their own.
struct TEvalPlan::TNetParts {
  std::vector<TPin*> Pins;
  std::vector<TWire*> Wires;
  std::vector<TSolder*> Joints;
};

struct TEvalPlan::TBuild {
  std::unordered_map<const TPin*, TPinRole> Roles;
  bool Pure = true;  // what PureLevel tells, as found so far
  std::unordered_map<const TPin*, std::uint32_t> CompiledNetOf;
  std::vector<std::vector<std::uint32_t>> Readers;  // of each compiled net, in op order

  // The driver of a net the loop can compile, or none. Compiled: one compiled output or source
  // output, every other pin an input of a compiled device or of an indicator, all of them
  // holding one value. A source's value must enter the net through the wire its pin walks.
  TPin* CompiledDriver(const TNetParts& parts) {
    TPin* driver = nullptr;
    const TPin* other = nullptr;
    for (TPin* pin : parts.Pins) {
      const TPinRole& role = Roles[pin];
      if (role.Output >= 0 || role.Source != nullptr) {
        if (driver != nullptr) return nullptr;
        driver = pin;
      } else if (role.Input >= 0 || role.Indicator) {
        if (other != nullptr && other->Value != pin->Value) return nullptr;
        other = pin;
      } else {
        return nullptr;
      }
    }
    if (driver != nullptr && Roles[driver].Source != nullptr &&
        std::find(parts.Wires.begin(), parts.Wires.end(), driver->Wire) == parts.Wires.end()) {
      return nullptr;
    }
    return driver;
  }

  // A value carried in by an input tag meets another driver on the net.
  bool DrivenAgainstAnInputTag(const TNetParts& parts) {
    bool inputTag = false;
    bool driver = false;
    for (const TPin* pin : parts.Pins) {
      const TPinRole& role = Roles[pin];
      inputTag = inputTag || role.InputTag;
      driver = driver || pin->Kind == pkOutput || pin->Kind == pkTriState || role.Source != nullptr;
    }
    return inputTag && driver;
  }

  // A device of the loop or a tag may walk the net or look at its marks.
  bool Walked(const TNetParts& parts) {
    return std::any_of(parts.Pins.begin(), parts.Pins.end(), [&](const TPin* pin) {
      const TPinRole& role = Roles[pin];
      return role.Walked || role.Output >= 0;
    });
  }
};

void TEvalPlan::Build(const TMacro& macro, bool compile) {
  BuildLists(macro);
  RecordVersions(macro, compile);
  TBuild build;
  PlanDevices(build, compile);
  MarkLevelPins(build);
  ClearNets();
  PlanNets(build, compile);
  // The nets are all there before anything points into their values.
  for (std::size_t i = 0; i < ops_.size(); ++i) {
    if (ops_[i].Run == nullptr) continue;
    ConnectOutputs(build, ops_[i]);
    ConnectInputs(build, static_cast<std::uint32_t>(i));
  }
  ListReaders(build);
  Start();
  pure_ = compile && build.Pure && !triStatePins_;
}

// What Fits compares with.
void TEvalPlan::RecordVersions(const TMacro& macro, bool compile) {
  compiled_ = compile;
  wiring_ = WiringVersion();
  listsSeen_ = TSerializeList::LatestVersion();
  const std::array<TGraphicList*, 6> lists = macro.ListsInFileOrder();
  pinVersions_.clear();
  for (std::size_t i = 0; i < lists.size(); ++i) {
    versions_[i] = lists[i]->Items->Version();
    for (TSerialize* item : *lists[i]->Items) {
      if (auto* device = dynamic_cast<TDevice*>(item))
        pinVersions_.push_back(device->Pins->Items->Version());
    }
  }
}

// The devices of the loop, and what their pins are to it.
void TEvalPlan::PlanDevices(TBuild& build, bool compile) {
  ops_.assign(Devices.size(), TCompiledOp{});
  clocked_.clear();
  for (std::size_t i = 0; i < Devices.size(); ++i) {
    TDevice* device = Devices[i];
    TCompiledOp& op = ops_[i];
    op.Device = device;
    const TDeviceOps* ops = compile ? CompiledOps(*device) : nullptr;
    const bool subMacro = dynamic_cast<TMacro*>(device) != nullptr;
    if ((ops == nullptr && !subMacro) || (ops != nullptr && ops->EveryPass)) build.Pure = false;
    if (device->Clocked) clocked_.push_back(static_cast<std::uint32_t>(i));
    if (ops == nullptr) {
      op.AlwaysRun = op.AlwaysVisit = true;
      for (int p = 0; p < device->PinCount(); ++p)
        build.Roles[device->Pin(p)].Walked = true;
      continue;
    }
    op.Run = ops->Calculate;
    op.Capture = ops->SetSlaveInputs;
    op.AlwaysRun = op.AlwaysVisit = ops->EveryPass;
    op.Inputs = static_cast<std::uint8_t>(device->PinCount() - ops->Outputs);
    for (int p = 0; p < device->PinCount(); ++p) {
      TPinRole& role = build.Roles[device->Pin(p)];
      role.Op = static_cast<int>(i);
      if (p < ops->Outputs) {
        role.Output = p;
      } else {
        role.Input = p - ops->Outputs;
      }
    }
  }
}

// What the pins of the tags, indicators and sources are to the loop.
void TEvalPlan::MarkLevelPins(TBuild& build) const {
  for (TTagDevice* tag : Tags) {
    for (int p = 0; p < tag->PinCount(); ++p) {
      TPinRole& role = build.Roles[tag->Pin(p)];
      role.Walked = true;
      role.InputTag = tag->Direction == TTagDevice::tdInput;
    }
    if (tag->Direction == TTagDevice::tdTriState) build.Pure = false;
  }
  for (TOutputDevice* output : Outputs) {
    for (int p = 0; p < output->PinCount(); ++p) {
      if (output->Pin(p)->Kind == pkInput) build.Roles[output->Pin(p)].Indicator = true;
    }
  }
  for (TInputDevice* input : Inputs) {
    for (int p = 0; p < input->PinCount(); ++p) {
      if (input->Pin(p)->Kind == pkOutput) build.Roles[input->Pin(p)].Source = input;
    }
  }
}

void TEvalPlan::ClearNets() {
  nets_.clear();
  values_.clear();
  netPins_.clear();
  netWires_.clear();
  readers_.clear();
  queued_.clear();
  objectPins_.clear();
  indicatorPins_.clear();
  allMarks_.clear();
  passMarks_.clear();
  sourceNets_.clear();
  sourceMarks_.clear();
}

std::vector<TEvalPlan::TNetParts> TEvalPlan::CollectNets(const std::vector<TWire*>& wires) {
  std::vector<TNetParts> nets;
  std::unordered_map<const TNetNode*, bool> jointsReached;
  std::unordered_map<const TWire*, bool> wiresReached;
  std::vector<TWire*> stack;
  for (TWire* first : wires) {
    if (wiresReached[first]) continue;
    TNetParts& net = nets.emplace_back();
    wiresReached[first] = true;
    stack.push_back(first);
    while (!stack.empty()) {
      TWire* wire = stack.back();
      stack.pop_back();
      net.Wires.push_back(wire);
      for (TNetNode* end : {wire->EndA, wire->EndB}) {
        if (end == nullptr) continue;
        if (!end->IsJoint()) {
          net.Pins.push_back(static_cast<TPin*>(end));
          continue;
        }
        if (jointsReached[end]) continue;
        jointsReached[end] = true;
        auto* joint = static_cast<TSolder*>(end);
        net.Joints.push_back(joint);
        for (TWire* next : {joint->WireA, joint->WireB, joint->WireC}) {
          if (next != nullptr && !wiresReached[next]) {
            wiresReached[next] = true;
            stack.push_back(next);
          }
        }
      }
    }
  }
  return nets;
}

// Each net of wires compiled or kept in its objects, then a net of its own for each compiled
// output without a wire.
void TEvalPlan::PlanNets(TBuild& build, bool compile) {
  for (const TNetParts& parts : CollectNets(Wires)) {
    if (build.Pure && build.DrivenAgainstAnInputTag(parts)) build.Pure = false;
    TPin* driver = compile ? build.CompiledDriver(parts) : nullptr;
    if (driver == nullptr) {
      KeepInObjects(parts, build.Walked(parts));
      continue;
    }
    if (build.Roles[driver].Source != nullptr) {
      sourceNets_.push_back(static_cast<std::uint32_t>(nets_.size()));
      sourceMarks_.push_back(&driver->Wire->Visited);
    }
    AddNet(build, driver, &parts);
  }
  for (const TCompiledOp& op : ops_) {
    if (op.Run == nullptr) continue;
    for (int o = 0; o < op.Device->PinCount() - op.Inputs; ++o) {
      if (!op.Device->Pin(o)->HasWire()) AddNet(build, op.Device->Pin(o), nullptr);
    }
  }
}

// A compiled net: its driver, the value its other pins hold, its pins and wires.
void TEvalPlan::AddNet(TBuild& build, TPin* driver, const TNetParts* parts) {
  const auto index = static_cast<std::uint32_t>(nets_.size());
  TCompiledNet& net = nets_.emplace_back();
  net.DriverPin = driver;
  net.Source = build.Roles[driver].Source;
  net.DriverOp = static_cast<std::uint32_t>(build.Roles[driver].Op);
  net.DriverValue = driver->Value;
  std::int32_t held = driver->Value;
  net.FirstPin = static_cast<std::uint32_t>(netPins_.size());
  net.FirstWire = static_cast<std::uint32_t>(netWires_.size());
  if (parts != nullptr) {
    net.HasWire = true;
    for (TPin* pin : parts->Pins) {
      build.CompiledNetOf[pin] = index;
      if (pin == driver) continue;
      held = pin->Value;
      netPins_.push_back(pin);
      if (build.Roles[pin].Indicator) indicatorPins_.emplace_back(pin, index);
    }
    netWires_.insert(netWires_.end(), parts->Wires.begin(), parts->Wires.end());
  }
  build.CompiledNetOf[driver] = index;
  net.PinCount = static_cast<std::uint32_t>(netPins_.size()) - net.FirstPin;
  net.WireCount = static_cast<std::uint32_t>(netWires_.size()) - net.FirstWire;
  values_.push_back(held);
  build.Readers.emplace_back();
}

// A net kept in its objects: its marks, cleared before the sources and, when the loop may walk
// it, before every pass.
void TEvalPlan::KeepInObjects(const TNetParts& parts, bool walked) {
  for (TWire* wire : parts.Wires) {
    allMarks_.push_back(&wire->Visited);
    if (walked) passMarks_.push_back(&wire->Visited);
  }
  for (TSolder* joint : parts.Joints) {
    allMarks_.push_back(&joint->Visited);
    if (walked) passMarks_.push_back(&joint->Visited);
  }
}

// A compiled device's outputs: into their compiled nets, or onto their pins.
void TEvalPlan::ConnectOutputs(TBuild& build, TCompiledOp& op) {
  const int outputs = op.Device->PinCount() - op.Inputs;
  for (int o = 0; o < outputs; ++o) {
    TPin* pin = op.Device->Pin(o);
    if (auto net = build.CompiledNetOf.find(pin); net != build.CompiledNetOf.end()) {
      op.Out[o].Net = net->second;
    } else {
      op.Out[o].Pin = pin;
      op.AlwaysRun = op.AlwaysVisit = true;
      objectPins_.push_back(pin);
    }
  }
}

// A compiled device's inputs: read from their compiled nets, which wake it, or from their pins.
void TEvalPlan::ConnectInputs(TBuild& build, std::uint32_t index) {
  TCompiledOp& op = ops_[index];
  const int outputs = op.Device->PinCount() - op.Inputs;
  for (int k = 0; k < op.Inputs; ++k) {
    TPin* pin = op.Device->Pin(outputs + k);
    if (auto net = build.CompiledNetOf.find(pin); net != build.CompiledNetOf.end()) {
      op.In[k] = &values_[net->second];
      std::vector<std::uint32_t>& wake = build.Readers[net->second];
      if (wake.empty() || wake.back() != index) wake.push_back(index);
      continue;
    }
    op.In[k] = &pin->Value;
    objectPins_.push_back(pin);
    if (!pin->HasWire()) continue;  // nothing drives it: only a reset changes it
    op.ObjectInputs |= static_cast<std::uint8_t>(1 << k);
    op.Seen[k] = pin->Value;
    op.AlwaysVisit = true;
  }
}

void TEvalPlan::ListReaders(const TBuild& build) {
  for (std::size_t n = 0; n < nets_.size(); ++n) {
    const std::vector<std::uint32_t>& readers = build.Readers[n];
    nets_[n].FirstReader = static_cast<std::uint32_t>(readers_.size());
    nets_[n].ReaderCount = static_cast<std::uint32_t>(readers.size());
    readers_.insert(readers_.end(), readers.begin(), readers.end());
  }
}

// Every device runs at the first pass; no driver is known yet.
void TEvalPlan::Start() {
  fallback_.clear();
  for (const TCompiledOp& op : ops_) {
    if (op.Run == nullptr) fallback_.push_back(op.Device);
  }
  pending_.assign((ops_.size() + 63) / 64, 0);
  for (std::size_t i = 0; i < ops_.size(); ++i)
    Wake(static_cast<std::uint32_t>(i));
  reach_ = -1;
  writtenReach_ = -2;
}

bool TEvalPlan::TakeObjectInputs(TCompiledOp& op) {
  bool moved = false;
  for (int k = 0; k < op.Inputs; ++k) {
    if ((op.ObjectInputs & (1 << k)) == 0 || *op.In[k] == op.Seen[k]) continue;
    op.Seen[k] = *op.In[k];
    moved = true;
  }
  return moved;
}

void TEvalPlan::ClearAllMarks() {
  for (bool* mark : allMarks_)
    *mark = false;
  for (bool* mark : sourceMarks_)
    *mark = true;
}

void TEvalPlan::TakeSources() {
  sourcesRan_ = true;
  for (std::uint32_t index : sourceNets_)
    DriveNet(index, nets_[index].DriverPin->Value, true);
}

void TEvalPlan::ClearPassMarks() {
  for (bool* mark : passMarks_)
    *mark = false;
}

void TEvalPlan::ClearDrivers() {
  for (TDevice* device : fallback_)
    device->ClearDrivers();
  for (TPin* pin : objectPins_)
    pin->Driver = nullptr;
  reach_ = -1;
  sourcesRan_ = false;
}

void TEvalPlan::CaptureClocked() {
  capturedChange_ = false;
  for (std::uint32_t index : clocked_) {
    TCompiledOp& op = ops_[index];
    if (op.Run == nullptr) {
      op.Device->SetSlaveInputs();
      continue;
    }
    TOpRun run(*this, op);
    if (op.Capture(run)) {
      Wake(index);
      capturedChange_ = true;
    }
  }
}

void TEvalPlan::Reload() {
  for (std::size_t n = 0; n < nets_.size(); ++n) {
    TCompiledNet& net = nets_[n];
    net.DriverValue = net.DriverPin->Value;
    values_[n] = net.PinCount > 0 ? netPins_[net.FirstPin]->Value : net.DriverValue;
    net.Fresh = true;
    net.Queued = false;
  }
  queued_.clear();
  for (std::size_t i = 0; i < ops_.size(); ++i)
    Wake(static_cast<std::uint32_t>(i));
}

void TEvalPlan::WriteDrivers(const TCompiledNet& net) {
  TDevice* driver = DriverOf(net);
  net.DriverPin->Driver = driver;
  for (std::uint32_t p = 0; p < net.PinCount; ++p)
    netPins_[net.FirstPin + p]->Driver = driver;
}

void TEvalPlan::ShowIndicators() {
  for (auto [pin, index] : indicatorPins_) {
    pin->Value = values_[index];
    pin->Driver = DriverOf(nets_[index]);
  }
}

void TEvalPlan::WriteBack() {
  if (writtenReach_ != reach_ || writtenSourcesRan_ != sourcesRan_) {
    for (const TCompiledNet& net : nets_)
      WriteDrivers(net);
    writtenReach_ = reach_;
    writtenSourcesRan_ = sourcesRan_;
  }
  for (std::uint32_t index : queued_) {
    TCompiledNet& net = nets_[index];
    const std::int32_t value = values_[index];
    net.DriverPin->Value = net.DriverValue;
    for (std::uint32_t p = 0; p < net.PinCount; ++p)
      netPins_[net.FirstPin + p]->Value = value;
    for (std::uint32_t w = 0; w < net.WireCount; ++w)
      netWires_[net.FirstWire + w]->Value = value;
    net.Queued = false;
  }
  queued_.clear();
}

}  // namespace velmora
