#pragma once

// cInteractive.h: TInteractiveSwitch and TInteractiveInput.
// The devices the user operates with the mouse while the circuit runs: a switch between two
// nets and an input whose level a click flips.

#include <cstdint>

#include "devices/cinput.h"

namespace velmora {

// A two-way contact. Closed, it passes the value of a driven side to the other; open, it pulls
// the undriven side to 0. It is calculated in every pass, with the ordinary devices.
class TInteractiveSwitch final : public TTextDevice {
 public:
  static constexpr const char* StaticClassName = "TInteractiveSwitch";

  enum TSwitchType : std::int32_t { stPushToMake = 0, stPushToBreak = 1, stToggle = 2 };

  TInteractiveSwitch();

  std::int32_t SwitchType = stToggle;
  bool ContactClosed = false;  // a reset leaves it as it is

  // Stores the type; a push-to-break switch rests closed, the others open.
  void SetSwitchType(std::int32_t type);

  const char* ClassName() const override { return StaticClassName; }
  void Write(TSerializeWriter& writer) const override;
  void Read(TSerializeReader& reader) override;
  void WriteRunState(TSerializeWriter& writer) const override;
  void ReadRunState(TSerializeReader& reader) override;

  void Paint(TCanvas& canvas) const override;
  void Press() override;
  void Release() override;
  void Calculate(EvalResult& result) override;

 private:
  // Drives the undriven side with value in the name of the driven side's driver, then forgets
  // that driver on the switch's own pin so that the side stays undriven for the next pass.
  static bool PassOver(TPin& from, TPin& to, std::int32_t value);

  // The contact as the last Calculate found it. A moved contact asks for one more pass: the
  // switch may come before its source in the loop, see no driver in the first pass of a step
  // and, when nothing else changes, would never pass or pull the value.
  bool calculatedContact_ = false;
};

// A source whose level the user flips with a click, or which pulses by itself. A high level
// after a reset or a load is 65535, which every reader takes as 1.
class TInteractiveInput final : public TInputDevice {
 public:
  static constexpr const char* StaticClassName = "TInteractiveInput";
  static constexpr std::uint16_t High = 0xFFFF;

  TInteractiveInput();

  std::uint16_t Output = 0;     // driven on pin 0
  std::uint16_t UserState = 0;  // 0 or High: the level the user last set; stored
  bool PulseMode = false;       // stored
  bool PulsePhase = false;

  TPolygon& StateDot() const { return *static_cast<TPolygon*>(Item(1)); }

  const char* ClassName() const override { return StaticClassName; }
  void Write(TSerializeWriter& writer) const override;
  void Read(TSerializeReader& reader) override;
  void WriteRunState(TSerializeWriter& writer) const override;
  void ReadRunState(TSerializeReader& reader) override;

  void Paint(TCanvas& canvas) const override;
  void Press() override;
  void Calculate(EvalResult& result) override;
  void Reset() override;
  void RecordStep() override;
  void ShowState(TCanvas& canvas) const override;

 private:
  void SetDotFill() const;
};

// Makes the interactive devices creatable by name.
void RegisterInteractiveClasses(TClassRegistry& registry);

}  // namespace velmora
