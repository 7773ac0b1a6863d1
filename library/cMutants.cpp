#include "library/cMutants.h"

#include <algorithm>
#include <functional>
#include <map>
#include <random>
#include <set>

#include "circuit/cTagDevice.h"
#include "cli/cPartBench.h"
#include "cli/cSignals.h"
#include "devices/cFlipFlop.h"
#include "devices/cinput.h"
#include "examples/cExamples.h"

namespace velmora {

namespace {

constexpr TGateFamily kFamilies[] = {TGateFamily::And, TGateFamily::Nand, TGateFamily::Or,
                                     TGateFamily::Nor, TGateFamily::Xor,  TGateFamily::Xnor};

const char* FamilyName(TGateFamily family) {
  switch (family) {
    case TGateFamily::And:
      return "an AND";
    case TGateFamily::Nand:
      return "a NAND";
    case TGateFamily::Or:
      return "an OR";
    case TGateFamily::Nor:
      return "a NOR";
    case TGateFamily::Xor:
      return "an XOR";
    case TGateFamily::Xnor:
      return "an XNOR";
  }
  return "";
}

TDevice* DeviceAt(const TMacro& part, int index) {
  return dynamic_cast<TDevice*>(part.Devices->Item(index));
}

TTagDevice* TagAt(const TMacro& part, int index) {
  return static_cast<TTagDevice*>(part.Tags->Item(index));
}

bool IsOutputTag(const TTagDevice& tag) {
  return tag.Direction == TTagDevice::tdOutput || tag.Direction == TTagDevice::tdTriState;
}

// Flip-flops and buffers tell their inputs apart; a gate's inputs are alike.
bool PinsDiffer(const TDevice& device) {
  return dynamic_cast<const TClockedFlipFlop*>(&device) != nullptr ||
         dynamic_cast<const TTriState*>(&device) != nullptr;
}

// Every pin on the net of a pin, itself included, found through its wires and joints.
std::vector<const TPin*> NetOf(const TPin& start) {
  std::vector<const TPin*> pins{&start};
  std::set<const TNetNode*> seen{&start};
  std::vector<const TWire*> wires;
  if (start.Wire != nullptr) wires.push_back(start.Wire);
  std::set<const TWire*> walked;
  while (!wires.empty()) {
    const TWire* wire = wires.back();
    wires.pop_back();
    if (!walked.insert(wire).second) continue;
    for (const TNetNode* end : {wire->EndA, wire->EndB}) {
      if (end == nullptr || !seen.insert(end).second) continue;
      if (!end->IsJoint()) {
        pins.push_back(static_cast<const TPin*>(end));
        continue;
      }
      const auto* joint = static_cast<const TSolder*>(end);
      for (const TWire* next : {joint->WireA, joint->WireB, joint->WireC}) {
        if (next != nullptr) wires.push_back(next);
      }
    }
  }
  return pins;
}

// The level of the supply or ground that drives the net of a pin, if one does.
std::optional<int> ConstantOn(const TMacro& part, const TPin& pin) {
  for (const TPin* other : NetOf(pin)) {
    for (TSerialize* item : *part.Inputs->Items) {
      const auto* source = static_cast<const TDevice*>(item);
      if (source->PinCount() == 0 || source->Pin(0) != other) continue;
      if (dynamic_cast<const TSupply*>(source) != nullptr) return 1;
      if (dynamic_cast<const TGround*>(source) != nullptr) return 0;
    }
  }
  return std::nullopt;
}

// The pins that take a value from their net: the inputs of the devices and the pins of the
// output tags.
std::set<const TPin*> Sinks(const TMacro& part) {
  std::set<const TPin*> sinks;
  for (TSerialize* item : *part.Devices->Items) {
    const auto* device = dynamic_cast<const TDevice*>(item);
    for (int p = 0; device != nullptr && p < device->PinCount(); ++p) {
      if (device->Pin(p)->Kind == pkInput) sinks.insert(device->Pin(p));
    }
  }
  for (TSerialize* item : *part.Tags->Items) {
    const auto* tag = static_cast<const TTagDevice*>(item);
    if (IsOutputTag(*tag)) sinks.insert(tag->GetPin());
  }
  return sinks;
}

void AddTies(const TMacro& part, const TPin& pin, int device, bool ofTag, int index,
             std::vector<TMutant>& mutants) {
  // A pin left open reads low.
  const std::optional<int> level = pin.HasWire() ? ConstantOn(part, pin) : std::optional<int>(0);
  for (int tied : {0, 1}) {
    if (level != tied) {
      TMutant mutant;
      mutant.Kind = TMutant::mkTie;
      mutant.Device = device;
      mutant.OfTag = ofTag;
      mutant.Pin = index;
      mutant.Level = tied;
      mutants.push_back(mutant);
    }
  }
}

// The wire of a pin moved onto another pin.
void Reattach(TWire* wire, TPin& from, TPin& to) {
  if (wire == nullptr) return;
  (wire->EndA == &from ? wire->EndA : wire->EndB) = &to;
  to.Wire = wire;
}

void MoveWire(TPin& from, TPin& to) {
  TWire* wire = from.Wire;
  from.Wire = nullptr;
  Reattach(wire, from, to);
}

void Tie(TMacro& part, TPin& pin, int level) {
  if (pin.Wire != nullptr) part.DeleteItem(pin.Wire);
  TCircuitBuilder build(part);
  TDevice* source = level != 0 ? static_cast<TDevice*>(build.Add<TSupply>({0, 0}))
                               : static_cast<TDevice*>(build.Add<TGround>({0, 0}));
  build.Wire(*source->Pin(0), pin);
}

std::string PinName(const TDevice& device, int pin) {
  if (dynamic_cast<const TClockedFlipFlop*>(&device) != nullptr) {
    const bool jk = dynamic_cast<const TJKFlipFlop*>(&device) != nullptr;
    const char* names[] = {"Q", "not Q", jk ? "J" : "D", "clock", "clear", "preset", "K"};
    return names[pin];
  }
  if (dynamic_cast<const TTriState*>(&device) != nullptr) {
    const char* names[] = {"data", "output", "enable"};
    return names[pin];
  }
  return pin == 0 ? "output" : "input " + std::to_string(pin);
}

// "A:11", the package pin of a tag.
std::string TagName(const TChip& chip, const TTagDevice& tag) {
  const int number = tag.GetNumber();
  const std::vector<TPackagePin> package = PackagePins(chip);
  return number >= 1 && number <= static_cast<int>(package.size())
             ? package[static_cast<std::size_t>(number - 1)].VectorName()
             : "an unnumbered tag";
}

// The package pins whose tags share a net with a pin of the device, to say where it lies.
std::string Neighbours(const TChip& chip, const TMacro& part, const TDevice& device) {
  std::set<std::string> names;
  for (int p = 0; p < device.PinCount(); ++p) {
    for (const TPin* pin : NetOf(*device.Pin(p))) {
      for (TSerialize* item : *part.Tags->Items) {
        const auto* tag = static_cast<const TTagDevice*>(item);
        if (tag->GetPin() == pin) names.insert(TagName(chip, *tag));
      }
    }
  }
  std::string text;
  for (const std::string& name : names)
    text += (text.empty() ? " (by " : ", ") + name;
  return text.empty() ? text : text + ")";
}

std::string DeviceName(const TMacro& part, int index) {
  return std::string(DeviceAt(part, index)->ClassName()) + " " + std::to_string(index);
}

// "clock of TDFlipFlop 7 (by CLK:2)" or "the tag of CLK:2": what a pin belongs to.
std::string OwnerOf(const TChip& chip, const TMacro& part, const TPin& pin) {
  for (int d = 0; d < part.Devices->Count(); ++d) {
    const TDevice* device = DeviceAt(part, d);
    for (int p = 0; device != nullptr && p < device->PinCount(); ++p) {
      if (device->Pin(p) == &pin) {
        return PinName(*device, p) + " of " + DeviceName(part, d) + Neighbours(chip, part, *device);
      }
    }
  }
  for (TSerialize* item : *part.Tags->Items) {
    const auto* tag = static_cast<const TTagDevice*>(item);
    if (tag->GetPin() == &pin) return "the tag of " + TagName(chip, *tag);
  }
  return "a constant";
}

// A vector file's header naming every wired pin of the package, the inputs first.
TVectorFile AllPins(const std::vector<TPackagePin>& pins) {
  TVectorFile file;
  file.HeaderLine = 1;
  for (auto kind : {TPackagePin::pkIn, TPackagePin::pkOut}) {
    for (const TPackagePin& pin : pins) {
      if (pin.Kind == kind) file.Names.push_back(pin.VectorName());
    }
  }
  return file;
}

// A part on a bench of its own, its inputs set through interactive inputs.
class TSide {
 public:
  TSide(std::unique_ptr<TMacro> part, const TVectorFile& pins, std::size_t inputCount)
      : part_(part.get()), bench_(PartBench(std::move(part), pins)) {
    const std::vector<TNamedDevice> devices = NameDevices(*bench_);
    for (std::size_t i = 0; i < inputCount; ++i)
      inputs_.push_back(FindNamed(devices, pins.Names[i]).Device);
  }

