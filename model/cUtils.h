#pragma once

// cUtils.h: TPoint, TRect, colours and the geometry and text helpers.
// Geometry types and the small geometry and binary/hex text helpers shared across the system.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace velmora {

// 24-bit colour with red in the low byte (0x00BBGGRR), as stored in files.
using TColor = std::uint32_t;

constexpr TColor RGB(int red, int green, int blue) {
  return static_cast<TColor>((red & 0xFF) | ((green & 0xFF) << 8) | ((blue & 0xFF) << 16));
}

inline constexpr TColor clBlack = RGB(0, 0, 0);
inline constexpr TColor clWhite = RGB(255, 255, 255);
inline constexpr TColor clSilver = RGB(192, 192, 192);
inline constexpr TColor clGreen = RGB(0, 128, 0);
inline constexpr TColor clRed = RGB(255, 0, 0);

struct TPoint {
  int X = 0;
  int Y = 0;
  friend bool operator==(const TPoint&, const TPoint&) = default;
};

struct TPointF {
  float X = 0;
  float Y = 0;
  friend bool operator==(const TPointF&, const TPointF&) = default;
};

struct TSize {
  int Width = 0;
  int Height = 0;
  friend bool operator==(const TSize&, const TSize&) = default;
};

struct TRect {
  int Left = 0;
  int Top = 0;
  int Right = 0;
  int Bottom = 0;

  int Width() const { return Right - Left; }
  int Height() const { return Bottom - Top; }
  // Right or bottom not beyond left or top: such a rectangle covers nothing.
  bool IsEmpty() const { return Right <= Left || Bottom <= Top; }
  TRect Shifted(TPoint by) const { return {Left + by.X, Top + by.Y, Right + by.X, Bottom + by.Y}; }
  friend bool operator==(const TRect&, const TRect&) = default;
};

// The float extent of a shape's model points.
struct FloatExtent {
  float MinX = 100000;
  float MaxX = -100000;
  float MinY = 100000;
  float MaxY = -100000;

  void Include(float x, float y);
  // Widens this extent by another (an untouched extent adds nothing).
  void Include(const FloatExtent& other);
  TPointF Centre() const { return {MinX + (MaxX - MinX) / 2, MinY + (MaxY - MinY) / 2}; }
  FloatExtent Shifted(float dx, float dy) const {
    return {MinX + dx, MaxX + dx, MinY + dy, MaxY + dy};
  }
  friend bool operator==(const FloatExtent&, const FloatExtent&) = default;
};

// Model coordinates beyond this are clamped when they become integers, so that integer
// arithmetic on vertices and bounds cannot overflow, whatever a file holds.
inline constexpr int kCoordinateLimit = 1 << 28;

// Whether a drawing built about the origin may be shown at (x, y) by shifting its rounded
// vertices: a whole-unit offset, within the range where floats hold every whole number.
bool IsSharedDrawingOffset(float x, float y);

// Nearest integer, halves to even; NaN gives 0 and values beyond the limit are clamped.
int RoundToInt(double value);
// The point with both coordinates rounded to the nearest integer.
TPoint RoundPoint(TPointF p);

// The union of two rectangles; an empty one adds nothing, two empty ones give the zero rectangle.
TRect UnionRect(const TRect& a, const TRect& b);

// Angle of (x, y) seen from (cx, cy), clockwise on screen from the positive x axis,
// in [0, 2 pi) radians or [0, 360) degrees.
float AngleOf(int cx, int cy, int x, int y, bool degrees);

struct TSegmentDistance {
  float D2;  // squared distance from the point to the segment
  float T;   // parameter of the foot point along the segment
};
TSegmentDistance SegmentDistance(TPoint a, TPoint b, int x, int y);

TRect RectFromPoints(TPoint p, TPoint q);
void InflateRectBy(TRect& r, int n);
bool PointStrictlyInRect(const TRect& r, TPoint p);
// True when a lies inside b; edges may touch.
bool RectInside(const TRect& a, const TRect& b);
// True when a and b share a pixel (right and bottom edges excluded).
bool RectsOverlap(const TRect& a, const TRect& b);

// Reads a text of binary digits; throws std::invalid_argument on a character that is not a digit.
int BinToInt(std::string_view text);
std::string IntToBin(int value, int digits);
std::string BinToHex(std::string_view binary);
std::string HexToBin(std::string_view hex);

// Whether a comes before b in the order a reader expects of names with numbers in them: runs of
// decimal digits compare by their value (7427 before 74266), everything else byte by byte
// without regard to ASCII letter case. Names that differ only in letter case or in leading
// zeros are equal, so that a stable sort keeps them in the order they came.
bool NaturalLess(std::string_view a, std::string_view b);

// The code point that starts at text[at], and the bytes it takes; none (and one byte) when the
// bytes there are not UTF-8: a stray or missing continuation, an overlong form, a surrogate or a
// code point past U+10FFFF.
struct TDecoded {
  bool Valid;
  char32_t CodePoint;
  std::size_t Length;
};
TDecoded DecodeUtf8(std::string_view text, std::size_t at);

}  // namespace velmora
