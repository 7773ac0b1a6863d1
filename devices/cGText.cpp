/*
 * Keeps a line of text as a rotated rectangle measured from its font, with a polyline along the
 * top edge as overbar. Setters that affect the look go through SetText, which measures again and
 * rebuilds the rectangle about its old centre. Painting starts at the first vertex, so vertices
 * must be up to date by then.
 */
#include "devices/cGText.h"

#include <cmath>

#include "model/cTextMetrics.h"

namespace velmora {

namespace {

// Codes of the up and down arrows of the "Symbol" face.
constexpr unsigned char kSymbolUp = 173;
constexpr unsigned char kSymbolDown = 175;

bool IsSymbolArrow(const std::string& text) {
  if (text.size() != 1) return false;
  // Plain char may be signed, and codes above 127 would then compare as negative.
  auto code = static_cast<unsigned char>(text[0]);
  return code == kSymbolUp || code == kSymbolDown;
}

}  // namespace

TGraphicText::TGraphicText() : OverbarLine(std::make_unique<TPolyline>()) {
  HelpTopic = "annotation.htm";
  Sizable = false;
  SetText("");
}

// Size is in points at 96 dots per inch: 12 gives a Height of -16. Escapement is in tenths of a
// degree with the sign turned: an Angle of 90 gives -900.
TFont TGraphicText::Font() const {
  TFont font;
  font.Name = FontName;
  font.Height = -RoundToInt(Size * 96.0 / 72.0);
  font.Escapement = -RoundToInt(10.0 * Angle);
  font.Weight = Weight;
  font.Italic = Italic;
  font.Color = TextColor;
  return font;
}

void TGraphicText::ApplyFontRule() {
  if (IsSymbolArrow(Text)) {
    FontName = "Symbol";
  } else if (FontName == "Symbol") {
    FontName = "Arial";
  }
}

void TGraphicText::SetText(std::string text) {
  // Read before the points are cleared, as the centre comes from the old rectangle.
  const TPointF centre = GetCentre();
  Text = std::move(text);
  // Must precede the measuring below, which uses the font name chosen here.
  ApplyFontRule();
  TSize extent = TextMetrics().TextExtent(Font(), Text);
  int w = Text.size() == 1 ? extent.Width - 1 : extent.Width;
  int h = extent.Height;

  Points.clear();
  AddPoints({{0, 0}, {0, float(h)}, {float(w), float(h)}, {float(w), 0}});
  // Centres the rectangle on the origin, turns it, then moves it back. The TSegment versions are
  // called because this class's own Rotate would add to Angle again.
  TSegment::Move(static_cast<float>(-(w / 2)), static_cast<float>(-(h / 2)));
  TSegment::Rotate(Angle);
  TSegment::Move(static_cast<float>(RoundToInt(centre.X)),
                 static_cast<float>(RoundToInt(centre.Y)));
  TSegment::UpdateVertices();
  RebuildOverbarLine();
}

// Points 0 and 3 are the ends of the top edge, (0, 0) and (w, 0) before turning.
void TGraphicText::RebuildOverbarLine() {
  OverbarLine->Clear();
  if (PointCount() < 4) return;
  OverbarLine->AddFloatPoint(GetPoint(0));
  OverbarLine->AddFloatPoint(GetPoint(3));
}

void TGraphicText::SetSize(std::int32_t points) {
  Size = points;
  SetText(Text);
}

void TGraphicText::SetTextColor(TColor color) {
  TextColor = color;
  SetText(Text);
}

void TGraphicText::SetItalic(bool italic) {
  Italic = italic;
  SetText(Text);
}

void TGraphicText::SetBold(bool bold) {
  Weight = bold ? 700 : 400;
  SetText(Text);
}

void TGraphicText::Write(TSerializeWriter& writer) const {
  TPolygon::Write(writer);
  writer.WriteInt(Size);
  writer.WriteInt(static_cast<std::int32_t>(TextColor));
  writer.WriteBool(Italic);
  writer.WriteInt(Weight);
  writer.WriteSingle(Angle);
  writer.WriteStr(Text);
  writer.WriteBool(FrameWhenOutline);
  writer.WriteBool(Overbar);
  if (Overbar) writer.WriteObject(OverbarLine.get());
}

// Fields come in the order Write puts them, and the overbar line is in the stream only when
// Overbar is set. The text is not measured again: the stored rectangle stands.
void TGraphicText::Read(TSerializeReader& reader) {
  TPolygon::Read(reader);
  Size = reader.ReadInt();
  TextColor = static_cast<TColor>(reader.ReadInt());
  Italic = reader.ReadBool();
  Weight = reader.ReadInt();
  Angle = reader.ReadSingle();
  Text = reader.ReadStr();
  FrameWhenOutline = reader.ReadBool();
  Overbar = reader.ReadBool();
  if (Overbar) {
    reader.ReadOwned(OverbarLine);
  } else {
    RebuildOverbarLine();  // from the stored rectangle, should the overbar be switched on later
  }
  // The font name is not among the fields read above, so it is derived from the text.
  ApplyFontRule();
}

void TGraphicText::Clear() {
  TPolygon::Clear();
  OverbarLine->Clear();
  Text.clear();
}

void TGraphicText::Paint(TCanvas& canvas) const {
  if (Text.empty()) return;
  if (Overbar) {
    TPenBrushKeeper keep(canvas);
    canvas.Pen = OverbarLine->Pen;
    // The bar takes the text's colour, whatever its own pen holds.
    canvas.Pen.Color = TextColor;
    OverbarLine->Vertices.DrawPolyline(canvas);
  }
  TFont saved = canvas.Font;
  canvas.Font = Font();
  TTextOptions options;
  options.Transparent = Transparent;
  options.BackColor = BackColor;
  TPoint origin = Vertices.Count() > 0 ? GetVertex(0) : TPoint{};
  canvas.TextOut(origin.X, origin.Y, Text, options);
  canvas.Font = saved;
}

// Angle is corrected by one turn at most: 350 turned by 20 gives 370, kept as 10.
void TGraphicText::Rotate(float angle) {
  TPolygon::Rotate(angle);
  OverbarLine->Rotate(angle);
  Angle += angle;
  if (Angle > 360) {
    Angle -= 360;
  } else if (Angle < 0) {
    Angle += 360;
  }
}

void TGraphicText::Move(float dx, float dy) {
  TPolygon::Move(dx, dy);
  OverbarLine->Move(dx, dy);
}

void TGraphicText::UpdateVertices() {
  TPolygon::UpdateVertices();
  OverbarLine->UpdateVertices();
}

}  // namespace velmora
