/*
 * Geometry, number-text and name-order helpers that work on their arguments alone and keep no
 * state between calls. Float coordinates become integers through RoundToInt, which RoundPoint
 * applies to both axes; the rectangle functions then compare plain integer edges. HexToBin builds
 * its text from IntToBin, four bits at a time. NaturalLess eats two string views from the front in
 * step, with TakeNumber lifting out runs of digits, and DecodeUtf8 reads one code point so that a
 * caller can walk a text by the returned length.
 */
#include "model/cUtils.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <numbers>
#include <stdexcept>

namespace velmora {

// An untouched extent is inside out, so a first point of (3, 4) becomes both minimum and maximum
// on each axis.
void FloatExtent::Include(float x, float y) {
  MinX = std::min(MinX, x);
  MaxX = std::max(MaxX, x);
  MinY = std::min(MinY, y);
  MaxY = std::max(MaxY, y);
}

void FloatExtent::Include(const FloatExtent& other) {
  MinX = std::min(MinX, other.MinX);
  MaxX = std::max(MaxX, other.MaxX);
  MinY = std::min(MinY, other.MinY);
  MaxY = std::max(MaxY, other.MaxY);
}

bool IsSharedDrawingOffset(float x, float y) {
  constexpr float kLimit = 1 << 24;  // every whole float up to here is exact
  return std::trunc(x) == x && std::trunc(y) == y && std::fabs(x) <= kLimit &&
         std::fabs(y) <= kLimit;
}

int RoundToInt(double value) {
  // NaN would pass through the clamp unchanged, and converting it to int is undefined.
  if (std::isnan(value)) return 0;
  double clamped = std::clamp(value, -static_cast<double>(kCoordinateLimit),
                              static_cast<double>(kCoordinateLimit));
  // Adding and taking away 1.5 * 2^52 leaves the nearest integer, halves to even, as
  // std::nearbyint does in the default rounding mode, without a library call.
  constexpr double kRoundingShift = 6755399441055744.0;
  // Near the shift a double has no bits for a fraction, so the addition itself rounds: 2.5 gives 2
  // and 3.5 gives 4. A compiler mode that cancels the two operations would leave plain truncation.
  return static_cast<int>((clamped + kRoundingShift) - kRoundingShift);
}

TPoint RoundPoint(TPointF p) {
  return {RoundToInt(p.X), RoundToInt(p.Y)};
}

TRect UnionRect(const TRect& a, const TRect& b) {
  // The edges of an empty rectangle must stay out of the minimum and maximum: a default TRect
  // would stretch the union to the origin.
  if (a.IsEmpty()) return b.IsEmpty() ? TRect{} : b;
  if (b.IsEmpty()) return a;
  return {std::min(a.Left, b.Left), std::min(a.Top, b.Top), std::max(a.Right, b.Right),
          std::max(a.Bottom, b.Bottom)};
}

float AngleOf(int cx, int cy, int x, int y, bool degrees) {
  constexpr double pi = std::numbers::pi;
  double angle;
  if (cx == x) {
    // A vertical line has no finite slope. Screen y grows downwards, so a point below the centre
    // is at 90 degrees; one above, or on the centre itself, gives 270.
    angle = cy < y ? pi / 2 : 3 * pi / 2;
  } else {
    float q = static_cast<float>(cy - y) / static_cast<float>(cx - x);
    // atan covers only -90 to 90 degrees, so the branches below pick the quadrant. From (0, 0),
    // the point (1, -1) has q = -1 and goes from -45 to 315 degrees; (-1, 1) has the same q and
    // goes to 135.
    angle = std::atan(static_cast<double>(q));
    if (x > cx && y < cy) {
      angle += 2 * pi;
    } else if (x < cx) {
      angle += pi;
    }
  }
  if (degrees) angle = angle * 180 / pi;
  return static_cast<float>(angle);
}

TSegmentDistance SegmentDistance(TPoint a, TPoint b, int x, int y) {
  float dx = static_cast<float>(b.X - a.X);
  float dy = static_cast<float>(b.Y - a.Y);
  float length2 = dx * dx + dy * dy;
  // With both ends on one point there is no direction to project on, and the division below would
  // be by zero.
  if (std::fabs(length2) <= 0.01f) return {10000.0f, 0.0f};
  float px = static_cast<float>(x - a.X);
  float py = static_cast<float>(y - a.Y);
  // For a = (0, 0), b = (10, 0) and the point (4, 3), t = 40 / 100 = 0.4 and the offset left is
  // (0, 3), so D2 is 9. Beyond an end the distance is to that end, while T goes back unclamped.
  float t = (dx * px + dy * py) / length2;
  float ex;
  float ey;
  if (t < 0) {
    ex = px;
    ey = py;
  } else if (t > 1) {
    ex = static_cast<float>(x - b.X);
    ey = static_cast<float>(y - b.Y);
  } else {
    ex = px - t * dx;
    ey = py - t * dy;
  }
  return {ex * ex + ey * ey, t};
}

TRect RectFromPoints(TPoint p, TPoint q) {
  return {std::min(p.X, q.X), std::min(p.Y, q.Y), std::max(p.X, q.X), std::max(p.Y, q.Y)};
}

// A negative n shrinks: by -6, a square from 0 to 10 becomes 6 to 4, which IsEmpty reports as
// empty.
void InflateRectBy(TRect& r, int n) {
  r.Left -= n;
  r.Top -= n;
  r.Right += n;
  r.Bottom += n;
}

bool PointStrictlyInRect(const TRect& r, TPoint p) {
  return r.Left < p.X && p.X < r.Right && r.Top < p.Y && p.Y < r.Bottom;
}

bool RectInside(const TRect& a, const TRect& b) {
  return b.Left <= a.Left && a.Right <= b.Right && b.Top <= a.Top && a.Bottom <= b.Bottom;
}

bool RectsOverlap(const TRect& a, const TRect& b) {
  return a.Left < b.Right && b.Left < a.Right && a.Top < b.Bottom && b.Top < a.Bottom;
}

int BinToInt(std::string_view text) {
  // Unsigned arithmetic: a text longer than 32 digits wraps instead of overflowing.
  std::uint32_t sum = 0;
  std::uint32_t weight = 1;
  for (auto c = text.rbegin(); c != text.rend(); ++c) {
    if (!std::isdigit(static_cast<unsigned char>(*c))) {
      throw std::invalid_argument("'" + std::string(text) + "' is not a valid binary number");
    }
    sum += static_cast<std::uint32_t>(*c - '0') * weight;
    weight *= 2;
  }
  return static_cast<int>(sum);
}

std::string IntToBin(int value, int digits) {
  std::string bits;
  // Zero and negative values yield no bits, so their text is the padding alone: four zeros for 4
  // digits, nothing for 0.
  for (unsigned v = value > 0 ? static_cast<unsigned>(value) : 0; v != 0; v >>= 1) {
    bits.insert(bits.begin(), static_cast<char>('0' + (v & 1)));
  }
  // The width is a minimum, not a limit: 5 gives "0101" for 4 digits and "101" for 2.
  if (static_cast<int>(bits.size()) < digits) {
    bits.insert(0, static_cast<std::size_t>(digits) - bits.size(), '0');
  }
  return bits;
}

std::string BinToHex(std::string_view binary) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string hex;
  int nibble = 0;
  int bitCount = 0;
  // Grouping from the right leaves only the leftmost hex digit short of bits: "101101" splits into
  // 10 and 1101 and gives "2D". Skipped characters, such as spaces, do not shift the grouping.
  for (auto c = binary.rbegin(); c != binary.rend(); ++c) {
    if (*c != '0' && *c != '1') continue;
    nibble |= (*c - '0') << bitCount;
    if (++bitCount == 4) {
      hex.insert(hex.begin(), kDigits[nibble]);
      nibble = 0;
      bitCount = 0;
    }
  }
  if (bitCount > 0) hex.insert(hex.begin(), kDigits[nibble]);
  return hex;
}

