// Speed and memory of the simulator and of circuit files. Run: build/bench/velmora-bench

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <cstdint>
#include <ctime>
#include <memory>
#include <optional>
#include <random>
#include <unordered_map>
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

// The reference: the same circuit as plain arrays, a net value per net and a record per device
// in list order, stepped by the same passes (every device in every pass until nothing changes,
// the flip-flops capturing after the loop). It knows clocks, supplies, gates and JK flip-flops;
// for any other circuit it is not Valid.
class TFlatLoop {
 public:
  explicit TFlatLoop(const TMacro& root) {
    NumberNets(root);
    for (TSerialize* item : *root.Inputs->Items) {
      if (dynamic_cast<TClockDevice*>(item) != nullptr) {
        clocks_.push_back(NetOf(static_cast<TDevice*>(item)->Pin(0)));
      } else if (dynamic_cast<TSupply*>(item) != nullptr) {
        values_[static_cast<std::size_t>(NetOf(static_cast<TDevice*>(item)->Pin(0)))] = 1;
      } else {
        valid_ = false;
      }
    }
    for (TSerialize* item : *root.Devices->Items) {
      auto* device = dynamic_cast<TDevice*>(item);
      if (device == nullptr || dynamic_cast<TPassCounter*>(device) != nullptr) continue;
      TOp op;
      op.Code = CodeOf(*device);
      if (op.Code == kNone) valid_ = false;
      const int outputs = op.Code == kJK ? 2 : 1;
      for (int o = 0; o < outputs; ++o)
        op.Out[o] = NetOf(device->Pin(o));
      op.Inputs = device->PinCount() - outputs;
      for (int i = 0; i < op.Inputs && i < 5; ++i)
        op.In[i] = NetOf(device->Pin(outputs + i));
      ops_.push_back(op);
    }
  }

  bool Valid() const { return valid_; }
  long Passes = 0;

  void Step() {
    for (int clock : clocks_)
      values_[static_cast<std::size_t>(clock)] ^= 1;
    int passes = 0;
    bool changed = true;
    while (changed && passes <= TMacro::MaxPasses) {
      changed = false;
      for (TOp& op : ops_)
        changed = Run(op) || changed;
      ++passes;
    }
    Passes += passes;
    for (TOp& op : ops_) {
      if (op.Code == kJK) Capture(op);
    }
  }

 private:
  enum TCode : std::uint8_t { kNone, kNot, kAnd, kNand, kOr, kNor, kXor, kXnor, kJK };
  struct TOp {
    TCode Code = kNone;
    int Inputs = 0;
    int In[5] = {};
    int Out[2] = {};
    std::uint8_t SlaveQ = 0;
    std::uint8_t FirstCycle = 1;
  };

  static TCode CodeOf(const TDevice& device) {
    if (const auto* gate = dynamic_cast<const TGateDevice*>(&device)) {
      const std::optional<TGateFamily> family = FamilyOf(*gate);
      if (!family) return kNot;
      // The codes of the families follow TGateFamily's order.
      return static_cast<TCode>(kAnd + static_cast<int>(*family));
    }
    if (dynamic_cast<const TJKFlipFlop*>(&device)) return kJK;
    return kNone;
  }

  std::uint8_t In(const TOp& op, int i) const {
    return values_[static_cast<std::size_t>(op.In[i])];
  }

  bool Drive(int net, std::uint8_t value) {
    std::uint8_t& held = values_[static_cast<std::size_t>(net)];
    if (held == value) return false;
    held = value;
    return true;
  }

