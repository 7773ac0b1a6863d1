/*
 * Samples the input pins of three kinds of indicator into stored state and paints from that state,
 * not from the pins. Calculate compares new values with the stored ones to report a change; Paint
 * draws the whole device, while ShowState redraws just the lamp, segments or digits. Drawing items
 * are found by their index, so the order in which the constructors and Build add them must match
 * the accessors. The numeric display also needs RecordStep between Calculate and ShowState, since
 * that is where its digits are brought up to date.
 */
#include "devices/cOutput.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "devices/cDeviceShapes.h"

namespace velmora {

namespace {

// Lamp fills of an LED that holds a level nothing drove in this step.
constexpr TColor kUndrivenHigh = RGB(228, 140, 82);
constexpr TColor kUndrivenLow = RGB(249, 230, 217);

void MakeIndicator(TOutputDevice& device, THelpTopic helpTopic) {
  device.HelpTopic = helpTopic;
  device.Sizable = false;
  device.Rotatable = false;
}

// Seven-segment pins are half the size of a standard pin.
void AddSmallInputPin(TDevice& device, TPoint at) {
  auto pin = std::make_unique<TPin>();
  pin->Kind = pkInput;
  pin->Scale(0.5f, 0.5f);
  pin->PlaceAt(at);
  device.AddPin(std::move(pin));
}

// Only files of versions 30 and 34 carry the CommonCathode field.
bool HasCommonCathodeField(int version) {
  return version == 30 || version == 34;
}

// Text already as long as the width or longer is returned whole; "5" for a width of 4 becomes
// "0005".
std::string PadLeft(std::string text, std::size_t width) {
  if (text.size() < width) text.insert(0, width - text.size(), '0');
  return text;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// TLEDDevice

TLEDDevice::TLEDDevice() {
  MakeIndicator(*this, "outputLED.htm");
  auto lamp = std::make_unique<TPolygon>();
  lamp->AddArc(true, 0, 0, 0, 360, 5, 5);
  Add(std::move(lamp));
  AddPin(pkInput, {0, 0});
  UpdateVertices();
}

void TLEDDevice::Read(TSerializeReader& reader) {
  TOutputDevice::Read(reader);
  // Calculate reads pin 0 and Lamp casts item 0 without a test, so both are required as soon as
  // the device is read.
  RequirePinKinds({pkInput});
  RequireDrawingItem<TPolygon>(0);
}

void TLEDDevice::WriteRunState(TSerializeWriter& writer) const {
  TOutputDevice::WriteRunState(writer);
  writer.WriteInt(Level);
  writer.WriteBool(Driven);
}

void TLEDDevice::ReadRunState(TSerializeReader& reader) {
  TOutputDevice::ReadRunState(reader);
  Level = reader.ReadInt();
  Driven = reader.ReadBool();
}

// Runs before each painting of the lamp, and works in const methods because Lamp hands out a
// mutable item. A negative level keeps the fill last set.
void TLEDDevice::SetLampFill() const {
  if (Level < 0) return;
  if (Level > 0) {
    Lamp().Brush.Color = Driven ? Color : kUndrivenHigh;
  } else {
    Lamp().Brush.Color = Driven ? clWhite : kUndrivenLow;
  }
}

void TLEDDevice::Paint(TCanvas& canvas) const {
  SetLampFill();
  TOutputDevice::Paint(canvas);
}

void TLEDDevice::Calculate(EvalResult& result) {
  result.Clear();
  const std::int32_t level = Pin(0)->Value;
  // The whole value is compared, not just its low bit, so a move from 1 to another nonzero level
  // also counts as a change.
  result.Changed = level != Level;
  Level = level;
  Driven = Pin(0)->Driver != nullptr;
}

void TLEDDevice::Reset() {
  TOutputDevice::Reset();
  Level = 0;
}

void TLEDDevice::RecordStep() {
  // The history takes just the low bit of the level.
  AddSample(Level & 1);
}

void TLEDDevice::ShowState(TCanvas& canvas) const {
  SetLampFill();
  Lamp().Paint(canvas);
}

// ---------------------------------------------------------------------------------------------
// TLEDSegmentDevice

TLEDSegmentDevice::TLEDSegmentDevice() {
  MakeIndicator(*this, "output7segment.htm");
  Segments = {true, true, true, true, true, true, false};  // shows 0 until the first step

  // Segments a to g, in pin order.
  AddPolygon(*this, {{-20, -40}, {20, -40}, {10, -30}, {-10, -30}});
  AddPolygon(*this, {{10, -30}, {20, -40}, {20, 0}, {10, -5}});
  AddPolygon(*this, {{10, 5}, {20, 0}, {20, 40}, {10, 30}});
  AddPolygon(*this, {{10, 30}, {20, 40}, {-20, 40}, {-10, 30}});
  AddPolygon(*this, {{-20, 0}, {-10, 5}, {-10, 30}, {-20, 40}});
  AddPolygon(*this, {{-20, -40}, {-10, -30}, {-10, -5}, {-20, 0}});
  AddPolygon(*this, {{-20, 0}, {-10, -5}, {10, -5}, {20, 0}, {10, 5}, {-10, 5}});
  for (int i = 0; i < SegmentCount; ++i)
    Segment(i).Pen.Color = clWhite;

  // The frame and leads come after the seven segments, because Segment(i) is simply drawing item
  // i.
  AddLine(*this, {{-25, -45}, {25, -45}, {25, 45}, {-25, 45}, {-25, -45}});
  for (int i = 0; i < SegmentCount; ++i) {
    // The pins stand 5 apart from x -15 for segment a to x 15 for segment g, each at the lower end
    // of its lead.
    const int x = -15 + 5 * i;
    AddLine(*this, {{float(x), 45}, {float(x), 50}});
    AddSmallInputPin(*this, {x, 50});
  }
  UpdateVertices();
}

void TLEDSegmentDevice::Write(TSerializeWriter& writer) const {
  TOutputDevice::Write(writer);
  if (HasCommonCathodeField(writer.Version)) writer.WriteBool(CommonCathode);
}

void TLEDSegmentDevice::Read(TSerializeReader& reader) {
  TOutputDevice::Read(reader);
  // For other versions nothing is read and CommonCathode keeps the value it has; reading it anyway
  // would shift every field after it.
  if (HasCommonCathodeField(reader.Version)) CommonCathode = reader.ReadBool();
  RequirePinKinds(std::vector<std::int32_t>(SegmentCount, pkInput));
  for (int i = 0; i < SegmentCount; ++i)
    RequireDrawingItem<TPolygon>(i);
}

void TLEDSegmentDevice::WriteRunState(TSerializeWriter& writer) const {
  TOutputDevice::WriteRunState(writer);
  for (bool lit : Segments)
    writer.WriteBool(lit);
}

void TLEDSegmentDevice::ReadRunState(TSerializeReader& reader) {
  TOutputDevice::ReadRunState(reader);
  for (bool& lit : Segments)
    lit = reader.ReadBool();
}

void TLEDSegmentDevice::SetSegmentFills() const {
  for (int i = 0; i < SegmentCount; ++i)
    Segment(i).Brush.Color = Segments[static_cast<std::size_t>(i)] ? Color : clWhite;
}

void TLEDSegmentDevice::Paint(TCanvas& canvas) const {
  SetSegmentFills();
  TOutputDevice::Paint(canvas);
}

void TLEDSegmentDevice::Calculate(EvalResult& result) {
  result.Clear();
  // The level that lights a segment: with CommonCathode false, a pin whose low bit is 0 lights it.
  const std::int32_t litLevel = CommonCathode ? 1 : 0;
  for (int i = 0; i < SegmentCount; ++i) {
    const bool lit = (Pin(i)->Value & 1) == litLevel;
    bool& segment = Segments[static_cast<std::size_t>(i)];
    if (segment != lit) result.Changed = true;
    segment = lit;
  }
}

void TLEDSegmentDevice::Reset() {
  TOutputDevice::Reset();
  // All segments go dark here, unlike the 0 shown after construction.
  Segments.fill(false);
}

void TLEDSegmentDevice::ShowState(TCanvas& canvas) const {
  SetSegmentFills();
  for (int i = 0; i < SegmentCount; ++i)
    Segment(i).Paint(canvas);
}

// ---------------------------------------------------------------------------------------------
// Numeric display

std::string NumericText(std::span<const std::uint8_t> bits, std::int32_t displayFormat) {
  std::string binary;
  for (auto bit = bits.rbegin(); bit != bits.rend(); ++bit)
    binary += (*bit & 1) != 0 ? '1' : '0';

  std::string text;
  if ((displayFormat & dfDecimal) != 0) {
    std::int64_t value = static_cast<std::uint32_t>(BinToInt(binary));
    // A leading 1 marks a negative number, so 2 to the power of the line count is taken off:
    // "1101" is 13 - 16 = -3. The padding then goes before the sign and gives "00-3".
    if ((displayFormat & dfTwosComplement) != 0 && !binary.empty() && binary[0] == '1')
      value -= std::int64_t{1} << binary.size();
    text = std::to_string(value);
  } else if ((displayFormat & dfHexadecimal) != 0) {
    text = BinToHex(binary);
  } else {
    return binary;
  }
  return PadLeft(std::move(text), binary.size());
}

int DimmedCount(std::string_view text, std::int32_t displayFormat) {
  if ((displayFormat & dfSuppressZeros) == 0) return 0;
  // For a text of zeros only, the search returns npos and the minimum turns it into the full
  // length; "0012" gives 2 and "0000" gives 4.
  return static_cast<int>(std::min(text.find_first_not_of('0'), text.size()));
}

TNumericDevice::TNumericDevice() {
  MakeIndicator(*this, "DeviceNumericOutput.htm");
  Color = clWhite;
  StoreDrawing = true;  // the drawing depends on LineCount and PinsBottom
  Build();
}

// Adds the box, then the cells, then the leads, the order Cell and FirstLead count on. Cells,
// leads and pins all start at the right, so index 0 is the least significant line. For 4 lines v
// is 20 and they stand at x 15, 5, -5 and -15.
void TNumericDevice::Build() {
  const int v = 5 * LineCount;
  AddPolygon(*this,
             {{float(-v), -5}, {float(v), -5}, {float(v), 10}, {float(-v), 10}, {float(-v), -5}})
      .Brush.Color = BackColor;
  for (int i = 0; i < LineCount; ++i) {
    auto cell = std::make_unique<TGraphicText>();
    cell->Size = 10;
    cell->TextColor = Color;
    cell->SetText("0");
    cell->Move(float(v - 5 - 10 * i), 3);
    Add(std::move(cell));
  }
  for (int i = 0; i < LineCount; ++i) {
    const auto x = float(v - 5 - 10 * i);
    AddLine(*this, {{x, -10}, {x, -5}});
  }
  for (int i = 0; i < LineCount; ++i)
    AddPin(pkInput, {v - 5 - 10 * i, -10});
  UpdateVertices();
}

void TNumericDevice::SetLineCount(std::int32_t n) {
  if (!IsLineCount(n)) return;
  Clear();  // drawing, pins, label and history
  // The new cells hold a plain "0" in their initial style. Without this, a rebuild with the same
  // count and all bits 0 could match the old layout, and the cells would not be styled.
  laidOut_.reset();
  LineCount = n;
  Bits.fill(0);
  // Build places the pins on top, so the flag has to agree before SetPinsBottom is next used.
  PinsBottom = false;
  Build();
}

// The moves are relative, so the early return is what keeps a repeated call from shifting the
// parts twice. Going down, the leads move from y -10 to -5 to y 10 to 15, against the lower edge
// of the box, and the pins move 25 to y 15, the outer end of the leads.
void TNumericDevice::SetPinsBottom(bool bottom) {
  if (bottom == PinsBottom) return;
  PinsBottom = bottom;
  const float direction = bottom ? 1.0f : -1.0f;
  // Read requires the box and the cells but not the leads, so a drawing may hold fewer leads than
  // lines; the limit keeps the loop inside the items.
  const int leadsEnd = std::min(Count(), FirstLead() + LineCount);
  for (int i = FirstLead(); i < leadsEnd; ++i) {
    Item(i)->Move(0, 20 * direction);
    Item(i)->UpdateVertices();
  }
  Pins->Move(0, 25 * direction);
  Pins->UpdateVertices();
}

std::string TNumericDevice::Text() const {
  return NumericText(std::span(Bits).first(static_cast<std::size_t>(LineCount)), DisplayFormat);
}

void TNumericDevice::Write(TSerializeWriter& writer) const {
  TOutputDevice::Write(writer);
  writer.WriteInt(LineCount);
  writer.WriteInt(DisplayFormat);
  writer.WriteInt(static_cast<std::int32_t>(BackColor));
  writer.WriteInt(static_cast<std::int32_t>(DimColor));
  writer.WriteBool(PinsBottom);
}

void TNumericDevice::Read(TSerializeReader& reader) {
  TOutputDevice::Read(reader);
  LineCount = reader.ReadInt();
  DisplayFormat = reader.ReadInt();
  BackColor = static_cast<TColor>(reader.ReadInt());
  DimColor = static_cast<TColor>(reader.ReadInt());
  PinsBottom = reader.ReadBool();
  // Tested before the count sizes the pin list and the loops. Bits has room for 16 lines, so a
  // larger count would run past its end.
  if (!IsLineCount(LineCount)) throw EReadError("a numeric display needs 2, 4, 8 or 16 lines");
  RequirePinKinds(std::vector<std::int32_t>(static_cast<std::size_t>(LineCount), pkInput));
  RequireDrawingItem<TPolygon>(0);
  for (int i = 0; i < LineCount; ++i)
    RequireDrawingItem<TGraphicText>(1 + i);
}

void TNumericDevice::WriteRunState(TSerializeWriter& writer) const {
  TOutputDevice::WriteRunState(writer);
  // All 16 entries are written whatever LineCount is, and ReadRunState takes back the same number.
  for (std::uint8_t bit : Bits)
    writer.WriteInt(bit);
}

void TNumericDevice::ReadRunState(TSerializeReader& reader) {
  TOutputDevice::ReadRunState(reader);
  for (std::uint8_t& bit : Bits)
    bit = static_cast<std::uint8_t>(reader.ReadInt() & 1);
}

// Brings the cells in line with the bits, format and colours, and returns early when none of these
// differ from the last layout. An empty laidOut_ equals no layout, so the first call does the full
// work. A new property that affects the digits must join TLayout, or changing it would not show.
void TNumericDevice::LayOutDigits() const {
  const TLayout layout{Bits, LineCount, DisplayFormat, Color, DimColor, BackColor};
  if (laidOut_ == layout) return;
  laidOut_ = layout;
  const std::string text = Text();  // one character per line
  const int dimmed = DimmedCount(text, DisplayFormat);
  for (int i = 0; i < LineCount; ++i) {
    // Character i from the left goes to the cell i places from the left; the text keeps the
    // cell's layout.
    TGraphicText& cell = Cell(LineCount - 1 - i);
    cell.Text.assign(1, text[static_cast<std::size_t>(i)]);
    cell.FontName = "Courier New";
    // An opaque background lets a new character cover the old one when ShowState paints the cells
    // without the box behind them.
    cell.Transparent = false;
    cell.BackColor = BackColor;
    cell.TextColor = i < dimmed ? DimColor : Color;
  }
}

void TNumericDevice::PaintDigits(TCanvas& canvas) const {
  for (int i = LineCount - 1; i >= 0; --i)
    Cell(i).Paint(canvas);
}

// Paints the items itself so that the digits are laid out before they are drawn: the box first as
// background, then digits, leads and pin-independent label.
void TNumericDevice::Paint(TCanvas& canvas) const {
  Item(0)->Paint(canvas);
  // A whole painting also follows a format or colour changed since the last step.
  LayOutDigits();
  PaintDigits(canvas);
  for (int i = FirstLead(); i < Count(); ++i)
    Item(i)->Paint(canvas);
  Label->Paint(canvas);
}

void TNumericDevice::Calculate(EvalResult& result) {
  result.Clear();
  for (int i = 0; i < LineCount; ++i) {
    const auto bit = static_cast<std::uint8_t>(Pin(i)->Value & 1);
    std::uint8_t& stored = Bits[static_cast<std::size_t>(i)];
    if (stored != bit) result.Changed = true;
    stored = bit;
  }
}

void TNumericDevice::Reset() {
  TOutputDevice::Reset();
  // Clears just the stored bits; the cells keep their old characters until the next LayOutDigits.
  Bits.fill(0);
}

// Lays the digits out after Calculate has stored the bits, because ShowState paints the cells as
// they stand.
void TNumericDevice::RecordStep() {
  LayOutDigits();
}

void TNumericDevice::ShowState(TCanvas& canvas) const {
  PaintDigits(canvas);
}

void RegisterOutputClasses(TClassRegistry& registry) {
  registry.Register<TNumericDevice>();
  registry.Register<TLEDSegmentDevice>();
  registry.Register<TLEDDevice>();
}

}  // namespace velmora
