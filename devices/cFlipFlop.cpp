#include "devices/cFlipFlop.h"

#include <memory>

#include "devices/cDeviceShapes.h"

namespace velmora {

namespace {

constexpr int kDataPin = 2;  // R, D or J
constexpr int kSetPin = 3;   // S of the RS flip-flop
constexpr int kKPin = 6;

}  // namespace

// ---------------------------------------------------------------------------------------------
// TFlipFlop

TFlipFlop::TFlipFlop() {
  Sizable = false;
  Rotatable = false;
  AddPolygon(*this, {{-23, 15}, {23, 15}, {23, -15}, {-23, -15}});
  AddLead(*this, {23, 10}, {30, 10});
  AddLead(*this, {23, -10}, {30, -10});
  AddText("Q", 15, -8);
  AddText("Q", 15, 10, true);
  AddPin(pkOutput, {30, -10});
  AddPin(pkOutput, {30, 10});
}

void TFlipFlop::AddText(const char* text, float x, float y, bool overbar) {
  auto label = std::make_unique<TGraphicText>();
  label->FrameWhenOutline = false;
  label->SetText(text);
  label->Overbar = overbar;
  label->Move(x, y);
  label->UpdateVertices();
  Add(std::move(label));
}

void TFlipFlop::DriveOutputs(EvalResult& result, std::int32_t q, std::int32_t qBar) {
  bool changed = Pin(0)->SetValue(this, q);
  changed = Pin(1)->SetValue(this, qBar) || changed;
  if (changed) result.Changed = true;
}

void TFlipFlop::Reset() {
  TDevice::Reset();
  QState = 0;
  QBarState = 1;
}

// ---------------------------------------------------------------------------------------------
// TRSFlipFlop

TRSFlipFlop::TRSFlipFlop() {
  HelpTopic = "FlipFlopRS.htm";
  AddLead(*this, {-30, 10}, {-23, 10});
  AddLead(*this, {-30, -10}, {-23, -10});
  AddText("R", -15, -8);
  AddText("S", -15, 10);
  AddPin(pkInput, {-30, -10});
  AddPin(pkInput, {-30, 10});
}

void TRSFlipFlop::Read(TSerializeReader& reader) {
  TFlipFlop::Read(reader);
  RequirePinKinds({pkOutput, pkOutput, pkInput, pkInput});
}

void TRSFlipFlop::Calculate(EvalResult& result) {
  result.Clear();
  const bool reset = Input(kDataPin);
  const bool set = Input(kSetPin);
  // With both high the outputs flip twice in every evaluation, so the loop never settles.
  if (set) {
    QState = 1;
    QBarState = 0;
    DriveOutputs(result, QState, QBarState);
  }
  if (reset) {
    QState = 0;
    QBarState = 1;
    DriveOutputs(result, QState, QBarState);
  }
  if (!set && !reset) DriveOutputs(result, QState, QBarState);
}

// ---------------------------------------------------------------------------------------------
// TClockedFlipFlop

TClockedFlipFlop::TClockedFlipFlop() {
  Clocked = true;
  AddLead(*this, {-30, 0}, {-23, 0});
  AddLead(*this, {-30, -10}, {-23, -10});
  AddLead(*this, {-20, 15}, {-20, 20});
  AddLead(*this, {-10, 15}, {-10, 20});
  AddText("clock", -8, 1);
  AddPin(pkInput, {-30, -10});
  AddPin(pkInput, {-30, 0});
  AddPin(pkInput, {-20, 20});
  AddPin(pkInput, {-10, 20});
}

void TClockedFlipFlop::Calculate(EvalResult& result) {
  result.Clear();
  if (Input(PresetPin)) {
    SlaveQ = 1;
    SlaveQBar = 0;
    FirstCycle = false;  // Q is settled now; releasing the preset must not clear it
    DriveSlave(result);
  } else if (Input(ClearPin) || FirstCycle) {
    SlaveQ = 0;
    SlaveQBar = 1;
    FirstCycle = false;
    DriveSlave(result);
  }
}

void TClockedFlipFlop::Reset() {
  TFlipFlop::Reset();
  SlaveQ = 0;
  SlaveQBar = 1;
  FirstCycle = true;
}

// ---------------------------------------------------------------------------------------------
// TDFlipFlop

TDFlipFlop::TDFlipFlop() {
  HelpTopic = "FlipFlopDType.htm";
  AddText("D", -15, -8);
}

void TDFlipFlop::Read(TSerializeReader& reader) {
  TClockedFlipFlop::Read(reader);
  RequirePinKinds({pkOutput, pkOutput, pkInput, pkInput, pkInput, pkInput});
}

void TDFlipFlop::Calculate(EvalResult& result) {
  TClockedFlipFlop::Calculate(result);
  if (result.Changed) return;
  if (Clock()) {
    DriveSlave(result);
  } else {
    HoldOutputs(result);
  }
}

bool TDFlipFlop::SetSlaveInputs() {
  if (CaptureBlocked() || Clock()) return false;
  const bool d = Input(kDataPin);
  SlaveQ = d ? 1 : 0;
  SlaveQBar = d ? 0 : 1;
  return true;
}

// ---------------------------------------------------------------------------------------------
// TJKFlipFlop

TJKFlipFlop::TJKFlipFlop() {
  HelpTopic = "FlipFlopJK.htm";
  AddLead(*this, {-30, 10}, {-23, 10});
  AddText("J", -15, -8);
  AddText("K", -15, 10);
  AddPin(pkInput, {-30, 10});
}

void TJKFlipFlop::Read(TSerializeReader& reader) {
  TClockedFlipFlop::Read(reader);
  RequirePinKinds({pkOutput, pkOutput, pkInput, pkInput, pkInput, pkInput, pkInput});
}

void TJKFlipFlop::Calculate(EvalResult& result) {
  TClockedFlipFlop::Calculate(result);
  if (result.Changed) return;
  if (Clock()) {
    HoldOutputs(result);
  } else {
    DriveSlave(result);
  }
}

bool TJKFlipFlop::SetSlaveInputs() {
  if (CaptureBlocked() || !Clock()) return false;
  const bool j = Input(kDataPin);
  const bool k = Input(kKPin);
  if (j && k) {
    // Toggle from what the outputs show now.
    SlaveQ = (Pin(0)->Value & 1) ^ 1;
    SlaveQBar = (Pin(1)->Value & 1) ^ 1;
    return true;
  }
  if (!j && !k) return false;
  SlaveQ = j ? 1 : 0;
  SlaveQBar = k ? 1 : 0;
  return true;
}

void RegisterFlipFlopClasses(TClassRegistry& registry) {
  registry.Register<TRSFlipFlop>();
  registry.Register<TJKFlipFlop>();
  registry.Register<TDFlipFlop>();
}

}  // namespace velmora
