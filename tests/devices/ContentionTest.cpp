#include <gtest/gtest.h>

#include <string>

#include "devices/cGateDevice.h"
#include "devices/cInteractive.h"
#include "devices/cMemory.h"
#include "devices/cinput.h"
#include "support/CircuitTestSupport.h"

namespace velmora {
namespace {

using namespace test;

// Ground or supply: a fixed level for a data or enable line.
TInputDevice* Fixed(TMacro& level, int value, TPoint at) {
  if (value != 0) return Place<TSupply>(level, at);
  return Place<TGround>(level, at);
}

// A tri-state buffer whose data and enable come from fixed levels.
TTriState* Buffer(TMacro& level, TPoint at, int value, bool enabled) {
  auto* buffer = Place<TTriState>(level, at);
  Connect(level, *Fixed(level, value, {at.X - 100, at.Y})->Pin(0), *buffer->Pin(0));
  Connect(level, *Fixed(level, enabled, {at.X - 100, at.Y + 50})->Pin(0), *buffer->Pin(2));
  return buffer;
}

enum TTriStateKind { tsBuffer, tsRom, tsTag };
enum TRivalKind { rvSupply, rvGround, rvInput, rvClock, rvGate, rvOutputTag, rvBuffer, rvTag };

struct TDriver {
  // What a report may name: the buffer, the ROM, or the sub-macro of the tag; none for a driver
  // that is no tri-state output.
  TDevice* Device;
  TPin* Out;
};

// A sub-macro whose outline pin a buffer inside drives through a tri-state tag.
TDriver TriStateTag(TMacro& root, TPoint at, int value, bool enabled) {
  TSubMacro sub = AddSubMacro(root, at, {TTagDevice::tdTriState});
  TTriState* inside = Buffer(*sub.Macro, {0, 0}, value, enabled);
  Connect(*sub.Macro, *inside->Pin(1), *sub.TagsInside[0]->GetPin());
  return {sub.Macro, sub.Outline[0]};
}

// A tri-state output that drives value while enabled.
TDriver AddTriState(TMacro& root, TTriStateKind kind, int value, bool enabled) {
  switch (kind) {
    case tsBuffer: {
      TTriState* buffer = Buffer(root, {0, 0}, value, enabled);
      return {buffer, buffer->Pin(1)};
    }
    case tsRom: {
      // 16 words of one bit, read at address 0 (the address lines are unconnected).
      auto* rom = Place<TMemoryDevice>(root, {0, 0});
      rom->SetSize(false, 4, 1);
      rom->WriteWord(0, static_cast<std::uint32_t>(value));
      Connect(root, *Fixed(root, enabled ? 0 : 1, {0, 100})->Pin(0), *rom->Pin(5));  // select
      return {rom, rom->Pin(4)};
    }
    case tsTag:
      return TriStateTag(root, {0, 0}, value, enabled);
  }
  return {};
}

// Another device's output on the net: each drives 1 in the first step, except the ground and
// the clock, which drive 0.
TDriver AddRival(TMacro& root, TRivalKind kind) {
  const TPoint at{300, 300};
  switch (kind) {
    case rvSupply:
      return {nullptr, Place<TSupply>(root, at)->Pin(0)};
    case rvGround:
      return {nullptr, Place<TGround>(root, at)->Pin(0)};
    case rvInput: {
      auto* input = Place<TInteractiveInput>(root, at);
      input->Press();
      return {nullptr, input->Pin(0)};
    }
    case rvClock:
      return {nullptr, Place<TClockDevice>(root, at)->Pin(0)};
    case rvGate:
      return {nullptr, Place<TNotGate>(root, at)->Pin(0)};  // its input is open: it drives 1
    case rvOutputTag: {
      TSubMacro sub = AddSubMacro(root, at, {TTagDevice::tdOutput});
      Connect(*sub.Macro, *Place<TSupply>(*sub.Macro, {0, 0})->Pin(0),
              *sub.TagsInside[0]->GetPin());
      return {nullptr, sub.Outline[0]};
    }
    case rvBuffer: {
      TTriState* other = Buffer(root, at, 1, true);
      return {other, other->Pin(1)};
    }
    case rvTag:
      return TriStateTag(root, at, 1, true);
  }
  return {};
}

TEST(BusContention, AnEnabledTriStateOutputFightsAnyOtherDriverWhateverTheOrderAndValues) {
  const char* kinds[] = {"buffer", "ROM", "tag"};
  const char* rivals[] = {"supply", "ground",     "input",  "clock",
                          "gate",   "output tag", "buffer", "tri-state tag"};
  for (TTriStateKind kind : {tsBuffer, tsRom, tsTag}) {
    for (TRivalKind rivalKind :
         {rvSupply, rvGround, rvInput, rvClock, rvGate, rvOutputTag, rvBuffer, rvTag}) {
      for (bool rivalFirst : {false, true}) {
        for (int value : {0, 1}) {
          for (bool enabled : {true, false}) {
            const std::string label = std::string(kinds[kind]) + " against " + rivals[rivalKind] +
                                      (rivalFirst ? " listed first" : " listed second") +
                                      ", driving " + std::to_string(value) +
                                      (enabled ? "" : ", disabled");
            auto root = Root();
            TDriver rival{};
            if (rivalFirst) rival = AddRival(*root, rivalKind);
            const TDriver triState = AddTriState(*root, kind, value, enabled);
            if (!rivalFirst) rival = AddRival(*root, rivalKind);
            Connect(*root, *triState.Out, *rival.Out);
            root->Reset();

            if (!enabled) {
              for (int step = 0; step < 3; ++step)
                EXPECT_FALSE(Step(*root).Stops()) << label;
              continue;
            }
            const EvalResult result = Step(*root);
            EXPECT_TRUE(result.BusContention) << label;
            EXPECT_FALSE(result.RaceCondition) << label;
            // Both tri-state outputs fight; the first of them in the list is named.
            TDevice* named = rivalFirst && rival.Device != nullptr ? rival.Device : triState.Device;
            EXPECT_EQ(result.Source, named) << label;
            EXPECT_TRUE(triState.Device->Contention) << label;
          }
        }
      }
    }
  }
}

TEST(BusContention, AnOverlapWhileTheLoopRunsIsNoFightAndLeavesNoMark) {
  auto root = Root();
  // B's enable is E inverted three times, listed against the signal: B is on in the first pass
  // only, while A is on throughout.
  TTriState* a = Buffer(*root, {0, 0}, 1, true);
  TNotGate* chain[3];
  for (int i = 2; i >= 0; --i)
    chain[i] = Place<TNotGate>(*root, {-300 + 60 * i, 200});
  TTriState* b = Place<TTriState>(*root, {0, 200});
  Connect(*root, *Fixed(*root, 0, {-100, 300})->Pin(0), *b->Pin(0));
  Connect(*root, *Fixed(*root, 1, {-400, 200})->Pin(0), *chain[0]->Pin(1));
  Connect(*root, *chain[0]->Pin(0), *chain[1]->Pin(1));
  Connect(*root, *chain[1]->Pin(0), *chain[2]->Pin(1));
  Connect(*root, *chain[2]->Pin(0), *b->Pin(2));
  Connect(*root, *a->Pin(1), *b->Pin(1));
  // A ring that oscillates from the second step on, when its gate opens.
  auto* gate = Place<T2NandGate>(*root, {0, 400});
  auto* ring1 = Place<TNotGate>(*root, {100, 400});
  auto* ring2 = Place<TNotGate>(*root, {200, 400});
  auto* opens = Place<TClockDevice>(*root, {-100, 400});
  Connect(*root, *opens->Pin(0), *gate->Pin(1));
  Connect(*root, *gate->Pin(0), *ring1->Pin(1));
  Connect(*root, *ring1->Pin(0), *ring2->Pin(1));
  Connect(*root, *ring2->Pin(0), *gate->Pin(2));
  root->Reset();

  const EvalResult first = Step(*root);
  EXPECT_FALSE(first.Stops());
  EXPECT_FALSE(a->Contention || b->Contention);
  EXPECT_EQ(a->Pin(1)->Value, 1);
  const EvalResult second = Step(*root);
  EXPECT_TRUE(second.RaceCondition);
  EXPECT_FALSE(second.BusContention);
}

// Tri-state outline pins on one outer net, each driven inside its sub-macro by a buffer: two
// pins of one sub-macro, or one pin each of two. More than one enabled is a fight, whatever the
// values and the order of the list, named by the first sub-macro listed; one or none is not, and
// the net takes the enabled pin's value.
TEST(BusContention, TriStateOutlinePinsFightAcrossOneOrTwoSubMacros) {
  struct TPinDrive {
    int Value;
    bool Enabled;
  };
  const TPinDrive drives[][2] = {
      {{1, true}, {1, true}},   {{1, true}, {0, true}},  {{0, true}, {0, true}},
      {{1, true}, {0, false}},  {{0, false}, {1, true}}, {{0, true}, {1, false}},
      {{1, false}, {1, false}},
  };
  for (bool twoMacros : {false, true}) {
    for (bool reversed : {false, true}) {
      for (const auto& drive : drives) {
        const std::string label =
            std::string(twoMacros ? "two sub-macros" : "one sub-macro") +
            (reversed ? ", listed the other way" : "") + ", drives " +
            std::to_string(drive[0].Value) + (drive[0].Enabled ? "" : " (off)") + " and " +
            std::to_string(drive[1].Value) + (drive[1].Enabled ? "" : " (off)");
        auto root = Root();
        std::vector<TSubMacro> subs;
        if (twoMacros) {
          for (int i = 0; i < 2; ++i) {
            subs.push_back(AddSubMacro(*root, {0, 300 * i}, {TTagDevice::tdTriState}));
          }
        } else {
          subs.push_back(
              AddSubMacro(*root, {0, 0}, {TTagDevice::tdTriState, TTagDevice::tdTriState}));
        }
        TPin* outline[2];
        for (int i = 0; i < 2; ++i) {
          const int d = reversed ? 1 - i : i;
          TSubMacro& sub = subs[twoMacros ? static_cast<std::size_t>(i) : 0];
          const int tag = twoMacros ? 0 : i;
          TTriState* inside = Buffer(*sub.Macro, {0, 200 * i}, drive[d].Value, drive[d].Enabled);
          Connect(*sub.Macro, *inside->Pin(1),
                  *sub.TagsInside[static_cast<std::size_t>(tag)]->GetPin());
          outline[d] = sub.Outline[static_cast<std::size_t>(tag)];
        }
        auto* lamp = Place<TTestLamp>(*root, {400, 0});
        TSolder* net = Joint(*root, {300, 0});
        for (TNetNode* end :
             {static_cast<TNetNode*>(outline[0]), static_cast<TNetNode*>(outline[1]),
              static_cast<TNetNode*>(lamp->Pin(0))})
          Connect(*root, *net, *end);
        root->Reset();

        const int enabled = drive[0].Enabled + drive[1].Enabled;
        if (enabled < 2) {
          for (int step = 0; step < 3; ++step)
            EXPECT_FALSE(Step(*root).Stops()) << label;
          if (enabled == 1) {
            EXPECT_EQ(lamp->Pin(0)->Value, drive[0].Enabled ? drive[0].Value : drive[1].Value)
                << label;
          }
          continue;
        }
        const EvalResult result = Step(*root);
        EXPECT_TRUE(result.BusContention) << label;
        EXPECT_FALSE(result.RaceCondition) << label;
        EXPECT_EQ(result.Source, subs.front().Macro) << label;
        for (const TSubMacro& sub : subs)
          EXPECT_TRUE(sub.Macro->Contention) << label;
      }
    }
  }
}

// Two buffers on one net, enabled by E and by E inverted, where the inverter is listed after the
// levels that hold the buffers: both are on for one pass of the root in every step that E rises.
// At one level down and at two, the overlap is no fight: the run goes on, the net follows E.
TEST(BusContention, AnOverlapInsideASubMacroWhileTheRootSettlesIsNoFight) {
  for (int depth : {1, 2}) {
    SCOPED_TRACE("depth " + std::to_string(depth));
    auto root = Root();
    auto* clock = Place<TClockDevice>(*root, {-300, 0});
    // Each level passes E and not E in and the net out: the innermost holds the buffers.
    std::vector<TSubMacro> levels;
    TMacro* level = root.get();
    for (int d = 0; d < depth; ++d) {
      levels.push_back(AddSubMacro(
          *level, {0, 0}, {TTagDevice::tdInput, TTagDevice::tdInput, TTagDevice::tdOutput}));
      level = levels.back().Macro;
    }
    TTriState* high = Buffer(*level, {0, 100}, 1, true);
    TTriState* low = Buffer(*level, {0, 300}, 0, true);
    // The buffers' enables come from the tags instead of the fixed levels Buffer gave them.
    for (TTriState* buffer : {high, low})
      level->DeleteItem(buffer->Pin(2)->Wire);
    Connect(*level, *levels.back().TagsInside[0]->GetPin(), *high->Pin(2));
    Connect(*level, *levels.back().TagsInside[1]->GetPin(), *low->Pin(2));
    TSolder* net = Joint(*level, {100, 200});
    for (TNetNode* end : {static_cast<TNetNode*>(high->Pin(1)), static_cast<TNetNode*>(low->Pin(1)),
                          static_cast<TNetNode*>(levels.back().TagsInside[2]->GetPin())})
      Connect(*level, *net, *end);
    for (int d = depth - 1; d > 0; --d) {
      TMacro& outer = *levels[static_cast<std::size_t>(d - 1)].Macro;
      for (std::size_t p = 0; p < 3; ++p) {
        Connect(outer, *levels[static_cast<std::size_t>(d - 1)].TagsInside[p]->GetPin(),
                *levels[static_cast<std::size_t>(d)].Outline[p]);
      }
    }
    const TSubMacro& top = levels.front();
    auto* inverter = Place<TNotGate>(*root, {-100, 200});  // listed after the sub-macro
    auto* lamp = Place<TTestLamp>(*root, {300, 0});
    TSolder* e = Joint(*root, {-200, 0});
    Connect(*root, *clock->Pin(0), *e);
    Connect(*root, *e, *top.Outline[0]);
    Connect(*root, *e, *inverter->Pin(1));
    Connect(*root, *inverter->Pin(0), *top.Outline[1]);
    Connect(*root, *top.Outline[2], *lamp->Pin(0));
    root->Reset();

    std::string shown;
    for (int step = 0; step < 4; ++step) {
      const EvalResult result = Step(*root);
      EXPECT_FALSE(result.Stops()) << "step " << step;
      shown += std::to_string(clock->Pin(0)->Value) + std::to_string(lamp->Pin(0)->Value) + " ";
    }
    EXPECT_EQ(shown, "00 11 00 11 ");
  }
}

}  // namespace
}  // namespace velmora
