#pragma once

// CircuitGenerator.h: GenerateCircuit and StateOf, random circuits and what they show.
// Random circuits of every kind of device the loop meets (gates, flip-flops, tri-state buses,
// switches, memories, indicators and nested macros with tags of every direction), wired at
// random with feedback, shared buses and unconnected inputs, so that they settle, race and fight;
// and a text of everything a step leaves behind, to compare two runs of the same circuit.

#include <algorithm>
#include <cstdint>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "circuit/cMacro.h"
#include "circuit/cTagDevice.h"
#include "devices/cFlipFlop.h"
#include "devices/cGateDevice.h"
#include "devices/cInteractive.h"
#include "devices/cMemory.h"
#include "devices/cOutput.h"
#include "devices/cinput.h"
#include "support/CircuitTestSupport.h"

namespace velmora::test {

// Everything: every kind of device on every level. Logic: levels of gates, clocked flip-flops,
// indicators and sub-macros with input and output tags, most sub-macros without sources, so that
// most levels are of the kind the loop may leave alone once settled; now and then a device that
// is not (a latch, a tri-state buffer or tag) mixes in. Combinational: what CombinationalRoot
// makes. Settling: no feedback, no switches, one tri-state output to a bus, tags that only carry
// values in or out, and none of the test's own devices, so that the circuit settles unless an RS
// flip-flop is both set and reset, and no net is fought over.
enum class TMix { Everything, Logic, Combinational, Settling };

class TCircuitGenerator {
 public:
  // feedback: the percentage of readers that may read a net driven further on (none when
  // settling).
  explicit TCircuitGenerator(std::uint64_t seed, int feedback = 10, TMix mix = TMix::Everything)
      : state_(seed * 0x9E3779B97F4A7C15ull + 1),
        feedback_(mix == TMix::Settling ? 0 : feedback),
        mix_(mix) {}

  // An open root shown to the user, with `devices` devices on each level and sub-macros nested
  // `depth` levels deep.
  std::unique_ptr<TMacro> Root(int devices, int depth) {
    auto root = std::make_unique<TMacro>();
    root->Closed = false;
    root->Current = true;
    TLevelNets nets;
    Fill(*root, devices, depth, nets);
    Wire(*root, nets);
    return root;
  }

  // A root whose outputs depend on its inputs alone: gates, constants, indicators and sub-macros
  // of input and output tags, each reading only what devices before it drive, so that no net
  // depends on itself; the interactive inputs "I0", "I1", ... and the LEDs "L0", "L1", ... last.
  std::unique_ptr<TMacro> CombinationalRoot(int devices, int depth, int inputs, int leds) {
    mix_ = TMix::Combinational;
    feedback_ = 0;
    auto root = std::make_unique<TMacro>();
    root->Closed = false;
    root->Current = true;
    TLevelNets nets;
    ++device_;
    for (int i = 0; i < inputs; ++i) {
      auto* input = Add<TInteractiveInput>(*root);
      input->SetLabelText("I" + std::to_string(i));
      Drives(nets, input->Pin(0));
    }
    Fill(*root, devices, depth, nets);
    for (int i = 0; i < leds; ++i) {
      ++device_;
      auto* led = Add<TLEDDevice>(*root);
      led->SetLabelText("L" + std::to_string(i));
      Reads(nets, led->Pin(0));
    }
    Wire(*root, nets);
    return root;
  }

 private:
  // The nets of one level before they are wired: a driver with the pins it feeds, and buses of
  // tri-state outputs with the pins that read them. Each device gets the next number: most
  // readers read a net that only devices numbered before theirs drive, so that most circuits
  // settle; a few read any net, and feed back.
  struct TNet {
    std::vector<TPin*> Pins;  // a driven net's driver first
    int Latest = 0;           // the number of the latest device driving it
  };
  struct TReader {
    TPin* Pin;
    int Device;
  };
  struct TLevelNets {
    std::vector<TNet> Driven;
    std::vector<TNet> Buses;
    std::vector<TReader> Readers;
  };

