// The decoder, encoder and multiplexer packages.

#include "library/cLibrary.h"

namespace velmora {

namespace {

// One of 2^n data inputs, chosen by the select code, while enable is high.
TPin* Select(TPartBuilder& b, const std::vector<TPin*>& select, const std::vector<TPin*>& data,
             TPin* enable) {
  const std::vector<TPin*> lines = b.Decode(select, enable, data.size());
  std::vector<TPin*> chosen;
  // At most one line is high, so at most one of these gates passes its data and the rest add a low
  // to the OR. When enable is low no line is high and the result is low whatever the data, which
  // the 74151 and 74153 rely on for their strobes.
  for (std::size_t k = 0; k < data.size(); ++k)
    chosen.push_back(b.And({lines[k], data[k]}));
  return b.Or(chosen);
}

// 74157 and 74158: four 2-line to 1-line multiplexers, SEL low choosing A.
std::function<void(TPartBuilder&)> QuadSelector(bool inverting) {
  // The lambda runs after this function has returned, so it must hold its own copy of inverting; a
  // reference would dangle.
  return [=](TPartBuilder& b) {
    TPin* enable = b.Not(b.In("~G"));
    TPin* chooseB = b.In("SEL");
    // SEL and its inverse gate the two terms of a unit, so A and B are not both let through once
    // the levels settle.
    TPin* chooseA = b.Not(chooseB);
    for (int n = 1; n <= 4; ++n) {
      const std::string unit = std::to_string(n);
      // The strobe is an input of both terms. With ~G high both are low, which gives low through
      // the OR of the 74157 and high through the NOR of the 74158, as their tables say.
      std::vector<TPin*> terms{b.And({enable, chooseA, b.In(unit + "A")}),
                               b.And({enable, chooseB, b.In(unit + "B")})};
      // The two parts differ only in the last gate and in the name of the output, which must match
      // the pin list of the chip, tilde included.
      if (inverting) {
        b.Out("~" + unit + "Y", b.Nor(terms));
      } else {
        b.Out(unit + "Y", b.Or(terms));
      }
    }
  };
}

}  // namespace

// Each entry holds folder, part number, title, pins in package order, description, truth table and
// the function that builds the circuit. In the pin string > marks an output; the mark is not part
// of the name. The names given to In and Out must be spelled as in that string, so a pin renamed
// in one place has to be renamed in the other.
std::vector<TChip> DecoderChips() {
  const char* folder = "Decoders and Multiplexers";
  return {
      {folder,
       "7442",
       "BCD to decimal decoder",
       ">~0 >~1 >~2 >~3 >~4 >~5 >~6 GND >~7 >~8 >~9 D C B A VCC",
       "Takes a BCD digit on D C B A (A the least significant) and pulls the output of that "
       "number low; for the codes 10 to 15 every output stays high.",
       {"D C B A low_output", "L L L L ~0", "L L L H ~1", "...", "H L L H ~9", "H L H L none",
        "H H H H none"},
       [](TPartBuilder& b) {
         // Ten lines are asked for though four select pins give sixteen codes. The codes 10 to 15
         // thus have no line, and every output stays high for them. The null enable stands for a
         // part without an enable pin.
         const std::vector<TPin*> lines =
             b.Decode({b.In("A"), b.In("B"), b.In("C"), b.In("D")}, nullptr, 10);
         for (int k = 0; k < 10; ++k)
           b.Out("~" + std::to_string(k), b.Not(lines[static_cast<std::size_t>(k)]));
       }},
      {folder,
       "74138",
       "3-line to 8-line decoder",
       "A B C ~G2A ~G2B G1 >~Y7 GND >~Y6 >~Y5 >~Y4 >~Y3 >~Y2 >~Y1 >~Y0 VCC",
       "Pulls low the output numbered by C B A (A the least significant) while G1 is high and "
       "~G2A and ~G2B are low; otherwise every output is high.",
       {"G1 ~G2A ~G2B C B A low_output", "L X X X X X none", "X H X X X X none", "X X H X X X none",
        "H L L L L L ~Y0", "H L L L L H ~Y1", "...", "H L L H H H ~Y7"},
       [](TPartBuilder& b) {
         // The NOR is high only when both active-low enables are low, so the AND gives high for G1
         // ~G2A ~G2B at H L L and for no other combination.
         TPin* enable = b.And({b.In("G1"), b.Nor({b.In("~G2A"), b.In("~G2B")})});
         const std::vector<TPin*> lines = b.Decode({b.In("A"), b.In("B"), b.In("C")}, enable, 8);
         // A low enable leaves every line low, and the inverters turn that into all outputs high.
         for (int k = 0; k < 8; ++k)
           b.Out("~Y" + std::to_string(k), b.Not(lines[static_cast<std::size_t>(k)]));
       }},
      {folder,
       "74139",
       "Dual 2-line to 4-line decoder",
       "~1G 1A 1B >~1Y0 >~1Y1 >~1Y2 >~1Y3 GND >~2Y3 >~2Y2 >~2Y1 >~2Y0 2B 2A ~2G VCC",
       "Two decoders: each pulls low the output numbered by its B A (A the least significant) "
       "while its ~G is low; otherwise its outputs are high.",
       {"~G B A low_output", "H X X none", "L L L ~Y0", "L L H ~Y1", "L H L ~Y2", "L H H ~Y3"},
       [](TPartBuilder& b) {
         // Naming the element type std::string converts each literal, so that "~" + unit joins
         // strings; two bare literals could not be added.
         for (const std::string unit : {"1", "2"}) {
           // The enable and the select pins are read per unit, so the two halves share nothing.
           TPin* enable = b.Not(b.In("~" + unit + "G"));
           const std::vector<TPin*> lines =
               b.Decode({b.In(unit + "A"), b.In(unit + "B")}, enable, 4);
           for (int k = 0; k < 4; ++k)
             b.Out("~" + unit + "Y" + std::to_string(k), b.Not(lines[static_cast<std::size_t>(k)]));
         }
       }},
      {folder,
       "74147",
       "10-line to 4-line priority encoder",
       "~4 ~5 ~6 ~7 ~8 >~C >~B GND >~A ~9 ~1 ~2 ~3 >~D NC VCC",
       "Gives the number of the highest input that is low, 1 to 9, as an inverted BCD code on "
       "~D ~C ~B ~A; with no input low all four outputs are high (zero).",
       {"highest_low_input ~D ~C ~B ~A", "none H H H H", "~9 L H H L", "~8 L H H H", "~7 H L L L",
        "~6 H L L H", "...", "~1 H H H L"},
       [](TPartBuilder& b) {
         // The null at index 0 is a filler that makes the index equal the input number. The loops
         // start at 1 and do not read it; the same holds for inactive and top.
         std::vector<TPin*> active{nullptr};
         for (int k = 1; k <= 9; ++k)
           active.push_back(b.Not(b.In("~" + std::to_string(k))));
         // Line k counts when it is active and no higher line is.
         std::vector<TPin*> inactive{nullptr};
         // The pins are active low, so the raw level already means inactive when high and needs no
         // inverter.
         for (int k = 1; k <= 9; ++k)
           inactive.push_back(b.In("~" + std::to_string(k)));
         std::vector<TPin*> top{nullptr};
         for (int k = 1; k <= 9; ++k) {
           std::vector<TPin*> term{active[static_cast<std::size_t>(k)]};
           // For k = 7 the term is active 7 with ~8 and ~9 high. For k = 9 this loop adds nothing,
           // as no line outranks it.
           for (int m = k + 1; m <= 9; ++m)
             term.push_back(inactive[static_cast<std::size_t>(m)]);
           top.push_back(b.And(term));
         }
         // The order is that of the bit weights: the index is the number of the bit, ~A being bit
         // 0.
         const char* outputs[] = {"~A", "~B", "~C", "~D"};
         for (int bit = 0; bit < 4; ++bit) {
           std::vector<TPin*> terms;
           for (int k = 1; k <= 9; ++k) {
             // Input k feeds the outputs whose bit is set in k. With ~6 the highest low input, 6
             // is binary 0110, so ~B and ~C go low and ~D ~C ~B ~A reads H L L H.
             if ((k >> bit) & 1) terms.push_back(top[static_cast<std::size_t>(k)]);
           }
           // The NOR merges and inverts in one gate. With no input low every term is low and all
           // four outputs are high, the inverted code of zero.
           b.Out(outputs[bit], b.Nor(terms));
         }
       }},
      {folder,
       "74148",
       "8-line to 3-line priority encoder",
       "~4 ~5 ~6 ~7 ~EI >~A2 >~A1 GND >~A0 ~0 ~1 ~2 ~3 >~GS >~EO VCC",
       "While ~EI is low, gives the number of the highest input that is low, 0 to 7, as an "
       "inverted binary code on ~A2 ~A1 ~A0, with ~GS low; with no input low, ~EO goes low "
       "instead, to enable the next encoder down. ~EI high holds every output high.",
       {"~EI highest_low_input ~A2 ~A1 ~A0 ~GS ~EO", "H X H H H H H", "L none H H H H L",
        "L ~7 L L L L H", "L ~6 L L H L H", "L ... - - - L H", "L ~0 H H H L H"},
       [](TPartBuilder& b) {
         TPin* enable = b.Not(b.In("~EI"));
         // Index 0 is a real input here, unlike in the 74147, because the test for no input low
         // needs all eight.
         std::vector<TPin*> inactive;
         for (int k = 0; k <= 7; ++k)
           inactive.push_back(b.In("~" + std::to_string(k)));
         // Line 0 sets no bit of the code: it needs no term.
         std::vector<TPin*> top{nullptr};
         for (int k = 1; k <= 7; ++k) {
           // The enable sits in every term, so ~EI high clears them all and the code outputs go
           // high.
           std::vector<TPin*> term{enable, b.Not(inactive[static_cast<std::size_t>(k)])};
           for (int m = k + 1; m <= 7; ++m)
             term.push_back(inactive[static_cast<std::size_t>(m)]);
           top.push_back(b.And(term));
         }
         const char* outputs[] = {"~A0", "~A1", "~A2"};
         for (int bit = 0; bit < 3; ++bit) {
           std::vector<TPin*> terms;
           for (int k = 1; k <= 7; ++k) {
             if ((k >> bit) & 1) terms.push_back(top[static_cast<std::size_t>(k)]);
           }
           // The code reads H H H both when ~0 is the highest low input and when none is low; ~GS
           // and ~EO tell the two apart.
           b.Out(outputs[bit], b.Nor(terms));
         }
         // This is not gated by the enable; the two gates below apply it.
         TPin* none = b.And(inactive);
         // While enabled, exactly one of ~EO and ~GS is low; while disabled both are high. With
         // only ~0 low, none is low, so ~EO is high and ~GS low.
         b.Out("~EO", b.Nand({enable, none}));
         b.Out("~GS", b.Nand({enable, b.Not(none)}));
       }},
      {folder,
       "74151",
       "8-line to 1-line data selector",
       "D3 D2 D1 D0 >Y >W ~G GND C B A D7 D6 D5 D4 VCC",
       "Passes the data input numbered by C B A (A the least significant) to Y, and its "
       "inverse to W, while the strobe ~G is low; with ~G high Y is low and W high.",
       {"~G C B A Y W", "H X X X L H", "L L L L D0 ~D0", "L L L H D1 ~D1", "...", "L H H H D7 ~D7"},
       [](TPartBuilder& b) {
         // Select pairs data with lines by position, so D0 to D7 must be added in numeric order.
         std::vector<TPin*> data;
         for (int k = 0; k < 8; ++k)
           data.push_back(b.In("D" + std::to_string(k)));
         TPin* y = Select(b, {b.In("A"), b.In("B"), b.In("C")}, data, b.Not(b.In("~G")));
         b.Out("Y", y);
         // W is taken from y rather than from the inputs, so it goes high by itself when the
         // strobe holds Y low.
         b.Out("W", b.Not(y));
       }},
      {folder,
       "74153",
       "Dual 4-line to 1-line data selector",
       "~1G B 1C3 1C2 1C1 1C0 >1Y GND >2Y 2C0 2C1 2C2 2C3 A ~2G VCC",
       "Two selectors sharing the select inputs B A (A the least significant): each passes its "
       "data input C numbered by B A to its Y while its strobe ~G is low; with ~G high its Y "
       "is low.",
       {"~G B A Y", "H X X L", "L L L C0", "L L H C1", "L H L C2", "L H H C3"},
       [](TPartBuilder& b) {
         for (const std::string unit : {"1", "2"}) {
           std::vector<TPin*> data;
           for (int k = 0; k < 4; ++k)
             data.push_back(b.In(unit + "C" + std::to_string(k)));
           // A and B are common to both units but each has its own strobe, so Select is called
           // once per unit and one half can be off while the other passes data.
           TPin* y = Select(b, {b.In("A"), b.In("B")}, data, b.Not(b.In("~" + unit + "G")));
           b.Out(unit + "Y", y);
         }
       }},
      {folder,
       "74157",
       "Quad 2-line to 1-line data selector",
       "SEL 1A 1B >1Y 2A 2B >2Y GND >3Y 3B 3A >4Y 4B 4A ~G VCC",
       "Four selectors sharing SEL: each Y follows its A input while SEL is low and its B input "
       "while SEL is high, as long as the strobe ~G is low; with ~G high every Y is low.",
       {"~G SEL Y", "H X L", "L L A", "L H B"},
       QuadSelector(false)},
      {folder,
       "74158",
       "Quad 2-line to 1-line data selector, inverting",
       "SEL 1A 1B >~1Y 2A 2B >~2Y GND >~3Y 3B 3A >~4Y 4B 4A ~G VCC",
       "The 74157 with inverted outputs: each ~Y is the inverse of its A input while SEL is "
       "low and of its B input while SEL is high, as long as ~G is low; with ~G high every ~Y "
       "is high.",
       {"~G SEL ~Y", "H X H", "L L A&#773;", "L H B&#773;"},
       QuadSelector(true)},
  };
}

}  // namespace velmora
