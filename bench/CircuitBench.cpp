// Speed and memory of the simulator and of circuit files. Run: build/bench/velmora-bench

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <memory>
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

// A synchronous counter: every JK flip-flop toggles when all the ones before it are high.
std::unique_ptr<TMacro> SynchronousCounter(int bits) {
  auto root = OpenRoot();
  TCircuitBuilder build(*root);
  auto* clock = build.Add<TClockDevice>({0, 0});
  auto* vcc = build.Add<TSupply>({0, 100});
  std::vector<TPin*> clocks;
  TPin* carry = vcc->Pin(0);
  for (int i = 0; i < bits; ++i) {
    auto* stage = build.Add<TJKFlipFlop>({200 + 150 * i, 300});
    clocks.push_back(stage->Pin(3));
    if (i + 1 < bits) {
      auto* next = build.Add<T2AndGate>({260 + 150 * i, 150});
      build.Fan(*carry, {stage->Pin(2), stage->Pin(6), next->Pin(2)}, 150 + 150 * i);
      build.Wire(*stage->Pin(0), *next->Pin(1));
      carry = next->Pin(0);
    } else {
      build.Fan(*carry, {stage->Pin(2), stage->Pin(6)}, 150 + 150 * i);
    }
  }
  build.Fan(*clock->Pin(0), clocks, 100);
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

// Steps as the drawing surface makes them (a fault resets the circuit), reporting steps and
// device evaluations per second.
void RunSteps(benchmark::State& state, TBenchCircuit& circuit) {
  const long passesBefore = circuit.Counter->Passes;
  for (auto _ : state) {
    const EvalResult result = circuit.Root->Step();
    if (result.Stops()) circuit.Root->Reset();
    benchmark::DoNotOptimize(result);
  }
  const double passes = static_cast<double>(circuit.Counter->Passes - passesBefore);
  state.counters["steps/s"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["evaluations/s"] =
      benchmark::Counter(passes * circuit.Devices, benchmark::Counter::kIsRate);
  state.counters["passes/step"] = passes / static_cast<double>(state.iterations());
  state.counters["devices"] = circuit.Devices;
}

void BM_InverterArray(benchmark::State& state) {
  TBenchCircuit circuit = Finish(InverterArray(100, 100, state.range(0) != 0));
  RunSteps(state, circuit);
}
BENCHMARK(BM_InverterArray)->ArgName("signal_order")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

void BM_SynchronousCounter32(benchmark::State& state) {
  TBenchCircuit circuit = Finish(SynchronousCounter(32));
  RunSteps(state, circuit);
}
BENCHMARK(BM_SynchronousCounter32)->Unit(benchmark::kMicrosecond);

void BM_TriStateBus32(benchmark::State& state) {
  TBenchCircuit circuit = Finish(TriStateBus(32));
  RunSteps(state, circuit);
}
BENCHMARK(BM_TriStateBus32)->Unit(benchmark::kMicrosecond);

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