  std::uint32_t Next() {
    state_ ^= state_ >> 12;
    state_ ^= state_ << 25;
    state_ ^= state_ >> 27;
    return static_cast<std::uint32_t>((state_ * 0x2545F4914F6CDD1Dull) >> 32);
  }
  int Below(int n) { return static_cast<int>(Next() % static_cast<std::uint32_t>(n)); }
  bool Chance(int percent) { return Below(100) < percent; }

  TPoint Spot() { return {40 * Below(100), 40 * Below(100)}; }

  template <class T>
  T* Add(TMacro& level, std::unique_ptr<T> device) {
    const TPoint at = Spot();
    device->Move(static_cast<float>(at.X), static_cast<float>(at.Y));
    device->UpdateVertices();
    return static_cast<T*>(level.AddObject(std::move(device)));
  }
  template <class T>
  T* Add(TMacro& level) {
    return Add(level, std::make_unique<T>());
  }

  void Drives(TLevelNets& nets, TPin* pin) { nets.Driven.push_back({{pin}, device_}); }
  void Reads(TLevelNets& nets, TPin* pin) { nets.Readers.push_back({pin, device_}); }
  // A tri-state output joins a bus or starts one.
  void OnBus(TLevelNets& nets, TPin* pin) {
    if (Settling() || nets.Buses.empty() || Chance(90)) nets.Buses.emplace_back();
    TNet& bus =
        Settling()
            ? nets.Buses.back()
            : nets.Buses[static_cast<std::size_t>(Below(static_cast<int>(nets.Buses.size())))];
    bus.Pins.push_back(pin);
    bus.Latest = device_;
  }

  void AddSources(TMacro& level, TLevelNets& nets) {
    ++device_;
    if (Combinational()) {
      Drives(nets, Add<TSupply>(level)->Pin(0));
      Drives(nets, Add<TGround>(level)->Pin(0));
      auto* constant = Add<TInteractiveInput>(level);
      if (Chance(50)) constant->Press();
      Drives(nets, constant->Pin(0));
      return;
    }
    Drives(nets, Add<TClockDevice>(level)->Pin(0));
    auto* pattern = Add<TBitGenerator>(level);
    std::string bits;
    for (int i = 1 + Below(6); i > 0; --i)
      bits += Chance(50) ? '1' : '0';
    pattern->SetSequence(bits);
    Drives(nets, pattern->Pin(0));
    if (Chance(50)) Drives(nets, Add<TSupply>(level)->Pin(0));
    if (Chance(50)) Drives(nets, Add<TGround>(level)->Pin(0));
    auto* input = Add<TInteractiveInput>(level);
    if (Chance(50)) input->Press();
    input->PulseMode = Chance(50);
    Drives(nets, input->Pin(0));
  }

  std::unique_ptr<TGateDevice> RandomGate() {
    static const std::function<std::unique_ptr<TGateDevice>()> kMakers[] = {
        [] { return std::make_unique<TNotGate>(); },
        [] { return std::make_unique<T2AndGate>(); },
        [] { return std::make_unique<T3AndGate>(); },
        [] { return std::make_unique<T4AndGate>(); },
        [] { return std::make_unique<T2NandGate>(); },
        [] { return std::make_unique<T3NandGate>(); },
        [] { return std::make_unique<T4NandGate>(); },
        [] { return std::make_unique<T2OrGate>(); },
        [] { return std::make_unique<T3OrGate>(); },
        [] { return std::make_unique<T4OrGate>(); },
        [] { return std::make_unique<T2NorGate>(); },
        [] { return std::make_unique<T3NorGate>(); },
        [] { return std::make_unique<T4NorGate>(); },
        [] { return std::make_unique<T2XorGate>(); },
        [] { return std::make_unique<T2XnorGate>(); },
    };
    return kMakers[Below(static_cast<int>(std::size(kMakers)))]();
  }

