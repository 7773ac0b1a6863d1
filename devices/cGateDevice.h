#pragma once

// cGateDevice.h: the gates (TNotGate, T2AndGate ...) and TTriState.
// Layer: the devices, each a TDevice (circuit/cDevice) with its drawing (cDeviceShapes), its
// pins and its record; cGText alone sits lower, with the graphic model.
//
// The combinational primitives: inverter, AND, NAND, OR, NOR, XOR and XNOR gates, and the
// tri-state buffer. A family class draws the body and holds the truth function; its sized
// classes add the input leads and the pins. Gates keep no state between evaluations, and every
// gate of a class shares its drawing (TDevice::UseClassDrawing).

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
  TGateDevice();

  // The input leads, then the output lead from outputLeadStart.
  static void AddLeads(TGraphicList& drawing, std::span<const TInputLead> inputs,
                       float outputLeadStart);
  // The output pin, then the inputs.
  void AddPins(std::span<const TInputLead> inputs);
};

class TNotGate final : public TGateDevice {
 public:
  static constexpr const char* StaticClassName = "TNotGate";

  TNotGate();

  const char* ClassName() const override { return StaticClassName; }
  void Calculate(EvalResult& result) override;
  const TDeviceOps* Ops() const override;
};

// Family classes have no pins and are never placed themselves; SizedClassNames names their
// sized classes from two inputs up.
class TAndGate : public TGateDevice {
 public:
  static constexpr const char* SizedClassNames[] = {"T2AndGate", "T3AndGate", "T4AndGate"};
  void Calculate(EvalResult& result) override;
  const TDeviceOps* Ops() const override;

 protected:
  TAndGate();
  static std::span<const TInputLead> Leads(int count);
  // The body, then the leads for count inputs.
  static void AddDrawing(TGraphicList& drawing, int count);
};

class TNandGate : public TGateDevice {
 public:
  static constexpr const char* SizedClassNames[] = {"T2NandGate", "T3NandGate", "T4NandGate"};
  void Calculate(EvalResult& result) override;
  const TDeviceOps* Ops() const override;

 protected:
  TNandGate();
  static std::span<const TInputLead> Leads(int count);
  // The body, then the leads for count inputs.
  static void AddDrawing(TGraphicList& drawing, int count);
};

class TOrGate : public TGateDevice {
 public:
  static constexpr const char* SizedClassNames[] = {"T2OrGate", "T3OrGate", "T4OrGate"};
  void Calculate(EvalResult& result) override;
  const TDeviceOps* Ops() const override;

 protected:
  TOrGate();
  static std::span<const TInputLead> Leads(int count);
  // The body, then the leads for count inputs.
  static void AddDrawing(TGraphicList& drawing, int count);
};

class TNorGate : public TGateDevice {
 public:
  static constexpr const char* SizedClassNames[] = {"T2NorGate", "T3NorGate", "T4NorGate"};
  void Calculate(EvalResult& result) override;
  const TDeviceOps* Ops() const override;

 protected:
  TNorGate();
  static std::span<const TInputLead> Leads(int count);
  // The body, then the leads for count inputs.
  static void AddDrawing(TGraphicList& drawing, int count);
};

class TXorGate : public TGateDevice {
 public:
  static constexpr const char* SizedClassNames[] = {"T2XorGate"};
  void Calculate(EvalResult& result) override;
  const TDeviceOps* Ops() const override;

 protected:
  TXorGate();
  static std::span<const TInputLead> Leads(int count);
  // The body, then the leads for count inputs.
  static void AddDrawing(TGraphicList& drawing, int count);
};

class TXnorGate : public TGateDevice {
 public:
  static constexpr const char* SizedClassNames[] = {"T2XnorGate"};
  void Calculate(EvalResult& result) override;
  const TDeviceOps* Ops() const override;

 protected:
  TXnorGate();
  static std::span<const TInputLead> Leads(int count);
  // The body, then the leads for count inputs.
  static void AddDrawing(TGraphicList& drawing, int count);
};

// The gate of a family with Count inputs: the family's body, then the leads and pins.
template <class TFamily, int Count>
class TSizedGate final : public TFamily {
 public:
  static constexpr const char* StaticClassName = TFamily::SizedClassNames[Count - 2];

  TSizedGate() {
    this->UseClassDrawing([](TGraphicList& drawing) { TFamily::AddDrawing(drawing, Count); });
    this->AddPins(TFamily::Leads(Count));
  }

  const char* ClassName() const override { return StaticClassName; }
};

using T2AndGate = TSizedGate<TAndGate, 2>;
using T3AndGate = TSizedGate<TAndGate, 3>;
using T4AndGate = TSizedGate<TAndGate, 4>;
using T2NandGate = TSizedGate<TNandGate, 2>;
using T3NandGate = TSizedGate<TNandGate, 3>;
using T4NandGate = TSizedGate<TNandGate, 4>;
using T2OrGate = TSizedGate<TOrGate, 2>;
using T3OrGate = TSizedGate<TOrGate, 3>;
using T4OrGate = TSizedGate<TOrGate, 4>;
using T2NorGate = TSizedGate<TNorGate, 2>;
using T3NorGate = TSizedGate<TNorGate, 3>;
using T4NorGate = TSizedGate<TNorGate, 4>;
using T2XorGate = TSizedGate<TXorGate, 2>;
using T2XnorGate = TSizedGate<TXnorGate, 2>;

enum class TGateFamily { And, Nand, Or, Nor, Xor, Xnor };

// The family of a sized gate; none for the inverter.
std::optional<TGateFamily> FamilyOf(const TGateDevice& gate);
// A new gate of the family with inputCount inputs, for placing and for changing the number of
// inputs; none when the family has no such size (XOR and XNOR come with two inputs only).
std::unique_ptr<TGateDevice> MakeGate(TGateFamily family, int inputCount);

// Makes the gates that can be placed, and the tri-state buffer, creatable by name.
void RegisterGateClasses(TClassRegistry& registry);

}  // namespace velmora
