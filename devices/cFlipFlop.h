#pragma once

// cFlipFlop.h: TRSFlipFlop, TDFlipFlop and TJKFlipFlop.
// The storage devices: a level-sensitive RS flip-flop and the master-slave D and JK flip-flops.
// The clocked ones drive their outputs from the slave state during the loop; their macro has them
// capture their inputs into it once the loop has settled (SetSlaveInputs).

#include <cstdint>

#include "circuit/cDevice.h"

namespace velmora {

// Pin 0 Q, pin 1 not Q; the subclasses add the inputs from pin 2 on. Every flip-flop of a class
// shares its drawing (TDevice::UseClassDrawing).
class TFlipFlop : public TDevice {
 public:
  std::int32_t QState = 0;
  std::int32_t QBarState = 1;

  void Reset() override;
  void WriteRunState(TSerializeWriter& writer) const override;
  void ReadRunState(TSerializeReader& reader) override;

 protected:
  TFlipFlop();

  // The box with its Q outputs.
  static void AddDrawing(TGraphicList& drawing);
  // Adds a symbol text centred on (x, y).
  static void AddText(TGraphicList& drawing, const char* text, float x, float y,
                      bool overbar = false);
};

// Pin 2 R (reset), pin 3 S (set); with both high it never settles.
class TRSFlipFlop final : public TFlipFlop {
 public:
  static constexpr const char* StaticClassName = "TRSFlipFlop";

  TRSFlipFlop();

  const char* ClassName() const override { return StaticClassName; }
  void Read(TSerializeReader& reader) override;
  void Calculate(EvalResult& result) override;
  const TDeviceOps* Ops() const override;
};

// Pin 2 D or J, pin 3 clock, pin 4 clear, pin 5 preset.
class TClockedFlipFlop : public TFlipFlop {
 public:
  static constexpr int ClockPin = 3;
  static constexpr int ClearPin = 4;
  static constexpr int PresetPin = 5;

  std::int32_t SlaveQ = 0;
  std::int32_t SlaveQBar = 1;
  // The first evaluation after creation or reset clears Q, unless preset sets it; preset, else
  // clear or the first cycle, forces the slave and the outputs.
  bool FirstCycle = true;

  void Reset() override;
  void WriteRunState(TSerializeWriter& writer) const override;
  void ReadRunState(TSerializeReader& reader) override;

 protected:
  TClockedFlipFlop();

  // The flip-flop's drawing with the clock, clear and preset inputs.
  static void AddClockedDrawing(TGraphicList& drawing);
};

// Takes D while the clock is low; shows it from the rising edge on.
class TDFlipFlop final : public TClockedFlipFlop {
 public:
  static constexpr const char* StaticClassName = "TDFlipFlop";

  TDFlipFlop();

  const char* ClassName() const override { return StaticClassName; }
  void Read(TSerializeReader& reader) override;
  void Calculate(EvalResult& result) override;
  bool SetSlaveInputs() override;
  const TDeviceOps* Ops() const override;
};

// Pin 6 K. Takes J and K while the clock is high; changes on the falling edge.
class TJKFlipFlop final : public TClockedFlipFlop {
 public:
  static constexpr const char* StaticClassName = "TJKFlipFlop";

  TJKFlipFlop();

  const char* ClassName() const override { return StaticClassName; }
  void Read(TSerializeReader& reader) override;
  void Calculate(EvalResult& result) override;
  bool SetSlaveInputs() override;
  const TDeviceOps* Ops() const override;
};

// Makes the flip-flops creatable by name.
void RegisterFlipFlopClasses(TClassRegistry& registry);

}  // namespace velmora
