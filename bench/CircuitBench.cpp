// Speed and memory of the simulator and of circuit files. Run: build/bench/velmora-bench

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <bit>
#include <cstdint>
#include <ctime>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "devices/cFlipFlop.h"
#include "devices/cGateDevice.h"
#include "devices/cinput.h"
#include "examples/cExamples.h"
#include "persistence/cCircuitFile.h"

namespace velmora {
namespace {

// Counts the passes of its level: each pass calculates every device once.
class TPassCounter final : public TDevice {
 public:
  long Passes = 0;
  void Calculate(EvalResult& result) override {
    ++Passes;
    result.Clear();
  }
};

struct TBenchCircuit {
  std::unique_ptr<TMacro> Root;
  TPassCounter* Counter = nullptr;
  int Devices = 0;  // devices in the loop, the counter left out
};

TBenchCircuit Finish(std::unique_ptr<TMacro> root) {
  TBenchCircuit circuit;
  for (TSerialize* item : *root->Devices->Items) {
    circuit.Devices += dynamic_cast<TDevice*>(item) != nullptr;
  }
  circuit.Counter = static_cast<TPassCounter*>(root->AddObject(std::make_unique<TPassCounter>()));
  root->Reset();
  circuit.Root = std::move(root);
  return circuit;
}

std::unique_ptr<TMacro> OpenRoot() {
  auto root = std::make_unique<TMacro>();
  root->Closed = false;
  root->Current = true;
  return root;
}

// A clock feeding `chains` chains of `length` inverters, so that every gate changes every step.
// With signalOrder the gates are listed in the order the signal reaches them (two passes a
// step); otherwise against it (a pass for every gate along a chain).
std::unique_ptr<TMacro> InverterArray(int chains, int length, bool signalOrder) {
  auto root = OpenRoot();
  TCircuitBuilder build(*root);
  auto* clock = build.Add<TClockDevice>({0, 0});
  std::vector<std::vector<TNotGate*>> rows(
      static_cast<std::size_t>(chains), std::vector<TNotGate*>(static_cast<std::size_t>(length)));
  for (int step = 0; step < length; ++step) {
    const int g = signalOrder ? step : length - 1 - step;
    for (int c = 0; c < chains; ++c) {
      rows[static_cast<std::size_t>(c)][static_cast<std::size_t>(g)] =
          build.Add<TNotGate>({100 + 60 * g, 40 * c});
    }
  }
  std::vector<TPin*> firsts;
  for (const auto& row : rows) {
    firsts.push_back(row[0]->Pin(1));
    for (std::size_t g = 1; g < row.size(); ++g)
      build.Wire(*row[g - 1]->Pin(0), *row[g]->Pin(1));
  }
  build.Fan(*clock->Pin(0), firsts, 60);
  return root;
}

// A synchronous counter: every JK flip-flop toggles when all the ones before it are high. Its
// Q outputs, for more readers.
std::vector<TPin*> AddCounter(TCircuitBuilder& build, int bits,
                              std::vector<std::vector<TPin*>>& readersOfQ) {
  auto* clock = build.Add<TClockDevice>({0, 0});
  auto* vcc = build.Add<TSupply>({0, 100});
  std::vector<TPin*> clocks;
  std::vector<TPin*> qs;
  TPin* carry = vcc->Pin(0);
  readersOfQ.assign(static_cast<std::size_t>(bits), {});
  for (int i = 0; i < bits; ++i) {
    auto* stage = build.Add<TJKFlipFlop>({200 + 150 * i, 300});
    clocks.push_back(stage->Pin(3));
    qs.push_back(stage->Pin(0));
    if (i + 1 < bits) {
      auto* next = build.Add<T2AndGate>({260 + 150 * i, 150});
      build.Fan(*carry, {stage->Pin(2), stage->Pin(6), next->Pin(2)}, 150 + 150 * i);
      readersOfQ[static_cast<std::size_t>(i)].push_back(next->Pin(1));
      carry = next->Pin(0);
    } else {
      build.Fan(*carry, {stage->Pin(2), stage->Pin(6)}, 150 + 150 * i);
    }
  }
  build.Fan(*clock->Pin(0), clocks, 100);
  return qs;
}

void FanOut(TCircuitBuilder& build, const std::vector<TPin*>& drivers,
            const std::vector<std::vector<TPin*>>& readers, int x) {
  for (std::size_t i = 0; i < drivers.size(); ++i) {
    if (readers[i].size() == 1) {
      build.Wire(*drivers[i], *readers[i].front());
    } else if (!readers[i].empty()) {
      build.Fan(*drivers[i], readers[i], x + 7 * static_cast<int>(i));
    }
  }
}

std::unique_ptr<TMacro> SynchronousCounter(int bits) {
  auto root = OpenRoot();
  TCircuitBuilder build(*root);
  std::vector<std::vector<TPin*>> readers;
  const std::vector<TPin*> qs = AddCounter(build, bits, readers);
  FanOut(build, qs, readers, 120);
  return root;
}

// The counter feeding a ripple adder of its count and its count reversed (bit i plus bit
// bits-1-i), so that carries ripple: a half adder, then a full adder per bit, of five gates in
// the root (depth 0) or a full adder macro nested `depth` levels deep.
std::unique_ptr<TMacro> CounterPlusAdder(int bits, int depth) {
  auto root = OpenRoot();
  TCircuitBuilder build(*root);
  std::vector<std::vector<TPin*>> readers;
  const std::vector<TPin*> qs = AddCounter(build, bits, readers);
  TPin* carry = nullptr;
  for (int i = 0; i < bits; ++i) {
    const int y = 600 + 120 * i;
    auto& a = readers[static_cast<std::size_t>(i)];
    auto& b = readers[static_cast<std::size_t>(bits - 1 - i)];
    if (carry != nullptr && depth > 0) {
      auto* adder = static_cast<TMacro*>(root->AddObject(NestedFullAdderMacro(depth)));
      adder->Move(600, static_cast<float>(y));
      adder->UpdateVertices();
      a.push_back(adder->Pin(0));
      b.push_back(adder->Pin(1));
      build.Wire(*carry, *adder->Pin(2));
      carry = adder->Pin(4);
      continue;
    }
    auto* sum = build.Add<T2XorGate>({400, y});
    auto* both = build.Add<T2AndGate>({400, y + 50});
    a.push_back(sum->Pin(1));
    b.push_back(sum->Pin(2));
    a.push_back(both->Pin(1));
    b.push_back(both->Pin(2));
    if (carry == nullptr) {
      carry = both->Pin(0);
      continue;
    }
    auto* total = build.Add<T2XorGate>({600, y});
    auto* carried = build.Add<T2AndGate>({600, y + 50});
    auto* out = build.Add<T2OrGate>({800, y + 25});
    build.Fan(*sum->Pin(0), {total->Pin(1), carried->Pin(1)}, 500);
    build.Fan(*carry, {total->Pin(2), carried->Pin(2)}, 520);
    build.Wire(*both->Pin(0), *out->Pin(1));
    build.Wire(*carried->Pin(0), *out->Pin(2));
    carry = out->Pin(0);
  }
  FanOut(build, qs, readers, 120);
  return root;
}

// A clock and `gates` gates of random kinds, each reading random nets made before it, listed in
// the order they were made.
std::unique_ptr<TMacro> RandomGates(int gates) {
  auto root = OpenRoot();
  TCircuitBuilder build(*root);
  std::mt19937 random(13);
  std::vector<TPin*> drivers{build.Add<TClockDevice>({0, 0})->Pin(0)};
  std::vector<std::vector<TPin*>> readers(1);
  auto pick = [&] { return random() % drivers.size(); };
  for (int i = 0; i < gates; ++i) {
    const TPoint at{100 + 60 * (i % 100), 60 * (i / 100)};
    TGateDevice* gate = nullptr;
    switch (random() % 7) {
      case 0:
        gate = build.Add<TNotGate>(at);
        break;
      case 1:
        gate = build.Add<T2AndGate>(at);
        break;
      case 2:
        gate = build.Add<T2NandGate>(at);
        break;
      case 3:
        gate = build.Add<T2OrGate>(at);
        break;
      case 4:
        gate = build.Add<T2NorGate>(at);
        break;
      case 5:
        gate = build.Add<T2XorGate>(at);
        break;
      default:
        gate = build.Add<T2XnorGate>(at);
        break;
    }
    for (int input = 1; input < gate->PinCount(); ++input)
      readers[pick()].push_back(gate->Pin(input));
    drivers.push_back(gate->Pin(0));
    readers.emplace_back();
  }
  FanOut(build, drivers, readers, 50);
  return root;
}

// A bus of `lines` nets, each shared by two tri-state buffers: one bank is enabled by a clock and
// drives 1, the other by the inverted clock and drives 0, so the bus changes every step.
std::unique_ptr<TMacro> TriStateBus(int lines) {
  auto root = OpenRoot();
  TCircuitBuilder build(*root);
  auto* clock = build.Add<TClockDevice>({0, 0});
  auto* vcc = build.Add<TSupply>({0, 100});
  auto* ground = build.Add<TGround>({0, 200});
  auto* inverter = build.Add<TNotGate>({100, 300});
  std::vector<TPin*> enablesA{inverter->Pin(1)}, enablesB, dataA, dataB;
  for (int i = 0; i < lines; ++i) {
    auto* a = build.Add<TTriState>({400, 400 + 100 * i});
    auto* b = build.Add<TTriState>({400, 450 + 100 * i});
    dataA.push_back(a->Pin(0));
    enablesA.push_back(a->Pin(2));
    dataB.push_back(b->Pin(0));
    enablesB.push_back(b->Pin(2));
    build.Wire(*a->Pin(1), *b->Pin(1), {{440, 400 + 100 * i}, {440, 450 + 100 * i}});
  }
  build.Fan(*vcc->Pin(0), dataA, 200);
  build.Fan(*ground->Pin(0), dataB, 220);
  build.Fan(*inverter->Pin(0), enablesB, 240);
  build.Fan(*clock->Pin(0), enablesA, 260);
  return root;
}

std::unique_ptr<TMacro> Ring() {
  auto root = OpenRoot();
  TCircuitBuilder build(*root);
  auto* a = build.Add<TNotGate>({0, 0});
  auto* b = build.Add<TNotGate>({100, 0});
  auto* c = build.Add<TNotGate>({200, 0});
  build.Wire(*a->Pin(0), *b->Pin(1));
  build.Wire(*b->Pin(0), *c->Pin(1));
  build.Wire(*c->Pin(0), *a->Pin(1));
  return root;
}

// `bits` full adders, each a sub-macro, with the carry rippling through them: a clock drives
// every A input and a supply every B input, so that every sum and carry changes every step.
std::unique_ptr<TMacro> MacroRippleAdder(int bits) {
  auto root = OpenRoot();
  TCircuitBuilder build(*root);
  auto* clock = build.Add<TClockDevice>({0, 0});
  auto* vcc = build.Add<TSupply>({0, 100});
  TNetNode* carry = build.Add<TGround>({0, 200})->Pin(0);
  std::vector<TPin*> as, bs;
  for (int i = 0; i < bits; ++i) {
    auto* adder = static_cast<TMacro*>(root->AddObject(FullAdderMacro()));
    adder->Move(static_cast<float>(200 + 160 * i), 400);
    adder->UpdateVertices();
    as.push_back(adder->Pin(0));
    bs.push_back(adder->Pin(1));
    build.Wire(*carry, *adder->Pin(2));
    carry = adder->Pin(4);
  }
  build.Fan(*clock->Pin(0), as, 200);
  build.Fan(*vcc->Pin(0), bs, 260);
  return root;
}

// The floor: the same circuit as one contiguous array of records in topological order, a value
// byte per net, every gate a truth table looked up by the index its inputs make (no branch on
// the kind). A JK flip-flop is two such records: its outputs in the pass (the slave while the
// clock is low, held while high) and its capture after the pass, into a net of its own that holds
// the slave. The records that feed back on themselves, and those after them, are iterated until
// nothing changes. It knows clocks, supplies, grounds, gates and JK flip-flops without preset or
// clear; for any other circuit it names what it cannot run.
class TFloorLoop {
 public:
  explicit TFloorLoop(const TMacro& root) {
    values_.assign(2, 0);  // a net held low for unused inputs, and one that nothing reads
    NumberNets(root);
    for (TSerialize* item : *root.Inputs->Items) {
      auto* source = static_cast<TDevice*>(item);
      if (auto* clock = dynamic_cast<TClockDevice*>(source); clock != nullptr && Toggles(*clock)) {
        clocks_.push_back(NetOf(source->Pin(0)));
        clockDevices_.push_back(clock);
      } else if (dynamic_cast<TSupply*>(source) != nullptr) {
        values_[NetOf(source->Pin(0))] = 1;
      } else if (dynamic_cast<TGround*>(source) != nullptr) {
        NetOf(source->Pin(0));  // held low, as every net starts
      } else {
        Refuse(*source);
      }
    }
    std::vector<TOp> ops;
    for (TSerialize* item : *root.Devices->Items) {
      auto* device = dynamic_cast<TDevice*>(item);
      if (device == nullptr || dynamic_cast<TPassCounter*>(device) != nullptr) continue;
      if (auto* gate = dynamic_cast<TGateDevice*>(device)) {
        ops.push_back(GateOp(*gate));
      } else if (auto* jk = dynamic_cast<TJKFlipFlop*>(device); jk != nullptr && Plain(*jk)) {
        ops.push_back(JKOps(*jk));
      } else {
        Refuse(*device);
      }
    }
    if (Refusal.empty()) Levelise(ops);
    TakeValues();
  }