  void Reset() { bench_->Reset(); }
  // One step with the inputs set to the bits, input i to bit i; true when it stopped.
  bool Step(std::uint32_t bits) {
    for (std::size_t i = 0; i < inputs_.size(); ++i)
      ApplySetting(*inputs_[i], "input", (bits >> i) & 1 ? "1" : "0");
    return bench_->Step().Stops();
  }
  int Level(int outlinePin) const { return part_->Pin(outlinePin)->Value & 1; }
  const TMacro& Part() const { return *part_; }

 private:
  TMacro* part_;
  std::unique_ptr<TMacro> bench_;
  std::vector<TDevice*> inputs_;
};

// The part and a mutant driven alike, step by step, with what was seen so far.
class TRace {
 public:
  TRace(const TChip& chip, const TMutant& mutant)
      : package_(PackagePins(chip)), pins_(AllPins(package_)) {
    for (const TPackagePin& pin : package_) {
      if (pin.Kind == TPackagePin::pkIn) ++inputCount_;
      if (pin.Kind == TPackagePin::pkOut) outputs_.push_back(pin);
    }
    std::unique_ptr<TMacro> changed = BuildPart(chip);
    ApplyMutant(*changed, mutant);
    part_.emplace(BuildPart(chip), pins_, inputCount_);
    mutant_.emplace(std::move(changed), pins_, inputCount_);
    // The devices keep their places: a changed gate takes the place of the one it replaces.
    for (int i = 0; i < part_->Part().Devices->Count(); ++i) {
      const TDevice* a = DeviceAt(part_->Part(), i);
      const TDevice* b = DeviceAt(mutant_->Part(), i);
      if (a != nullptr && b != nullptr) devices_.emplace_back(a, b);
    }
    Reset();
  }