  // Outputs drive nets of their own; tri-state outputs join buses; the rest read.
  void Sort(TDevice& device, TLevelNets& nets) {
    ++device_;
    for (int i = 0; i < device.PinCount(); ++i) {
      TPin* pin = device.Pin(i);
      if (pin->Kind == pkOutput) {
        Drives(nets, pin);
      } else if (pin->Kind == pkTriState) {
        OnBus(nets, pin);
      } else {
        Reads(nets, pin);
      }
    }
  }

  void AddLogicDevice(TMacro& level, int depth, TLevelNets& nets) {
    const int pick = Below(100);
    if (pick < 58) {
      Sort(*Add(level, RandomGate()), nets);
    } else if (pick < 66) {
      Sort(*Add<TDFlipFlop>(level), nets);
    } else if (pick < 74) {
      Sort(*Add<TJKFlipFlop>(level), nets);
    } else if (pick < 76) {
      Sort(*Add<TRSFlipFlop>(level), nets);
    } else if (pick < 78) {
      Sort(*Add<TTriState>(level), nets);
    } else if (pick < 86) {
      Sort(*Add<TLEDDevice>(level), nets);
    } else if (depth > 0) {
      AddSubMacro(level, depth - 1, nets);
    } else {
      Sort(*Add(level, RandomGate()), nets);
    }
  }

  void AddDevice(TMacro& level, int depth, TLevelNets& nets) {
    if (mix_ == TMix::Logic) {
      AddLogicDevice(level, depth, nets);
      return;
    }
    const int pick = Below(100);
    if (Combinational()) {
      if (pick < 80 || depth == 0) {
        Sort(*Add(level, RandomGate()), nets);
      } else if (pick < 88) {
        Sort(*Add<TLEDDevice>(level), nets);
      } else {
        AddSubMacro(level, depth - 1, nets);
      }
      return;
    }
    if (pick < 50) {
      Sort(*Add(level, RandomGate()), nets);
    } else if (pick < 56) {
      Sort(*Add<TDFlipFlop>(level), nets);
    } else if (pick < 62) {
      Sort(*Add<TJKFlipFlop>(level), nets);
    } else if (pick < 65) {
      Sort(*Add<TRSFlipFlop>(level), nets);
    } else if (pick < 76) {
      Sort(*Add<TTriState>(level), nets);
    } else if (pick < 79 && Settling()) {
      Sort(*Add(level, RandomGate()), nets);
    } else if (pick < 79) {
      auto* contact = Add<TInteractiveSwitch>(level);
      contact->ContactClosed = Chance(50);
      Sort(*contact, nets);
    } else if (pick < 81) {
      auto memory = std::make_unique<TMemoryDevice>();
      memory->SetSize(Chance(70), 4, 2);
      for (int word = 0; word < 16; ++word)
        memory->WriteWord(word, static_cast<std::uint16_t>(Below(4)));
      Sort(*Add(level, std::move(memory)), nets);
    } else if (pick < 90) {
      Sort(*Add<TLEDDevice>(level), nets);
    } else if (pick < 93) {
      auto display = std::make_unique<TNumericDevice>();
      display->SetLineCount(2);
      Sort(*Add(level, std::move(display)), nets);
    } else if (depth > 0) {
      AddSubMacro(level, depth - 1, nets);
    } else {
      Sort(*Add(level, RandomGate()), nets);
    }
  }

