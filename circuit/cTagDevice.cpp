/*
 * Carries a signal between a net inside a macro and the outline pin that represents it outside. A
 * tag's own pin sits on the inside net, while LinkPin reaches the outline pin through Partner.
 * ResolveTagKinds sets Direction from the net, and Calculate uses it to choose which side is
 * copied to the other.
 */
#include "circuit/cTagDevice.h"

#include <charconv>
#include <string>

namespace velmora {

namespace {

constexpr TColor kTagPinColor = RGB(255, 250, 238);
constexpr float kLabelOffset = 12;

}  // namespace

TTagDevice::TTagDevice() : LinkPin(std::make_unique<TMacroPin>()) {
  HelpTopic = "devicetag.htm";
  StoreDrawing = true;
  Rotatable = false;
  Sizable = false;
  ShowPins = true;

  // The label has to be added before anything else, as Read requires it to be item 0.
  auto label = std::make_unique<TGraphicText>();
  label->SetSize(7);
  label->Move(-kLabelOffset, 0);
  label->UpdateVertices();
  Add(std::move(label));

  auto pin = std::make_unique<TPin>();
  pin->Brush.Color = kTagPinColor;
  AddPin(std::move(pin));
}

// Gives null for a pin without a wire. Callers clear the visited marks before each search, as
// ResolveTagKinds does.
TPin* TTagDevice::FindPinOfKind(std::int32_t kind) const {
  TPin* pin = GetPin();
  return pin->Wire != nullptr ? pin->Wire->FindPinOfKind(kind) : nullptr;
}

// Centres the label on the pin, then applies the offset. With the pin at (100, 50), position 1
// puts the label's centre at (112, 50); a position outside 0 to 3 leaves it on the pin.
void TTagDevice::SetLabelPosition(std::int32_t position) {
  static constexpr TPointF kOffsets[] = {
      {-kLabelOffset, 0}, {kLabelOffset, 0}, {0, -kLabelOffset}, {0, kLabelOffset}};
  LabelPosition = position;
  TGraphicText& label = LabelText();
  const TPointF pinCentre = GetPin()->GetCentre();
  label.Move(-pinCentre.X, -pinCentre.Y);
  const TPointF labelCentre = label.GetCentre();
  label.Move(-labelCentre.X, -labelCentre.Y);
  if (position >= 0 && position <= 3) label.Move(kOffsets[position].X, kOffsets[position].Y);
  label.Move(pinCentre.X, pinCentre.Y);
  label.UpdateVertices();
}

void TTagDevice::SetNumber(int number) {
  LabelText().SetText(number >= 0 ? std::to_string(number) : std::string());
}

// The whole text must be a number that fits an int: "12" gives 12, while "12a", an empty label or
// an overflow gives -1.
int TTagDevice::GetNumber() const {
  const std::string& text = LabelText().Text;
  int number = -1;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  return error == std::errc() && end == text.data() + text.size() ? number : -1;
}

void TTagDevice::Write(TSerializeWriter& writer) const {
  TDevice::Write(writer);
  writer.WriteInt(LabelPosition);
  writer.WriteInt(Direction);
  writer.WriteObject(LinkPin.get());
}

void TTagDevice::Read(TSerializeReader& reader) {
  TDevice::Read(reader);
  LabelPosition = reader.ReadInt();
  Direction = reader.ReadInt();
  reader.ReadOwned(LinkPin);
  // Other methods use the label and the pin without testing for them, so a file lacking either is
  // refused here.
  if (Count() < 1 || dynamic_cast<TGraphicText*>(Item(0)) == nullptr || PinCount() != 1) {
    throw EReadError("a tag needs its label text and one pin");
  }
}

void TTagDevice::CheckLinks() const {
  if (LinkPin->Wire != nullptr) throw EReadError("a tag's link pin has a wire");
}

// Only the lowest bit crosses, so a value of 3 arrives as 1. A tag without a partner reports a
// cleared result.
void TTagDevice::Calculate(EvalResult& result) {
  result.Clear();
  TMacroPin* outside = LinkPin->Partner;
  TPin* inside = GetPin();
  if (outside == nullptr) return;
  switch (Direction) {
    case tdOutput:
      result.Changed = outside->SetValue(inside->Driver, inside->Value & 1);
      break;
    case tdInput:
      result.Changed = inside->SetValue(outside->Driver, outside->Value & 1);
      break;
    case tdTriState:
      // The outline pin is a tri-state output, enabled while something inside drove the tag's
      // net in the last pass.
      outside->Enabled = inside->WireVisited();
      if (inside->Driver != nullptr && outside->Driver != nullptr) {
        // Driven from both sides in this step: carry nothing for now.
        result.Changed = true;
        // Both drivers are dropped, so neither side's value is passed across in this run.
        result.Yielded = true;
        inside->Driver = nullptr;
        outside->Driver = nullptr;
      } else if (outside->Enabled) {
        result.Changed = outside->SetValue(inside->Driver, inside->Value & 1);
        // The test above takes a driver on the outline pin as one from outside, so the one just
        // carried out must not remain there for the next run.
        outside->Driver = nullptr;
      }
      break;
    default:
      break;
  }
}

}  // namespace velmora