  std::size_t InputCount() const { return inputCount_; }
  const std::string& InputName(std::size_t i) const { return pins_.Names[i]; }
  bool Excited() const { return excited_; }

  void Reset() {
    part_->Reset();
    mutant_->Reset();
    history_.clear();
  }

  // One step of both; a description of the first difference at the pins, if there is one.
  std::optional<std::string> Step(std::uint32_t bits) {
    history_.push_back(bits);
    const bool partStopped = part_->Step(bits);
    const bool mutantStopped = mutant_->Step(bits);
    excited_ = excited_ || InsidesDiffer();
    std::string difference;
    if (partStopped != mutantStopped) {
      difference = partStopped ? "the part's step stops, the mutant's does not"
                               : "the mutant's step ends in a race or a contention";
    }
    for (const TPackagePin& pin : outputs_) {
      if (!difference.empty()) break;
      const int expected = part_->Level(pin.Number - 1);
      const int got = mutant_->Level(pin.Number - 1);
      if (expected != got) {
        difference = pin.VectorName() + " is " + std::to_string(got) + " in the mutant, " +
                     std::to_string(expected) + " in the part";
      }
    }
    if (!difference.empty()) return difference + ", " + History();
    if (partStopped) Reset();
    return std::nullopt;
  }

 private:
  // Whether any pin of the devices inside differs between the two parts.
  bool InsidesDiffer() const {
    for (const auto& [a, b] : devices_) {
      for (int p = 0; p < std::min(a->PinCount(), b->PinCount()); ++p) {
        if (((a->Pin(p)->Value ^ b->Pin(p)->Value) & 1) != 0) return true;
      }
    }
    return false;
  }

