#include "devices/cGateDevice.h"

#include "circuit/cEvalPlan.h"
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

void AddBubble(TGraphicList& drawing, float cx) {
  auto bubble = std::make_unique<TPolygon>();
  bubble->AddArc(kNormal, cx, 0, 0, 360, 5, 5);
  AddShape(drawing, std::move(bubble));
}

void AddAndBody(TGraphicList& drawing) {
  auto body = std::make_unique<TPolygon>();
  body->AddPoints({{-17, 15}, {-17, -15}});
  body->AddArc(kNormal, 2, 0, 270, 450, 15, 15);
  AddShape(drawing, std::move(body));
}

void AddOrBody(TGraphicList& drawing) {
  auto body = std::make_unique<TPolygon>();
  body->AddArc(kNormal, -9, 0, 270, 350, 25, 15);
  body->AddPoints({{17, 0}});
  body->AddArc(kNormal, -9, 0, 375, 450, 25, 15);
  body->AddArc(kReversed, -38, 0, 318, 402, 23, 23);
  AddShape(drawing, std::move(body));
}

void AddXorBackLine(TGraphicList& drawing) {
  auto line = std::make_unique<TPolyline>();
  line->AddArc(kReversed, -42, 0, 318, 402, 23, 23);
  AddShape(drawing, std::move(line));
}

// The truth functions of the families, on the inputs as Calculate and the compiled loop see
// them (TPinIo, TOpRun): the output is pin 0, the inputs follow.
template <class Io>
bool AllHigh(const Io& io) {
  for (int i = 0; i < io.InputCount(); ++i) {
    if (!io.In(i)) return false;
  }
  return true;
}

template <class Io>
bool AnyHigh(const Io& io) {
  for (int i = 0; i < io.InputCount(); ++i) {
    if (io.In(i)) return true;
  }
  return false;
}

struct TNotFunction {
  template <class Io>
  static bool Of(const Io& io) {
    return !io.In(0);
  }
};
struct TAndFunction {
  template <class Io>
  static bool Of(const Io& io) {
    return AllHigh(io);
  }
};
struct TNandFunction {
  template <class Io>
  static bool Of(const Io& io) {
    return !AllHigh(io);
  }
};
struct TOrFunction {
  template <class Io>
  static bool Of(const Io& io) {
    return AnyHigh(io);
  }
};
struct TNorFunction {
  template <class Io>
  static bool Of(const Io& io) {
    return !AnyHigh(io);
  }
};
struct TXorFunction {
  template <class Io>
  static bool Of(const Io& io) {
    return io.In(0) != io.In(1);
  }
};
struct TXnorFunction {
  template <class Io>
  static bool Of(const Io& io) {
    return io.In(0) == io.In(1);
  }
};

// Drives the output with the function of the inputs; true when a pin changed.
template <class Function, class Io>
bool RunGate(Io& io) {
  return io.Drive(0, Function::Of(io) ? 1 : 0);
}

template <class Function>
void CalculateGate(TDevice& gate, EvalResult& result) {
  result.Clear();
  TPinIo io(gate, 1);
  result.Changed = RunGate<Function>(io);
}

template <class Function>
constexpr TDeviceOps kGateOps{1, [](TOpRun& run) { return RunGate<Function>(run); }};

}  // namespace

// ---------------------------------------------------------------------------------------------
// TTriState