  // What the floor cannot run, or nothing.
  std::string Refusal;
  // Steps whose feedback did not settle.
  long Unsettled = 0;

  void Step() {
    for (std::uint32_t clock : clocks_)
      values_[clock] ^= 1;
    const auto feedback = ops_.begin() + static_cast<std::ptrdiff_t>(acyclic_);
    for (auto op = ops_.begin(); op != feedback; ++op)
      Run(*op);
    if (feedback != ops_.end()) {
      std::uint8_t changed = 1;
      for (int pass = 0; changed != 0 && pass <= TMacro::MaxPasses; ++pass) {
        changed = 0;
        for (auto op = feedback; op != ops_.end(); ++op)
          changed |= Run(*op);
      }
      Unsettled += changed;
    }
    for (const TOp& capture : captures_)
      Run(capture);
  }

  // The value the floor holds on the net of a device's output pin.
  std::uint8_t ValueOf(const TPin* pin) const { return values_[pinNets_.at(pin)]; }

  // The device output pins it drives, to compare with the simulator's.
  const std::vector<const TPin*>& Outputs() const { return outputs_; }

 private:
  static constexpr int kInputs = 5;
  static constexpr std::uint32_t kLow = 0;
  static constexpr std::uint32_t kSink = 1;
  struct TOp {
    std::uint32_t In[kInputs] = {kLow, kLow, kLow, kLow, kLow};
    std::uint32_t Out[2] = {kSink, kSink};
    std::uint32_t Table[2] = {};  // bit i: the output for input index i
  };