  // A closed sub-macro: each outline pin is linked to a tag inside of its direction, and both
  // sides are wired like any other pin of their level.
  void AddSubMacro(TMacro& parent, int depth, TLevelNets& outer) {
    auto macro = std::make_unique<TMacro>();
    macro->Embedded = true;
    const int outside = ++device_;
    TLevelNets inner;
    std::vector<TPin*> outputTags;  // read after the inner devices, when combinational
    for (int i = 1 + Below(4); i > 0; --i) {
      const bool carriesValues =
          Combinational() || Settling() || (mix_ == TMix::Logic && Below(20) != 0);
      const int direction = carriesValues ? 1 + Below(2) : 1 + Below(3);
      auto* tag = Add<TTagDevice>(*macro);
      tag->Direction = direction;
      auto outline = std::make_unique<TMacroPin>();
      outline->Kind = direction;
      outline->PlaceAt({-20, 10 * i});
      TMacroPin::Link(*tag->LinkPin, *outline);
      TPin* outerPin = outline.get();
      macro->AddPin(std::move(outline));
      TPin* inside = tag->GetPin();
      switch (direction) {
        case TTagDevice::tdInput:
          Drives(inner, inside);
          Outside(outside, [&] { Reads(outer, outerPin); });
          break;
        case TTagDevice::tdOutput:
          if (Combinational()) {
            outputTags.push_back(inside);
          } else {
            Reads(inner, inside);
          }
          Outside(outside, [&] { Drives(outer, outerPin); });
          break;
        default:
          OnBus(inner, inside);
          Outside(outside, [&] { OnBus(outer, outerPin); });
          break;
      }
    }
    if (mix_ == TMix::Logic) {
      FillLogic(*macro, 6 + Below(10), depth, inner);
    } else {
      Fill(*macro, 6 + Below(10), depth, inner);
    }
    ++device_;
    for (TPin* inside : outputTags)
      Reads(inner, inside);
    Wire(*macro, inner);
    Add(parent, std::move(macro));
  }

  // A sub-macro level of the logic mix: a third of them with sources, none with a pass counter.
  void FillLogic(TMacro& level, int devices, int depth, TLevelNets& nets) {
    if (Chance(30)) AddSources(level, nets);
    for (int i = 0; i < devices; ++i)
      AddDevice(level, depth, nets);
  }

  // Registers a pin of the sub-macro numbered `number` on the outer level.
  template <class F>
  void Outside(int number, F registerPin) {
    const int inner = device_;
    device_ = number;
    registerPin();
    device_ = inner;
  }

  void Fill(TMacro& level, int devices, int depth, TLevelNets& nets) {
    AddSources(level, nets);
    for (int i = 0; i < devices; ++i) {
      AddDevice(level, depth, nets);
      if (i == devices / 2 && !Combinational() && !Settling()) Add<TPassCounter>(level);
    }
  }

  // Every reader joins a driven net or a bus, or stays unconnected; a bus may get a gate output
  // too. Each net is then drawn as a chain of joints from its first pin to the others.
  void Wire(TMacro& level, TLevelNets& nets) {
    for (const TReader& reader : nets.Readers) {
      const bool back = Chance(feedback_);
      auto pickFrom = [&](std::vector<TNet>& from) -> TNet* {
        std::vector<TNet*> choices;
        for (TNet& net : from) {
          if (back || net.Latest < reader.Device) choices.push_back(&net);
        }
        if (choices.empty()) return nullptr;
        // Combinational circuits read mostly the latest nets, to be deep rather than constant.
        const int recent = std::min(static_cast<int>(choices.size()), 6);
        if (Combinational() && Chance(60))
          return choices[choices.size() - 1 - static_cast<std::size_t>(Below(recent))];
        return choices[static_cast<std::size_t>(Below(static_cast<int>(choices.size())))];
      };
      if (Combinational()) {
        if (TNet* net = pickFrom(nets.Driven)) net->Pins.push_back(reader.Pin);
        continue;
      }
      const int pick = Below(100);
      TNet* net = pick < 70 ? pickFrom(nets.Driven) : pick < 88 ? pickFrom(nets.Buses) : nullptr;
      if (net != nullptr) net->Pins.push_back(reader.Pin);
    }
    for (TNet& bus : nets.Buses) {
      if (!Settling() && Chance(5) && !nets.Driven.empty()) {
        TNet& net =
            nets.Driven[static_cast<std::size_t>(Below(static_cast<int>(nets.Driven.size())))];
        if (net.Pins.size() == 1) {
          bus.Pins.push_back(net.Pins.front());
          net.Pins.clear();
        }
      }
      Chain(level, bus.Pins);
    }
    for (const TNet& net : nets.Driven)
      Chain(level, net.Pins);
  }

