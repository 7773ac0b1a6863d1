// The flip-flop and latch packages.

#include "library/cLibrary.h"

namespace velmora {

namespace {

// Wires Q and not Q of a flip-flop to the outputs nQ and ~nQ. With preset and clear both low
// the package drives both outputs high: Q through the flip-flop, whose preset wins, and not Q
// through the clear, which alone leaves not Q high in any case.
void Outputs(TPartBuilder& b, TClockedFlipFlop* flipFlop, const std::string& unit,
             bool presetAndClear) {
  // Flip-flop pins are addressed by number: 0 is Q, 1 not Q, 2 J or D, 3 the clock, 4 clear, 5
  // preset and 6 K.
  b.Out(unit + "Q", flipFlop->Pin(0));
  TPin* notQ = flipFlop->Pin(1);
  // With ~CLR low the inverter gives high and the OR forces ~Q high even though preset holds Q
  // high. With ~CLR high the OR just passes not Q. Parts without both inputs cannot reach that
  // state and skip the gate.
  if (presetAndClear) notQ = b.Or({notQ, b.Not(b.In("~" + unit + "CLR"))});
  b.Out("~" + unit + "Q", notQ);
}

// The active-low preset and clear of a flip-flop, through inverters; either may be absent.
void PresetAndClear(TPartBuilder& b, TClockedFlipFlop* flipFlop, const std::string& unit,
                    bool preset, bool clear) {
  // The flip-flop pins are active high, the package pins active low. When one is absent its
  // package pin is not asked for and the flip-flop pin is left unconnected.
  if (clear) b.Connect(b.Not(b.In("~" + unit + "CLR")), flipFlop->Pin(4));
  if (preset) b.Connect(b.Not(b.In("~" + unit + "PRE")), flipFlop->Pin(5));
}

// Two JK flip-flops that change as the clock falls.
std::function<void(TPartBuilder&)> DualJK(bool preset, bool clear) {
  // Copies preset and clear into the lambda, which is run after DualJK has returned.
  return [=](TPartBuilder& b) {
    for (const std::string unit : {"1", "2"}) {
      TJKFlipFlop* flipFlop = b.JKFlipFlop();
      b.Connect(b.In(unit + "J"), flipFlop->Pin(2));
      // The clock goes in without an inverter: the JK flip-flop itself acts on the falling edge,
      // the D flip-flop used further down on the rising one.
      b.Connect(b.In(unit + "CLK"), flipFlop->Pin(3));
      b.Connect(b.In(unit + "K"), flipFlop->Pin(6));
      PresetAndClear(b, flipFlop, unit, preset, clear);
      // Only a part with both inputs needs the extra gate on ~Q; the 7473 and 74107 pass false
      // here.
      Outputs(b, flipFlop, unit, preset && clear);
    }
  };
}

// Shared by the 7476 and 74112. Q0 is the level Q had before the clock edge. Like any such global
// it is built during static initialisation, so FlipFlopChips must be called after that.
const std::vector<std::string> kJKTable{
    "~PRE ~CLR CLK J K Q ~Q", "L H X X X H L",      "H L X X X L H",      "L L X X X H H",
    "H H &darr; L L Q0 ~Q0",  "H H &darr; H L H L", "H H &darr; L H L H", "H H &darr; H H ~Q0 Q0"};

// What preset and clear low together do, for the datasheets of the parts that have both.
const char* const kBothLow =
    " With ~PRE and ~CLR low together, Q and ~Q are both high. That state does not outlast "
    "them: when both go high at the same time the real part may settle either way; the "
    "simulated part is then left set, Q high. Released one after the other, the one still low "
    "decides.";

}  // namespace

// The 7473 and 74107 have the same circuit, as do the 7476 and 74112; within each pair only the
// pin order differs. Pins are found by name, so the builders need not know that order.
std::vector<TChip> FlipFlopChips() {
  return {
      {"Flip-Flops",
       "7473",
       "Dual JK flip-flop with clear",
       "1CLK ~1CLR 1K VCC 2CLK ~2CLR 2J >~2Q >2Q 2K GND >1Q >~1Q 1J",
       "Two JK flip-flops that change as the clock falls, each with an asynchronous active-low "
       "clear. J and K high together toggle the output.",
       {"~CLR CLK J K Q ~Q", "L X X X L H", "H &darr; L L Q0 ~Q0", "H &darr; H L H L",
        "H &darr; L H L H", "H &darr; H H ~Q0 Q0"},
       DualJK(false, true)},
      {"Flip-Flops",
       "7474",
       "Dual D flip-flop with preset and clear",
       "~1CLR 1D 1CLK ~1PRE >1Q >~1Q GND >~2Q >2Q ~2PRE 2CLK 2D ~2CLR VCC",
       std::string("Two D flip-flops that take D as the clock rises, each with asynchronous "
                   "active-low preset and clear.") +
           kBothLow,
       {"~PRE ~CLR CLK D Q ~Q", "L H X X H L", "H L X X L H", "L L X X H H", "H H &uarr; H H L",
        "H H &uarr; L L H", "H H L X Q0 ~Q0"},
       [](TPartBuilder& b) {
         for (const std::string unit : {"1", "2"}) {
           TDFlipFlop* flipFlop = b.DFlipFlop();
           b.Connect(b.In(unit + "D"), flipFlop->Pin(2));
           // Wired directly, as the D flip-flop takes its data on the rising edge that the table
           // shows.
           b.Connect(b.In(unit + "CLK"), flipFlop->Pin(3));
           PresetAndClear(b, flipFlop, unit, true, true);
           Outputs(b, flipFlop, unit, true);
         }
       }},
      {"Flip-Flops",
       "7475",
       "4-bit bistable latch",
       ">~1Q 1D 2D 3C4C VCC 3D 4D >~4Q >4Q >3Q >~3Q GND 1C2C >~2Q >2Q >1Q",
       "Four transparent latches in two pairs: while a pair's enable C is high its Q outputs "
       "follow D; when C falls they keep the level D had. Each latch is a gated loop of gates.",
       {"C D Q ~Q", "H L L H", "H H H L", "L X Q0 ~Q0"},
       [](TPartBuilder& b) {
         // Indexed by n - 1: latches 1 and 2 share the enable 1C2C, latches 3 and 4 share 3C4C.
         TPin* enables[] = {b.In("1C2C"), b.In("1C2C"), b.In("3C4C"), b.In("3C4C")};
         for (int n = 1; n <= 4; ++n) {
           const std::string unit = std::to_string(n);
           TPin* d = b.In(unit + "D");
           TPin* enable = enables[n - 1];
           // Q = C.D + not C.Q + D.Q: the last term keeps Q steady while C falls.
           TPin* keep = b.Not(enable);
           // With C high this term alone decides: D high sets q, and D low makes take, hold and
           // steady all low, so q falls.
           TPin* take = b.And({enable, d});
           // The null keeps a place for q, which does not exist yet: its OR gate needs hold and
           // steady first. The loop is therefore closed afterwards.
           TPin* hold = b.And({keep, nullptr});
           // Without this term q could drop for a moment when C falls with D high, since take may
           // go low before the inverter has raised keep.
           TPin* steady = b.And({d, nullptr});
           TPin* q = b.Or({take, hold, steady});
           // Input 1 is the place left null in the AND above; the number must follow if the order
           // of its inputs changes. Once C is low, hold feeds q back to itself and D no longer
           // matters.
           b.Connect(q, b.GateInput(hold, 1));
           b.Connect(q, b.GateInput(steady, 1));
           b.Out(unit + "Q", q);
           b.Out("~" + unit + "Q", b.Not(q));
         }
       }},
      {"Flip-Flops", "7476", "Dual JK flip-flop with preset and clear",
       "1CLK ~1PRE ~1CLR 1J VCC 2CLK ~2PRE ~2CLR 2J >~2Q >2Q 2K GND >~1Q >1Q 1K",
       std::string("Two JK flip-flops that change as the clock falls, each with asynchronous "
                   "active-low preset and clear. J and K high together toggle the output.") +
           kBothLow,
       kJKTable, DualJK(true, true)},
      {"Flip-Flops",
       "74107",
       "Dual JK flip-flop with clear",
       "1J >~1Q >1Q 1K >2Q >~2Q GND 2J 2CLK ~2CLR 2K 1CLK ~1CLR VCC",
       "Two JK flip-flops that change as the clock falls, each with an asynchronous active-low "
       "clear. J and K high together toggle the output.",
       {"~CLR CLK J K Q ~Q", "L X X X L H", "H &darr; L L Q0 ~Q0", "H &darr; H L H L",
        "H &darr; L H L H", "H &darr; H H ~Q0 Q0"},
       DualJK(false, true)},
      {"Flip-Flops",
       "74109",
       "Dual J-not-K flip-flop with preset and clear",
       "~1CLR 1J ~1K 1CLK ~1PRE >1Q >~1Q GND >~2Q >2Q ~2PRE 2CLK ~2K 2J ~2CLR VCC",
       "Two flip-flops that change as the clock rises, with a J input and an active-low K "
       "input, and asynchronous active-low preset and clear. Inside, a D flip-flop takes "
       "J&middot;Q&#773; + K&#773;&middot;Q." +
           std::string(kBothLow),
       {"~PRE ~CLR CLK J ~K Q ~Q", "L H X X X H L", "H L X X X L H", "L L X X X H H",
        "H H &uarr; L L L H", "H H &uarr; H L ~Q0 Q0", "H H &uarr; L H Q0 ~Q0",
        "H H &uarr; H H H L"},
       [](TPartBuilder& b) {
         for (const std::string unit : {"1", "2"}) {
           TDFlipFlop* flipFlop = b.DFlipFlop();
           b.Connect(b.In(unit + "CLK"), flipFlop->Pin(3));
           // The feedback comes from the flip-flop's own pins, not from the package outputs, where
           // ~Q may be forced high by the clear.
           TPin* set = b.And({b.In(unit + "J"), flipFlop->Pin(1)});
           TPin* keep = b.And({b.In("~" + unit + "K"), flipFlop->Pin(0)});
           // With J high and ~K low, D is not Q and the output toggles; with J low and ~K high, D
           // is Q and it holds. Both high give D high, both low give D low.
           b.Connect(b.Or({set, keep}), flipFlop->Pin(2));
           PresetAndClear(b, flipFlop, unit, true, true);
           Outputs(b, flipFlop, unit, true);
         }
       }},
      {"Flip-Flops", "74112", "Dual JK flip-flop with preset and clear",
       "1CLK 1K 1J ~1PRE >1Q >~1Q >~2Q GND >2Q ~2PRE 2J 2K 2CLK ~2CLR ~1CLR VCC",
       std::string("Two JK flip-flops that change as the clock falls, each with asynchronous "
                   "active-low preset and clear. J and K high together toggle the output.") +
           kBothLow,
       kJKTable, DualJK(true, true)},
  };
}

}  // namespace velmora