std::string HexToBin(std::string_view hex) {
  std::string binary;
  for (char c : hex) {
    int upper = std::toupper(static_cast<unsigned char>(c));
    int value = upper >= 'A' && upper <= 'F' ? upper - 55 : upper - 48;
    binary += IntToBin(value, 4);
  }
  return binary;
}

namespace {

bool IsDecimalDigit(char c) {
  return c >= '0' && c <= '9';
}

unsigned char LowerAscii(char c) {
  const auto byte = static_cast<unsigned char>(c);
  return byte >= 'A' && byte <= 'Z' ? static_cast<unsigned char>(byte - 'A' + 'a') : byte;
}

// The run of digits that starts the text, without its leading zeros; the text moves past it.
std::string_view TakeNumber(std::string_view& text) {
  std::size_t end = 0;
  while (end < text.size() && IsDecimalDigit(text[end]))
    ++end;
  std::string_view number = text.substr(0, end);
  text.remove_prefix(end);
  // A run of zeros ends up empty, so zero has length 0 and sorts before every other number.
  while (!number.empty() && number.front() == '0')
    number.remove_prefix(1);
  return number;
}

}  // namespace

bool NaturalLess(std::string_view a, std::string_view b) {
  while (!a.empty() && !b.empty()) {
    if (IsDecimalDigit(a.front()) && IsDecimalDigit(b.front())) {
      // Without leading zeros the longer number is the greater; of two as long, the digits tell.
      const std::string_view numberA = TakeNumber(a);
      const std::string_view numberB = TakeNumber(b);
      if (numberA.size() != numberB.size()) return numberA.size() < numberB.size();
      if (const int order = numberA.compare(numberB); order != 0) return order < 0;
      continue;
    }
    const unsigned char charA = LowerAscii(a.front());
    const unsigned char charB = LowerAscii(b.front());
    if (charA != charB) return charA < charB;
    a.remove_prefix(1);
    b.remove_prefix(1);
  }
  return a.empty() && !b.empty();
}

// The index must lie inside the text. A failure has length 1, so a caller that steps by Length
// moves on and tries the next byte.
TDecoded DecodeUtf8(std::string_view text, std::size_t at) {
  const auto byte = [&text](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(at);
  if (lead < 0x80) return {true, lead, 1};
  std::size_t length = 0;
  char32_t c = 0;
  if ((lead & 0xE0) == 0xC0) {
    length = 2;
    c = lead & 0x1F;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3;
    c = lead & 0x0F;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4;
    c = lead & 0x07;
  } else {
    return {false, 0, 1};
  }
  if (at + length > text.size()) return {false, 0, 1};
  for (std::size_t k = 1; k < length; ++k) {
    if ((byte(at + k) & 0xC0) != 0x80) return {false, 0, 1};
    // Each continuation byte appends six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
    c = (c << 6) | (byte(at + k) & 0x3F);
  }
  // The shortest form only: the smallest code point each length may carry.
  constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
  if (c < kSmallest[length] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return {false, 0, 1};
  return {true, c, length};
}

}  // namespace velmora
