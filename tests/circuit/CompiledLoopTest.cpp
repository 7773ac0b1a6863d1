#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "persistence/cCircuitFile.h"
#include "support/CircuitGenerator.h"

namespace velmora {
namespace {

using namespace test;

// Every level runs each device through its Calculate, every net in its objects.
void UseFallbackOnly(TMacro& level) {
  level.Compiled = false;
  for (TSerialize* item : *level.Devices->Items) {
    if (auto* macro = dynamic_cast<TMacro*>(item)) UseFallbackOnly(*macro);
  }
}

template <class T>
T* NthOf(const TGraphicList& list, int n) {
  for (TSerialize* item : *list.Items) {
    if (auto* found = dynamic_cast<T*>(item); found != nullptr && n-- == 0) return found;
  }
  return nullptr;
}

// The same generated circuit twice, one on the compiled loop and one on Calculate alone, stepped
// alike: whatever is done to one is done to the other.
struct TTwins {
  std::unique_ptr<TMacro> Compiled;
  std::unique_ptr<TMacro> Fallback;
  TStateText CompiledText;
  TStateText FallbackText;

  TTwins(std::uint64_t seed, int devices, int depth, int feedback, TMix mix = TMix::Everything)
      : Compiled(TCircuitGenerator(seed, feedback, mix).Root(devices, depth)),
        Fallback(TCircuitGenerator(seed, feedback, mix).Root(devices, depth)),
        CompiledText(*Compiled),
        FallbackText(*Fallback) {
    UseFallbackOnly(*Fallback);
    Compiled->Reset();
    Fallback->Reset();
  }

  // One step of each as the drawing surface makes it (a halt resets the circuit); the states
  // they leave, or the first place where they part. In every third step the compiled twin steps
  // as the command line does, its nets written back only at the next full step, and only the
  // results and what the indicators show are compared.
  ::testing::AssertionResult StepAlike(int step) {
    const bool look = step % 3 != 0;
    const EvalResult compiled = look ? Compiled->Step() : Compiled->StepForRecords();
    const EvalResult fallback = Fallback->Step();
    const std::string a = Shown(CompiledText.Of(*Compiled, compiled), look);
    const std::string b = Shown(FallbackText.Of(*Fallback, fallback), look);
    if (compiled.Stops()) Compiled->Reset();
    if (fallback.Stops()) Fallback->Reset();
    if (a == b) return ::testing::AssertionSuccess();
    std::size_t line = 0;
    std::size_t at = 0;
    while (at < a.size() && at < b.size() && a[at] == b[at]) {
      if (a[at] == '\n') ++line;
      ++at;
    }
    auto lineAt = [at](const std::string& text) {
      const std::size_t begin = text.rfind('\n', at == 0 ? 0 : at - 1);
      const std::size_t from = begin == std::string::npos ? 0 : begin + 1;
      return text.substr(from, text.find('\n', from) - from);
    };
    return ::testing::AssertionFailure()
           << "step " << step << ", line " << line << "\ncompiled: " << lineAt(a)
           << "\nfallback: " << lineAt(b);
  }

  // The whole state, or its result line and the indicators' levels.
  static std::string Shown(const std::string& text, bool all) {
    if (all) return text;
    std::string shown = text.substr(0, text.find('\n') + 1);
    for (std::size_t at = text.find(" level "); at != std::string::npos;
         at = text.find(" level ", at + 1)) {
      shown += text.substr(at, text.find('\n', at) - at) + "\n";
    }
    return shown;
  }

