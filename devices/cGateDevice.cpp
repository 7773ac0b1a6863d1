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

template <TGateFamily Family>
struct TFamilyFunction {
  template <class Io>
  static bool Of(const Io& io) {
    if constexpr (Family == TGateFamily::And) {
      return AllHigh(io);
    } else if constexpr (Family == TGateFamily::Nand) {
      return !AllHigh(io);
    } else if constexpr (Family == TGateFamily::Or) {
      return AnyHigh(io);
    } else if constexpr (Family == TGateFamily::Nor) {
      return !AnyHigh(io);
    } else if constexpr (Family == TGateFamily::Xor) {
      return io.In(0) != io.In(1);
    } else {
      return io.In(0) == io.In(1);
    }
  }
};

// Drives the output with the function of the inputs; true when a pin changed.
template <class Function, class Io>
bool RunGate(Io& io) {
  return io.Drive(0, Function::Of(io) ? 1 : 0);
}

// What a gate runs by: its Calculate, and its operations in the compiled loop.
struct TGateLogic {
  void (*Calculate)(TDevice& gate, EvalResult& result);
  TDeviceOps Ops;
};

template <class Function>
constexpr TGateLogic kGateLogic{[](TDevice& gate, EvalResult& result) {
                                  result.Clear();
                                  TPinIo io(gate, 1);
                                  result.Changed = RunGate<Function>(io);
                                },
                                {1, [](TOpRun& run) { return RunGate<Function>(run); }}};

// What sets one family's gates apart, in the order of TGateFamily.
struct TFamilyTraits {
  THelpTopic HelpTopic;
  void (*AddBody)(TGraphicList& drawing);
  bool Bubble;    // an inversion bubble at the tip, the output lead clear of it
  bool BackLine;  // the exclusive families' second back edge
  std::span<const std::span<const TInputLead>> Leads;  // by number of inputs from two up
  const TGateLogic& Logic;
};

template <TGateFamily Family>
constexpr const TGateLogic& kFamilyLogic = kGateLogic<TFamilyFunction<Family>>;

constexpr TFamilyTraits kFamilies[] = {
    {"GateAND.htm", AddAndBody, false, false, kAndLeads, kFamilyLogic<TGateFamily::And>},
    {"GateNAND.htm", AddAndBody, true, false, kAndLeads, kFamilyLogic<TGateFamily::Nand>},
    {"GateOR.htm", AddOrBody, false, false, kOrLeads, kFamilyLogic<TGateFamily::Or>},
    {"GateNOR.htm", AddOrBody, true, false, kOrLeads, kFamilyLogic<TGateFamily::Nor>},
    {"GateXOR.htm", AddOrBody, false, true, kXorLeads, kFamilyLogic<TGateFamily::Xor>},
    {"GateXNOR.htm", AddOrBody, true, true, kXorLeads, kFamilyLogic<TGateFamily::Xnor>},
};

const TFamilyTraits& Traits(TGateFamily family) {
  return kFamilies[static_cast<int>(family)];
}

std::span<const TInputLead> LeadsOf(TGateFamily family, int count) {
  return Traits(family).Leads[static_cast<std::size_t>(count - 2)];
}

// The input leads, then the output lead from outputLeadStart.
void AddLeads(TGraphicList& drawing, std::span<const TInputLead> inputs, float outputLeadStart) {
  for (const TInputLead& input : inputs)
    AddLead(drawing, {kInputX, input.Y}, {input.BodyX, input.Y});
  AddLead(drawing, {outputLeadStart, 0}, {kOutputX, 0});
}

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

TGateDevice::TGateDevice(std::optional<TGateFamily> family) : family_(family) {
  Sizable = false;
}

void TGateDevice::Read(TSerializeReader& reader) {
  TDevice::Read(reader);
  static constexpr std::int32_t kKinds[] = {pkOutput, pkInput, pkInput, pkInput, pkInput};
  RequirePinKinds(std::span(kKinds).first(static_cast<std::size_t>(InputCount) + 1));
}

void TGateDevice::AddPins(std::span<const TInputLead> inputs) {
  AddPin(pkOutput, At(kOutputX, 0));
  for (const TInputLead& input : inputs)
    AddPin(pkInput, At(kInputX, input.Y));
  InputCount = static_cast<std::int32_t>(inputs.size());
}

// ---------------------------------------------------------------------------------------------
// TNotGate

TNotGate::TNotGate() : TGateDevice(std::nullopt) {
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
  kGateLogic<TNotFunction>.Calculate(*this, result);
}

const TDeviceOps* TNotGate::Ops() const {
  return &kGateLogic<TNotFunction>.Ops;
}

// ---------------------------------------------------------------------------------------------
// TFamilyGate

TFamilyGate::TFamilyGate(TGateFamily family, int count, TDrawingBuilder drawing)
    : TGateDevice(family) {
  HelpTopic = Traits(family).HelpTopic;
  UseClassDrawing(drawing);
  AddPins(LeadsOf(family, count));
}

void TFamilyGate::AddDrawing(TGraphicList& drawing, TGateFamily family, int count) {
  const TFamilyTraits& traits = Traits(family);
  traits.AddBody(drawing);
  if (traits.Bubble) AddBubble(drawing, 21);
  if (traits.BackLine) AddXorBackLine(drawing);
  AddLeads(drawing, LeadsOf(family, count),
           traits.Bubble ? kBubbleOutputLeadStart : kOutputLeadStart);
}

void TFamilyGate::Calculate(EvalResult& result) {
  Traits(*FamilyOf(*this)).Logic.Calculate(*this, result);
}

const TDeviceOps* TFamilyGate::Ops() const {
  return &Traits(*FamilyOf(*this)).Logic.Ops;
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
  return gate.family_;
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