  // The changes it made, as a bit.
  std::uint8_t Run(const TOp& op) {
    unsigned index = 0;
    for (int i = 0; i < kInputs; ++i)
      index |= static_cast<unsigned>(values_[op.In[i]]) << i;
    std::uint8_t changed = 0;
    for (int o = 0; o < 2; ++o) {
      const auto value = static_cast<std::uint8_t>((op.Table[o] >> index) & 1);
      std::uint8_t& held = values_[op.Out[o]];
      changed |= held ^ value;
      held = value;
    }
    return changed;
  }

  // A table over every index of the inputs given.
  template <class TFunction>
  static std::uint32_t TableOf(TFunction&& function) {
    std::uint32_t table = 0;
    for (unsigned index = 0; index < (1U << kInputs); ++index)
      table |= static_cast<std::uint32_t>(function(index) ? 1 : 0) << index;
    return table;
  }

  TOp GateOp(const TGateDevice& gate) {
    TOp op;
    op.Out[0] = NetOf(gate.Pin(0));
    outputs_.push_back(gate.Pin(0));
    const int inputs = gate.PinCount() - 1;
    if (inputs > kInputs) {
      Refuse(gate);
      return op;
    }
    for (int i = 0; i < inputs; ++i)
      op.In[i] = NetOf(gate.Pin(1 + i));
    const unsigned mask = (1U << inputs) - 1;
    const std::optional<TGateFamily> family = FamilyOf(gate);
    op.Table[0] = TableOf([&](unsigned index) {
      const unsigned in = index & mask;
      if (!family) return in == 0;  // an inverter
      switch (*family) {
        case TGateFamily::And:
          return in == mask;
        case TGateFamily::Nand:
          return in != mask;
        case TGateFamily::Or:
          return in != 0;
        case TGateFamily::Nor:
          return in == 0;
        case TGateFamily::Xor:
          return std::popcount(in) % 2 == 1;
        case TGateFamily::Xnor:
          return std::popcount(in) % 2 == 0;
      }
      return false;
    });
    return op;
  }

