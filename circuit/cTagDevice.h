#pragma once

// cTagDevice.h: TTagDevice, the tag.

#include <cstdint>
#include <memory>

#include "circuit/cDevice.h"

namespace velmora {

// The inner end of a macro pin: values cross between the tag's own pin (inside) and the outline
// pin its hidden link pin is partnered with (outside), in the direction the inner wiring gives.
class TTagDevice final : public TDevice {
 public:
  static constexpr const char* StaticClassName = "TTagDevice";

  enum TDirection { tdNone = 0, tdInput = 1, tdOutput = 2, tdTriState = 3 };

  TTagDevice();

  std::int32_t LabelPosition = 0;  // 0 left, 1 right, 2 top, 3 bottom of the pin
  std::int32_t Direction = tdNone;
  std::unique_ptr<TMacroPin> LinkPin;  // never drawn; its partner is the outline pin

  TPin* GetPin() const { return Pin(0); }
  // The first pin of the kind on the net of the tag's pin; the caller clears visited marks.
  TPin* FindPinOfKind(std::int32_t kind) const;
  void SetLabelPosition(std::int32_t position);
  // The label shows the number of the outline pin; a negative number empties it.
  void SetNumber(int number);
  int GetNumber() const;
  TGraphicText& LabelText() const { return *static_cast<TGraphicText*>(Item(0)); }

  const char* ClassName() const override { return StaticClassName; }
  void Write(TSerializeWriter& writer) const override;
  void Read(TSerializeReader& reader) override;
  void CheckLinks() const override;

  void Calculate(EvalResult& result) override;
};

}  // namespace velmora