  bool Run(TOp& op) {
    std::uint8_t all = 1;
    std::uint8_t any = 0;
    for (int i = 0; i < op.Inputs; ++i) {
      all &= In(op, i);
      any |= In(op, i);
    }
    switch (op.Code) {
      case kNot:
        return Drive(op.Out[0], In(op, 0) ^ 1);
      case kAnd:
        return Drive(op.Out[0], all);
      case kNand:
        return Drive(op.Out[0], all ^ 1);
      case kOr:
        return Drive(op.Out[0], any);
      case kNor:
        return Drive(op.Out[0], any ^ 1);
      case kXor:
        return Drive(op.Out[0], In(op, 0) ^ In(op, 1));
      case kXnor:
        return Drive(op.Out[0], In(op, 0) ^ In(op, 1) ^ 1);
      case kJK: {
        if (op.FirstCycle != 0) op.SlaveQ = 0;
        op.FirstCycle = 0;
        // Held while the clock is high, the slave shown while it is low.
        const std::uint8_t q =
            In(op, 1) != 0 ? values_[static_cast<std::size_t>(op.Out[0])] : op.SlaveQ;
        const bool changed = Drive(op.Out[0], q);
        return Drive(op.Out[1], q ^ 1) || changed;
      }
      case kNone:
        break;
    }
    return false;
  }

  void Capture(TOp& op) {
    if (In(op, 1) == 0) return;
    const std::uint8_t j = In(op, 0);
    const std::uint8_t k = In(op, 4);
    if (j != 0 && k != 0) {
      op.SlaveQ = values_[static_cast<std::size_t>(op.Out[0])] ^ 1;
    } else if (j != k) {
      op.SlaveQ = j;
    }
  }

  // Every pin on a wire gets the number of its net; a pin without one, a net of its own.
  void NumberNets(const TMacro& root) {
    std::vector<const TWire*> stack;
    std::unordered_map<const TWire*, int> wireNets;
    for (TSerialize* item : *root.Wires->Items) {
      const auto* first = static_cast<const TWire*>(item);
      if (wireNets.count(first) != 0) continue;
      const int net = static_cast<int>(values_.size());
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

  int NetOf(const TPin* pin) {
    auto [found, added] = pinNets_.emplace(pin, static_cast<int>(values_.size()));
    if (added) values_.push_back(0);
    return found->second;
  }

  std::vector<std::uint8_t> values_;
  std::unordered_map<const TPin*, int> pinNets_;
  std::vector<int> clocks_;
  std::vector<TOp> ops_;
  bool valid_ = true;
};

// Steps as the command line makes them (a fault resets the circuit), reporting steps and
// device evaluations per second; and, where the flat reference can run the circuit, how many
// times its processor time per step ours is (x_flat), over as many steps.
void RunSteps(benchmark::State& state, TBenchCircuit& circuit) {
  const long passesBefore = circuit.Counter->Passes;
  const std::clock_t start = std::clock();
  for (auto _ : state) {
    const EvalResult result = circuit.Root->StepForRecords();
    if (result.Stops()) circuit.Root->Reset();
    benchmark::DoNotOptimize(result);
  }
  const double ours = static_cast<double>(std::clock() - start);
  const double steps = static_cast<double>(state.iterations());
  const double passes = static_cast<double>(circuit.Counter->Passes - passesBefore);
  state.counters["steps/s"] = benchmark::Counter(steps, benchmark::Counter::kIsRate);
  state.counters["evaluations/s"] =
      benchmark::Counter(passes * circuit.Devices, benchmark::Counter::kIsRate);
  state.counters["passes/step"] = passes / steps;
  state.counters["devices"] = circuit.Devices;

  TFlatLoop flat(*circuit.Root);
  if (!flat.Valid()) return;
  const std::clock_t flatStart = std::clock();
  for (benchmark::IterationCount i = 0; i < state.iterations(); ++i)
    flat.Step();
  const double flatTime = static_cast<double>(std::clock() - flatStart);
  benchmark::DoNotOptimize(flat.Passes);
  state.counters["flat_ns/step"] = 1e9 * flatTime / CLOCKS_PER_SEC / steps;
  state.counters["flat_passes/step"] = static_cast<double>(flat.Passes) / steps;
  state.counters["x_flat"] = ours / flatTime;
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
