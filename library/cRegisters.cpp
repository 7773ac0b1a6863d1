// The register packages: D flip-flops on one clock, with shifting and loading worked out by
// gates in front of them.

#include "library/cLibrary.h"

namespace velmora {

namespace {

// n D flip-flops on one clock, cleared at once while clear (active high) is high.
std::vector<TDFlipFlop*> Register(TPartBuilder& b, int n, TPin* clock, TPin* clear) {
  // Takes n by count and gives the flip-flops back in order, so that the builders below can wire
  // the data side by index; only clock and clear are joined here. Every stage hangs on the same
  // clock net, which is what lets a shift register read its neighbours' old levels on one edge.
  std::vector<TDFlipFlop*> flipFlops;
  for (int i = 0; i < n; ++i) {
    flipFlops.push_back(b.DFlipFlop());
    b.Connect(clock, flipFlops.back()->Pin(3));
    // With a null clear, pin 4 is left unwired; the builders in this table all pass a net.
    if (clear != nullptr) b.Connect(clear, flipFlops.back()->Pin(4));
  }
  return flipFlops;
}

// Gives n one-letter names that follow on from the first character of first: Names("A", 4) is A,
// B, C, D. Any further characters in first are ignored.
std::vector<std::string> Names(const char* first, int n) {
  std::vector<std::string> names;
  for (int i = 0; i < n; ++i)
    names.push_back(std::string(1, static_cast<char>(first[0] + i)));
  return names;
}

// Flip-flops that take their own D inputs: 74174, 74175, 74273.
std::function<void(TPartBuilder&)> Latches(int n, bool inverted) {
  // The builder runs after Latches has returned, so n and inverted are captured by value;
  // references to them would dangle by then.
  return [=](TPartBuilder& b) {
    // The package pin clears when low, but Register wants a clear that is active high, hence the
    // inverter.
    TPin* clear = b.Not(b.In("~CLR"));
    std::vector<TDFlipFlop*> flipFlops = Register(b, n, b.In("CLK"), clear);
    for (int i = 0; i < n; ++i) {
      // Package pins count from 1 and the flip-flops from 0: i = 0 wires 1D and 1Q to
      // flipFlops[0].
      const std::string unit = std::to_string(i + 1);
      b.Connect(b.In(unit + "D"), flipFlops[static_cast<std::size_t>(i)]->Pin(2));
      b.Out(unit + "Q", flipFlops[static_cast<std::size_t>(i)]->Pin(0));
      // Pin 1 carries the inverse of pin 0, so ~Q needs no gate of its own.
      if (inverted) b.Out("~" + unit + "Q", flipFlops[static_cast<std::size_t>(i)]->Pin(1));
    }
  };
}

}  // namespace

// Each entry holds the group, the part number, a title, the pins in package order, a description,
// the rows of the function table and the builder that wires the circuit. The names a builder
// passes to In and Out are those of the pin list, where a leading > marks an output, so a renamed
// pin must be changed in both places.
std::vector<TChip> RegisterChips() {
  return {
      {"Registers",
       "74164",
       "8-bit serial-in, parallel-out shift register",
       "A B >QA >QB >QC >QD GND CLK ~CLR >QE >QF >QG >QH VCC",
       "Eight D flip-flops in a row: as the clock rises each takes the level of the one before, "
       "and QA takes A AND B. ~CLR low clears all eight at once.",
       {"~CLR CLK A B QA QB..QH", "L X X X L L", "H &uarr; H H H QA0..QG0",
        "H &uarr; L X L QA0..QG0", "H &uarr; X L L QA0..QG0", "H L X X QA0 QB0..QH0"},
       [](TPartBuilder& b) {
         TPin* clear = b.Not(b.In("~CLR"));
         TPin* serial = b.And({b.In("A"), b.In("B")});
         std::vector<TDFlipFlop*> stages = Register(b, 8, b.In("CLK"), clear);
         // feed is the net that the next stage's D input takes: first the serial gate, then the Q
         // of the stage just wired.
         TPin* feed = serial;
         const std::vector<std::string> outputs = Names("A", 8);
         for (int i = 0; i < 8; ++i) {
           // D must be wired before feed moves on, or the stage would be fed from its own output.
           // With only QA high and A low, one clock edge leaves only QB high.
           b.Connect(feed, stages[static_cast<std::size_t>(i)]->Pin(2));
           feed = stages[static_cast<std::size_t>(i)]->Pin(0);
           b.Out("Q" + outputs[static_cast<std::size_t>(i)], feed);
         }
       }},
      {"Registers",
       "74165",
       "8-bit parallel-load shift register",
       "SH/~LD CLK E F G H >~QH GND >QH SER A B C D CLKINH VCC",
       "While SH/~LD is low, A to H load at once. While it is high, each rising edge of CLK "
       "(with CLKINH low; the two clock inputs are interchangeable) shifts the register one "
       "place towards H, SER entering at A. Only the last stage, QH, and its inverse are "
       "outputs.",
       {"SH/~LD CLK CLKINH QA..QH", "L X X A..H", "H &uarr; L SER_QA0..QG0", "H X H no_change"},
       [](TPartBuilder& b) {
         // While CLKINH is high the OR output stays high, so CLK can make no rising edge. The gate
         // treats both inputs alike, so raising CLKINH while CLK is low clocks the register too.
         TPin* clock = b.Or({b.In("CLK"), b.In("CLKINH")});
         // This net does two jobs: it is the clear of every stage and it opens the gates to the
         // presets.
         TPin* load = b.Not(b.In("SH/~LD"));
         // Loading clears every stage and presets the high ones: the preset wins.
         std::vector<TDFlipFlop*> stages = Register(b, 8, clock, load);
         TPin* feed = b.In("SER");
         const std::vector<std::string> data = Names("A", 8);
         for (int i = 0; i < 8; ++i) {
           TDFlipFlop* stage = stages[static_cast<std::size_t>(i)];
           b.Connect(feed, stage->Pin(2));
           // The AND keeps the data pins away from the presets while shifting; without it a high
           // input would hold its stage set. During a load, with A high and B low, stage A gets
           // clear and preset and goes high, while stage B gets the clear alone and goes low.
           b.Connect(b.And({load, b.In(data[static_cast<std::size_t>(i)])}), stage->Pin(5));
           feed = stage->Pin(0);
         }
         // Stages A to G reach no package pin, so their levels are seen only once they have been
         // shifted into H.
         b.Out("QH", stages[7]->Pin(0));
         b.Out("~QH", stages[7]->Pin(1));
       }},
      {"Registers",
       "74166",
       "8-bit parallel-load shift register, synchronous load",
       "SER A B C D CLKINH CLK GND ~CLR E F G >QH H SH/~LD VCC",
       "As the clock rises (CLK, with CLKINH low; the two are interchangeable) the register "
       "loads A to H while SH/~LD is low, or shifts one place towards H while it is high, SER "
       "entering at A. ~CLR low clears it at once. Only QH is an output.",
       {"~CLR SH/~LD CLK CLKINH QA..QH", "L X X X L..L", "H L &uarr; L A..H",
        "H H &uarr; L SER_QA0..QG0", "H X X H no_change"},
       [](TPartBuilder& b) {
         TPin* clock = b.Or({b.In("CLK"), b.In("CLKINH")});
         TPin* clear = b.Not(b.In("~CLR"));
         // Unlike in the 74165, the clear here comes from ~CLR alone; loading goes through the D
         // inputs and so waits for the clock.
         std::vector<TDFlipFlop*> stages = Register(b, 8, clock, clear);
         TPin* feed = b.In("SER");
         const std::vector<std::string> data = Names("A", 8);
         for (int i = 0; i < 8; ++i) {
           TDFlipFlop* stage = stages[static_cast<std::size_t>(i)];
           // Mux takes the select, then the input for a low select, then the one for a high
           // select: SH/~LD low passes the data pin, high passes the stage before.
           b.Connect(b.Mux(b.In("SH/~LD"), b.In(data[static_cast<std::size_t>(i)]), feed),
                     stage->Pin(2));
           feed = stage->Pin(0);
         }
         b.Out("QH", stages[7]->Pin(0));
       }},
      {"Registers",
       "74174",
       "Hex D flip-flop with clear",
       "~CLR >1Q 1D 2D >2Q 3D >3Q GND CLK >4Q 4D >5Q 5D 6D >6Q VCC",
       "Six D flip-flops on one clock: each Q takes its D as the clock rises. ~CLR low clears "
       "all six at once.",
       {"~CLR CLK D Q", "L X X L", "H &uarr; H H", "H &uarr; L L", "H L X Q0"},
       Latches(6, false)},
      {"Registers",
       "74175",
       "Quad D flip-flop with clear",
       "~CLR >1Q >~1Q 1D 2D >~2Q >2Q GND CLK >3Q >~3Q 3D 4D >~4Q >4Q VCC",
       "Four D flip-flops on one clock, with Q and its inverse: each Q takes its D as the clock "
       "rises. ~CLR low clears all four at once.",
       {"~CLR CLK D Q ~Q", "L X X L H", "H &uarr; H H L", "H &uarr; L L H", "H L X Q0 ~Q0"},
       Latches(4, true)},
      {"Registers",
       "74273",
       "Octal D flip-flop with clear",
       "~CLR >1Q 1D 2D >2Q >3Q 3D 4D >4Q GND CLK >5Q 5D 6D >6Q >7Q 7D 8D >8Q VCC",
       "Eight D flip-flops on one clock: each Q takes its D as the clock rises. ~CLR low clears "
       "all eight at once.",
       {"~CLR CLK D Q", "L X X L", "H &uarr; H H", "H &uarr; L L", "H L X Q0"},
       Latches(8, false)},
      {"Registers",
       "74194",
       "4-bit bidirectional universal shift register",
       "~CLR SR A B C D SL GND S0 S1 CLK >QD >QC >QB >QA VCC",
       "As the clock rises the register holds (S1 S0 = L L), shifts right from QA towards QD "
       "with SR entering at QA (L H), shifts left from QD towards QA with SL entering at QD "
       "(H L), or loads A to D (H H). ~CLR low clears it at once.",
       {"~CLR S1 S0 CLK QA QB QC QD", "L X X X L L L L", "H L L &uarr; QA0 QB0 QC0 QD0",
        "H L H &uarr; SR QA0 QB0 QC0", "H H L &uarr; QB0 QC0 QD0 SL", "H H H &uarr; A B C D"},
       [](TPartBuilder& b) {
         TPin* clear = b.Not(b.In("~CLR"));
         // All four stages exist before any D is wired, because a stage also reads the one after
         // it.
         std::vector<TDFlipFlop*> stages = Register(b, 4, b.In("CLK"), clear);
         const std::vector<std::string> data = Names("A", 4);
         for (std::size_t i = 0; i < 4; ++i) {
           // The clock is never gated in this part, so holding means loading a stage's own Q back
           // into it at each edge.
           TPin* own = stages[i]->Pin(0);
           // The end stages have no neighbour on one side and take the serial pins there: SR
           // enters at QA, SL at QD.
           TPin* fromLeft = i == 0 ? b.In("SR") : stages[i - 1]->Pin(0);
           TPin* fromRight = i == 3 ? b.In("SL") : stages[i + 1]->Pin(0);
           TPin* s0 = b.In("S0");
           // S0 chooses within each pair and S1 chooses between the pairs. With S1 high and S0
           // low, the outer Mux takes the second pair and S0 picks fromRight, so QA takes QB: a
           // shift left.
           TPin* next =
               b.Mux(b.In("S1"), b.Mux(s0, own, fromLeft), b.Mux(s0, fromRight, b.In(data[i])));
           b.Connect(next, stages[i]->Pin(2));
           b.Out("Q" + data[i], own);
         }
       }},
      {"Registers",
       "74195",
       "4-bit parallel-access shift register",
       "~CLR J ~K A B C D GND SH/~LD CLK >~QD >QD >QC >QB >QA VCC",
       "As the clock rises the register loads A to D while SH/~LD is low, or shifts one place "
       "towards QD while it is high, QA then acting as a J-K&#773; flip-flop: J high and ~K low "
       "toggle it, J and ~K high set it, both low reset it, J low and ~K high keep it. ~CLR "
       "low clears the register at once.",
       {"~CLR SH/~LD CLK J ~K QA QB QC QD", "L X X X X L L L L", "H L &uarr; X X A B C D",
        "H H &uarr; L H QA0 QA0 QB0 QC0", "H H &uarr; L L L QA0 QB0 QC0",
        "H H &uarr; H H H QA0 QB0 QC0", "H H &uarr; H L ~QA0 QA0 QB0 QC0"},
       [](TPartBuilder& b) {
         TPin* clear = b.Not(b.In("~CLR"));
         std::vector<TDFlipFlop*> stages = Register(b, 4, b.In("CLK"), clear);
         // The next QA is J AND ~QA, OR ~K AND QA. With J high and ~K low this leaves ~QA, a
         // toggle; with J low and ~K high it leaves QA, a hold. It reads stage 0's own outputs, so
         // the stages must be made first.
         TPin* first =
             b.Or({b.And({b.In("J"), stages[0]->Pin(1)}), b.And({b.In("~K"), stages[0]->Pin(0)})});
         const std::vector<std::string> data = Names("A", 4);
         for (std::size_t i = 0; i < 4; ++i) {
           // Only stage 0 takes the J-K gates; the others take the Q before them. The Mux below
           // passes either on only while SH/~LD is high, so J and ~K do not matter during a load.
           TPin* shifted = i == 0 ? first : stages[i - 1]->Pin(0);
           b.Connect(b.Mux(b.In("SH/~LD"), b.In(data[i]), shifted), stages[i]->Pin(2));
           b.Out("Q" + data[i], stages[i]->Pin(0));
         }
         b.Out("~QD", stages[3]->Pin(1));
       }},
  };
}

}  // namespace velmora