  template <class F>
  void ToBoth(F f) {
    f(*Compiled);
    f(*Fallback);
  }
};

// Generated circuits of gates, flip-flops, tri-state buses, switches, memories and nested
// macros, settling, racing and fighting, give the same results, passes, pin values, drivers and
// wire values on both paths, step after step.
// One size of generated circuit a test, so that the sharded runs of the suite share them out.
struct TGeneratedCase {
  int Devices;
  int Depth;
  int Feedback;
  TMix Mix = TMix::Everything;
};
class GeneratedCircuits : public ::testing::TestWithParam<TGeneratedCase> {};

TEST_P(GeneratedCircuits, StepAsOnTheFallbackPath) {
  const TGeneratedCase& c = GetParam();
  for (std::uint64_t seed = 1; seed <= 40; ++seed) {
    SCOPED_TRACE("devices " + std::to_string(c.Devices) + ", depth " + std::to_string(c.Depth) +
                 ", feedback " + std::to_string(c.Feedback) + ", seed " + std::to_string(seed));
    TTwins twins(seed, c.Devices, c.Depth, c.Feedback, c.Mix);
    for (int step = 1; step <= 40; ++step) {
      const ::testing::AssertionResult alike = twins.StepAlike(step);
      EXPECT_TRUE(alike);
      if (!alike) break;
    }
  }
}
INSTANTIATE_TEST_SUITE_P(CompiledLoop, GeneratedCircuits,
                         ::testing::Values(TGeneratedCase{12, 0, 0}, TGeneratedCase{40, 0, 10},
                                           TGeneratedCase{40, 2, 10}, TGeneratedCase{80, 1, 30},
                                           TGeneratedCase{150, 2, 5}));
// Nested levels of logic, which the compiled loop leaves alone while nothing reaches them.
INSTANTIATE_TEST_SUITE_P(SettledMacros, GeneratedCircuits,
                         ::testing::Values(TGeneratedCase{30, 3, 5, TMix::Logic},
                                           TGeneratedCase{40, 2, 25, TMix::Logic}));

// What the user does between steps reaches both paths alike: pressing an input, closing a
// switch, resetting, and rewiring (a wire deleted, a net split) so that the plan is rebuilt.
// The same on nested levels of logic (seeds past 30), which the compiled loop leaves alone once
// settled.
TEST(CompiledLoop, InputsResetsAndEditsBetweenStepsKeepThePathsAlike) {
  for (std::uint64_t seed = 1; seed <= 50; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    TTwins twins = seed <= 30 ? TTwins(seed, 50, 1, 10) : TTwins(seed, 50, 2, 10, TMix::Logic);
    for (int step = 1; step <= 60; ++step) {
      switch (step % 12) {
        case 3:
          twins.ToBoth([](TMacro& root) {
            if (auto* input = NthOf<TInteractiveInput>(*root.Inputs, 0)) input->Press();
          });
          break;
        case 5:
          twins.ToBoth([](TMacro& root) {
            if (auto* input = NthOf<TInteractiveInput>(*root.Inputs, 0)) input->Release();
            if (auto* contact = NthOf<TInteractiveSwitch>(*root.Devices, 0)) contact->Press();
          });
          break;
        case 7:
          // An edit comes after the values of a step for records were written back.
          twins.Compiled->WriteBackValues();
          twins.ToBoth([step](TMacro& root) {
            if (root.Wires->Count() > 0) {
              root.DeleteItem(NthOf<TWire>(*root.Wires, step % root.Wires->Count()));
            }
          });
          break;
        case 9:
          twins.ToBoth([](TMacro& root) { root.Reset(); });
          break;
        default:
          break;
      }
      const ::testing::AssertionResult alike = twins.StepAlike(step);
      ASSERT_TRUE(alike);
    }
  }
}

// The levels without their pass counters, test devices that a stream reads back as plain devices.
void RemovePassCounters(TMacro& level) {
  std::vector<TGraphicObject*> counters;
  for (TSerialize* item : *level.Devices->Items) {
    if (auto* macro = dynamic_cast<TMacro*>(item)) RemovePassCounters(*macro);
    if (auto* counter = dynamic_cast<TPassCounter*>(item)) counters.push_back(counter);
  }
  for (TGraphicObject* counter : counters)
    level.Devices->DeleteItem(counter);
}

// A copy streamed with its run state, as the undo history keeps one, goes on from where the
// original stood: stepped alike, both leave the same values, drivers, indicators and results,
// step after step. A copy of the records alone starts afresh, and parts from the original where
// the original holds a state of its own.
TEST(RunState, ACopyWithItsRunStateStepsOnAsTheOriginal) {
  int freshCopiesParted = 0;
  for (std::uint64_t seed = 1; seed <= 30; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    auto original = TCircuitGenerator(seed, 10).Root(40, 1);
    RemovePassCounters(*original);
    original->Reset();
    for (std::uint64_t step = 0; step < 5 + seed % 4; ++step) {
      if (original->Step().Stops()) original->Reset();
    }
    // Shown, as the original is: the level on screen is no part of the records.
    const auto copyOf = [&original](TRunState runState) {
      auto copy = ReadObjectStreamOf<TMacro>(WriteObjectStream(*original, runState), runState);
      copy->Current = true;
      return copy;
    };
    std::unique_ptr<TMacro> kept = copyOf(TRunState::Kept);
    std::unique_ptr<TMacro> fresh = copyOf(TRunState::Left);
    const TStateText originalText(*original);
    const TStateText keptText(*kept);
    const TStateText freshText(*fresh);
    bool freshParted = false;
    for (int step = 1; step <= 20; ++step) {
      const EvalResult a = original->Step();
      const EvalResult b = kept->Step();
      const EvalResult c = fresh->Step();
      const std::string expected = originalText.Of(*original, a);
      ASSERT_TRUE(keptText.Of(*kept, b) == expected) << "step " << step;
      freshParted = freshParted || freshText.Of(*fresh, c) != expected;
      if (a.Stops()) original->Reset();
      if (b.Stops()) kept->Reset();
      if (c.Stops()) fresh->Reset();
    }
    freshCopiesParted += freshParted ? 1 : 0;
  }
  // Many of these circuits race or fight, and start afresh, at every step; the others do not.
  EXPECT_GE(freshCopiesParted, 5);
}

}  // namespace
}  // namespace velmora
