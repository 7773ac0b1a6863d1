/*
 * Checks small value helpers against fixed results: rounding, angles, distances to a segment,
 * rectangles, binary and hex text, name order and help topics. Several tests walk a table and
 * print the failing input, so a new case there is one more row. The tests share no state and need
 * no order among themselves. Many rows fix an edge result, such as that for NaN, empty text or a
 * shape without size.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>

#include "model/cHelpTopic.h"
#include "model/cUtils.h"

namespace velmora {
namespace {

TEST(RoundToInt, HalvesGoToEvenAndExtremesAreClamped) {
  // NaN fails every ordered comparison, so clamping by comparisons alone would not catch it, and
  // converting it or 1e30 straight to int is undefined in C++.
  struct Case {
    double value;
    int expected;
  } cases[] = {{2.5, 2},
               {3.5, 4},
               {-2.5, -2},
               {-3.5, -4},
               {0.4999, 0},
               {7.6, 8},
               {std::numeric_limits<double>::quiet_NaN(), 0},
               {1e30, kCoordinateLimit},
               {-1e30, -kCoordinateLimit},
               {std::numeric_limits<double>::infinity(), kCoordinateLimit}};
  for (const Case& c : cases)
    EXPECT_EQ(RoundToInt(c.value), c.expected) << c.value;
}

TEST(AngleOf, MeasuresClockwiseOnScreenFromPositiveX) {
  // Y grows downwards, so (0, 10) lies below the centre and gives 90, while (0, -10) gives 270.
  // Two equal points have no direction; the last row fixes 270 for them.
  struct Case {
    int x, y;
    float degrees;
  } cases[] = {{10, 0, 0},      {10, 10, 45},  {0, 10, 90},    {-10, 10, 135}, {-10, 0, 180},
               {-10, -10, 225}, {0, -10, 270}, {10, -10, 315}, {0, 0, 270}};
  for (const Case& c : cases) {
    EXPECT_NEAR(AngleOf(0, 0, c.x, c.y, true), c.degrees, 1e-3) << c.x << "," << c.y;
  }
  // With false the angle comes in radians: straight down is a quarter turn, and acos(0) is half of
  // pi.
  EXPECT_NEAR(AngleOf(5, 5, 5, 15, false), std::acos(0.0), 1e-6);
}

TEST(SegmentDistance, FootPointEndsAndDegenerateSegment) {
  // D2 is the squared distance and T the place of the foot point as a fraction of the length: the
  // foot (4, 0) gives 3 * 3 = 9 and 4 / 10 = 0.4.
  TSegmentDistance middle = SegmentDistance({0, 0}, {10, 0}, 4, 3);
  EXPECT_FLOAT_EQ(middle.D2, 9);
  EXPECT_FLOAT_EQ(middle.T, 0.4f);

  TSegmentDistance before = SegmentDistance({0, 0}, {10, 0}, -3, 4);
  EXPECT_FLOAT_EQ(before.D2, 25);  // to the first end
  EXPECT_LT(before.T, 0);

  // T is not clamped to 0..1, so a caller can tell that the point lies past an end; here 13 / 10
  // is above 1.
  TSegmentDistance after = SegmentDistance({0, 0}, {10, 0}, 13, 0);
  EXPECT_FLOAT_EQ(after.D2, 9);  // to the second end
  EXPECT_GT(after.T, 1);

  // Without length there is nothing to divide by for T. D2 is then a fixed 10000, even though the
  // point coincides with both ends.
  TSegmentDistance point = SegmentDistance({5, 5}, {5, 5}, 5, 5);
  EXPECT_FLOAT_EQ(point.D2, 10000);
  EXPECT_FLOAT_EQ(point.T, 0);
}

TEST(Rectangles, HelpersFollowTheirEdgeRules) {
  EXPECT_EQ(RectFromPoints({10, 2}, {3, 8}), (TRect{3, 2, 10, 8}));

  TRect r{0, 0, 10, 10};
  InflateRectBy(r, 2);
  EXPECT_EQ(r, (TRect{-2, -2, 12, 12}));

  EXPECT_TRUE(PointStrictlyInRect({0, 0, 10, 10}, {5, 5}));
  EXPECT_FALSE(PointStrictlyInRect({0, 0, 10, 10}, {0, 5}));
  EXPECT_FALSE(PointStrictlyInRect({0, 0, 10, 10}, {5, 10}));

  // The first rectangle is the inner one. Shared edges count as inside, unlike in the point test
  // above.
  EXPECT_TRUE(RectInside({0, 0, 10, 10}, {0, 0, 10, 10}));
  EXPECT_FALSE(RectInside({0, 0, 10, 10}, {1, 0, 10, 10}));
  EXPECT_FALSE(RectInside({0, 0, 10, 11}, {0, 0, 10, 10}));

  // Union: an empty side adds nothing; two empty sides give the zero rectangle.
  EXPECT_EQ(UnionRect({0, 0, 5, 5}, {3, -2, 8, 4}), (TRect{0, -2, 8, 5}));
  // Zero width is enough to be empty, whatever the height; joined as it stands, it would stretch
  // the result to (1, 2, 7, 9).
  EXPECT_EQ(UnionRect({7, 7, 7, 9}, {1, 2, 3, 4}), (TRect{1, 2, 3, 4}));
  EXPECT_EQ(UnionRect({1, 2, 3, 4}, {9, 9, 0, 0}), (TRect{1, 2, 3, 4}));
  EXPECT_EQ(UnionRect({9, 9, 0, 0}, {5, 5, 5, 5}), (TRect{}));
}

TEST(BinaryText, ConversionsBetweenBinaryIntegerAndHex) {
  EXPECT_EQ(BinToInt("101"), 5);
  EXPECT_EQ(BinToInt(""), 0);
  EXPECT_EQ(BinToInt("0011"), 3);
  // Each character counts as a decimal digit times its binary weight.
  EXPECT_EQ(BinToInt("21"), 5);
  // A character that is no digit throws here, whereas BinToHex below skips it.
  EXPECT_THROW(BinToInt("1x1"), std::invalid_argument);

  // The digit count is a least width: 5 keeps its three digits when two are asked for. A negative
  // value gives only the padding.
  struct IntCase {
    int value, digits;
    const char* text;
  } ints[] = {{5, 2, "101"}, {5, 5, "00101"}, {0, 3, "000"}, {-4, 2, "00"}, {1, 0, "1"}};
  for (const IntCase& c : ints)
    EXPECT_EQ(IntToBin(c.value, c.digits), c.text) << c.value;

  // Digits are grouped in fours from the right, so 11111 splits into 1 and 1111 and gives 1F.
  struct HexCase {
    const char* binary;
    const char* hex;
  } hexes[] = {{"101", "5"}, {"", ""}, {"11111", "1F"}, {"1x0 1", "5"}, {"11110000", "F0"}};
  for (const HexCase& c : hexes)
    EXPECT_EQ(BinToHex(c.binary), c.hex) << c.binary;

  EXPECT_EQ(HexToBin("1F"), "00011111");
  EXPECT_EQ(HexToBin("a0"), "10100000");
}

TEST(NaturalOrder, RunsOfDigitsCompareByValueAndTheRestWithoutRegardToCase) {
  // Two neighbouring numbers, of 30 and 31 digits.
  const std::string nines(30, '9');
  const std::string tenPower = "1" + std::string(30, '0');
  struct Case {
    std::string first, second;
    bool firstBefore, secondBefore;
  } cases[] = {
      {"7421", "7427", true, false},
      {"7427", "74266", true, false},
      {"7421.vlx", "74266.vlx", true, false},
      {"a2", "a10", true, false},
      {"A10", "a9", false, true},
      {"alpha", "Beta", true, false},
      {"abc", "ABC", false, false},  // a tie: the sort keeps them as they came
      {"x007", "x7", false, false},
      {"x7", "x7a", true, false},
      {"", "a", true, false},
      {"a1", "ab", true, false},  // a digit sorts before a letter
      {"74LS00", "7400", true, false},
      {"chip" + nines, "chip" + tenPower, true, false},  // more digits than any integer holds
  };
  // Both directions are checked, because a tie must give false twice; sorting relies on that
  // strict order.
  for (const Case& c : cases) {
    EXPECT_EQ(NaturalLess(c.first, c.second), c.firstBefore) << c.first << " " << c.second;
    EXPECT_EQ(NaturalLess(c.second, c.first), c.secondBefore) << c.second << " " << c.first;
  }
}

TEST(HelpTopic, HoldsLiteralsAndKeepsOneCopyOfEachTextMadeAtRunTime) {
  const THelpTopic none;
  EXPECT_TRUE(none.empty());
  EXPECT_EQ(none, "");

  const THelpTopic literal = "GateAND.htm";
  EXPECT_EQ(literal, "GateAND.htm");
  EXPECT_EQ(std::string(literal), "GateAND.htm");

  // The two topics are made from separate assignments, so equal storage below cannot come from the
  // source string.
  std::string text = "12";
  text += "00";
  const THelpTopic first = text;
  text = "1200";
  const THelpTopic second = text;
  text = "changed";  // the topics keep their own text
  EXPECT_EQ(first, "1200");
  EXPECT_EQ(first, second);
  // Equal addresses, not just equal characters, show that the text is held once.
  EXPECT_EQ(first.View().data(), second.View().data());
  EXPECT_NE(first, literal);
  EXPECT_TRUE(THelpTopic(std::string()).empty());
}

}  // namespace
}  // namespace velmora
