/*
 * Builds a callout polygon from its box size, margin and orientation, and fits it to lines of text
 * drawn inside. A change of size or orientation through the setters notes the anchor, rebuilds the
 * corners around the origin and moves the shape back, so the anchor stays put. New text or a new
 * font style is measured first and reaches the same path through the box size.
 */
#include "devices/cMessageBox.h"

#include <algorithm>

#include "model/cTextMetrics.h"

namespace velmora {

namespace {

constexpr TColor kBalloonColor = 15661823;  // red 255, green 250, blue 238
constexpr int kPointerInset = 5;            // the pointer leaves the box this far from its corner
constexpr int kPlainBox = 4;

}  // namespace

// ---------------------------------------------------------------------------------------------
// TGraphicBox

TGraphicBox::TGraphicBox() {
  Brush.Color = kBalloonColor;
  Pen.Color = clBlack;
  Rebuild();
}

// Lays the shape out with its anchor at the origin, so a caller that wants to keep the position
// must restore it. With the default sizes the box spans x -28 to 0 and y -48 to -20, and the
// pointer's base runs from x -20 to -5.
void TGraphicBox::Rebuild() {
  Points.clear();
  const int m = Margin;
  if (Orientation == kPlainBox) {
    const auto hw = static_cast<float>((BoxWidth + 2 * m) / 2);
    const auto hh = static_cast<float>((BoxHeight + 2 * m) / 2);
    AddPoints({{-hw, -hh}, {hw, -hh}, {hw, hh}, {-hw, hh}});
  } else {
    const auto w = static_cast<float>(BoxWidth + 2 * m);
    const auto top = static_cast<float>(-BoxHeight - PointerLength - 2 * m);
    const auto bottom = static_cast<float>(-PointerLength);
    const auto inset = static_cast<float>(kPointerInset);
    AddPoints({{-w, top},
               {0, top},
               {0, bottom},
               {-inset, bottom},
               {0, 0},
               {static_cast<float>(-PointerWidth) - inset, bottom},
               {-w, bottom}});
    // The corners describe orientation 0; the others are its mirror images. Mirroring keeps the
    // order of the points, so the tip stays at index 4.
    const bool mirrorX = Orientation == 1 || Orientation == 2;
    const bool mirrorY = Orientation == 2 || Orientation == 3;
    Scale(mirrorX ? -1.0f : 1.0f, mirrorY ? -1.0f : 1.0f);
  }
  UpdateVertices();
}

TPoint TGraphicBox::Anchor() const {
  if (Orientation == kPlainBox) {
    return RoundPoint(GetCentre());
  }
  return Vertices.Count() > 4 ? GetVertex(4) : TPoint{};
}

void TGraphicBox::MoveAnchorTo(TPoint p) {
  TPoint anchor = Anchor();
  Move(static_cast<float>(p.X - anchor.X), static_cast<float>(p.Y - anchor.Y));
  UpdateVertices();
}

void TGraphicBox::SetBoxSize(int width, int height) {
  TPoint anchor = Anchor();
  BoxWidth = width;
  BoxHeight = height;
  Rebuild();
  MoveAnchorTo(anchor);
}

void TGraphicBox::SetOrientation(std::uint8_t orientation) {
  TPoint anchor = Anchor();
  Orientation = orientation;
  Rebuild();
  MoveAnchorTo(anchor);
}

TRect TGraphicBox::TextRect() const {
  // Indices of the box's top-left and bottom-right corners after mirroring.
  static constexpr int kCorners[5][2] = {{0, 2}, {1, 6}, {2, 0}, {6, 1}, {0, 2}};
  // Larger orientation values are drawn unmirrored like 0 and share its corner pair, which is also
  // that of the plain box.
  const int* corners = kCorners[std::min<int>(Orientation, kPlainBox)];
  TPoint first = GetVertex(corners[0]);
  TPoint second = GetVertex(corners[1]);
  return {first.X + Margin, first.Y + Margin, second.X - Margin, second.Y - Margin};
}

// ---------------------------------------------------------------------------------------------
// TMessageBox

TMessageBox::TMessageBox() {
  Measure();
}

TFont TMessageBox::Font() const {
  TFont font;
  font.Name = "MS Sans Serif";
  // 8 points at 96 dots per inch are 10.67 pixels, rounded to 11; the negative sign asks for
  // character height rather than cell height.
  font.Height = -RoundToInt(8 * 96.0 / 72.0);
  font.Weight = (style_ & Bold) != 0 ? 700 : 400;
  font.Italic = (style_ & Italic) != 0;
  font.Color = textColor_;
  return font;
}

// CR, LF and CR LF each end one line. "a\n\nb" gives three lines with an empty one between, while
// a break at the very end adds no further line.
void TMessageBox::SetText(const std::string& text) {
  Lines.clear();
  std::string line;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '\r' || c == '\n') {
      Lines.push_back(line);
      line.clear();
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else {
      line += c;
    }
  }
  if (!line.empty()) Lines.push_back(line);
  Measure();
}

void TMessageBox::SetFontStyle(int style) {
  if (style == style_) return;
  style_ = style;
  Measure();
}

// Without lines an empty string is measured and the height becomes 0, leaving only the margins
// around the text.
void TMessageBox::Measure() {
  const std::string* longest = nullptr;
  for (const std::string& line : Lines) {
    if (longest == nullptr || line.size() > longest->size()) longest = &line;
  }
  TSize extent = TextMetrics().TextExtent(Font(), longest != nullptr ? *longest : std::string());
  SetBoxSize(extent.Width, extent.Height * static_cast<int>(Lines.size()));
}

// A point in the top left quarter, such as (50, 40) in an area of 400 by 300, selects orientation
// 2, the box below right of the tip. A point outside the area leaves the orientation as it is.
void TMessageBox::PointTowards(int areaWidth, int areaHeight, TPoint p) {
  if (p.X < 0 || p.Y < 0 || p.X > areaWidth || p.Y > areaHeight) return;
  const bool left = p.X < areaWidth / 2;
  const bool top = p.Y < areaHeight / 2;
  if (top) {
    SetOrientation(left ? 2 : 3);
  } else {
    SetOrientation(left ? 1 : 0);
  }
}

void TMessageBox::Paint(TCanvas& canvas) const {
  if (!Visible) return;
  TGraphicBox::Paint(canvas);
  std::string text;
  for (std::size_t i = 0; i < Lines.size(); ++i) {
    if (i > 0) text += '\n';
    text += Lines[i];
  }
  TRect r = TextRect();
  // Gives the right and bottom margins back to the text, so that drawing slightly larger than the
  // measured extent still has room.
  r.Right += Margin;
  r.Bottom += Margin;
  TFont saved = canvas.Font;
  canvas.Font = Font();
  canvas.TextRect(r, text, TTextOptions{});
  canvas.Font = saved;
}

}  // namespace velmora