  void Chain(TMacro& level, const std::vector<TPin*>& pins) {
    if (pins.size() < 2) return;
    TNetNode* feed = pins[0];
    for (std::size_t i = 1; i + 1 < pins.size(); ++i) {
      auto* joint = Add<TSolder>(level);
      Connect(level, *feed, *joint);
      Connect(level, *joint, *pins[i]);
      feed = joint;
    }
    Connect(level, *feed, *pins.back());
  }

  static void Connect(TMacro& level, TNetNode& a, TNetNode& b) {
    auto wire = std::make_unique<TWire>();
    wire->AddPoint(RoundPoint(a.GetCentre()));
    wire->AddPoint(RoundPoint(b.GetCentre()));
    wire->AttachEnd(&a);
    wire->AttachEnd(&b);
    a.AttachWire(wire.get());
    b.AttachWire(wire.get());
    level.AddObject(std::move(wire));
  }

  std::uint64_t state_;
  int feedback_;
  bool Combinational() const { return mix_ == TMix::Combinational; }
  bool Settling() const { return mix_ == TMix::Settling; }

  TMix mix_;
  int device_ = 0;  // the number of the device being added
};

// Everything a step leaves behind that a user or a device can see: the result, the passes of
// every level, and every pin's value and driver and every wire's value, level by level.
class TStateText {
 public:
  explicit TStateText(const TMacro& root) { Number(root); }

  std::string Of(const TMacro& root, const EvalResult& result) const {
    std::string text = std::to_string(result.Changed) + std::to_string(result.BusContention) +
                       std::to_string(result.RaceCondition) + " " + Name(result.Source) + "\n";
    Level(root, text);
    return text;
  }

 private:
  void Number(const TMacro& level) {
    for (const TGraphicList* list :
         {level.Devices.get(), level.Tags.get(), level.Inputs.get(), level.Outputs.get()}) {
      for (const TSerialize* item : *list->Items) {
        const auto* device = dynamic_cast<const TDevice*>(item);
        if (device == nullptr) continue;
        const int number = static_cast<int>(numbers_.size());
        numbers_[device] = number;
        if (const auto* macro = dynamic_cast<const TMacro*>(device)) Number(*macro);
      }
    }
  }

  std::string Name(const TDevice* device) const {
    if (device == nullptr) return "-";
    auto found = numbers_.find(device);
    return found != numbers_.end() ? std::to_string(found->second) : "?";
  }

  void Level(const TMacro& level, std::string& text) const {
    for (const TGraphicList* list :
         {level.Devices.get(), level.Tags.get(), level.Inputs.get(), level.Outputs.get()}) {
      for (const TSerialize* item : *list->Items) {
        const auto* device = dynamic_cast<const TDevice*>(item);
        if (device == nullptr) continue;
        text += Name(device) + ":";
        for (int i = 0; i < device->PinCount(); ++i) {
          const TPin* pin = device->Pin(i);
          text += " " + std::to_string(pin->Value) + "/" + Name(pin->Driver);
        }
        if (const auto* counter = dynamic_cast<const TPassCounter*>(device)) {
          text += " passes " + std::to_string(counter->Calls);
        }
        if (const auto* led = dynamic_cast<const TLEDDevice*>(device)) {
          text += " level " + std::to_string(led->Level);
        }
        text += device->Contention ? " fight\n" : "\n";
        if (const auto* macro = dynamic_cast<const TMacro*>(device)) Level(*macro, text);
      }
    }
    text += "wires:";
    for (const TSerialize* item : *level.Wires->Items)
      text += " " + std::to_string(static_cast<const TWire*>(item)->Value);
    text += "\n";
  }

  std::map<const TDevice*, int> numbers_;
};

}  // namespace velmora::test
