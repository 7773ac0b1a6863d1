// The arithmetic packages: adders, a comparator, the arithmetic logic unit and a parity tree.

#include "library/cLibrary.h"

namespace velmora {

namespace {

// A 4-bit adder of full adders, the carry rippling from bit 1: 7483 and 74283.
void Adder(TPartBuilder& b) {
  // Between rounds, carry holds the carry into the next bit. For 9 + 8 with C0 low, bit 1 gives S1
  // = 1 and no carry, bits 2 and 3 give 0, and bit 4 has both inputs high, so S4 = 0 and C4 = 1:
  // 16 + 1 = 17.
  TPin* carry = b.In("C0");
  for (int i = 1; i <= 4; ++i) {
    const std::string bit = std::to_string(i);
    TPin* a = b.In("A" + bit);
    TPin* bb = b.In("B" + bit);
    TPin* half = b.Xor(a, bb);
    TPin* both = b.And({a, bb});
    b.Out("S" + bit, b.Xor(half, carry));
    // Replaced after the sum output has used the old carry. The two terms exclude each other, as
    // half is low whenever both is high.
    carry = b.Or({both, b.And({half, carry})});
  }
  b.Out("C4", carry);
}

// Shared by both adder packages. A high C0 adds one to the sum, so the carry appears from A+B = 15
// instead of 16.
const std::vector<std::string> kAdderTable{"C0 A B S C4", "L A B (A+B)_mod_16 A+B&gt;15",
                                           "H A B (A+B+1)_mod_16 A+B+1&gt;15"};

// The higher of two words, bit 3 first: the first bit where they differ decides.
TPin* Above(TPartBuilder& b, const std::vector<TPin*>& a, const std::vector<TPin*>& notB,
            const std::vector<TPin*>& equal) {
  // The vectors are indexed by bit number and need four entries. A bit's term holds when a is 1, b
  // is 0 and the bits above are equal, so at most one term is high. For 10 against 9 (1010 and
  // 1001), bits 3 and 2 are equal and bit 1 decides; bit 0, where b is higher, has no say.
  std::vector<TPin*> terms;
  for (int i = 3; i >= 0; --i) {
    std::vector<TPin*> term{a[static_cast<std::size_t>(i)], notB[static_cast<std::size_t>(i)]};
    for (int k = 3; k > i; --k)
      term.push_back(equal[static_cast<std::size_t>(k)]);
    terms.push_back(b.And(term));
  }
  return b.Or(terms);
}

}  // namespace

// In the pin lists a leading > marks an output and is not part of its name: ">OA>B" is the output
// the builder calls "OA>B". Pins are found by name, which lets two packages share Adder. A builder
// may run many times, and MutateChip applies mutants listed from one build to another, so it has
// to make the same gates in the same order.
std::vector<TChip> ArithmeticChips() {
  return {
      {"Arithmetic", "7483", "4-bit binary full adder",
       "A4 >S3 A3 B3 VCC >S2 B2 A2 >S1 A1 B1 GND C0 >C4 >S4 B4",
       "Adds two 4-bit numbers A1 to A4 and B1 to B4 (bit 1 the least significant) and the "
       "carry C0, giving the sum S1 to S4 and the carry C4. Inside, four full adders ripple the "
       "carry.",
       kAdderTable, Adder},
      {"Arithmetic", "74283", "4-bit binary full adder",
       ">S2 B2 A2 >S1 A1 B1 C0 GND >C4 >S4 B4 A4 >S3 A3 B3 VCC",
       "The 7483's adder in a package with the supply at the corners: adds A1 to A4, B1 to B4 "
       "and the carry C0, giving S1 to S4 and the carry C4.",
       kAdderTable, Adder},
      {"Arithmetic",
       "7485",
       "4-bit magnitude comparator",
       "B3 IA<B IA=B IA>B >OA>B >OA=B >OA<B GND B0 A0 B1 A1 A2 B2 A3 VCC",
       "Compares two 4-bit numbers A0 to A3 and B0 to B3 (bit 3 the most significant). When "
       "they differ, OA&gt;B or OA&lt;B says which is larger; when they are equal the outputs "
       "follow the cascade inputs IA&gt;B, IA=B and IA&lt;B of a less significant comparator "
       "(for a single comparator tie IA=B high).",
       {"A,B IA&gt;B IA&lt;B IA=B OA&gt;B OA&lt;B OA=B", "A&gt;B X X X H L L", "A&lt;B X X X L H L",
        "A=B H L L H L L", "A=B L H L L H L", "A=B X X H L L H", "A=B H H L L L L",
        "A=B L L L H H L"},
       [](TPartBuilder& b) {
         std::vector<TPin*> a;
         std::vector<TPin*> bb;
         std::vector<TPin*> notA;
         std::vector<TPin*> notB;
         std::vector<TPin*> equal;
         for (int i = 0; i < 4; ++i) {
           const std::string bit = std::to_string(i);
           a.push_back(b.In("A" + bit));
           bb.push_back(b.In("B" + bit));
           notA.push_back(b.Not(a.back()));
           notB.push_back(b.Not(bb.back()));
           equal.push_back(b.Xnor(a.back(), bb.back()));
         }
         TPin* above = Above(b, a, notB, equal);
         // Swapping the operands turns the same network into the test for B being higher.
         TPin* below = Above(b, bb, notA, equal);
         TPin* same = b.And(equal);
         // On a tie, OA>B looks at the two other cascade inputs and not at IA>B itself. That gives
         // the table's last rows: with the three inputs low both OA>B and OA<B go high, and with
         // IA>B and IA<B high together both go low.
         TPin* tiedAbove = b.And({same, b.Nor({b.In("IA<B"), b.In("IA=B")})});
         TPin* tiedBelow = b.And({same, b.Nor({b.In("IA>B"), b.In("IA=B")})});
         b.Out("OA>B", b.Or({above, tiedAbove}));
         b.Out("OA<B", b.Or({below, tiedBelow}));
         b.Out("OA=B", b.And({same, b.In("IA=B")}));
       }},
      {"Arithmetic",
       "74181",
       "4-bit arithmetic logic unit",
       "B0 A0 S3 S2 S1 S0 Cn M >F0 >F1 >F2 GND >F3 >A=B >~P >Cn+4 >~G B3 A3 B2 A2 B1 A1 VCC",
       "Works out one of 16 logic functions of A0 to A3 and B0 to B3 (M high) or one of 16 "
       "arithmetic functions (M low), chosen by S3 to S0, giving F0 to F3. The pins are read "
       "here with active-high data: Cn low is a carry in, Cn+4 low a carry out; ~G low says "
       "the four bits generate a carry, ~P low that they pass one on, for a look-ahead carry "
       "unit. A=B is high while F is all ones (A minus B minus 1 with A equal to B).<br>Each "
       "bit forms a generate term G = S3&middot;A&middot;B + S2&middot;A&middot;B&#773; and a "
       "propagate term P = A + S0&middot;B + S1&middot;B&#773;; then F = P &oplus; G &oplus; C, "
       "where C is the carry into the bit while M is low and 1 while M is high.",
       {"S3 S2 S1 S0 M=H M=L,_Cn=H", "L L L L A&#773; A", "L L L H (A+B)&#773; A+B",
        "L L H L A&#773;B A+B&#773;", "L L H H 0 minus_1", "L H L L (AB)&#773; A_plus_AB&#773;",
        "L H L H B&#773; (A+B)_plus_AB&#773;", "L H H L A&oplus;B A_minus_B_minus_1",
        "L H H H AB&#773; AB&#773;_minus_1", "H L L L A&#773;+B A_plus_AB",
        "H L L H (A&oplus;B)&#773; A_plus_B", "H L H L B (A+B&#773;)_plus_AB",
        "H L H H AB AB_minus_1", "H H L L 1 A_plus_A", "H H L H A+B&#773; (A+B)_plus_A",
        "H H H L A+B (A+B&#773;)_plus_A", "H H H H A A_minus_1"},
       [](TPartBuilder& b) {
         std::vector<TPin*> generate;
         std::vector<TPin*> propagate;
         for (int i = 0; i < 4; ++i) {
           const std::string bit = std::to_string(i);
           TPin* a = b.In("A" + bit);
           TPin* bb = b.In("B" + bit);
           TPin* notB = b.Not(bb);
           // Generate needs a high, and a alone makes propagate high, so generate implies
           // propagate and their exclusive-OR is propagate without generate. With S3 to S0 at HLLH
           // they become A AND B and A OR B, whose exclusive-OR is the half sum of an adder.
           generate.push_back(b.Or({b.And({b.In("S3"), a, bb}), b.And({b.In("S2"), a, notB})}));
           propagate.push_back(b.Or({a, b.And({b.In("S0"), bb}), b.And({b.In("S1"), notB})}));
         }
         // Look-ahead carries into each bit; c0 is the carry in, Cn low.
         TPin* carryIn = b.Not(b.In("Cn"));
         // carries[i] is the carry into bit i, and carries[4] the one out of the group.
         std::vector<TPin*> carries{carryIn};
         for (int i = 1; i <= 4; ++i) {
           std::vector<TPin*> terms;
           // A carry arises at bit k, or at the carry in for k = -1, and has to pass every bit
           // between there and i. So carries[2] is G1, or G0 with P1, or the carry in with P0 and
           // P1. k must stay signed to reach -1, and the first term is an AND of one input.
           for (int k = i - 1; k >= -1; --k) {
             std::vector<TPin*> term{k >= 0 ? generate[static_cast<std::size_t>(k)] : carryIn};
             for (int m = k + 1; m < i; ++m)
               term.push_back(propagate[static_cast<std::size_t>(m)]);
             terms.push_back(b.And(term));
           }
           carries.push_back(b.Or(terms));
         }
         std::vector<TPin*> f;
         for (int i = 0; i < 4; ++i) {
           TPin* half =
               b.Xor(propagate[static_cast<std::size_t>(i)], generate[static_cast<std::size_t>(i)]);
           // M high forces the carry term to 1, which cuts the bits off from one another and
           // inverts the half result. With M low, HLLH, A = 6, B = 3 and Cn low, the half bits are
           // 0101 and the carries into bits 3 to 0 are 1111, giving 1010, or 10.
           f.push_back(b.Xor(half, b.Or({b.In("M"), carries[static_cast<std::size_t>(i)]})));
         }
         for (int i = 0; i < 4; ++i)
           b.Out("F" + std::to_string(i), f[static_cast<std::size_t>(i)]);
         // An AND of the result bits, not a comparison: it means equality when the unit subtracts
         // with Cn high, where equal operands leave 1111.
         b.Out("A=B", b.And(f));
         b.Out("Cn+4", b.Not(carries[4]));
         b.Out("~P", b.Nand(propagate));
         // The group generates when some bit generates and every bit above it propagates.
         std::vector<TPin*> terms;
         // The same sum as carries[4] without the carry-in term, so ~G does not depend on Cn and a
         // look-ahead unit can combine it with ~P.
         for (int k = 3; k >= 0; --k) {
           std::vector<TPin*> term{generate[static_cast<std::size_t>(k)]};
           for (int m = k + 1; m < 4; ++m)
             term.push_back(propagate[static_cast<std::size_t>(m)]);
           terms.push_back(b.And(term));
         }
         b.Out("~G", b.Nor(terms));
       }},
      {"Arithmetic",
       "74280",
       "9-bit odd/even parity generator",
       "G H NC I >EVEN >ODD GND A B C D E F VCC",
       "Counts the high inputs among A to I: EVEN is high when their number is even, ODD when "
       "it is odd. Inside, a tree of exclusive-OR gates.",
       {"high_inputs EVEN ODD", "0,_2,_4,_6,_8 H L", "1,_3,_5,_7,_9 L H"},
       [](TPartBuilder& b) {
         std::vector<TPin*> level;
         for (const char* name : {"A", "B", "C", "D", "E", "F", "G", "H", "I"})
           level.push_back(b.In(name));
         // The list shrinks from 9 to 5, 3, 2 and 1, and what is left is high when an odd number
         // of inputs is high.
         while (level.size() > 1) {
           std::vector<TPin*> next;
           for (std::size_t i = 0; i + 1 < level.size(); i += 2)
             next.push_back(b.Xor(level[i], level[i + 1]));
           if (level.size() % 2 == 1) next.push_back(level.back());
           level = next;
         }
         b.Out("ODD", level[0]);
         b.Out("EVEN", b.Not(level[0]));
       }},
  };
}

}  // namespace velmora