  // Preset and clear, left unwired, never force the flip-flop.
  static bool Plain(const TJKFlipFlop& jk) {
    return !jk.Pin(TClockedFlipFlop::PresetPin)->HasWire() &&
           !jk.Pin(TClockedFlipFlop::ClearPin)->HasWire();
  }

  // The pass record of the flip-flop; its capture goes to captures_.
  TOp JKOps(const TJKFlipFlop& jk) {
    const std::uint32_t slave = static_cast<std::uint32_t>(values_.size());
    values_.push_back(0);
    slaves_.emplace_back(&jk, slave);
    const std::uint32_t q = NetOf(jk.Pin(0));
    const std::uint32_t clock = NetOf(jk.Pin(3));
    TOp pass;
    pass.In[0] = clock;
    pass.In[1] = q;
    pass.In[2] = slave;
    pass.Out[0] = q;
    pass.Out[1] = NetOf(jk.Pin(1));
    // Index: clock, Q, slave.
    const auto shown = [](unsigned index) {
      return (index & 1) != 0 ? (index & 2) != 0 : (index & 4) != 0;
    };
    pass.Table[0] = TableOf(shown);
    pass.Table[1] = TableOf([&](unsigned index) { return !shown(index); });
    TOp capture;
    capture.In[0] = clock;
    capture.In[1] = NetOf(jk.Pin(2));  // J
    capture.In[2] = NetOf(jk.Pin(6));  // K
    capture.In[3] = q;
    capture.In[4] = slave;
    capture.Out[0] = slave;
    // Index: clock, J, K, Q, slave.
    capture.Table[0] = TableOf([](unsigned index) {
      const bool j = (index & 2) != 0, k = (index & 4) != 0, held = (index & 16) != 0;
      if ((index & 1) == 0 || (!j && !k)) return held;
      return j && k ? (index & 8) == 0 : j;
    });
    captures_.push_back(capture);
    outputs_.push_back(jk.Pin(0));
    outputs_.push_back(jk.Pin(1));
    return pass;
  }

