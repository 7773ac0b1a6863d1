/*
 * Runs the two devices a user works with the mouse: a contact between two nets, and a source whose
 * level is clicked or pulses by itself. Press and Release change only the device's own fields; the
 * nets follow at the next Calculate, which reports through EvalResult whether anything moved.
 * Painting takes its colours from the same fields. Write and Read carry the settings,
 * WriteRunState and ReadRunState what matters only while the circuit runs.
 */
#include "devices/cInteractive.h"

#include <string>

#include "devices/cDeviceShapes.h"

namespace velmora {

namespace {

// Interactive devices are placed as they are: no size corners, no rotate handle.
void MakeInteractive(TDevice& device, THelpTopic helpTopic) {
  device.HelpTopic = helpTopic;
  device.Interactive = true;
  device.Sizable = false;
  device.Rotatable = false;
}

// A click or a pulse drives 1 from a low output and 0 from a high one, whatever its width.
std::uint16_t Flipped(std::uint16_t output) {
  return output == 0 ? 1 : 0;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// TInteractiveSwitch

TInteractiveSwitch::TInteractiveSwitch() {
  AddPolygon(*this, {{-5, -10}, {5, -10}, {5, 10}, {-5, 10}});
  // Paint recolours items 1 and 2 by index and Read checks the same two, so a shape added before
  // these halves would shift them.
  AddPolygon(*this, {{-3, -8}, {3, -8}, {3, 0}, {-3, 0}});  // the slot's upper half
  AddPolygon(*this, {{-3, 0}, {3, 0}, {3, 8}, {-3, 8}});    // and its lower half
  AddPolygon(*this, {{-1, 3}, {1, 3}, {1, 5}, {-1, 5}}).Brush.Color = clBlack;
  AddLine(*this, {{0, -10}, {0, -15}});
  AddLine(*this, {{0, 10}, {0, 15}});
  // Tri-state pins push what the switch passes along their nets and may share them.
  AddPin(pkTriState, {0, -15});
  AddPin(pkTriState, {0, 15});
  MakeInteractive(*this, "deviceswitch.htm");
}

void TInteractiveSwitch::SetSwitchType(std::int32_t type) {
  SwitchType = type;
  ContactClosed = type == stPushToBreak;
}

void TInteractiveSwitch::Press() {
  ContactClosed = !ContactClosed;
}

void TInteractiveSwitch::Release() {
  // Press has already inverted the contact, so inverting it again brings a push type back to rest:
  // push-to-break goes closed, open, closed. A toggle keeps what the press gave it.
  if (SwitchType == stPushToMake || SwitchType == stPushToBreak) ContactClosed = !ContactClosed;
}

bool TInteractiveSwitch::PassOver(TPin& from, TPin& to, std::int32_t value) {
  const bool changed = to.SetValue(from.Driver, value);
  to.Driver = nullptr;
  return changed;
}

void TInteractiveSwitch::Calculate(EvalResult& result) {
  result.Clear();
  // Compared before the early returns, so a moved contact counts even when neither side has a
  // driver yet.
  result.Changed = ContactClosed != calculatedContact_;
  calculatedContact_ = ContactClosed;
  TPin& a = *Pin(0);
  TPin& b = *Pin(1);
  const bool aDriven = a.Driver != nullptr;
  const bool bDriven = b.Driver != nullptr;
  if (aDriven && bDriven) {
    // Two sources joined by the contact: the loop cannot settle and reports a race.
    if (ContactClosed && a.Driver != b.Driver) {
      result.Changed = true;
      result.Source = this;
    }
    return;
  }
  if (!aDriven && !bDriven) return;
  TPin& from = aDriven ? a : b;
  TPin& to = aDriven ? b : a;
  // Changed is only raised here, never lowered, so a moved contact still counts when the pin
  // already had the value. The mask turns a source's 65535 into 1; an open contact hands over 0.
  if (PassOver(from, to, ContactClosed ? from.Value & 1 : 0)) result.Changed = true;
}

void TInteractiveSwitch::Paint(TCanvas& canvas) const {
  static_cast<TPolygon*>(Item(1))->Brush.Color = ContactClosed ? clWhite : clBlack;
  static_cast<TPolygon*>(Item(2))->Brush.Color = ContactClosed ? clBlack : clWhite;
  TTextDevice::Paint(canvas);
}

void TInteractiveSwitch::Write(TSerializeWriter& writer) const {
  TTextDevice::Write(writer);
  writer.WriteInt(SwitchType);
  writer.WriteBool(ContactClosed);
}

void TInteractiveSwitch::Read(TSerializeReader& reader) {
  TTextDevice::Read(reader);
  SwitchType = reader.ReadInt();
  ContactClosed = reader.ReadBool();
  RequirePinKinds({pkTriState, pkTriState});
  // Paint casts both items to TPolygon without a check of its own, so a stored drawing must hold
  // polygons there.
  RequireDrawingItem<TPolygon>(1);
  RequireDrawingItem<TPolygon>(2);
  if (SwitchType < stPushToMake || SwitchType > stToggle) {
    throw EReadError("unknown switch type " + std::to_string(SwitchType));
  }
}

void TInteractiveSwitch::WriteRunState(TSerializeWriter& writer) const {
  TTextDevice::WriteRunState(writer);
  writer.WriteBool(calculatedContact_);
}

void TInteractiveSwitch::ReadRunState(TSerializeReader& reader) {
  TTextDevice::ReadRunState(reader);
  calculatedContact_ = reader.ReadBool();
}

// ---------------------------------------------------------------------------------------------
// TInteractiveInput

TInteractiveInput::TInteractiveInput() {
  AddPolygon(*this, {{-5, -5}, {5, -5}, {5, 5}, {-5, 5}});
  AddStateDot(*this);
  AddPin(pkOutput, {0, 0});
  MakeInteractive(*this, "interactiveinput.htm");
}

void TInteractiveInput::Press() {
  // The two levels flip separately: a first click takes UserState from 0 to 65535 but Output from
  // 0 to 1. Pulses move Output alone, so the two may differ when a click comes.
  UserState = static_cast<std::uint16_t>(~UserState);
  Output = Flipped(Output);
}

void TInteractiveInput::Calculate(EvalResult& result) {
  result.Clear();
  if (PulseMode) {
    // The level flips on every second calculation: from Output 0 and PulsePhase false, successive
    // calls drive 1, 1, 0, 0, 1.
    if (!PulsePhase) Output = Flipped(Output);
    PulsePhase = !PulsePhase;
  }
  result.Changed = Pin(0)->SetValue(this, Output);
}

void TInteractiveInput::Reset() {
  TInputDevice::Reset();
  // With the phase cleared, the first pulse calculation after a reset flips at once, starting from
  // the user's level and not from where pulsing stopped.
  PulsePhase = false;
  Output = UserState;
}

void TInteractiveInput::SetDotFill() const {
  StateDot().Brush.Color = Output != 0 ? clRed : clWhite;
}

void TInteractiveInput::Paint(TCanvas& canvas) const {
  SetDotFill();
  TInputDevice::Paint(canvas);
}

void TInteractiveInput::RecordStep() {
  // A high Output may be 1 or 65535; the mask records both as 1.
  AddSample(Output & 1);
}

void TInteractiveInput::ShowState(TCanvas& canvas) const {
  // Calculate leaves the dot's colour alone, so it is set here before the dot is redrawn by
  // itself.
  SetDotFill();
  StateDot().Paint(canvas);
}

void TInteractiveInput::Write(TSerializeWriter& writer) const {
  TInputDevice::Write(writer);
  writer.WriteBool(PulseMode);
  writer.WriteInt(UserState);
}

void TInteractiveInput::Read(TSerializeReader& reader) {
  TInputDevice::Read(reader);
  PulseMode = reader.ReadBool();
  const std::int32_t state = reader.ReadInt();
  RequirePinKinds({pkOutput});
  RequireDrawingItem<TPolygon>(1);
  // Any other level would read as low on a pin while the wire shows it high.
  if (state != 0 && state != High)
    throw EReadError("an interactive input's level is not 0 or 65535");
  UserState = static_cast<std::uint16_t>(state);
  Output = UserState;
}

void TInteractiveInput::WriteRunState(TSerializeWriter& writer) const {
  TInputDevice::WriteRunState(writer);
  writer.WriteInt(Output);
  writer.WriteBool(PulsePhase);
}

void TInteractiveInput::ReadRunState(TSerializeReader& reader) {
  TInputDevice::ReadRunState(reader);
  Output = static_cast<std::uint16_t>(reader.ReadInt());
  PulsePhase = reader.ReadBool();
}

void RegisterInteractiveClasses(TClassRegistry& registry) {
  registry.Register<TInteractiveSwitch>();
  registry.Register<TInteractiveInput>();
}

}  // namespace velmora
