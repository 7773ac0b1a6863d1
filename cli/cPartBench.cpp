/*
 * Builds a small circuit around a library part so that vectors naming its pins can drive and
 * observe it. PinBinding reads the pin number out of a signal name, and PartBench uses it to wire
 * an input device or an LED, labelled with that same name, to each pin named. The labels are what
 * later ties the vectors to the devices.
 */
#include "cli/cPartBench.h"

#include <algorithm>
#include <charconv>
#include <set>

#include "cli/cText.h"
#include "devices/cInteractive.h"
#include "devices/cOutput.h"

namespace velmora {

namespace {

// A wire straight from one pin to the other: the bench is never drawn, only evaluated.
void Connect(TMacro& level, TPin& from, TPin& to) {
  // Wire and pins must refer to each other, so both directions are attached. This happens before
  // the move, after which wire.get() would be null.
  auto wire = std::make_unique<TWire>();
  wire->AddPoint(RoundPoint(from.GetCentre()));
  wire->AddPoint(RoundPoint(to.GetCentre()));
  wire->AttachEnd(&from);
  wire->AttachEnd(&to);
  from.AttachWire(wire.get());
  to.AttachWire(wire.get());
  level.AddObject(std::move(wire));
}

// T must derive from TDevice. The level owns the new device; the reference returned is only
// borrowed.
template <class T>
TDevice& AddLabelled(TMacro& level, const std::string& label) {
  auto device = std::make_unique<T>();
  device->SetLabelText(label);
  return static_cast<TDevice&>(*level.AddObject(std::move(device)));
}

}  // namespace

std::optional<int> PinBinding(const std::string& name) {
  // The last colon counts, so "A:B:5" binds pin 5, while ":5" has no name before the colon and
  // binds none.
  const std::size_t colon = name.rfind(':');
  if (colon == std::string::npos || colon == 0) return std::nullopt;
  int number = 0;
  const char* first = name.data() + colon + 1;
  const char* last = name.data() + name.size();
  auto [end, error] = std::from_chars(first, last, number);
  // The digits must reach the end of the name: "Q:5x", "Q:" and a number too large for int bind
  // nothing. "Q:0" and "Q:-1" do pass; PartBench rejects them by range.
  if (error != std::errc() || end != last || first == last) return std::nullopt;
  return number;
}

// One such name is enough here, whereas PartBench then demands a pin from every name.
bool NamesPins(const TVectorFile& vectors) {
  return std::any_of(vectors.Names.begin(), vectors.Names.end(),
                     [](const std::string& name) { return PinBinding(name).has_value(); });
}

std::unique_ptr<TMacro> PartBench(std::unique_ptr<TMacro> part, const TVectorFile& vectors) {
  auto bench = std::make_unique<TMacro>();
  bench->Closed = false;
  bench->Current = true;
  // Set before the part is moved into the bench; from then on it is reached through placed.
  part->Embedded = true;
  part->Closed = true;
  part->Current = false;
  auto& placed = static_cast<TMacro&>(*bench->AddObject(std::move(part)));

  std::set<int> named;
  for (const std::string& name : vectors.Names) {
    const std::optional<int> number = PinBinding(name);
    if (!number) {
      throw EVectorSignal(vectors.HeaderLine,
                          "'" + name + "' names no pin; a part's signals are NAME:PIN");
    }
    if (*number < 1 || *number > placed.PinCount()) {
      throw EVectorSignal(vectors.HeaderLine, "the part has no pin " + std::to_string(*number));
    }
    // The set holds numbers, not names, so "A:3" and "B:3" clash too.
    if (!named.insert(*number).second) {
      throw EVectorSyntax(vectors.HeaderLine, "pin " + std::to_string(*number) + " is named twice");
    }
    // Names count pins from 1 and Pin counts from 0: "Q:5" is Pin(4).
    TPin& pin = *placed.Pin(*number - 1);
    // Labels are Windows-1252, as every text of a circuit; names are looked up so converted.
    const std::string label = Win1252FromUtf8(name);
    switch (pin.Kind) {
      case pkInput:
        Connect(*bench, *AddLabelled<TInteractiveInput>(*bench, label).Pin(0), pin);
        break;
      case pkOutput:
      case pkTriState:
        Connect(*bench, pin, *AddLabelled<TLEDDevice>(*bench, label).Pin(0));
        break;
      default:
        throw EVectorSignal(vectors.HeaderLine, "pin " + std::to_string(*number) +
                                                    " is neither an input nor an output");
    }
  }
  return bench;
}

}  // namespace velmora
