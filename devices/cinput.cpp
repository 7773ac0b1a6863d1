/*
 * Drives the circuit's sources, either a fixed level or a bit pattern played step by step. The
 * constants write the same value to pin 0 at every calculation. The sequence devices share one
 * cycle: Calculate moves a position through the pattern, keeps the character's value in Output and
 * puts that on the pin, while painting and recording only read Output. SetSequence and Reset both
 * go back to the first character. Reading a saved device checks its pins, drawing and pattern
 * before the pattern is accepted.
 */
#include "devices/cinput.h"

#include "devices/cDeviceShapes.h"

#include <stdexcept>
#include <utility>

namespace velmora {

namespace {

constexpr TColor kPureGreen = RGB(0, 255, 0);
constexpr TColor kPureRed = RGB(255, 0, 0);

// An empty text passes, since it has no character outside the set; the bit generator starts with
// one.
bool IsBitPattern(const std::string& text) {
  return text.find_first_not_of("01") == std::string::npos;
}

// Changed takes over what SetValue returns, so the result tells whether this call altered the pin.
void DriveConstant(TDevice& device, std::int32_t value, EvalResult& result) {
  result.Clear();
  result.Changed = device.Pin(0)->SetValue(&device, value);
}

// Sources are placed as they are: no size corners, no rotate handle.
void FixShape(TDevice& device, THelpTopic helpTopic) {
  device.HelpTopic = helpTopic;
  device.Sizable = false;
  device.Rotatable = false;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// TGround, TSupply

TGround::TGround() {
  AddLine(*this, {{0, 0}, {0, -10}});
  AddLine(*this, {{-10, 0}, {10, 0}});
  AddLine(*this, {{-6, 5}, {6, 5}});
  AddLine(*this, {{-2, 10}, {2, 10}});
  // The pin lies on the upper end of the stem drawn first, so a wire meets the line.
  AddPin(pkOutput, {0, -10});
  FixShape(*this, "powersupply.htm");
}

void TGround::Read(TSerializeReader& reader) {
  TInputDevice::Read(reader);
  RequirePinKinds({pkOutput});
}

void TGround::Calculate(EvalResult& result) {
  DriveConstant(*this, 0, result);
}

TSupply::TSupply() {
  auto text = std::make_unique<TGraphicText>();
  text->SetSize(7);
  text->SetText("Vcc");
  text->Move(-5, 0);
  text->UpdateVertices();
  Add(std::move(text));
  AddLine(*this, {{5, 0}, {10, 0}});
  AddPin(pkOutput, {10, 0});
  FixShape(*this, "powersupply.htm");
}

void TSupply::Read(TSerializeReader& reader) {
  TInputDevice::Read(reader);
  RequirePinKinds({pkOutput});
}

void TSupply::Calculate(EvalResult& result) {
  DriveConstant(*this, 1, result);
}

// ---------------------------------------------------------------------------------------------
// TSeqInputDevice

TSeqInputDevice::TSeqInputDevice(std::string sequence, TColor activeColor, std::string label)
    : ActiveColor(activeColor) {
  // The dot must be the first item added: StateDot() casts item 0 to a polygon without a check.
  AddStateDot(*this);
  AddLine(*this, {{7, 0}, {15, 0}});
  AddPin(pkOutput, {15, 0});
  SetSequence(std::move(sequence));
  SetLabelText(std::move(label));
}

void TSeqInputDevice::SetSequence(std::string sequence) {
  // Checked before anything is assigned, so a refused text leaves the old pattern and position in
  // place.
  if (!IsBitPattern(sequence)) throw std::invalid_argument("a sequence holds only 0 and 1");
  Sequence = std::move(sequence);
  Restart();
}

void TSeqInputDevice::Restart() {
  SequenceIndex = 1;
  Phase = 0;
  Output = 0;
}

// Plays one character. With "01" after a restart, the first call outputs 0 and moves the index to
// 2; the second outputs 1, moves it to 3, past the end, and so back to 1. An empty pattern still
// toggles Phase but leaves Output as it was.
void TSeqInputDevice::Advance() {
  Phase = 1 - Phase;
  if (Sequence.empty()) return;
  // A pattern assigned without SetSequence may be shorter than the position reached.
  if (SequenceIndex < 1 || SequenceIndex > static_cast<std::int32_t>(Sequence.size()))
    SequenceIndex = 1;
  Output = Sequence[static_cast<std::size_t>(SequenceIndex - 1)] - '0';
  ++SequenceIndex;
  if (SequenceIndex > static_cast<std::int32_t>(Sequence.size())) SequenceIndex = 1;
}

void TSeqInputDevice::DriveOutput() {
  Pin(0)->SetValue(this, Output);
}

void TSeqInputDevice::Calculate(EvalResult& result) {
  result.Clear();
  Advance();
  DriveOutput();
}

void TSeqInputDevice::Reset() {
  TInputDevice::Reset();
  Restart();
}

// Can be const because StateDot() gives a mutable polygon; the brush is derived from Output before
// each painting.
void TSeqInputDevice::SetDotFill() const {
  StateDot().Brush.Color = Output > 0 ? ActiveColor : clWhite;
}

void TSeqInputDevice::Paint(TCanvas& canvas) const {
  SetDotFill();
  TInputDevice::Paint(canvas);
}

void TSeqInputDevice::RecordStep() {
  AddSample(Output & 1);
}

// Repaints the dot alone, without the lead, the label or the rest of the device.
void TSeqInputDevice::ShowState(TCanvas& canvas) const {
  SetDotFill();
  StateDot().Paint(canvas);
}

void TSeqInputDevice::Write(TSerializeWriter& writer) const {
  TInputDevice::Write(writer);
  writer.WriteStr(Sequence);
  writer.WriteInt(static_cast<std::int32_t>(ActiveColor));
}

void TSeqInputDevice::Read(TSerializeReader& reader) {
  TInputDevice::Read(reader);
  std::string sequence = reader.ReadStr();
  ActiveColor = static_cast<TColor>(reader.ReadInt());
  // These checks make Pin(0) and the cast in StateDot() valid for a device built from a file.
  RequirePinKinds({pkOutput});
  RequireDrawingItem<TPolygon>(0);
  // Tested here as well so that bad file data raises EReadError, not the std::invalid_argument of
  // SetSequence.
  if (!IsBitPattern(sequence)) throw EReadError("a sequence holds a character other than 0 and 1");
  SetSequence(std::move(sequence));
}

void TSeqInputDevice::WriteRunState(TSerializeWriter& writer) const {
  TInputDevice::WriteRunState(writer);
  writer.WriteInt(SequenceIndex);
  writer.WriteInt(Phase);
  writer.WriteInt(Output);
}

// Must run after Read, whose SetSequence restarts the device. The values come in the order
// WriteRunState wrote them; an index outside the pattern is brought back to 1 by the next Advance.
void TSeqInputDevice::ReadRunState(TSerializeReader& reader) {
  TInputDevice::ReadRunState(reader);
  SequenceIndex = reader.ReadInt();
  Phase = reader.ReadInt();
  Output = reader.ReadInt();
}

// ---------------------------------------------------------------------------------------------
// TClockDevice, TBitGenerator

TClockDevice::TClockDevice() : TSeqInputDevice("01", kPureGreen, "clock") {
  FixShape(*this, "deviceclock.htm");
}

TBitGenerator::TBitGenerator() : TSeqInputDevice("", kPureRed, "sequence") {
  FixShape(*this, "sequencegenerator.htm");
}

// Phase tells whether the current character has had its first step. With "10", step 1 advances to
// 1 and sets Phase to 1, step 2 only clears Phase and drives 1 again, and step 3 advances to 0.
void TBitGenerator::Calculate(EvalResult& result) {
  result.Clear();
  if (Phase == 1) {
    Phase = 0;
  } else {
    Advance();
  }
  DriveOutput();
}

void RegisterSourceClasses(TClassRegistry& registry) {
  registry.Register<TGround>();
  registry.Register<TSupply>();
  registry.Register<TClockDevice>();
  registry.Register<TBitGenerator>();
}

}  // namespace velmora