  // Starts from the values the circuit holds, as the simulator goes on from them.
  void TakeValues() {
    for (const TPin* pin : outputs_)
      values_[pinNets_.at(pin)] = static_cast<std::uint8_t>(pin->Value & 1);
    // A clock's net is flipped before the pass: it starts on the opposite of what the clock
    // plays next.
    for (std::size_t c = 0; c < clocks_.size(); ++c) {
      const TClockDevice& clock = *clockDevices_[c];
      values_[clocks_[c]] =
          clock.Sequence[static_cast<std::size_t>(clock.SequenceIndex - 1)] == '0';
    }
    for (const auto& [jk, slave] : slaves_) {
      // A first cycle clears the flip-flop whatever its clock.
      values_[slave] = jk->FirstCycle ? 0 : static_cast<std::uint8_t>(jk->SlaveQ & 1);
      if (jk->FirstCycle) {
        values_[pinNets_.at(jk->Pin(0))] = 0;
        values_[pinNets_.at(jk->Pin(1))] = 1;
      }
    }
  }

  static bool Toggles(const TClockDevice& clock) {
    return (clock.Sequence == "01" || clock.Sequence == "10") &&
           (clock.SequenceIndex == 1 || clock.SequenceIndex == 2);
  }

  void Refuse(const TDevice& device) {
    if (Refusal.empty()) Refusal = std::string("floor cannot run ") + device.ClassName();
  }