TTriState::TTriState() {
  HelpTopic = "tristate.htm";
  Sizable = false;
  UseClassDrawing([](TGraphicList& drawing) {
    AddPolygon(drawing, {{-15, -10}, {15, 0}, {-15, 10}});
    AddLead(drawing, {-15, 0}, {-20, 0});
    AddLead(drawing, {15, 0}, {20, 0});
    AddLead(drawing, {0, 5}, {0, 10});
  });
  AddPin(pkInput, {-20, 0});
  AddPin(pkTriState, {20, 0});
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
    result.Yielded = true;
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

void TGateDevice::AddLeads(TGraphicList& drawing, std::span<const TInputLead> inputs,
                           float outputLeadStart) {
  for (const TInputLead& input : inputs)
    AddLead(drawing, {kInputX, input.Y}, {input.BodyX, input.Y});
  AddLead(drawing, {outputLeadStart, 0}, {kOutputX, 0});
}

void TGateDevice::AddPins(std::span<const TInputLead> inputs) {
  AddPin(pkOutput, At(kOutputX, 0));
  for (const TInputLead& input : inputs)
    AddPin(pkInput, At(kInputX, input.Y));
  InputCount = static_cast<std::int32_t>(inputs.size());
}

// ---------------------------------------------------------------------------------------------
// TNotGate

TNotGate::TNotGate() {
  HelpTopic = "GateInverter.htm";
  UseClassDrawing([](TGraphicList& drawing) {
    AddPolygon(drawing, {{10, 0}, {-10, -8}, {-10, 8}});
    AddBubble(drawing, 15);
    AddLead(drawing, {-20, 0}, {-10, 0});
    AddLead(drawing, {20, 0}, {kOutputX, 0});
  });
  AddPin(pkOutput, At(kOutputX, 0));
  AddPin(pkInput, {-20, 0});
  InputCount = 1;
}

void TNotGate::Calculate(EvalResult& result) {
  CalculateGate<TNotFunction>(*this, result);
}

const TDeviceOps* TNotGate::Ops() const {
  return &kGateOps<TNotFunction>;
}

// ---------------------------------------------------------------------------------------------
// Families

TAndGate::TAndGate() {
  HelpTopic = "GateAND.htm";
}

std::span<const TInputLead> TAndGate::Leads(int count) {
  return kAndLeads[count - 2];
}

void TAndGate::AddDrawing(TGraphicList& drawing, int count) {
  AddAndBody(drawing);
  AddLeads(drawing, Leads(count), kOutputLeadStart);
}

void TAndGate::Calculate(EvalResult& result) {
  CalculateGate<TAndFunction>(*this, result);
}

const TDeviceOps* TAndGate::Ops() const {
  return &kGateOps<TAndFunction>;
}

TNandGate::TNandGate() {
  HelpTopic = "GateNAND.htm";
}

std::span<const TInputLead> TNandGate::Leads(int count) {
  return kAndLeads[count - 2];
}

void TNandGate::AddDrawing(TGraphicList& drawing, int count) {
  AddAndBody(drawing);
  AddBubble(drawing, 21);
  AddLeads(drawing, Leads(count), kBubbleOutputLeadStart);
}

void TNandGate::Calculate(EvalResult& result) {
  CalculateGate<TNandFunction>(*this, result);
}

const TDeviceOps* TNandGate::Ops() const {
  return &kGateOps<TNandFunction>;
}

TOrGate::TOrGate() {
  HelpTopic = "GateOR.htm";
}

std::span<const TInputLead> TOrGate::Leads(int count) {
  return kOrLeads[count - 2];
}

void TOrGate::AddDrawing(TGraphicList& drawing, int count) {
  AddOrBody(drawing);
  AddLeads(drawing, Leads(count), kOutputLeadStart);
}

void TOrGate::Calculate(EvalResult& result) {
  CalculateGate<TOrFunction>(*this, result);
}

const TDeviceOps* TOrGate::Ops() const {
  return &kGateOps<TOrFunction>;
}

TNorGate::TNorGate() {
  HelpTopic = "GateNOR.htm";
}

std::span<const TInputLead> TNorGate::Leads(int count) {
  return kOrLeads[count - 2];
}

void TNorGate::AddDrawing(TGraphicList& drawing, int count) {
  AddOrBody(drawing);
  AddBubble(drawing, 21);
  AddLeads(drawing, Leads(count), kBubbleOutputLeadStart);
}

void TNorGate::Calculate(EvalResult& result) {
  CalculateGate<TNorFunction>(*this, result);
}

const TDeviceOps* TNorGate::Ops() const {
  return &kGateOps<TNorFunction>;
}

TXorGate::TXorGate() {
  HelpTopic = "GateXOR.htm";
}

std::span<const TInputLead> TXorGate::Leads(int count) {
  return kXorLeads[count - 2];
}

void TXorGate::AddDrawing(TGraphicList& drawing, int count) {
  AddOrBody(drawing);
  AddXorBackLine(drawing);
  AddLeads(drawing, Leads(count), kOutputLeadStart);
}

void TXorGate::Calculate(EvalResult& result) {
  CalculateGate<TXorFunction>(*this, result);
}

const TDeviceOps* TXorGate::Ops() const {
  return &kGateOps<TXorFunction>;
}

TXnorGate::TXnorGate() {
  HelpTopic = "GateXNOR.htm";
}

std::span<const TInputLead> TXnorGate::Leads(int count) {
  return kXorLeads[count - 2];
}

void TXnorGate::AddDrawing(TGraphicList& drawing, int count) {
  AddOrBody(drawing);
  AddBubble(drawing, 21);
  AddXorBackLine(drawing);
  AddLeads(drawing, Leads(count), kBubbleOutputLeadStart);
}

void TXnorGate::Calculate(EvalResult& result) {
  CalculateGate<TXnorFunction>(*this, result);
}

const TDeviceOps* TXnorGate::Ops() const {
  return &kGateOps<TXnorFunction>;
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
