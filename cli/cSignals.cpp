/*
 * Gives the devices of a level names and turns what they show into bits or text. NameDevices
 * builds the list that FindNamed, NameOf and ReportedSignals search, and a TSignal wraps one
 * device found there. A signal's reading has two stages: State copies the raw bits, and ValueOf or
 * BitsOf makes text of them later. Devices are held by pointer throughout, so the circuit must
 * outlive the lists and signals.
 */
#include "cli/cSignals.h"

#include <algorithm>
#include <cstdint>

#include "analysis/cLevelFunction.h"
#include "cli/cCliOptions.h"
#include "cli/cText.h"
#include "devices/cOutput.h"

namespace velmora {

std::vector<TNamedDevice> NameDevices(const TMacro& level) {
  std::vector<TNamedDevice> named;
  for (const TGraphicList* list : {level.Devices.get(), level.Inputs.get(), level.Outputs.get()}) {
    for (int i = 0; i < list->Count(); ++i) {
      auto* device = dynamic_cast<TDevice*>(list->Item(i));
      if (device == nullptr) continue;  // annotations have no name
      auto* text = dynamic_cast<TTextDevice*>(device);
      std::string name = text != nullptr ? text->GetLabelText() : std::string();
      // The number is the position in this list, with skipped annotations counted: an unlabelled
      // LED that is the third item becomes "TLEDDevice#3".
      if (name.empty()) name = std::string(device->ClassName()) + "#" + std::to_string(i + 1);
      named.push_back({std::move(name), device});
    }
  }
  return named;
}

// The reference returned points into devices, so that vector must stay alive and unchanged while
// it is used.
const TNamedDevice& FindNamed(const std::vector<TNamedDevice>& devices, const std::string& name) {
  const std::string label = Win1252FromUtf8(name);
  const TNamedDevice* found = nullptr;
  for (const TNamedDevice& each : devices) {
    if (each.Name != label) continue;
    // The search goes on after a match to find duplicates; a shared label is thus an error only
    // when someone asks for it.
    if (found != nullptr) throw ESignal("two devices are named '" + name + "'");
    found = &each;
  }
  if (found == nullptr) throw ESignal("no device is named '" + name + "'");
  return *found;
}

std::string NameOf(const std::vector<TNamedDevice>& devices, const TDevice* device) {
  for (const TNamedDevice& each : devices) {
    if (each.Device == device) return each.Name;
  }
  return "none";
}

// The value is checked first, so a bad value is a usage error whatever the device is.
void ApplySetting(TDevice& device, const std::string& name, const std::string& value) {
  if (value != "0" && value != "1") {
    throw EUsage("--set " + name + " takes 0 or 1, not '" + value + "'");
  }
  if (!SetInputLevel(device, value == "1")) {
    throw ESignal("'" + name + "' is neither an interactive input nor a switch");
  }
}

// Settles the kind once by dynamic_cast; the other methods choose their static_cast by kind_
// alone, so the two must stay in step.
TSignal::TSignal(std::string name, const TDevice& device)
    : name_(std::move(name)), device_(&device) {
  if (dynamic_cast<const TInputDevice*>(&device) != nullptr) {
    kind_ = skInput;
  } else if (dynamic_cast<const TLEDDevice*>(&device) != nullptr) {
    kind_ = skLed;
  } else if (dynamic_cast<const TLEDSegmentDevice*>(&device) != nullptr) {
    kind_ = skSegments;
  } else if (dynamic_cast<const TNumericDevice*>(&device) != nullptr) {
    kind_ = skNumeric;
  } else {
    throw ESignal("'" + Utf8FromWin1252(name_) +
                  "' is neither an input device nor an output device");
  }
}

// A 7-segment LED accepts "1111110" but not "111" or "111111x"; for a numeric display only empty
// text is ruled out.
bool TSignal::CouldShow(std::string_view value) const {
  if (kind_ == skNumeric) return !value.empty();
  return static_cast<int>(value.size()) == Width() &&
         value.find_first_not_of("01") == std::string_view::npos;
}

TSignalState TSignal::State() const {
  // Zeroed first, so entries beyond the device's own bits are 0.
  TSignalState state{};
  switch (kind_) {
    case skInput:
      state[0] = device_->Pin(0)->Value & 1;
      break;
    case skLed:
      state[0] = static_cast<const TLEDDevice*>(device_)->Level & 1;
      break;
    case skSegments:
      std::ranges::copy(static_cast<const TLEDSegmentDevice*>(device_)->Segments, state.begin());
      break;
    case skNumeric:
      // The whole Bits array is copied, not just the lines in use, so the state needs room for the
      // largest display.
      static_assert(TNumericDevice::MaxLines <= std::tuple_size_v<TSignalState>);
      std::ranges::copy(static_cast<const TNumericDevice*>(device_)->Bits, state.begin());
      break;
  }
  return state;
}

std::string TSignal::ValueOf(const TSignalState& state) const {
  if (kind_ != skNumeric) return BitsOf(state);
  // Only the bits come from the kept state; the line count and format are read from the display as
  // it is now.
  const auto* display = static_cast<const TNumericDevice*>(device_);
  return NumericText(std::span(state).first(static_cast<std::size_t>(display->LineCount)),
                     display->DisplayFormat);
}

int TSignal::Width() const {
  switch (kind_) {
    case skSegments:
      return TLEDSegmentDevice::SegmentCount;
    case skNumeric:
      return static_cast<const TNumericDevice*>(device_)->LineCount;
    default:
      return 1;
  }
}

std::size_t TSignal::WidestValue() const {
  if (kind_ != skNumeric) return static_cast<std::size_t>(Width());
  // The most negative number in two's complement, or all lines high, is the longest text.
  const auto* display = static_cast<const TNumericDevice*>(device_);
  // A negative line count is taken as 0, since converted to size_t it would ask for a huge vector.
  std::vector<std::uint8_t> bits(static_cast<std::size_t>(std::max(display->LineCount, 0)), 1);
  const std::size_t allHigh = NumericText(bits, display->DisplayFormat).size();
  std::fill(bits.begin(), bits.end(), 0);
  // The last line is the most significant. Four lines are tried as 1111 and 1000, which read 15
  // unsigned and -8 in two's complement. With no lines there is no back() to set.
  if (!bits.empty()) bits.back() = 1;
  return std::max(allHigh, NumericText(bits, display->DisplayFormat).size());
}

std::string TSignal::BitsOf(const TSignalState& state) const {
  // The lines of a numeric display most significant first; segments a to g in order.
  const auto count = static_cast<std::size_t>(Width());
  std::string bits(count, '0');
  for (std::size_t i = 0; i < count; ++i) {
    // With four lines and only pin 0 high, the state 1, 0, 0, 0 becomes "0001".
    if (state[kind_ == skNumeric ? count - 1 - i : i]) bits[i] = '1';
  }
  return bits;
}

std::vector<TSignal> ReportedSignals(const TMacro& level, const std::vector<TNamedDevice>& devices,
                                     bool namesGiven, const std::vector<std::string>& names) {
  std::vector<TSignal> signals;
  if (namesGiven) {
    // Names keep their order and may repeat; an empty list gives no signals rather than the
    // defaults.
    for (const std::string& name : names) {
      const TNamedDevice& named = FindNamed(devices, name);
      signals.emplace_back(named.Name, *named.Device);
    }
    return signals;
  }
  // The outer loop puts inputs before outputs. Devices found only in the level's Devices list
  // match neither and are left out.
  for (const TGraphicList* list : {level.Inputs.get(), level.Outputs.get()}) {
    for (const TNamedDevice& each : devices) {
      if (list->Items->IndexOf(each.Device) >= 0) signals.emplace_back(each.Name, *each.Device);
    }
  }
  return signals;
}

}  // namespace velmora
