#pragma once

// cGText.h: TGraphicText, the annotation and label text.

#include <memory>
#include <string>

#include "model/Csegment.h"

namespace velmora {

// A rotatable text laid out as a rectangle (its polygon) about its centre: free annotations,
// device labels and the fixed texts inside device symbols.
class TGraphicText final : public TPolygon {
 public:
  static constexpr const char* StaticClassName = "TGraphicText";

  TGraphicText();

  float Angle = 0;  // degrees, kept in 0 to 360
  std::string Text;
  bool Overbar = false;
  std::unique_ptr<TPolyline> OverbarLine;  // the top edge, rebuilt at every layout
  std::int32_t Size = 7;                   // points
  TColor TextColor = clBlack;
  TColor BackColor = clBlack;  // behind the text when it is not transparent
  bool Transparent = true;
  bool Italic = false;
  std::int32_t Weight = 400;
  bool FrameWhenOutline = true;  // kept for the file format; painting ignores it
  std::string FontName = "Arial";

  // Lays the text out again about the present centre.
  void SetText(std::string text);
  void SetSize(std::int32_t points);
  void SetTextColor(TColor color);
  void SetItalic(bool italic);
  void SetBold(bool bold);
  bool IsBold() const { return Weight != 400; }
  // The font the text is measured and drawn in.
  TFont Font() const;

  const char* ClassName() const override { return StaticClassName; }
  void Write(TSerializeWriter& writer) const override;
  void Read(TSerializeReader& reader) override;

  void Clear() override;
  void Paint(TCanvas& canvas) const override;
  void Rotate(float angle) override;
  void Move(float dx, float dy) override;
  void UpdateVertices() override;

 private:
  void ApplyFontRule();
  void RebuildOverbarLine();
};

}  // namespace velmora
