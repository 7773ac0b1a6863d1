#include "devices/cFlipFlop.h"

#include <memory>

#include "circuit/cEvalPlan.h"
#include "devices/cDeviceShapes.h"

namespace velmora {

namespace {

// The inputs as the logic sees them (TPinIo, TOpRun): counted after the two outputs.
constexpr int kOutputs = 2;
constexpr int kDataInput = 0;  // R, D or J
constexpr int kSetInput = 1;   // S of the RS flip-flop
constexpr int kClockInput = TClockedFlipFlop::ClockPin - kOutputs;
constexpr int kClearInput = TClockedFlipFlop::ClearPin - kOutputs;
constexpr int kPresetInput = TClockedFlipFlop::PresetPin - kOutputs;
constexpr int kKInput = 6 - kOutputs;

// Drives Q and not Q; true when either changed a pin.
template <class Io>
bool DriveOutputs(Io& io, std::int32_t q, std::int32_t qBar) {
  const bool changed = io.Drive(0, q);
  return io.Drive(1, qBar) || changed;
}

template <class Io>
bool RunRS(TRSFlipFlop& flipFlop, Io& io) {
  const bool reset = io.In(kDataInput);
  const bool set = io.In(kSetInput);
  bool changed = false;
  // With both high the outputs flip twice in every evaluation, so the loop never settles.
  if (set) {
    flipFlop.QState = 1;
    flipFlop.QBarState = 0;
    changed = DriveOutputs(io, flipFlop.QState, flipFlop.QBarState) || changed;
  }
  if (reset) {
    flipFlop.QState = 0;
    flipFlop.QBarState = 1;
    changed = DriveOutputs(io, flipFlop.QState, flipFlop.QBarState) || changed;
  }
  if (!set && !reset) changed = DriveOutputs(io, flipFlop.QState, flipFlop.QBarState);
  return changed;
}

template <class Io>
bool DriveSlave(TClockedFlipFlop& flipFlop, Io& io) {
  return DriveOutputs(io, flipFlop.SlaveQ, flipFlop.SlaveQBar);
}

// Preset, else clear (or the first cycle), forces the slave and the outputs; true when that
// changed a pin.
template <class Io>
bool ForceSlave(TClockedFlipFlop& flipFlop, Io& io) {
  if (io.In(kPresetInput)) {
    flipFlop.SlaveQ = 1;
    flipFlop.SlaveQBar = 0;
    flipFlop.FirstCycle = false;  // Q is settled now; releasing the preset must not clear it
    return DriveSlave(flipFlop, io);
  }
  if (io.In(kClearInput) || flipFlop.FirstCycle) {
    flipFlop.SlaveQ = 0;
    flipFlop.SlaveQBar = 1;
    flipFlop.FirstCycle = false;
    return DriveSlave(flipFlop, io);
  }
  return false;
}

// Capturing is blocked by clear or preset. The whole clear value takes part, so a clear held at
// 65535 (an interactive input high at a reset) does not block.
template <class Io>
bool CaptureBlocked(const Io& io) {
  return (io.InValue(kClearInput) | (io.InValue(kPresetInput) & 1)) == 1;
}

template <class Io>
bool HoldOutputs(Io& io) {
  return DriveOutputs(io, io.Out(0), io.Out(1));
}

// Takes D while the clock is low; shows it from the rising edge on.
template <class Io>
bool RunD(TDFlipFlop& flipFlop, Io& io) {
  if (ForceSlave(flipFlop, io)) return true;
  return io.In(kClockInput) ? DriveSlave(flipFlop, io) : HoldOutputs(io);
}

// The slave takes the values given; true when that changed it, so that the loop runs the device
// again only then.
template <class T>
bool TakeSlave(T& flipFlop, std::int32_t q, std::int32_t qBar) {
  const bool changed = flipFlop.SlaveQ != q || flipFlop.SlaveQBar != qBar;
  flipFlop.SlaveQ = q;
  flipFlop.SlaveQBar = qBar;
  return changed;
}

template <class Io>
bool CaptureD(TDFlipFlop& flipFlop, const Io& io) {
  if (CaptureBlocked(io) || io.In(kClockInput)) return false;
  const bool d = io.In(kDataInput);
  return TakeSlave(flipFlop, d ? 1 : 0, d ? 0 : 1);
}

// Takes J and K while the clock is high; changes on the falling edge.
template <class Io>
bool RunJK(TJKFlipFlop& flipFlop, Io& io) {
  if (ForceSlave(flipFlop, io)) return true;
  return io.In(kClockInput) ? HoldOutputs(io) : DriveSlave(flipFlop, io);
}

template <class Io>
bool CaptureJK(TJKFlipFlop& flipFlop, const Io& io) {
  if (CaptureBlocked(io) || !io.In(kClockInput)) return false;
  const bool j = io.In(kDataInput);
  const bool k = io.In(kKInput);
  if (j && k) {
    // Toggle from what the outputs show now.
    return TakeSlave(flipFlop, (io.Out(0) & 1) ^ 1, (io.Out(1) & 1) ^ 1);
  }
  if (!j && !k) return false;
  return TakeSlave(flipFlop, j ? 1 : 0, k ? 1 : 0);
}

// Each runs on its device's own pins in Calculate and SetSlaveInputs.
template <class T, bool (*Run)(T&, TPinIo&)>
void CalculateOn(T& flipFlop, EvalResult& result) {
  result.Clear();
  TPinIo io(flipFlop, kOutputs);
  result.Changed = Run(flipFlop, io);
}

template <class T, bool (*Take)(T&, const TPinIo&)>
bool CaptureOn(T& flipFlop) {
  const TPinIo io(flipFlop, kOutputs);
  return Take(flipFlop, io);
}

// The RS latch runs in every pass: with both inputs high it changes without an input changing.
constexpr TDeviceOps kRSOps{
    kOutputs, [](TOpRun& run) { return RunRS(run.Device<TRSFlipFlop>(), run); }, nullptr, true};
constexpr TDeviceOps kDOps{kOutputs,
                           [](TOpRun& run) { return RunD(run.Device<TDFlipFlop>(), run); },
                           [](TOpRun& run) { return CaptureD(run.Device<TDFlipFlop>(), run); }};
constexpr TDeviceOps kJKOps{kOutputs,
                            [](TOpRun& run) { return RunJK(run.Device<TJKFlipFlop>(), run); },
                            [](TOpRun& run) { return CaptureJK(run.Device<TJKFlipFlop>(), run); }};

}  // namespace

// ---------------------------------------------------------------------------------------------
// TFlipFlop

TFlipFlop::TFlipFlop() {
  Sizable = false;
  Rotatable = false;
  AddPin(pkOutput, {30, -10});
  AddPin(pkOutput, {30, 10});
}

void TFlipFlop::AddDrawing(TGraphicList& drawing) {
  AddPolygon(drawing, {{-23, 15}, {23, 15}, {23, -15}, {-23, -15}});
  AddLead(drawing, {23, 10}, {30, 10});
  AddLead(drawing, {23, -10}, {30, -10});
  AddText(drawing, "Q", 15, -8);
  AddText(drawing, "Q", 15, 10, true);
}

void TFlipFlop::AddText(TGraphicList& drawing, const char* text, float x, float y, bool overbar) {
  auto label = std::make_unique<TGraphicText>();
  label->FrameWhenOutline = false;
  label->SetText(text);
  label->Overbar = overbar;
  label->Move(x, y);
  label->UpdateVertices();
  drawing.Add(std::move(label));
}

void TFlipFlop::Reset() {
  TDevice::Reset();
  QState = 0;
  QBarState = 1;
}

void TFlipFlop::WriteRunState(TSerializeWriter& writer) const {
  TDevice::WriteRunState(writer);
  writer.WriteInt(QState);
  writer.WriteInt(QBarState);
}

void TFlipFlop::ReadRunState(TSerializeReader& reader) {
  TDevice::ReadRunState(reader);
  QState = reader.ReadInt();
  QBarState = reader.ReadInt();
}

// ---------------------------------------------------------------------------------------------
// TRSFlipFlop

TRSFlipFlop::TRSFlipFlop() {
  HelpTopic = "FlipFlopRS.htm";
  UseClassDrawing([](TGraphicList& drawing) {
    AddDrawing(drawing);
    AddLead(drawing, {-30, 10}, {-23, 10});
    AddLead(drawing, {-30, -10}, {-23, -10});
    AddText(drawing, "R", -15, -8);
    AddText(drawing, "S", -15, 10);
  });
  AddPin(pkInput, {-30, -10});
  AddPin(pkInput, {-30, 10});
}

void TRSFlipFlop::Read(TSerializeReader& reader) {
  TFlipFlop::Read(reader);
  RequirePinKinds({pkOutput, pkOutput, pkInput, pkInput});
}

void TRSFlipFlop::Calculate(EvalResult& result) {
  CalculateOn<TRSFlipFlop, RunRS<TPinIo>>(*this, result);
}

const TDeviceOps* TRSFlipFlop::Ops() const {
  return &kRSOps;
}

// ---------------------------------------------------------------------------------------------
// TClockedFlipFlop

TClockedFlipFlop::TClockedFlipFlop() {
  Clocked = true;
  AddPin(pkInput, {-30, -10});
  AddPin(pkInput, {-30, 0});
  AddPin(pkInput, {-20, 20});
  AddPin(pkInput, {-10, 20});
}

void TClockedFlipFlop::AddClockedDrawing(TGraphicList& drawing) {
  AddDrawing(drawing);
  AddLead(drawing, {-30, 0}, {-23, 0});
  AddLead(drawing, {-30, -10}, {-23, -10});
  AddLead(drawing, {-20, 15}, {-20, 20});
  AddLead(drawing, {-10, 15}, {-10, 20});
  AddText(drawing, "clock", -8, 1);
}

void TClockedFlipFlop::Reset() {
  TFlipFlop::Reset();
  SlaveQ = 0;
  SlaveQBar = 1;
  FirstCycle = true;
}

void TClockedFlipFlop::WriteRunState(TSerializeWriter& writer) const {
  TFlipFlop::WriteRunState(writer);
  writer.WriteInt(SlaveQ);
  writer.WriteInt(SlaveQBar);
  writer.WriteBool(FirstCycle);
}

void TClockedFlipFlop::ReadRunState(TSerializeReader& reader) {
  TFlipFlop::ReadRunState(reader);
  SlaveQ = reader.ReadInt();
  SlaveQBar = reader.ReadInt();
  FirstCycle = reader.ReadBool();
}

// ---------------------------------------------------------------------------------------------
// TDFlipFlop

TDFlipFlop::TDFlipFlop() {
  HelpTopic = "FlipFlopDType.htm";
  UseClassDrawing([](TGraphicList& drawing) {
    AddClockedDrawing(drawing);
    AddText(drawing, "D", -15, -8);
  });
}

void TDFlipFlop::Read(TSerializeReader& reader) {
  TClockedFlipFlop::Read(reader);
  RequirePinKinds({pkOutput, pkOutput, pkInput, pkInput, pkInput, pkInput});
}

void TDFlipFlop::Calculate(EvalResult& result) {
  CalculateOn<TDFlipFlop, RunD<TPinIo>>(*this, result);
}

bool TDFlipFlop::SetSlaveInputs() {
  return CaptureOn<TDFlipFlop, CaptureD<TPinIo>>(*this);
}

const TDeviceOps* TDFlipFlop::Ops() const {
  return &kDOps;
}

// ---------------------------------------------------------------------------------------------
// TJKFlipFlop

TJKFlipFlop::TJKFlipFlop() {
  HelpTopic = "FlipFlopJK.htm";
  UseClassDrawing([](TGraphicList& drawing) {
    AddClockedDrawing(drawing);
    AddLead(drawing, {-30, 10}, {-23, 10});
    AddText(drawing, "J", -15, -8);
    AddText(drawing, "K", -15, 10);
  });
  AddPin(pkInput, {-30, 10});
}

void TJKFlipFlop::Read(TSerializeReader& reader) {
  TClockedFlipFlop::Read(reader);
  RequirePinKinds({pkOutput, pkOutput, pkInput, pkInput, pkInput, pkInput, pkInput});
}

void TJKFlipFlop::Calculate(EvalResult& result) {
  CalculateOn<TJKFlipFlop, RunJK<TPinIo>>(*this, result);
}

bool TJKFlipFlop::SetSlaveInputs() {
  return CaptureOn<TJKFlipFlop, CaptureJK<TPinIo>>(*this);
}

const TDeviceOps* TJKFlipFlop::Ops() const {
  return &kJKOps;
}

void RegisterFlipFlopClasses(TClassRegistry& registry) {
  registry.Register<TRSFlipFlop>();
  registry.Register<TJKFlipFlop>();
  registry.Register<TDFlipFlop>();
}

}  // namespace velmora
