#pragma once

// cSignals.h: TNamedDevice and TSignal, the named devices and their values.
// Naming the devices of a circuit's root level and reading what each shows, for velmora-cli.

#include <array>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "circuit/cMacro.h"

namespace velmora {

// A name the circuit lacks, or whose device is of the wrong kind for what is asked of it: the
// circuit's fault rather than the command line's.
class ESignal : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct TNamedDevice {
  std::string Name;  // its label, or its class and 1-based position in its list ("TLEDDevice#2")
  TDevice* Device;
};

// The devices of the level's Devices, Inputs and Outputs lists, in that order.
std::vector<TNamedDevice> NameDevices(const TMacro& level);
// The device of that name, given in UTF-8 as on the command line; ESignal when none or more
// than one has it.
const TNamedDevice& FindNamed(const std::vector<TNamedDevice>& devices, const std::string& name);
// The name of a device of the level, or "none".
std::string NameOf(const std::vector<TNamedDevice>& devices, const TDevice* device);

// Sets an interactive input (1 high, 0 low) or an interactive switch (1 closed, 0 open) as the
// user would; a value other than 0 or 1 is a usage error, a device of another kind ESignal.
void ApplySetting(TDevice& device, const std::string& name, const std::string& value);

// What a reported device shows at one step, as bits: one for an input or an LED, the segments a
// to g, or a numeric display's lines from pin 0. Copied without allocating, so a run can keep it
// at every step and make text of it only for the steps it prints.
using TSignalState = std::array<std::uint8_t, 16>;

// A reported device: an input device, an LED, a 7-segment LED or a numeric display.
class TSignal {
 public:
  TSignal(std::string name, const TDevice& device);  // ESignal for other devices

  const std::string& Name() const { return name_; }
  const TDevice& Device() const { return *device_; }
  TSignalState State() const;
  // What the device shows now, or showed in a kept state: a bit, seven segment bits a to g, or
  // the display's text.
  std::string Value() const { return ValueOf(State()); }
  std::string ValueOf(const TSignalState& state) const;
  // Whether a text could be what the device shows: bits of the right number, or any text of a
  // numeric display.
  bool CouldShow(std::string_view value) const;
  // The number of characters of the widest value it can show.
  std::size_t WidestValue() const;
  // For a value change dump: the number of bits, and the bits now, most significant first.
  int Width() const;
  std::string Bits() const { return BitsOf(State()); }
  std::string BitsOf(const TSignalState& state) const;

 private:
  enum TKind { skInput, skLed, skSegments, skNumeric };
  std::string name_;
  const TDevice* device_;
  TKind kind_;
};

// The signals to report: the names given, in order, or else every input device and then every
// output device of the level, in list order.
std::vector<TSignal> ReportedSignals(const TMacro& level, const std::vector<TNamedDevice>& devices,
                                     bool namesGiven, const std::vector<std::string>& names);

}  // namespace velmora
