#pragma once

// CircuitTestSupport.h: test devices and wiring helpers for circuits.
// Small devices and wiring helpers for circuit tests. The devices follow the driving rules of the
// real library (bit 0 read, SetValue with the device as driver) without its drawings.

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "circuit/cMacro.h"
#include "circuit/cTagDevice.h"
#include "devices/cGateDevice.h"
#include "model/CImage.h"

namespace velmora::test {

// A 10 by 10 body about the origin, so that test devices have bounds like real ones.
inline void AddBody(TDevice& device) {
  auto body = std::make_unique<TPolygon>();
  body->AddPoints({{-5, -5}, {5, -5}, {5, 5}, {-5, 5}});
  body->UpdateVertices();
  device.Add(std::move(body));
}

// Records, across all test devices, the last one whose Calculate reported a change.
inline TDevice*& LastChanged() {
  static TDevice* last = nullptr;
  return last;
}

// Pin 0 output at (20, 0), pin 1 input at (-20, 0); out = f(in).
class TTestGate : public TDevice {
 public:
  static constexpr const char* StaticClassName = "TTestGate";
  const char* ClassName() const override { return StaticClassName; }

  explicit TTestGate(bool invert = false) : Invert(invert) {
    AddBody(*this);
    AddPin(pkOutput, {20, 0});
    AddPin(pkInput, {-20, 0});
  }
  bool Invert;
  int Calls = 0;

  void Calculate(EvalResult& result) override {
    ++Calls;
    result.Clear();
    int value = (Pin(1)->Value & 1) ^ (Invert ? 1 : 0);
    result.Changed = Pin(0)->SetValue(this, value);
    if (result.Changed) LastChanged() = this;
  }
};

class TTestInverter final : public TTestGate {
 public:
  static constexpr const char* StaticClassName = "TTestInverter";
  const char* ClassName() const override { return StaticClassName; }
  TTestInverter() : TTestGate(true) {}
};

class TTestSource : public TInputDevice {
 public:
  static constexpr const char* StaticClassName = "TTestSource";
  const char* ClassName() const override { return StaticClassName; }

  explicit TTestSource(int level = 1, bool toggle = false) : Level(level), Toggle(toggle) {
    AddBody(*this);
    AddPin(pkOutput, {15, 0});
  }
  int Level;
  bool Toggle;
  int Calls = 0;

  void Calculate(EvalResult& result) override {
    ++Calls;
    result.Clear();
    if (Toggle) Level = Calls % 2;
    result.Changed = Pin(0)->SetValue(this, Level);
  }
  void Reset() override {
    TInputDevice::Reset();
    Calls = 0;
  }
};

// An indicator: takes bit 0 of its input after the loop.
class TTestLamp : public TOutputDevice {
 public:
  static constexpr const char* StaticClassName = "TTestLamp";
  const char* ClassName() const override { return StaticClassName; }

