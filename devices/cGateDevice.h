#pragma once

// cGateDevice.h: the gates (TNotGate, T2AndGate ...) and TTriState.
// Layer: the devices, each a TDevice (circuit/cDevice) with its drawing (cDeviceShapes), its
// pins and its record; cGText alone sits lower, with the graphic model.
//
// The combinational primitives: inverter, AND, NAND, OR, NOR, XOR and XNOR gates, and the
// tri-state buffer. The six families share one class: a table gives each its body, bubble and
// truth function, and a sized class per family and number of inputs names it in the files. Gates
// keep no state between evaluations, and every gate of a class shares its drawing
// (TDevice::UseClassDrawing).

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>
#include <span>

#include "circuit/cDevice.h"

namespace velmora {

// Pin 0 data input, pin 1 tri-state output, pin 2 enable. While disabled it drives nothing;
// while enabled it gives way for a pass to another device that drove its net in this step, and
// its macro marks a contention when the two still share the net at the end of the loop.
class TTriState final : public TDevice {
 public:
  static constexpr const char* StaticClassName = "TTriState";

  TTriState();

  const char* ClassName() const override { return StaticClassName; }
  void Read(TSerializeReader& reader) override;
  void Calculate(EvalResult& result) override;
};

enum class TGateFamily { And, Nand, Or, Nor, Xor, Xnor };

// The persistent class names of a family's sized gates, by number of inputs from two up; none
// where the family has no such size.
inline constexpr const char* kSizedGateClassNames[][3] = {
    {"T2AndGate", "T3AndGate", "T4AndGate"}, {"T2NandGate", "T3NandGate", "T4NandGate"},
    {"T2OrGate", "T3OrGate", "T4OrGate"},    {"T2NorGate", "T3NorGate", "T4NorGate"},
    {"T2XorGate", nullptr, nullptr},         {"T2XnorGate", nullptr, nullptr},
};

// Pin 0 is the output, pins 1 to InputCount the inputs.
class TGateDevice : public TDevice {
 public:
  // An input lead runs from its pin at x = -30 to the body edge at BodyX.
  struct TInputLead {
    float Y;
    float BodyX;
  };

  std::int32_t InputCount = 0;  // given by the class, never stored

  // A stored pin list must be the one the class builds.
  void Read(TSerializeReader& reader) override;

 protected:
  // The family is the class's, never stored: none for the inverter.
  explicit TGateDevice(std::optional<TGateFamily> family);

  // The output pin, then the inputs.
  void AddPins(std::span<const TInputLead> inputs);

 private:
  friend std::optional<TGateFamily> FamilyOf(const TGateDevice& gate);

  std::optional<TGateFamily> family_;
};

class TNotGate final : public TGateDevice {
 public:
  static constexpr const char* StaticClassName = "TNotGate";

  TNotGate();

  const char* ClassName() const override { return StaticClassName; }
  void Calculate(EvalResult& result) override;
  const TDeviceOps* Ops() const override;
};

// A gate of one of the families: the family's help topic, body and truth function, with the
// leads and pins for its number of inputs. Families have no class of their own in the files:
// only their sized classes are placed.
class TFamilyGate : public TGateDevice {
 public:
  void Calculate(EvalResult& result) override;
  const TDeviceOps* Ops() const override;

 protected:
  // drawing builds what AddDrawing does for the family and count: one builder per class, as
  // the class's shared drawing is known by it.
  TFamilyGate(TGateFamily family, int count, TDrawingBuilder drawing);

  // The body, then the leads for count inputs.
  static void AddDrawing(TGraphicList& drawing, TGateFamily family, int count);
};

// The gate of a family with GateInputs inputs.
template <TGateFamily GateFamily, int GateInputs>
class TSizedGate final : public TFamilyGate {
 public:
  static constexpr const char* StaticClassName =
      kSizedGateClassNames[static_cast<int>(GateFamily)][GateInputs - 2];
  static_assert(StaticClassName != nullptr, "the family has no gate of this size");

  TSizedGate()
      : TFamilyGate(GateFamily, GateInputs,
                    [](TGraphicList& drawing) { AddDrawing(drawing, GateFamily, GateInputs); }) {}

  const char* ClassName() const override { return StaticClassName; }
};

using T2AndGate = TSizedGate<TGateFamily::And, 2>;
using T3AndGate = TSizedGate<TGateFamily::And, 3>;
using T4AndGate = TSizedGate<TGateFamily::And, 4>;
using T2NandGate = TSizedGate<TGateFamily::Nand, 2>;
using T3NandGate = TSizedGate<TGateFamily::Nand, 3>;
using T4NandGate = TSizedGate<TGateFamily::Nand, 4>;
using T2OrGate = TSizedGate<TGateFamily::Or, 2>;
using T3OrGate = TSizedGate<TGateFamily::Or, 3>;
using T4OrGate = TSizedGate<TGateFamily::Or, 4>;
using T2NorGate = TSizedGate<TGateFamily::Nor, 2>;
using T3NorGate = TSizedGate<TGateFamily::Nor, 3>;
using T4NorGate = TSizedGate<TGateFamily::Nor, 4>;
using T2XorGate = TSizedGate<TGateFamily::Xor, 2>;
using T2XnorGate = TSizedGate<TGateFamily::Xnor, 2>;

// The family of a sized gate; none for the inverter.
std::optional<TGateFamily> FamilyOf(const TGateDevice& gate);
// A new gate of the family with inputCount inputs, for placing and for changing the number of
// inputs; none when the family has no such size (XOR and XNOR come with two inputs only).
std::unique_ptr<TGateDevice> MakeGate(TGateFamily family, int inputCount);

// Makes the gates that can be placed, and the tri-state buffer, creatable by name.
void RegisterGateClasses(TClassRegistry& registry);

}  // namespace velmora
