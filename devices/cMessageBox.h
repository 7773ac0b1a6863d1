#pragma once

// cMessageBox.h: TGraphicBox and TMessageBox, the canvas balloon.

#include <cstdint>
#include <string>
#include <vector>

#include "model/Csegment.h"

namespace velmora {

// A callout: a box with a pointer whose tip is the anchor (orientations 0 to 3: box above left,
// above right, below right, below left of the tip), or a plain box centred on its anchor (4).
class TGraphicBox : public TPolygon {
 public:
  static constexpr const char* StaticClassName = "TGraphicBox";

  TGraphicBox();

  std::uint8_t Orientation = 0;
  int PointerLength = 20;
  int PointerWidth = 15;
  int BoxWidth = 20;
  int BoxHeight = 20;
  int Margin = 4;

  const char* ClassName() const override { return StaticClassName; }
  void Rotate(float) override {}

  void SetBoxSize(int width, int height);
  void SetOrientation(std::uint8_t orientation);
  TPoint Anchor() const;
  void MoveAnchorTo(TPoint p);
  // The box part of the shape inset by the margin.
  TRect TextRect() const;

 private:
  void Rebuild();
};

// The on-canvas message balloon.
class TMessageBox final : public TGraphicBox {
 public:
  static constexpr const char* StaticClassName = "TMessageBox";

  enum TStyle { Bold = 1, Italic = 2 };

  TMessageBox();

  std::vector<std::string> Lines;
  bool Visible = true;

  const char* ClassName() const override { return StaticClassName; }
  void Paint(TCanvas& canvas) const override;

  void SetText(const std::string& text);
  void SetFontStyle(int style);
  int FontStyle() const { return style_; }
  void SetTextColor(TColor color) { textColor_ = color; }
  TColor TextColor() const { return textColor_; }
  // Turns the box towards the middle of an area of the given size from the point, which must lie
  // inside it.
  void PointTowards(int areaWidth, int areaHeight, TPoint p);

 private:
  TFont Font() const;
  void Measure();

  int style_ = Bold | Italic;
  TColor textColor_ = clBlack;
};

}  // namespace velmora