  TTestLamp() {
    AddBody(*this);
    AddPin(pkInput, {-15, 0});
  }
  int Level = 0;
  int Calls = 0;
  void Calculate(EvalResult& result) override {
    ++Calls;
    result.Clear();
    Level = Pin(0)->Value & 1;
  }
};

// Counts the passes of its macro: every pass calculates every device once.
class TPassCounter : public TDevice {
 public:
  int Calls = 0;
  void Calculate(EvalResult& result) override {
    ++Calls;
    result.Clear();
  }
};

template <class T, class... Args>
T* Place(TMacro& macro, TPoint at, Args&&... args) {
  auto device = std::make_unique<T>(std::forward<Args>(args)...);
  device->Move(static_cast<float>(at.X), static_cast<float>(at.Y));
  device->UpdateVertices();
  return static_cast<T*>(macro.AddObject(std::move(device)));
}

// A device of a class the registry knows by name, placed like Place does; none when the name
// does not make a device.
inline TDevice* PlaceNamed(TMacro& macro, const TClassRegistry& classes,
                           const std::string& className, TPoint at) {
  std::unique_ptr<TSerialize> object = classes.Create(className);
  auto* device = dynamic_cast<TDevice*>(object.get());
  if (device == nullptr) return nullptr;
  object.release();
  device->Move(static_cast<float>(at.X), static_cast<float>(at.Y));
  device->UpdateVertices();
  return static_cast<TDevice*>(macro.AddObject(std::unique_ptr<TDevice>(device)));
}

inline TPoint CentreOf(const TGraphicObject& object) {
  return RoundPoint(object.GetCentre());
}

// A straight wire between two free pins or joints of the macro's shown level.
inline TWire* Connect(TMacro& macro, TNetNode& a, TNetNode& b) {
  auto wire = std::make_unique<TWire>();
  wire->AddPoint(CentreOf(a));
  wire->AddPoint(CentreOf(b));
  wire->AttachEnd(&a);
  wire->AttachEnd(&b);
  a.AttachWire(wire.get());
  b.AttachWire(wire.get());
  return static_cast<TWire*>(macro.AddObject(std::move(wire)));
}

inline TSolder* Joint(TMacro& macro, TPoint at) {
  auto joint = std::make_unique<TSolder>();
  joint->Move(static_cast<float>(at.X), static_cast<float>(at.Y));
  joint->UpdateVertices();
  return static_cast<TSolder*>(macro.AddObject(std::move(joint)));
}

// An open root macro, shown.
inline std::unique_ptr<TMacro> Root() {
  auto root = std::make_unique<TMacro>();
  root->Closed = false;
  root->Current = true;
  return root;
}

// One simulation step as the drawing surface makes it.
inline EvalResult Step(TMacro& root) {
  return root.Step();
}

// The lamp's level after each of the next steps, as digits.
inline std::string LampLevels(TMacro& root, const TTestLamp& lamp, int steps) {
  std::string levels;
  for (int i = 0; i < steps; ++i) {
    Step(root);
    levels += std::to_string(lamp.Level);
  }
  return levels;
}

// A closed, embedded sub-macro with n outline pins, each linked to a tag inside with the given
// direction; outline pins take the tag's direction as their kind.
struct TSubMacro {
  TMacro* Macro;
  std::vector<TMacroPin*> Outline;
  std::vector<TTagDevice*> TagsInside;
};

inline TSubMacro AddSubMacro(TMacro& parent, TPoint at, const std::vector<int>& directions) {
  TSubMacro sub;
  auto macro = std::make_unique<TMacro>();
  macro->Embedded = true;
  for (std::size_t i = 0; i < directions.size(); ++i) {
    auto outline = std::make_unique<TMacroPin>();
    outline->Kind = directions[i];
    outline->PlaceAt({-20 + 40 * static_cast<int>(i % 2), -20 + 10 * static_cast<int>(i)});
    sub.Outline.push_back(outline.get());
    macro->AddPin(std::move(outline));

    auto tag = std::make_unique<TTagDevice>();
    tag->Direction = directions[i];
    tag->Move(static_cast<float>(100 * i), 0);
    tag->UpdateVertices();
    TMacroPin::Link(*tag->LinkPin, *sub.Outline.back());
    tag->SetNumber(static_cast<int>(i));
    sub.TagsInside.push_back(tag.get());
    macro->AddObject(std::move(tag));
  }
  macro->Move(static_cast<float>(at.X), static_cast<float>(at.Y));
  macro->UpdateVertices();
  sub.Macro = static_cast<TMacro*>(parent.AddObject(std::move(macro)));
  return sub;
}

// Two enabled tri-state buffers on one net, fed by sources.
struct TContention {
  TTriState* First;
  TTriState* Second;
  explicit TContention(TMacro& level) {
    TTestSource* high = Place<TTestSource>(level, {-200, 0}, 1);
    TTestSource* enable = Place<TTestSource>(level, {-200, 100}, 1);
    First = Place<TTriState>(level, {0, 0});
    Second = Place<TTriState>(level, {0, 100});
    TSolder* data = Joint(level, {-100, 0});
    TSolder* en = Joint(level, {-100, 100});
    Connect(level, *high->Pin(0), *data);
    Connect(level, *data, *First->Pin(0));
    Connect(level, *data, *Second->Pin(0));
    Connect(level, *enable->Pin(0), *en);
    Connect(level, *en, *First->Pin(2));
    Connect(level, *en, *Second->Pin(2));
    Connect(level, *First->Pin(1), *Second->Pin(1));
  }
};

inline const TClassRegistry& CircuitClasses() {
  static const TClassRegistry registry = [] {
    TClassRegistry r;
    RegisterModelClasses(r);
    RegisterCircuitClasses(r);
    r.Register<TTestGate>();
    r.Register<TTestInverter>();
    r.Register<TTestSource>();
    r.Register<TTestLamp>();
    return r;
  }();
  return registry;
}

// The circuit classes and those that the given units of the device library register.
inline TClassRegistry CircuitClassesWith(std::initializer_list<void (*)(TClassRegistry&)> units) {
  TClassRegistry registry = CircuitClasses();
  for (auto registerUnit : units)
    registerUnit(registry);
  return registry;
}

inline constexpr int kCircuitType = 50397;

inline std::string WriteCircuit(const TMacro& macro, int version = 34) {
  std::string out;
  TSerializeWriter writer(out, kCircuitType, version);
  writer.WriteHeader();
  writer.WriteObject(&macro);
  return out;
}

// Suites of the device library pass a registry that knows their classes as well.
inline std::unique_ptr<TMacro> ReadCircuit(const std::string& bytes,
                                           const TClassRegistry& classes = CircuitClasses()) {
  TSerializeReader reader(bytes, kCircuitType, classes);
  reader.ReadHeader();
  TMacro* macro = reader.ReadRoot<TMacro>();
  reader.Finish();
  return reader.TakeRoot(macro);
}

// True when reading the bytes fails with a read error.
inline bool ReadRefused(const std::string& bytes,
                        const TClassRegistry& classes = CircuitClasses()) {
  try {
    ReadCircuit(bytes, classes);
    return false;
  } catch (const EReadError&) {
    return true;
  }
}

}  // namespace velmora::test