  // The inputs since the last reset, a column a step (the last 48 steps at most).
  std::string History() const {
    const std::size_t shown = std::min<std::size_t>(history_.size(), 48);
    std::string text = std::to_string(history_.size()) + " steps after a reset; the inputs" +
                       (shown < history_.size() ? " of the last 48 steps" : "") + ":";
    for (std::size_t i = 0; i < inputCount_; ++i) {
      text += "\n      " + pins_.Names[i] + " ";
      for (std::size_t s = history_.size() - shown; s < history_.size(); ++s)
        text += (history_[s] >> i) & 1 ? '1' : '0';
    }
    return text;
  }

  std::vector<TPackagePin> package_;
  TVectorFile pins_;
  std::size_t inputCount_ = 0;
  std::vector<TPackagePin> outputs_;
  std::optional<TSide> part_;
  std::optional<TSide> mutant_;
  std::vector<std::pair<const TDevice*, const TDevice*>> devices_;  // alike in both parts
  std::vector<std::uint32_t> history_;
  bool excited_ = false;
};

// How the vectors drive an input.
struct THabit {
  int Rest = 0;         // the level it has in most rows
  bool Pulsed = false;  // it is pulsed in some row
};

THabit HabitOf(const TVectorFile& vectors, const std::string& name) {
  THabit habit;
  const auto column = std::find(vectors.Names.begin(), vectors.Names.end(), name);
  if (column == vectors.Names.end()) return habit;
  const auto i = static_cast<std::size_t>(column - vectors.Names.begin());
  int high = 0;
  int low = 0;
  TVectorRows rows(vectors);
  for (TVectorRow row; rows.Next(row);) {
    const std::string_view value = row.Values[i];
    habit.Pulsed = habit.Pulsed || ClockCycles(value) > 0;
    (value == "1" ? high : low) += row.Repeats;
  }
  habit.Rest = high > low ? 1 : 0;
  return habit;
}

// What an input does for a stretch of steps: changes at a rate, or holds a level.
struct TBehaviour {
  double Rate = 0;
  std::optional<int> Hold;
};

TBehaviour DrawBehaviour(const THabit& habit, std::mt19937& random) {
  const int draw = std::uniform_int_distribution<int>(0, 7)(random);
  if (habit.Pulsed) {
    // A clock mostly runs, fast or slow, and now and then rests low.
    if (draw < 4) return {1.0 / 2, std::nullopt};
    if (draw < 6) return {1.0 / 8, std::nullopt};
    return {0, 0};
  }
  // Any other input mostly rests at its usual level.
  if (draw < 4) return {0, habit.Rest};
  if (draw == 4) return {0, 1 - habit.Rest};
  static constexpr double kRates[] = {1.0 / 64, 1.0 / 8, 1.0 / 2};
  return {kRates[draw - 5], std::nullopt};
}

constexpr int kReplays = 40;

std::string Inside(const TRace& race) {
  return race.Excited() ? "inside, pins differ, but no output shows it"
                        : "inside, no pin of any device ever differs";
}

// Whether the part keeps anything from one step to the next: a flip-flop, or a loop of gates.
bool HoldsState(const TMacro& part) {
  std::map<const TPin*, int> owners;  // the device of each pin
  for (int d = 0; d < part.Devices->Count(); ++d) {
    const TDevice* device = DeviceAt(part, d);
    if (device == nullptr) continue;
    if (device->Clocked) return true;
    for (int p = 0; p < device->PinCount(); ++p)
      owners[device->Pin(p)] = d;
  }
  std::map<int, std::vector<int>> fed;  // the devices that each device drives
  for (const auto& [pin, device] : owners) {
    if (pin->Kind == pkInput) continue;
    for (const TPin* other : NetOf(*pin)) {
      auto reader = owners.find(other);
      if (other->Kind == pkInput && reader != owners.end()) fed[device].push_back(reader->second);
    }
  }
  std::map<int, int> marks;  // 1 on the path being followed, 2 done
  const std::function<bool(int)> loops = [&](int device) {
    int& mark = marks[device];
    if (mark != 0) return mark == 1;
    mark = 1;
    for (int next : fed[device]) {
      if (loops(next)) return true;
    }
    marks[device] = 2;
    return false;
  };
  return std::any_of(owners.begin(), owners.end(),
                     [&loops](const auto& each) { return loops(each.second); });
}

// The steps the vectors make, each as the bits of the inputs in the order the race takes them.
std::vector<std::uint32_t> VectorSteps(const TVectorFile& vectors, const TRace& race) {
  std::vector<int> columns;  // of each input, or -1 when the vectors do not name it
  for (std::size_t i = 0; i < race.InputCount(); ++i) {
    const auto found = std::find(vectors.Names.begin(), vectors.Names.end(), race.InputName(i));
    columns.push_back(
        found == vectors.Names.end() ? -1 : static_cast<int>(found - vectors.Names.begin()));
  }
  std::vector<std::uint32_t> steps;
  TVectorRows rows(vectors);
  for (TVectorRow row; rows.Next(row);) {
    std::int64_t pulses = 0;
    for (int column : columns) {
      if (column >= 0)
        pulses = std::max(pulses, ClockCycles(row.Values[static_cast<std::size_t>(column)]));
    }
    // As a test runs it: a pulsed input low, then high and low again for each pulse.
    for (std::int64_t repeat = 0; repeat < row.Repeats; ++repeat) {
      for (std::int64_t phase = 0; phase < (pulses > 0 ? 2 * pulses + 1 : 1); ++phase) {
        std::uint32_t bits = 0;
        for (std::size_t i = 0; i < columns.size(); ++i) {
          if (columns[i] < 0) continue;
          if (InputHighAt(row.Values[static_cast<std::size_t>(columns[i])], phase))
            bits |= std::uint32_t{1} << i;
        }
        steps.push_back(bits);
      }
    }
  }
  return steps;
}

}  // namespace

std::vector<TMutant> Mutants(const TMacro& part) {
  std::vector<TMutant> mutants;
  for (int d = 0; d < part.Devices->Count(); ++d) {
    const TDevice* device = DeviceAt(part, d);
    if (device == nullptr) continue;
    if (const auto* gate = dynamic_cast<const TGateDevice*>(device)) {
      const std::optional<TGateFamily> family = FamilyOf(*gate);
      TMutant mutant;
      mutant.Kind = TMutant::mkGate;
      mutant.Device = d;
      if (!family) mutants.push_back(mutant);  // the inverter left out
      for (TGateFamily other : kFamilies) {
        if (family && other != *family && MakeGate(other, gate->InputCount) != nullptr) {
          mutant.Family = other;
          mutants.push_back(mutant);
        }
      }
    }
    for (int p = 0; p < device->PinCount(); ++p) {
      if (device->Pin(p)->Kind == pkInput) AddTies(part, *device->Pin(p), d, false, p, mutants);
    }
    if (!PinsDiffer(*device)) continue;
    for (int p = 0; p < device->PinCount(); ++p) {
      for (int q = p + 1; q < device->PinCount(); ++q) {
        const TPin& a = *device->Pin(p);
        const TPin& b = *device->Pin(q);
        const std::vector<const TPin*> net = NetOf(a);
        const bool sameNet = std::find(net.begin(), net.end(), &b) != net.end();
        if (a.Kind != b.Kind || (!a.HasWire() && !b.HasWire()) || sameNet) continue;
        TMutant mutant;
        mutant.Kind = TMutant::mkSwap;
        mutant.Device = d;
        mutant.Pin = p;
        mutant.Other = q;
        mutants.push_back(mutant);
      }
    }
  }
  for (int t = 0; t < part.Tags->Count(); ++t) {
    const TTagDevice& tag = *TagAt(part, t);
    if (IsOutputTag(tag)) AddTies(part, *tag.GetPin(), t, true, 0, mutants);
  }
  const std::set<const TPin*> sinks = Sinks(part);
  for (int w = 0; w < part.Wires->Count(); ++w) {
    const auto* wire = static_cast<const TWire*>(part.Wires->Item(w));
    const auto endsOnSink = [&sinks](const TNetNode* end) {
      return end != nullptr && !end->IsJoint() && sinks.contains(static_cast<const TPin*>(end));
    };
    if (!endsOnSink(wire->EndA) && !endsOnSink(wire->EndB)) {
      TMutant mutant;
      mutant.Kind = TMutant::mkDrop;
      mutant.Wire = w;
      mutants.push_back(mutant);
    }
  }
  return mutants;
}

void ApplyMutant(TMacro& part, const TMutant& mutant) {
  switch (mutant.Kind) {
    case TMutant::mkGate: {
      auto* gate = static_cast<TGateDevice*>(DeviceAt(part, mutant.Device));
      std::unique_ptr<TGateDevice> replacement =
          MakeGate(mutant.Family.value_or(TGateFamily::And), mutant.Family ? gate->InputCount : 2);
      for (int p = 0; p < gate->PinCount(); ++p)
        MoveWire(*gate->Pin(p), *replacement->Pin(p));
      TGateDevice* placed = replacement.get();
      const std::unique_ptr<TSerialize> gone = part.Devices->Items->Extract(gate);
      part.Devices->Items->Insert(mutant.Device, std::move(replacement));
      // An AND gate with one input high passes the other: the inverter left out.
      if (!mutant.Family) Tie(part, *placed->Pin(2), 1);
      break;
    }
    case TMutant::mkTie: {
      TDevice& device = mutant.OfTag ? static_cast<TDevice&>(*TagAt(part, mutant.Device))
                                     : *DeviceAt(part, mutant.Device);
      Tie(part, *device.Pin(mutant.Pin), mutant.Level);
      break;
    }
    case TMutant::mkDrop:
      part.DeleteItem(static_cast<TWire*>(part.Wires->Item(mutant.Wire)));
      break;
    case TMutant::mkSwap: {
      TDevice& device = *DeviceAt(part, mutant.Device);
      TPin& a = *device.Pin(mutant.Pin);
      TPin& b = *device.Pin(mutant.Other);
      TWire* toB = a.Wire;
      TWire* toA = b.Wire;
      a.Wire = nullptr;
      b.Wire = nullptr;
      Reattach(toB, a, b);
      Reattach(toA, b, a);
      break;
    }
  }
}

std::string Describe(const TChip& chip, const TMacro& part, const TMutant& mutant) {
  const char* level = mutant.Level != 0 ? "high" : "low";
  switch (mutant.Kind) {
    case TMutant::mkGate:
      return DeviceName(part, mutant.Device) +
             (mutant.Family ? std::string(" made ") + FamilyName(*mutant.Family) + " gate"
                            : std::string(" left out (its input passed on)")) +
             Neighbours(chip, part, *DeviceAt(part, mutant.Device));
    case TMutant::mkTie:
      if (mutant.OfTag)
        return "output " + TagName(chip, *TagAt(part, mutant.Device)) + " tied " + level;
      return OwnerOf(chip, part, *DeviceAt(part, mutant.Device)->Pin(mutant.Pin)) + " tied " +
             level;
    case TMutant::mkDrop: {
      const auto* wire = static_cast<const TWire*>(part.Wires->Item(mutant.Wire));
      std::string from;
      for (const TNetNode* end : {wire->EndA, wire->EndB}) {
        if (end != nullptr && !end->IsJoint())
          from = " from " + OwnerOf(chip, part, *static_cast<const TPin*>(end));
      }
      return "wire " + std::to_string(mutant.Wire) + from + " left out";
    }
    case TMutant::mkSwap: {
      const TDevice& device = *DeviceAt(part, mutant.Device);
      return "the wires of " + PinName(device, mutant.Pin) + " and " +
             PinName(device, mutant.Other) + " of " + DeviceName(part, mutant.Device) + " swapped" +
             Neighbours(chip, part, device);
    }
  }
  return {};
}

TJudgement JudgeMutant(const TChip& chip, const TVectorFile& vectors, const TMutant& mutant,
                       int randomSteps, std::uint32_t seed) {
  TRace race(chip, mutant);
  const std::size_t inputs = race.InputCount();
  std::string sweep;
  if (inputs <= 16) {
    // Every combination once, one input changing at a time.
    for (std::uint32_t k = 0; k < (std::uint32_t{1} << inputs); ++k) {
      if (std::optional<std::string> difference = race.Step(k ^ (k >> 1))) {
        return {true, "through every input combination: " + *difference};
      }
    }
    sweep = "for any of the " + std::to_string(std::uint32_t{1} << inputs) + " input combinations";
    // Without flip-flops or loops the outputs follow the inputs alone: that settles it.
    if (!HoldsState(*BuildPart(chip))) {
      return {false,
              "no output differs " + sweep + ", and the part holds no state; " + Inside(race)};
    }
  }
  std::mt19937 random(seed);
  // The vectors' own steps reach the states the part is made for; changed here and there, they
  // reach their neighbours. A change holds for some steps.
  const std::vector<std::uint32_t> replayed = VectorSteps(vectors, race);
  for (int round = 0; round < kReplays; ++round) {
    race.Reset();
    std::uint32_t changed = 0;
    for (std::uint32_t bits : replayed) {
      if (std::bernoulli_distribution(1.0 / 16)(random)) {
        changed ^= std::uint32_t{1}
                   << std::uniform_int_distribution<std::size_t>(0, inputs - 1)(random);
      }
      for (std::size_t i = 0; i < inputs; ++i) {
        if (std::bernoulli_distribution(1.0 / 8)(random)) changed &= ~(std::uint32_t{1} << i);
      }
      if (std::optional<std::string> difference = race.Step(bits ^ changed)) {
        return {true, "in the vectors' steps, changed here and there: " + *difference};
      }
    }
  }
  std::vector<THabit> habits;
  for (std::size_t i = 0; i < inputs; ++i)
    habits.push_back(HabitOf(vectors, race.InputName(i)));
  // Each input keeps a behaviour for a stretch of steps, so that counters count and registers
  // fill while others change.
  std::vector<TBehaviour> behaviours(inputs);
  std::uint32_t bits = 0;
  race.Reset();
  for (int step = 0, stretch = 0; step < randomSteps; ++step, --stretch) {
    if (stretch <= 0) {
      stretch = std::uniform_int_distribution<int>(16, 256)(random);
      for (std::size_t i = 0; i < inputs; ++i) {
        behaviours[i] = DrawBehaviour(habits[i], random);
        if (behaviours[i].Hold) {
          bits = (bits & ~(std::uint32_t{1} << i)) |
                 (static_cast<std::uint32_t>(*behaviours[i].Hold) << i);
        }
      }
    }
    for (std::size_t i = 0; i < inputs; ++i) {
      if (std::bernoulli_distribution(behaviours[i].Rate)(random)) bits ^= std::uint32_t{1} << i;
    }
    if (std::bernoulli_distribution(1.0 / 1024)(random)) race.Reset();
    if (std::optional<std::string> difference = race.Step(bits)) {
      return {true, "in step " + std::to_string(step + 1) + " of the random run: " + *difference};
    }
  }
  return {false, "no output differs " + (sweep.empty() ? "" : sweep + ", ") + "in " +
                     std::to_string(kReplays) + " changed runs of the vectors or in " +
                     std::to_string(randomSteps) + " random steps; " + Inside(race)};
}

}  // namespace velmora
