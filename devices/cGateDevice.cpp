#include "devices/cGateDevice.h"

#include "devices/cDeviceShapes.h"

namespace velmora {

namespace {

using TInputLead = TGateDevice::TInputLead;

// The output lead starts at the body's tip, or clear of an inversion bubble.
constexpr float kOutputLeadStart = 17;
constexpr float kBubbleOutputLeadStart = 26;
constexpr float kOutputX = 30;
constexpr float kInputX = -30;
// Arcs run with y = cy + ry sin a (normal) or y = cy - ry sin a (reversed).
constexpr bool kNormal = true;
constexpr bool kReversed = false;

// Input leads by number of inputs, from two up.
constexpr TInputLead kAndLeads2[] = {{10, -17}, {-10, -17}};
constexpr TInputLead kAndLeads3[] = {{10, -17}, {0, -17}, {-10, -17}};
constexpr TInputLead kAndLeads4[] = {{15, -17}, {5, -17}, {-5, -17}, {-15, -17}};
constexpr TInputLead kOrLeads3[] = {{10, -17}, {0, -15}, {-10, -17}};
constexpr TInputLead kOrLeads4[] = {{15, -17}, {5, -15}, {-5, -15}, {-15, -17}};
constexpr TInputLead kXorLeads2[] = {{10, -21}, {-10, -21}};

constexpr std::span<const TInputLead> kAndLeads[] = {kAndLeads2, kAndLeads3, kAndLeads4};
// The OR body's back edge curves in, so the inner leads stop short of the outer ones.
constexpr std::span<const TInputLead> kOrLeads[] = {kAndLeads2, kOrLeads3, kOrLeads4};
constexpr std::span<const TInputLead> kXorLeads[] = {kXorLeads2};

TPoint At(float x, float y) {
  return {static_cast<int>(x), static_cast<int>(y)};
}

void AddBubble(TDevice& device, float cx) {
  auto bubble = std::make_unique<TPolygon>();
  bubble->AddArc(kNormal, cx, 0, 0, 360, 5, 5);
  AddShape(device, std::move(bubble));
}

void AddAndBody(TDevice& device) {
  auto body = std::make_unique<TPolygon>();
  body->AddPoints({{-17, 15}, {-17, -15}});
  body->AddArc(kNormal, 2, 0, 270, 450, 15, 15);
  AddShape(device, std::move(body));
}

void AddOrBody(TDevice& device) {
  auto body = std::make_unique<TPolygon>();
  body->AddArc(kNormal, -9, 0, 270, 350, 25, 15);
  body->AddPoints({{17, 0}});
  body->AddArc(kNormal, -9, 0, 375, 450, 25, 15);
  body->AddArc(kReversed, -38, 0, 318, 402, 23, 23);
  AddShape(device, std::move(body));
}

void AddXorBackLine(TDevice& device) {
  auto line = std::make_unique<TPolyline>();
  line->AddArc(kReversed, -42, 0, 318, 402, 23, 23);
  AddShape(device, std::move(line));
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// TTriState

TTriState::TTriState() {
  HelpTopic = "tristate.htm";
  Sizable = false;
  AddPolygon(*this, {{-15, -10}, {15, 0}, {-15, 10}});
  AddLead(*this, {-15, 0}, {-20, 0});
  AddPin(pkInput, {-20, 0});
  AddLead(*this, {15, 0}, {20, 0});
  AddPin(pkTriState, {20, 0});
  AddLead(*this, {0, 5}, {0, 10});
  AddPin(pkInput, {0, 10});
}

void TTriState::Read(TSerializeReader& reader) {
  TDevice::Read(reader);
  RequirePinKinds({pkInput, pkTriState, pkInput});
}

void TTriState::Calculate(EvalResult& result) {
  result.Clear();
  TPin* out = Pin(1);
  out->Enabled = (Pin(2)->Value & 1) != 0;
  if (!out->Enabled) return;  // high impedance: the net keeps what it has
  if (out->Driver != nullptr && out->Driver != this) {
    // Someone else drove the net in this step: leave it to them for this pass and ask for
    // another. Whether the two fight is judged when the loop has ended.
    result.Changed = true;
    out->Driver = nullptr;
    return;
  }
  result.Changed = out->SetValue(this, Pin(0)->Value & 1);
  out->Driver = nullptr;
}

// ---------------------------------------------------------------------------------------------
// TGateDevice

TGateDevice::TGateDevice() {
  Sizable = false;
}

void TGateDevice::Read(TSerializeReader& reader) {
  TDevice::Read(reader);
  static constexpr std::int32_t kKinds[] = {pkOutput, pkInput, pkInput, pkInput, pkInput};
  RequirePinKinds(std::span(kKinds).first(static_cast<std::size_t>(InputCount) + 1));
}

void TGateDevice::AddLeadsAndPins(std::span<const TInputLead> inputs, float outputLeadStart) {
  for (const TInputLead& input : inputs)
    AddLead(*this, {kInputX, input.Y}, {input.BodyX, input.Y});
  AddLead(*this, {outputLeadStart, 0}, {kOutputX, 0});
  AddPin(pkOutput, At(kOutputX, 0));
  for (const TInputLead& input : inputs)
    AddPin(pkInput, At(kInputX, input.Y));
  InputCount = static_cast<std::int32_t>(inputs.size());
}

bool TGateDevice::AllInputs() const {
  for (int i = 1; i <= InputCount; ++i) {
    if (!Input(i)) return false;
  }
  return true;
}

bool TGateDevice::AnyInput() const {
  for (int i = 1; i <= InputCount; ++i) {
    if (Input(i)) return true;
  }
  return false;
}

void TGateDevice::DriveOutput(EvalResult& result, bool value) {
  result.Clear();
  result.Changed = Pin(0)->SetValue(this, value ? 1 : 0);
}

// ---------------------------------------------------------------------------------------------
// TNotGate

TNotGate::TNotGate() {
  HelpTopic = "GateInverter.htm";
  AddPolygon(*this, {{10, 0}, {-10, -8}, {-10, 8}});
  AddBubble(*this, 15);
  AddLead(*this, {-20, 0}, {-10, 0});
  AddLead(*this, {20, 0}, {kOutputX, 0});
  AddPin(pkOutput, At(kOutputX, 0));
  AddPin(pkInput, {-20, 0});
  InputCount = 1;
}

void TNotGate::Calculate(EvalResult& result) {
  DriveOutput(result, !Input(1));
}

// ---------------------------------------------------------------------------------------------
// Families

TAndGate::TAndGate() {
  HelpTopic = "GateAND.htm";
  AddAndBody(*this);
}

void TAndGate::AddInputs(int count) {
  AddLeadsAndPins(kAndLeads[count - 2], kOutputLeadStart);
}

void TAndGate::Calculate(EvalResult& result) {
  DriveOutput(result, AllInputs());
}

TNandGate::TNandGate() {
  HelpTopic = "GateNAND.htm";
  AddAndBody(*this);
  AddBubble(*this, 21);
}

void TNandGate::AddInputs(int count) {
  AddLeadsAndPins(kAndLeads[count - 2], kBubbleOutputLeadStart);
}

void TNandGate::Calculate(EvalResult& result) {
  DriveOutput(result, !AllInputs());
}

TOrGate::TOrGate() {
  HelpTopic = "GateOR.htm";
  AddOrBody(*this);
}

void TOrGate::AddInputs(int count) {
  AddLeadsAndPins(kOrLeads[count - 2], kOutputLeadStart);
}

void TOrGate::Calculate(EvalResult& result) {
  DriveOutput(result, AnyInput());
}

TNorGate::TNorGate() {
  HelpTopic = "GateNOR.htm";
  AddOrBody(*this);
  AddBubble(*this, 21);
}

void TNorGate::AddInputs(int count) {
  AddLeadsAndPins(kOrLeads[count - 2], kBubbleOutputLeadStart);
}

void TNorGate::Calculate(EvalResult& result) {
  DriveOutput(result, !AnyInput());
}

TXorGate::TXorGate() {
  HelpTopic = "GateXOR.htm";
  AddOrBody(*this);
  AddXorBackLine(*this);
}

void TXorGate::AddInputs(int count) {
  AddLeadsAndPins(kXorLeads[count - 2], kOutputLeadStart);
}

void TXorGate::Calculate(EvalResult& result) {
  DriveOutput(result, Input(1) != Input(2));
}

TXnorGate::TXnorGate() {
  HelpTopic = "GateXNOR.htm";
  AddOrBody(*this);
  AddBubble(*this, 21);
  AddXorBackLine(*this);
}

void TXnorGate::AddInputs(int count) {
  AddLeadsAndPins(kXorLeads[count - 2], kBubbleOutputLeadStart);
}

void TXnorGate::Calculate(EvalResult& result) {
  DriveOutput(result, Input(1) == Input(2));
}

// ---------------------------------------------------------------------------------------------
// Making gates

namespace {

using TGateFactory = std::unique_ptr<TGateDevice> (*)();

template <class T>
std::unique_ptr<TGateDevice> Make() {
  return std::make_unique<T>();
}

// By family, then by number of inputs from two up.
constexpr TGateFactory kGateFactories[][3] = {
    {Make<T2AndGate>, Make<T3AndGate>, Make<T4AndGate>},
    {Make<T2NandGate>, Make<T3NandGate>, Make<T4NandGate>},
    {Make<T2OrGate>, Make<T3OrGate>, Make<T4OrGate>},
    {Make<T2NorGate>, Make<T3NorGate>, Make<T4NorGate>},
    {Make<T2XorGate>, nullptr, nullptr},
    {Make<T2XnorGate>, nullptr, nullptr},
};

}  // namespace

std::optional<TGateFamily> FamilyOf(const TGateDevice& gate) {
  if (dynamic_cast<const TAndGate*>(&gate) != nullptr) return TGateFamily::And;
  if (dynamic_cast<const TNandGate*>(&gate) != nullptr) return TGateFamily::Nand;
  if (dynamic_cast<const TOrGate*>(&gate) != nullptr) return TGateFamily::Or;
  if (dynamic_cast<const TNorGate*>(&gate) != nullptr) return TGateFamily::Nor;
  if (dynamic_cast<const TXorGate*>(&gate) != nullptr) return TGateFamily::Xor;
  if (dynamic_cast<const TXnorGate*>(&gate) != nullptr) return TGateFamily::Xnor;
  return std::nullopt;
}

std::unique_ptr<TGateDevice> MakeGate(TGateFamily family, int inputCount) {
  if (inputCount < 2 || inputCount > 4) return nullptr;
  TGateFactory make = kGateFactories[static_cast<int>(family)][inputCount - 2];
  return make != nullptr ? make() : nullptr;
}

void RegisterGateClasses(TClassRegistry& registry) {
  registry.Register<TTriState>();
  registry.Register<TNotGate>();
  registry.Register<T2AndGate>();
  registry.Register<T2NandGate>();
  registry.Register<T2OrGate>();
  registry.Register<T2NorGate>();
  registry.Register<T2XorGate>();
  registry.Register<T2XnorGate>();
  registry.Register<T3AndGate>();
  registry.Register<T3NandGate>();
  registry.Register<T3OrGate>();
  registry.Register<T3NorGate>();
  registry.Register<T4AndGate>();
  registry.Register<T4NandGate>();
  registry.Register<T4OrGate>();
  registry.Register<T4NorGate>();
}

}  // namespace velmora
