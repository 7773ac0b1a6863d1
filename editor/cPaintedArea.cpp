/*
 * Records which rectangles a painting would cover instead of drawing it. Each canvas call is
 * reduced to one or more rectangles, and all of them pass through Add, which turns them into
 * surface coordinates and appends them to rects_. Outlined shapes go through AddOutlined first to
 * allow for the pen.
 */
#include "editor/cPaintedArea.h"

#include <algorithm>

#include "model/cTextMetrics.h"

namespace velmora {

namespace {

// Needs at least one point, as it starts from points[0]; Polyline and Polygon test for that.
TRect BoundsOf(std::span<const TPoint> points) {
  TRect r{points[0].X, points[0].Y, points[0].X, points[0].Y};
  for (const TPoint& p : points) {
    r.Left = std::min(r.Left, p.X);
    r.Top = std::min(r.Top, p.Y);
    r.Right = std::max(r.Right, p.X);
    r.Bottom = std::max(r.Bottom, p.Y);
  }
  return r;
}

}  // namespace

void TPaintedArea::Add(const TRect& r) {
  // In the canvas's coordinates a point lies ViewOrigin away from where the surface shows it.
  rects_.push_back(r.Shifted({-ViewOrigin.X, -ViewOrigin.Y}));
}

void TPaintedArea::AddOutlined(TRect r) {
  // Half the pen on either side of the line, and the pixel that a line's end covers.
  InflateRectBy(r, Pen.UsedWidth() / 2 + 1);
  Add(r);
}

void TPaintedArea::MoveTo(int x, int y) {
  penPosition_ = {x, y};
}

void TPaintedArea::LineTo(int x, int y) {
  const TPoint line[] = {penPosition_, {x, y}};
  // The line is recorded from the old pen position, which moves on only afterwards.
  Polyline(line);
  penPosition_ = {x, y};
}

void TPaintedArea::Polyline(std::span<const TPoint> points) {
  if (!points.empty()) AddOutlined(BoundsOf(points));
}

void TPaintedArea::Polygon(std::span<const TPoint> points) {
  if (!points.empty()) AddOutlined(BoundsOf(points));
}

void TPaintedArea::Rectangle(const TRect& r) {
  AddOutlined(RectFromPoints({r.Left, r.Top}, {r.Right, r.Bottom}));
}

void TPaintedArea::Ellipse(const TRect& r) {
  AddOutlined(RectFromPoints({r.Left, r.Top}, {r.Right, r.Bottom}));
}

void TPaintedArea::FillRect(const TRect& r) {
  if (!r.IsEmpty()) Add(r);
}

void TPaintedArea::DrawFocusRect(const TRect& r) {
  if (r.IsEmpty()) return;
  // Four strips one pixel wide, so the inside of the frame does not count as painted.
  Add({r.Left, r.Top, r.Right, r.Top + 1});
  Add({r.Left, r.Bottom - 1, r.Right, r.Bottom});
  Add({r.Left, r.Top, r.Left + 1, r.Bottom});
  Add({r.Right - 1, r.Top, r.Right, r.Bottom});
}

void TPaintedArea::SetPixel(int x, int y, TColor) {
  Add({x, y, x + 1, y + 1});
}

void TPaintedArea::TextOut(int x, int y, std::string_view text, const TTextOptions&) {
  if (text.empty()) return;
  const TSize extent = TextExtent(text);
  // A little more for overhanging italics and smoothed edges.
  const int reach = extent.Width + extent.Height + 2;
  // The text options are ignored, so the square reaches equally far in every direction from the
  // anchor: an extent of 40 by 12 gives a reach of 54.
  Add({x - reach, y - reach, x + reach, y + reach});
}

void TPaintedArea::TextRect(const TRect& r, std::string_view, const TTextOptions&) {
  // The full rectangle counts, however little of it the text fills.
  FillRect(r);
}

TSize TPaintedArea::TextExtent(std::string_view text) {
  return TextMetrics().TextExtent(Font, text);
}

void TPaintedArea::CopyRect(const TRect& dest, TCanvas&, const TRect&) {
  FillRect(dest);
}

}  // namespace velmora
