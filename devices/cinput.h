#pragma once

// cinput.h: TGround, TSupply, TClockDevice and TBitGenerator.
// Sources: devices without inputs that feed a circuit. Their macro calculates them once per step,
// before its loop, so clocks and sequence generators advance exactly one character per step.

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>

#include "circuit/cDevice.h"

namespace velmora {

// Constant 0; its output pin sits above the bars.
class TGround final : public TInputDevice {
 public:
  static constexpr const char* StaticClassName = "TGround";

  TGround();

  const char* ClassName() const override { return StaticClassName; }
  void Read(TSerializeReader& reader) override;

  void Calculate(EvalResult& result) override;
};

// Constant 1.
class TSupply final : public TInputDevice {
 public:
  static constexpr const char* StaticClassName = "TSupply";

  TSupply();

  const char* ClassName() const override { return StaticClassName; }
  void Read(TSerializeReader& reader) override;

  void Calculate(EvalResult& result) override;
};

// Plays Sequence, a text of "0" and "1", one character per advance, round and round.
class TSeqInputDevice : public TInputDevice {
 public:
  std::string Sequence;            // stored
  std::int32_t SequenceIndex = 1;  // 1-based, of the next character to play
  std::int32_t Phase = 0;          // 0 or 1, toggled at every advance
  std::int32_t Output = 0;         // driven on pin 0
  TColor ActiveColor = clBlack;    // of the state dot while Output is above 0; stored

  // Takes a new pattern and starts it from its first character. Throws std::invalid_argument
  // when the text holds anything but "0" and "1".
  void SetSequence(std::string sequence);
  TPolygon& StateDot() const { return *static_cast<TPolygon*>(Item(0)); }

  void Write(TSerializeWriter& writer) const override;
  void Read(TSerializeReader& reader) override;
  void WriteRunState(TSerializeWriter& writer) const override;
  void ReadRunState(TSerializeReader& reader) override;

  void Paint(TCanvas& canvas) const override;
  void Calculate(EvalResult& result) override;
  void Reset() override;
  void RecordStep() override;
  void ShowState(TCanvas& canvas) const override;

 protected:
  TSeqInputDevice(std::string sequence, TColor activeColor, std::string label);

  void Advance();
  void DriveOutput();

 private:
  void Restart();
  void SetDotFill() const;
};

// A sequence device changing every step: with "01", 0 in the first step after a reset.
class TClockDevice final : public TSeqInputDevice {
 public:
  static constexpr const char* StaticClassName = "TClockDevice";

  TClockDevice();

  const char* ClassName() const override { return StaticClassName; }
};

// Holds each character of its pattern for two steps, one period of a default clock.
class TBitGenerator final : public TSeqInputDevice {
 public:
  static constexpr const char* StaticClassName = "TBitGenerator";

  TBitGenerator();

  const char* ClassName() const override { return StaticClassName; }

  void Calculate(EvalResult& result) override;
};

// Makes the sources creatable by name.
void RegisterSourceClasses(TClassRegistry& registry);

}  // namespace velmora