  // Orders the records so that each comes after the drivers of its inputs (Kahn's order, ties
  // in list order); those on or after a loop follow in list order, as the feedback part.
  void Levelise(const std::vector<TOp>& ops) {
    std::vector<int> driverOf(values_.size(), -1);
    for (std::size_t i = 0; i < ops.size(); ++i) {
      for (std::uint32_t out : ops[i].Out) {
        if (out != kSink) driverOf[out] = static_cast<int>(i);
      }
    }
    std::vector<std::vector<std::size_t>> readers(ops.size());
    std::vector<int> waiting(ops.size(), 0);
    for (std::size_t i = 0; i < ops.size(); ++i) {
      for (std::uint32_t in : ops[i].In) {
        const int driver = driverOf[in];
        if (driver < 0 || static_cast<std::size_t>(driver) == i) continue;
        readers[static_cast<std::size_t>(driver)].push_back(i);
        ++waiting[i];
      }
    }
    std::vector<std::size_t> ready;
    for (std::size_t i = ops.size(); i-- > 0;) {
      if (waiting[i] == 0) ready.push_back(i);
    }
    std::vector<bool> placed(ops.size(), false);
    while (!ready.empty()) {
      const std::size_t i = ready.back();
      ready.pop_back();
      ops_.push_back(ops[i]);
      placed[i] = true;
      for (std::size_t reader : readers[i]) {
        if (--waiting[reader] == 0) ready.push_back(reader);
      }
    }
    acyclic_ = ops_.size();
    for (std::size_t i = 0; i < ops.size(); ++i) {
      if (!placed[i]) ops_.push_back(ops[i]);
    }
  }

  // Every pin on a wire gets the number of its net; a pin without one, a net of its own.
  void NumberNets(const TMacro& root) {
    std::vector<const TWire*> stack;
    std::unordered_map<const TWire*, std::uint32_t> wireNets;
    for (TSerialize* item : *root.Wires->Items) {
      const auto* first = static_cast<const TWire*>(item);
      if (wireNets.count(first) != 0) continue;
      const auto net = static_cast<std::uint32_t>(values_.size());
      values_.push_back(0);
      wireNets[first] = net;
      stack.push_back(first);
      while (!stack.empty()) {
        const TWire* wire = stack.back();
        stack.pop_back();
        for (const TNetNode* end : {wire->EndA, wire->EndB}) {
          if (end == nullptr) continue;
          if (!end->IsJoint()) {
            pinNets_[static_cast<const TPin*>(end)] = net;
            continue;
          }
          const auto* joint = static_cast<const TSolder*>(end);
          for (const TWire* next : {joint->WireA, joint->WireB, joint->WireC}) {
            if (next != nullptr && wireNets.emplace(next, net).second) stack.push_back(next);
          }
        }
      }
    }
  }

  std::uint32_t NetOf(const TPin* pin) {
    auto [found, added] = pinNets_.emplace(pin, static_cast<std::uint32_t>(values_.size()));
    if (added) values_.push_back(0);
    return found->second;
  }

