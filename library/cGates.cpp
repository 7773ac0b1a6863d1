// The gate packages: each gate of the package a gate of the system.

#include "library/cLibrary.h"

namespace velmora {

namespace {

using TGateFunction = TPin* (TPartBuilder::*)(std::vector<TPin*>);

// Gates numbered 1, 2, ... whose inputs are named by the letters given ("AB" gives 1A, 1B) and
// whose output is nY.
std::function<void(TPartBuilder&)> Gates(int count, std::string letters, TGateFunction gate) {
  // Everything is captured by value, including the string of letters, because the lambda is run
  // after Gates has returned.
  return [=](TPartBuilder& b) {
    for (int n = 1; n <= count; ++n) {
      const std::string unit = std::to_string(n);
      std::vector<TPin*> inputs;
      // The number of letters sets the number of gate inputs. With "ABC" and n = 2 the gate gets
      // 2A, 2B and 2C, and its output is 2Y.
      for (char letter : letters)
        inputs.push_back(b.In(unit + letter));
      // Calls the builder method that gate points to. The parentheses around b.*gate are required,
      // because a call binds tighter than the .* operator. Only methods that take a list of pins
      // fit this pointer type, so the inverter and the exclusive gates are built by lambdas of
      // their own.
      b.Out(unit + "Y", (b.*gate)(inputs));
    }
  };
}

// Builds the four rows of a two-input table from three results: both inputs low, one of each, both
// high. One value covers L H and H L, so it suits only gates whose inputs can be swapped. For NAND
// the arguments are H, H, L. Each row starts from a std::string because two character pointers
// cannot be added.
std::vector<std::string> TwoInputTable(const char* low, const char* mixed, const char* high) {
  return {"A B Y", std::string("L L ") + low, std::string("L H ") + mixed,
          std::string("H L ") + mixed, std::string("H H ") + high};
}

}  // namespace

// The pin strings carry the package layout and the builders only names, so two parts with the same
// gates but other pins can use the same builder call. The count and letters given to Gates must
// agree with the names in the string: the 7420 has units 1 and 2 with inputs A to D, hence 2 and
// "ABCD".
std::vector<TChip> GatesChips() {
  // Shared by the 7400, 7408, 7432 and 7486. The 7402 and 74266 place their outputs elsewhere and
  // bring their own strings.
  const char* quad = "1A 1B >1Y 2A 2B >2Y GND >3Y 3A 3B >4Y 4A 4B VCC";
  std::vector<TChip> chips{
      {"Gates", "7400", "Quad 2-input NAND gate", quad,
       "Four independent NAND gates: each output is low only while both of its inputs are high.",
       TwoInputTable("H", "H", "L"), Gates(4, "AB", &TPartBuilder::Nand)},
      {"Gates", "7402", "Quad 2-input NOR gate", ">1Y 1A 1B >2Y 2A 2B GND 3A 3B >3Y 4A 4B >4Y VCC",
       "Four independent NOR gates: each output is high only while both of its inputs are low. "
       "The outputs come first in each group, unlike the 7400.",
       TwoInputTable("H", "L", "L"), Gates(4, "AB", &TPartBuilder::Nor)},
      {"Gates",
       "7404",
       "Hex inverter",
       "1A >1Y 2A >2Y 3A >3Y GND >4Y 4A >5Y 5A >6Y 6A VCC",
       "Six independent inverters: each output is the opposite of its input.",
       {"A Y", "L H", "H L"},
       [](TPartBuilder& b) {
         // An inverter takes a single pin rather than a list, so Gates cannot build this part.
         for (int n = 1; n <= 6; ++n) {
           const std::string unit = std::to_string(n);
           b.Out(unit + "Y", b.Not(b.In(unit + "A")));
         }
       }},
      {"Gates", "7408", "Quad 2-input AND gate", quad,
       "Four independent AND gates: each output is high only while both of its inputs are high.",
       TwoInputTable("L", "L", "H"), Gates(4, "AB", &TPartBuilder::And)},
      {"Gates",
       "7410",
       "Triple 3-input NAND gate",
       "1A 1B 2A 2B 2C >2Y GND >3Y 3A 3B 3C >1Y 1C VCC",
       "Three independent NAND gates of three inputs: an output is low only while all three of "
       "its inputs are high.",
       {"A B C Y", "H H H L", "L X X H", "X L X H", "X X L H"},
       Gates(3, "ABC", &TPartBuilder::Nand)},
      {"Gates",
       "7411",
       "Triple 3-input AND gate",
       "1A 1B 2A 2B 2C >2Y GND >3Y 3A 3B 3C >1Y 1C VCC",
       "Three independent AND gates of three inputs: an output is high only while all three of "
       "its inputs are high.",
       {"A B C Y", "H H H H", "L X X L", "X L X L", "X X L L"},
       Gates(3, "ABC", &TPartBuilder::And)},
      {"Gates",
       "7420",
       "Dual 4-input NAND gate",
       "1A 1B NC 1C 1D >1Y GND >2Y 2A 2B NC 2C 2D VCC",
       "Two independent NAND gates of four inputs: an output is low only while all four of its "
       "inputs are high.",
       {"A B C D Y", "H H H H L", "L X X X H", "X L X X H", "X X L X H", "X X X L H"},
       Gates(2, "ABCD", &TPartBuilder::Nand)},
      {"Gates",
       "7421",
       "Dual 4-input AND gate",
       "1A 1B NC 1C 1D >1Y GND >2Y 2A 2B NC 2C 2D VCC",
       "Two independent AND gates of four inputs: an output is high only while all four of its "
       "inputs are high.",
       {"A B C D Y", "H H H H H", "L X X X L", "X L X X L", "X X L X L", "X X X L L"},
       Gates(2, "ABCD", &TPartBuilder::And)},
      {"Gates",
       "7427",
       "Triple 3-input NOR gate",
       "1A 1B 2A 2B 2C >2Y GND >3Y 3A 3B 3C >1Y 1C VCC",
       "Three independent NOR gates of three inputs: an output is high only while all three of "
       "its inputs are low.",
       {"A B C Y", "L L L H", "H X X L", "X H X L", "X X H L"},
       Gates(3, "ABC", &TPartBuilder::Nor)},
      {"Gates",
       "7430",
       "8-input NAND gate",
       "A B C D E F GND >Y NC NC G H NC VCC",
       "One NAND gate of eight inputs: the output is low only while all eight inputs are high. "
       "Inside, two 4-input AND gates feed a 2-input NAND gate.",
       {"A-H Y", "all_H L", "any_L H"},
       [](TPartBuilder& b) {
         std::vector<TPin*> inputs;
         // The package has one gate, so its pins bear no unit number and Gates, which puts one
         // before each letter, does not fit.
         for (const char* name : {"A", "B", "C", "D", "E", "F", "G", "H"})
           inputs.push_back(b.In(name));
         // All eight inputs go to Nand in one list; dividing them among smaller gates is left to
         // the builder. One low input is enough to make Y high.
         b.Out("Y", b.Nand(inputs));
       }},
      {"Gates", "7432", "Quad 2-input OR gate", quad,
       "Four independent OR gates: each output is high while either of its inputs is high.",
       TwoInputTable("L", "H", "H"), Gates(4, "AB", &TPartBuilder::Or)},
      {"Gates", "7486", "Quad 2-input exclusive-OR gate", quad,
       "Four independent exclusive-OR gates: each output is high while its two inputs differ.",
       TwoInputTable("L", "H", "L"),
       [](TPartBuilder& b) {
         // Written out because Xor takes two separate pins, not the list that Gates passes.
         for (int n = 1; n <= 4; ++n) {
           const std::string unit = std::to_string(n);
           b.Out(unit + "Y", b.Xor(b.In(unit + "A"), b.In(unit + "B")));
         }
       }},
      {"Gates", "74266", "Quad 2-input exclusive-NOR gate",
       "1A 1B >1Y >2Y 2A 2B GND 3A 3B >3Y >4Y 4A 4B VCC",
       "Four independent exclusive-NOR gates: each output is high while its two inputs are "
       "equal. The outputs sit on pins 3, 4, 10 and 11, not where the 7486 has them. (The "
       "original has open-collector outputs; here they drive both levels.)",
       TwoInputTable("H", "L", "H"),
       [](TPartBuilder& b) {
         // The same loop as for the 7486 with the inverse gate. The different places of the
         // outputs need no care here, as 1Y to 4Y are found by name in the pin string.
         for (int n = 1; n <= 4; ++n) {
           const std::string unit = std::to_string(n);
           b.Out(unit + "Y", b.Xnor(b.In(unit + "A"), b.In(unit + "B")));
         }
       }},
  };
  return chips;
}

}  // namespace velmora
