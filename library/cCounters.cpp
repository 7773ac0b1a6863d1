// The counter packages: ripple counters of JK flip-flops, synchronous counters of D flip-flops
// with their next count worked out by gates.

#include "library/cLibrary.h"

namespace velmora {

namespace {

// The toggle condition of each bit of a synchronous counter going up (or down), with count
// enable: binary, or decimal from 0 to 9.
std::vector<TPin*> Toggles(TPartBuilder& b, const std::vector<TPin*>& q, TPin* enable, bool decade,
                           bool down) {
  const auto nq = [&b, &q](std::size_t bit) { return b.Not(q[bit]); };
  // Entry i belongs to bit i, and the caller exclusive-ORs it with that bit to get the next count.
  // Bit 0 toggles at each enabled count in all four modes.
  std::vector<TPin*> t{enable};
  if (!decade) {
    // A bit toggles when every lower bit is 1 (up) or 0 (down).
    for (std::size_t i = 1; i < 4; ++i) {
      // Counting up from 3 (0011), bits 0, 1 and 2 toggle, as the bits below them are 1, and bit 3
      // stays because bit 2 is 0: the next count is 4 (0100).
      std::vector<TPin*> lower{enable};
      for (std::size_t k = 0; k < i; ++k)
        lower.push_back(down ? nq(k) : q[k]);
      t.push_back(b.And(lower));
    }
  } else if (!down) {
    // Decimal up differs from binary at 9 (1001): bit 1 is held back by bit 3, and bit 3 toggles
    // although bits 1 and 2 are 0, so bits 0 and 3 fall and the count is 0. From 7 the four bits
    // toggle as in binary, giving 8.
    t.push_back(b.And({enable, q[0], nq(3)}));
    t.push_back(b.And({enable, q[0], q[1]}));
    t.push_back(b.And({enable, q[0], b.Or({b.And({q[1], q[2]}), q[3]})}));
  } else {
    // At 0 the OR terms keep bits 1 and 2 still while bits 0 and 3 toggle, giving 9. At 8 the four
    // bits toggle, giving 7. From 10 (1010) bits 0 and 1 toggle, which leads back to 9.
    t.push_back(b.And({enable, nq(0), b.Or({q[1], q[2], q[3]})}));
    t.push_back(b.And({enable, nq(0), nq(1), b.Or({q[2], q[3]})}));
    t.push_back(b.And({enable, nq(0), nq(1), nq(2)}));
  }
  return t;
}

// 74160 to 74163: a synchronous load and count on the rising clock; the clear acts at once or
// at the clock.
std::function<void(TPartBuilder&)> Synchronous(bool decade, bool clearAtClock) {
  // The function returned is kept in the chip and run later, so the two flags are captured by
  // value; a reference would outlive its parameter.
  return [=](TPartBuilder& b) {
    std::vector<TDFlipFlop*> flipFlops;
    std::vector<TPin*> q;
    // The flip-flops come first and their inputs are wired in a later loop, because the next value
    // of a bit depends on the outputs of the others. Pin 0 is the output, 2 the data, 3 the clock
    // and 4 the clear at once.
    for (int i = 0; i < 4; ++i) {
      flipFlops.push_back(b.DFlipFlop());
      b.Connect(b.In("CLK"), flipFlops.back()->Pin(3));
      q.push_back(flipFlops.back()->Pin(0));
    }
    TPin* enable = b.And({b.In("ENP"), b.In("ENT")});
    const std::vector<TPin*> toggles = Toggles(b, q, enable, decade, false);
    const char* data[] = {"A", "B", "C", "D"};
    std::vector<TPin*> next;
    for (int i = 0; i < 4; ++i)
      next.push_back(b.Xor(q[i], toggles[i]));
    TPin* clear = b.In("~CLR");
    // ~CLR is active low and the flip-flop's clear active high, hence the inverter. A null pointer
    // marks the parts that clear at the clock, whose clear pin stays unwired.
    TPin* asyncClear = clearAtClock ? nullptr : b.Not(clear);
    for (int i = 0; i < 4; ++i) {
      // The first choice of Mux is taken while the select is low, so ~LOAD low picks the data
      // input. The clear is gated in after this choice and so wins over a load, as the table's
      // first row says.
      TPin* d = b.Mux(b.In("~LOAD"), b.In(data[i]), next[i]);
      if (clearAtClock) d = b.And({clear, d});
      b.Connect(d, flipFlops[i]->Pin(2));
      if (asyncClear != nullptr) b.Connect(asyncClear, flipFlops[i]->Pin(4));
    }
    const char* outputs[] = {"QA", "QB", "QC", "QD"};
    for (int i = 0; i < 4; ++i)
      b.Out(outputs[i], q[i]);
    // RCO follows ENT but not ENP, so with ENP low a counter resting at its top value still shows
    // the carry. The decade form tests bits 0 and 3 alone, which is enough within 0 to 9.
    b.Out("RCO",
          decade ? b.And({b.In("ENT"), q[0], q[3]}) : b.And({b.In("ENT"), q[0], q[1], q[2], q[3]}));
  };
}

// 74190 and 74191: up or down on the rising clock, loaded at once.
std::function<void(TPartBuilder&)> UpDown(bool decade) {
  // Built like Synchronous, except that loading goes through the clear and preset pins and so does
  // not wait for the clock.
  return [=](TPartBuilder& b) {
    std::vector<TDFlipFlop*> flipFlops;
    std::vector<TPin*> q;
    for (int i = 0; i < 4; ++i) {
      flipFlops.push_back(b.DFlipFlop());
      b.Connect(b.In("CLK"), flipFlops.back()->Pin(3));
      q.push_back(flipFlops.back()->Pin(0));
    }
    TPin* enable = b.Not(b.In("~CTEN"));
    TPin* down = b.In("D/~U");
    // Both directions are built in gates and chosen between by D/~U while the part runs; the flag
    // passed here picks the circuit, not the direction at run time.
    const std::vector<TPin*> up = Toggles(b, q, enable, decade, false);
    const std::vector<TPin*> dn = Toggles(b, q, enable, decade, true);
    TPin* load = b.Not(b.In("~LOAD"));
    const char* data[] = {"A", "B", "C", "D"};
    for (std::size_t i = 0; i < 4; ++i) {
      // The lowest bit toggles with the count enabled, whichever way it goes.
      TPin* toggle = i == 0 ? enable : b.Mux(down, up[i], dn[i]);
      b.Connect(b.Xor(q[i], toggle), flipFlops[i]->Pin(2));
      // Loading clears every bit and presets the high ones: the preset wins.
      b.Connect(load, flipFlops[i]->Pin(4));
      // Loading 5 (0101) clears the four bits and presets A and C as well. The data inputs act for
      // as long as ~LOAD is low, so a change on them then shows at the outputs.
      b.Connect(b.And({load, b.In(data[i])}), flipFlops[i]->Pin(5));
    }
    TPin* top = decade ? b.And({q[0], q[3]}) : b.And({q[0], q[1], q[2], q[3]});
    TPin* bottom = b.Nor({q[0], q[1], q[2], q[3]});
    // MAX/MIN depends on the count and the direction, not on the enable or the clock.
    TPin* maxMin = b.Mux(down, top, bottom);
    const char* outputs[] = {"QA", "QB", "QC", "QD"};
    for (int i = 0; i < 4; ++i)
      b.Out(outputs[i], q[i]);
    b.Out("MAX/MIN", maxMin);
    // At the end value with the count enabled, ~RCO falls with the clock and rises with it again.
    // A next counter clocked by ~RCO therefore steps on the same rising edge that takes this one
    // from 9 to 0.
    b.Out("~RCO", b.Nand({enable, maxMin, b.Not(b.In("CLK"))}));
  };
}

// Where a decade counter loaded with 10 to 15 goes, as its gates have it.
const char* const kDecadeUp =
    " Loaded with 10 to 15, counting up it comes back into the count: 10 goes to 11 and then 6, "
    "12 to 13 and then 4, 14 to 15 and then 2; the carry output takes 11, 13 and 15 for 9, as it "
    "looks at QA and QD alone.";

// The four synchronous parts share one pinout; they differ in the flags given to Synchronous and
// in the clear row of their table.
const char* const kSynchronousPins = "~CLR CLK A B C D ENP GND ~LOAD ENT >QD >QC >QB >QA >RCO VCC";
const char* const kUpDownPins =
    "B >QB >QA ~CTEN D/~U >QC >QD GND D C ~LOAD >MAX/MIN >~RCO CLK A VCC";

// The first entry holds the column heads. The clear row alone varies: a rising clock is needed
// when clearing is synchronous, and X stands there when it acts at once.
std::vector<std::string> SynchronousTable(bool clearAtClock) {
  return {"~CLR ~LOAD ENP ENT CLK Q", clearAtClock ? "L X X X &uarr; 0" : "L X X X X 0",
          "H L X X &uarr; DCBA",      "H H H H &uarr; Q0+1",
          "H H L X &uarr; Q0",        "H H X L &uarr; Q0"};
}

// Q0 is the count before the clock edge. The load row leaves the clock as X because loading does
// not wait for it.
const std::vector<std::string> kUpDownTable{"~LOAD ~CTEN D/~U CLK Q", "L X X X DCBA",
                                            "H L L &uarr; Q0+1", "H L H &uarr; Q0-1", "H H X X Q0"};

}  // namespace

std::vector<TChip> CounterChips() {
  return {
      {"Counters",
       "7490",
       "Decade counter",
       "CKB R0(1) R0(2) NC VCC R9(1) R9(2) >QC >QB GND >QD >QA NC CKA",
       "A divide-by-two stage (QA, clocked by CKA) and a divide-by-five stage (QB to QD, clocked "
       "by CKB), both counting as their clock falls. Wire QA to CKB for a decade counter. R0(1) "
       "and R0(2) high together reset the count to 0, R9(1) and R9(2) high together set it to "
       "9, at once; setting to 9 wins.",
       {"R0(1) R0(2) R9(1) R9(2) QD QC QB QA", "H H L X L L L L", "H H X L L L L L",
        "X X H H H L L H", "L X L X count_on_&darr;", "X L X L count_on_&darr;"},
       [](TPartBuilder& b) {
         TPin* nine = b.And({b.In("R9(1)"), b.In("R9(2)")});
         TPin* zero = b.And({b.In("R0(1)"), b.In("R0(2)")});
         // QB and QC are 0 in both 0 and 9 (1001), so either reset clears them. QA and QD differ
         // between the two and take zero on their clear pin and nine on their preset.
         TPin* zeroOrNine = b.Or({zero, nine});
         TJKFlipFlop* a = b.JKFlipFlop();
         TJKFlipFlop* bb = b.JKFlipFlop();
         TJKFlipFlop* c = b.JKFlipFlop();
         TJKFlipFlop* d = b.JKFlipFlop();
         b.Connect(b.In("CKA"), a->Pin(3));
         // With pins 2 and 6 both high, a JK flip-flop toggles at each falling clock.
         b.Connect(b.High(), a->Pin(2));
         b.Connect(b.High(), a->Pin(6));
         b.Connect(zero, a->Pin(4));
         b.Connect(nine, a->Pin(5));
         // B to D count 0 to 4: B stops while D is set, D is set after B and C.
         b.Connect(b.In("CKB"), bb->Pin(3));
         // With D set, pin 2 is low and pin 6 high, so B stays 0 at the next clock instead of
         // rising.
         b.Connect(d->Pin(1), bb->Pin(2));
         b.Connect(b.High(), bb->Pin(6));
         b.Connect(zeroOrNine, bb->Pin(4));
         // C is clocked by QB and so toggles when QB falls, at the step from 1 to 2 and from 3 to
         // 4.
         b.Connect(bb->Pin(0), c->Pin(3));
         b.Connect(b.High(), c->Pin(2));
         b.Connect(b.High(), c->Pin(6));
         b.Connect(zeroOrNine, c->Pin(4));
         b.Connect(b.In("CKB"), d->Pin(3));
         // QD, QC, QB run 000, 001, 010, 011, 100. At 3 both inputs here are high, so the next
         // fall of CKB sets D while B and C return to 0. At 4 they are low, so the fall after that
         // clears D and the count is 0 again.
         b.Connect(b.And({bb->Pin(0), c->Pin(0)}), d->Pin(2));
         b.Connect(b.High(), d->Pin(6));
         b.Connect(zero, d->Pin(4));
         b.Connect(nine, d->Pin(5));
         b.Out("QA", a->Pin(0));
         b.Out("QB", bb->Pin(0));
         b.Out("QC", c->Pin(0));
         b.Out("QD", d->Pin(0));
       }},
      {"Counters",
       "7493",
       "4-bit binary counter",
       "CKB R0(1) R0(2) NC VCC NC NC >QC >QB GND >QD >QA NC CKA",
       "A divide-by-two stage (QA, clocked by CKA) and a divide-by-eight ripple counter (QB to "
       "QD, clocked by CKB), both counting as their clock falls. Wire QA to CKB for a 4-bit "
       "counter. R0(1) and R0(2) high together reset the count to 0 at once.",
       {"R0(1) R0(2) QD QC QB QA", "H H L L L L", "L X count_on_&darr;", "X L count_on_&darr;"},
       [](TPartBuilder& b) {
         TPin* zero = b.And({b.In("R0(1)"), b.In("R0(2)")});
         // The two null entries are filled in by the loop before the stages that use them are
         // reached.
         TPin* clock[] = {b.In("CKA"), b.In("CKB"), nullptr, nullptr};
         const char* outputs[] = {"QA", "QB", "QC", "QD"};
         for (int i = 0; i < 4; ++i) {
           TJKFlipFlop* stage = b.JKFlipFlop();
           b.Connect(b.High(), stage->Pin(2));
           b.Connect(b.High(), stage->Pin(6));
           b.Connect(zero, stage->Pin(4));
           b.Connect(clock[i], stage->Pin(3));
           // QB clocks C and QC clocks D. Stage 0 is left out because B takes its clock from the
           // CKB pin; QA reaches it by a wire outside the package.
           if (i >= 1 && i < 3) clock[i + 1] = stage->Pin(0);
           b.Out(outputs[i], stage->Pin(0));
         }
       }},
      {"Counters", "74160", "Synchronous decade counter, asynchronous clear", kSynchronousPins,
       std::string("Counts 0 to 9 as the clock rises while ENP and ENT are high, or loads A to D "
                   "when ~LOAD is low. ~CLR low clears the count at once. RCO is high at 9 while "
                   "ENT is high, to enable the next counter.") +
           kDecadeUp,
       SynchronousTable(false), Synchronous(true, false)},
      {"Counters", "74161", "Synchronous 4-bit binary counter, asynchronous clear",
       kSynchronousPins,
       "Counts 0 to 15 as the clock rises while ENP and ENT are high, or loads A to D when "
       "~LOAD is low. ~CLR low clears the count at once. RCO is high at 15 while ENT is high, "
       "to enable the next counter.",
       SynchronousTable(false), Synchronous(false, false)},
      {"Counters", "74162", "Synchronous decade counter, synchronous clear", kSynchronousPins,
       std::string("Counts 0 to 9 as the clock rises while ENP and ENT are high, or loads A to D "
                   "when ~LOAD is low. ~CLR low clears the count at the next rising clock. RCO is "
                   "high at 9 while ENT is high.") +
           kDecadeUp,
       SynchronousTable(true), Synchronous(true, true)},
      {"Counters", "74163", "Synchronous 4-bit binary counter, synchronous clear", kSynchronousPins,
       "Counts 0 to 15 as the clock rises while ENP and ENT are high, or loads A to D when "
       "~LOAD is low. ~CLR low clears the count at the next rising clock. RCO is high at 15 "
       "while ENT is high.",
       SynchronousTable(true), Synchronous(false, true)},
      {"Counters", "74190", "Synchronous up/down decade counter", kUpDownPins,
       std::string("Counts 0 to 9 up (D/~U low) or down (D/~U high) as the clock rises while ~CTEN "
                   "is low. ~LOAD low loads A to D at once. MAX/MIN is high at 9 counting up or at "
                   "0 counting down; ~RCO goes low with it while the clock is low and the count "
                   "is enabled.") +
           kDecadeUp + " Counting down, 15 to 10 step down to 9.",
       kUpDownTable, UpDown(true)},
      {"Counters", "74191", "Synchronous up/down 4-bit binary counter", kUpDownPins,
       "Counts 0 to 15 up (D/~U low) or down (D/~U high) as the clock rises while ~CTEN is low. "
       "~LOAD low loads A to D at once. MAX/MIN is high at 15 counting up or at 0 counting "
       "down; ~RCO goes low with it while the clock is low and the count is enabled.",
       kUpDownTable, UpDown(false)},
  };
}

}  // namespace velmora
