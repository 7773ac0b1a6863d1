// The display decoder packages: a BCD digit to the segments of a 7-segment display.

#include "library/cLibrary.h"

namespace velmora {

namespace {

// The segments a to g lit for each input code 0 to 15, a the first character; 6 and 9 without
// their tails, 10 to 15 the decoder's own signs, 15 blank.
const char* const kSegments[16] = {"1111110", "0110000", "1101101", "1111001", "0110011", "1011011",
                                   "0011111", "1110000", "1111111", "1110011", "0001101", "0011001",
                                   "0100011", "1001011", "0001111", "0000000"};

// Builds the circuit for both parts: the choice of activeLow touches only the last gate of each
// segment. It is captured by value, since the lambda outlives this call.
std::function<void(TPartBuilder&)> SegmentDecoder(bool activeLow) {
  return [=](TPartBuilder& b) {
    // Code 15 lights nothing: it needs no line.
    const std::vector<TPin*> lines =
        b.Decode({b.In("A"), b.In("B"), b.In("C"), b.In("D")}, nullptr, 15);
    TPin* lampTest = b.Not(b.In("~LT"));
    // A 0 blanked by ~RBI low, unless the lamps are being tested; ~RBO tells the next digit.
    TPin* rippleOut = b.Nand({b.Not(b.In("~RBI")), b.In("~LT"), lines[0]});
    // This level is low in one case only: code 0 with ~RBI low and ~LT high. It is also used below
    // to darken the segments.
    b.Out("~BI/RBO", rippleOut);
    for (int segment = 0; segment < 7; ++segment) {
      std::vector<TPin*> codes;
      // The bound is the number of lines, not of table rows, so row 15 is not read and lines[code]
      // stays in range.
      for (std::size_t code = 0; code < lines.size(); ++code) {
        // Collects the codes that light this segment: for a they are 0, 2, 3, 5, 7, 8, 9 and 13.
        if (kSegments[code][segment] == '1') codes.push_back(lines[code]);
      }
      // Blanking wins over the codes through the AND. It cannot hide the lamp test, because ~LT
      // low forces rippleOut high.
      TPin* lit = b.And({rippleOut, b.Or({lampTest, b.Or(codes)})});
      // The segment number gives the pin name: 2 becomes "c".
      const std::string name(1, static_cast<char>('a' + segment));
      if (activeLow) {
        b.Out("~" + name, b.Not(lit));
      } else {
        b.Out(name, lit);
      }
    }
  };
}

// The last column names lit segments, not levels, so one table serves both parts. It is built
// during static initialisation, so DisplayChips must not be called before that.
const std::vector<std::string> kTable{"~LT ~RBI D C B A ~BI/RBO lit_segments",
                                      "L X X X X X H all",
                                      "H L L L L L L none",
                                      "H H L L L L H a_b_c_d_e_f",
                                      "H X L L L H H b_c",
                                      "H X L H H L H c_d_e_f_g",
                                      "H X H L L H H a_b_c_f_g",
                                      "H X H H H H H none"};

// Starts with a space and in mid-sentence because both entries put "A" in front of it.
const char* const kAbout =
    " decoder: lights the segments a to g of a 7-segment display to show the BCD digit on D C B "
    "A (A the least significant); the codes 10 to 15 show signs of their own, 15 nothing. "
    "~LT low lights every segment. ~RBI low darkens a 0 and pulls ~BI/RBO low, so that leading "
    "zeros stay dark: wire ~BI/RBO of each digit to ~RBI of the next less significant one and "
    "tie ~RBI of the most significant digit low (and of the units digit high, for a lone 0 to "
    "show).<br>On the original, pin 4 is also the blanking input, wired with the ripple output: "
    "an open-collector output outside that pulls it low darkens every segment. A pin of a "
    "macro carries values one way only, in or out, so here pin 4 is the ripple-blanking output "
    "alone: it drives ~RBO both high and low, goes to inputs only, and cannot be driven from "
    "outside.";

}  // namespace

// The two entries have the same pin order; the 7447 only adds the tilde to its segment outputs,
// matching the names that SegmentDecoder(true) uses.
std::vector<TChip> DisplayChips() {
  return {
      {"Displays", "7447", "BCD to 7-segment decoder, active-low outputs",
       "B C ~LT >~BI/RBO ~RBI D A GND >~e >~d >~c >~b >~a >~g >~f VCC",
       std::string("A") + kAbout +
           " The outputs go low to light a segment, for a common-anode "
           "display.",
       kTable, SegmentDecoder(true)},
      {"Displays", "7448", "BCD to 7-segment decoder, active-high outputs",
       "B C ~LT >~BI/RBO ~RBI D A GND >e >d >c >b >a >g >f VCC",
       std::string("A") + kAbout +
           " The outputs go high to light a segment, for a common-cathode "
           "display.",
       kTable, SegmentDecoder(false)},
  };
}

}  // namespace velmora