  std::vector<std::uint8_t> values_;
  std::unordered_map<const TPin*, std::uint32_t> pinNets_;
  std::vector<std::uint32_t> clocks_;
  std::vector<TOp> ops_;  // in topological order, the feedback part from acyclic_ on
  std::size_t acyclic_ = 0;
  std::vector<TOp> captures_;
  std::vector<const TPin*> outputs_;
  std::vector<const TClockDevice*> clockDevices_;  // of clocks_
  std::vector<std::pair<const TJKFlipFlop*, std::uint32_t>> slaves_;
};

// The output pins where the simulator, its nets written back, and the floor disagree.
int Disagreements(const TFloorLoop& floor) {
  int differ = 0;
  for (const TPin* pin : floor.Outputs())
    differ += (pin->Value & 1) != floor.ValueOf(pin);
  return differ;
}

// Steps as the command line makes them (a fault resets the circuit), reporting steps and the
// devices actually evaluated per second, at every level; and, where the floor can run the
// circuit, its processor time per step over as many steps (floor_ns/step) and how many times
// ours that is (x_floor). The floor's outputs are compared with ours after the run: where they
// part, or a fault reset ours, no ratio is printed and the label says why.
void RunSteps(benchmark::State& state, TBenchCircuit& circuit) {
  TFloorLoop floor(*circuit.Root);  // on the values ours starts from
  const long passesBefore = circuit.Counter->Passes;
  const std::uint64_t evaluationsBefore = circuit.Root->Evaluations();
  long resets = 0;
  const std::clock_t start = std::clock();
  for (auto _ : state) {
    const EvalResult result = circuit.Root->StepForRecords();
    if (result.Stops()) {
      circuit.Root->Reset();
      ++resets;
    }
    benchmark::DoNotOptimize(result);
  }
  const double ours = static_cast<double>(std::clock() - start);
  const double steps = static_cast<double>(state.iterations());
  const double passes = static_cast<double>(circuit.Counter->Passes - passesBefore);
  // The pass counter is a device the loop runs too: its runs are left out.
  const double evaluations =
      static_cast<double>(circuit.Root->Evaluations() - evaluationsBefore) - passes;
  state.counters["steps/s"] = benchmark::Counter(steps, benchmark::Counter::kIsRate);
  state.counters["evaluations/s"] = benchmark::Counter(evaluations, benchmark::Counter::kIsRate);
  state.counters["evaluations/step"] = evaluations / steps;
  state.counters["passes/step"] = passes / steps;
  state.counters["devices"] = circuit.Devices;

  if (!floor.Refusal.empty()) {
    state.SetLabel(floor.Refusal);
    return;
  }
  const std::clock_t floorStart = std::clock();
  for (benchmark::IterationCount i = 0; i < state.iterations(); ++i)
    floor.Step();
  const double floorTime = static_cast<double>(std::clock() - floorStart);
  if (resets > 0 || floor.Unsettled > 0) {
    state.SetLabel("floor not compared: the circuit does not settle");
    return;
  }
  circuit.Root->WriteBackValues();
  if (const int differ = Disagreements(floor); differ > 0) {
    state.SetLabel("floor differs from the simulator at " + std::to_string(differ) + " outputs");
    return;
  }
  state.counters["floor_ns/step"] = 1e9 * floorTime / CLOCKS_PER_SEC / steps;
  state.counters["x_floor"] = ours / floorTime;
}

void BM_InverterArray(benchmark::State& state) {
  TBenchCircuit circuit = Finish(InverterArray(100, 100, state.range(0) != 0));
  RunSteps(state, circuit);
}
BENCHMARK(BM_InverterArray)->ArgName("signal_order")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

void BM_SynchronousCounter(benchmark::State& state) {
  TBenchCircuit circuit = Finish(SynchronousCounter(static_cast<int>(state.range(0))));
  RunSteps(state, circuit);
}
BENCHMARK(BM_SynchronousCounter)->ArgName("bits")->Arg(32)->Arg(512)->Unit(benchmark::kMicrosecond);

// The same adder flat (depth 0) and as full adder macros nested six and eight deep.
void BM_CounterPlusAdder(benchmark::State& state) {
  TBenchCircuit circuit =
      Finish(CounterPlusAdder(static_cast<int>(state.range(0)), static_cast<int>(state.range(1))));
  RunSteps(state, circuit);
}
BENCHMARK(BM_CounterPlusAdder)
    ->ArgNames({"bits", "depth"})
    ->Args({32, 0})
    ->Args({32, 6})
    ->Args({128, 0})
    ->Args({128, 8})
    ->Unit(benchmark::kMicrosecond);

void BM_RandomGates(benchmark::State& state) {
  TBenchCircuit circuit = Finish(RandomGates(static_cast<int>(state.range(0))));
  RunSteps(state, circuit);
}
BENCHMARK(BM_RandomGates)->ArgName("gates")->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_TriStateBus32(benchmark::State& state) {
  TBenchCircuit circuit = Finish(TriStateBus(32));
  RunSteps(state, circuit);
}
BENCHMARK(BM_TriStateBus32)->Unit(benchmark::kMicrosecond);

void BM_MacroRippleAdder32(benchmark::State& state) {
  TBenchCircuit circuit = Finish(MacroRippleAdder(32));
  RunSteps(state, circuit);
}
BENCHMARK(BM_MacroRippleAdder32)->Unit(benchmark::kMicrosecond);

void BM_RingOfThreeInverters(benchmark::State& state) {
  TBenchCircuit circuit = Finish(Ring());
  RunSteps(state, circuit);
}
BENCHMARK(BM_RingOfThreeInverters)->Unit(benchmark::kMicrosecond);

// About 50,000 objects: 3,000 inverters with their pins and wires.
std::unique_ptr<TMacro> LargeCircuit() {
  return InverterArray(30, 100, true);
}

int WrittenObjects(const std::string& bytes) {
  int objects = 0;
  TSerializeReader reader(bytes, kCircuitFileType, StandardClasses());
  reader.OnProgress = [&objects](int) { ++objects; };
  reader.ReadHeader();
  reader.ReadDescriptors();
  reader.ReadRoot<TMacro>();
  reader.Finish();
  return objects;  // references read, a little more than the objects
}

void BM_SaveCircuit(benchmark::State& state) {
  auto root = LargeCircuit();
  std::size_t bytes = 0;
  for (auto _ : state) {
    std::string file = WriteCircuit(*root, "large");
    bytes = file.size();
    benchmark::DoNotOptimize(file);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(bytes * state.iterations()));
  state.counters["objects"] = WrittenObjects(WriteCircuit(*root, "large"));
}
BENCHMARK(BM_SaveCircuit)->Unit(benchmark::kMillisecond);

void BM_LoadCircuit(benchmark::State& state) {
  const std::string file = WriteCircuit(*LargeCircuit(), "large");
  for (auto _ : state) {
    TCircuitFile read = ReadCircuit(file);
    benchmark::DoNotOptimize(read.Macro.get());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(file.size() * state.iterations()));
  state.counters["objects"] = WrittenObjects(file);
}
BENCHMARK(BM_LoadCircuit)->Unit(benchmark::kMillisecond);

// Heap bytes that one placed 2-input AND gate takes, drawing and pins included.
void BM_BytesPerGate(benchmark::State& state) {
  constexpr int kGates = 1000;
  double perGate = 0;
  for (auto _ : state) {
    const std::size_t before = mallinfo2().uordblks;
    auto root = OpenRoot();
    for (int i = 0; i < kGates; ++i) {
      auto gate = std::make_unique<T2AndGate>();
      gate->Move(static_cast<float>(i), 0);
      gate->UpdateVertices();
      root->AddObject(std::move(gate));
    }
    perGate = static_cast<double>(mallinfo2().uordblks - before) / kGates;
    benchmark::DoNotOptimize(root.get());
  }
  state.counters["bytes/gate"] = perGate;
}
BENCHMARK(BM_BytesPerGate)->Iterations(3);

}  // namespace
}  // namespace velmora

BENCHMARK_MAIN();
