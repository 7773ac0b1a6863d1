// Feeds arbitrary bytes to the test-vector reader as a vector file, then runs what it read with
// every report: on a small circuit made here, or, when the header names pins, on a bench around a
// part of one inverter. A small budget of steps keeps each run short. What the reports print
// must be fit for a terminal, and the JUnit report UTF-8.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>

#include "circuit/cTagDevice.h"
#include "cli/cPartBench.h"
#include "cli/cSignals.h"
#include "cli/cText.h"
#include "cli/cVectorTest.h"
#include "devices/cGateDevice.h"
#include "devices/cInteractive.h"
#include "devices/cOutput.h"
#include "devices/cinput.h"
#include "examples/cExamples.h"

namespace velmora {
namespace {

constexpr std::int64_t kStepBudget = 16;

// Two inputs, a switch and a clock, and every kind of output: LEDs, a numeric display and a
// 7-segment LED. (A bus contention is left out: it makes a step some twenty times as long.)
std::unique_ptr<TMacro> MakeCircuit() {
  auto root = std::make_unique<TMacro>();
  root->Closed = false;
  root->Current = true;
  TCircuitBuilder build(*root);
  auto* nand = build.Add<T2NandGate>({200, 100});
  build.Wire(*build.AddLabelled<TInteractiveInput>({40, 100}, "A")->Pin(0), *nand->Pin(2));
  build.Wire(*build.AddLabelled<TInteractiveInput>({40, 200}, "B")->Pin(0), *nand->Pin(1));
  build.Wire(*nand->Pin(0), *build.AddLabelled<TLEDDevice>({400, 100}, "Y")->Pin(0));
  auto* contact = build.AddLabelled<TInteractiveSwitch>({200, 300}, "S");
  build.Wire(*build.AddLabelled<TClockDevice>({40, 300}, "clock")->Pin(0), *contact->Pin(0));
  build.Wire(*contact->Pin(1), *build.AddLabelled<TLEDDevice>({400, 300}, "P")->Pin(0));
  build.AddLabelled<TNumericDevice>({400, 400}, "count");
  build.AddLabelled<TLEDSegmentDevice>({400, 500}, "seg");
  return root;
}

// The circuit, made once, as making it afresh would take longer than most runs; each run finds
// it as it was made, with every input low and every switch open.
TMacro& Circuit() {
  static const std::unique_ptr<TMacro> root = MakeCircuit();
  static const std::vector<TNamedDevice> settable = [] {
    std::vector<TNamedDevice> devices = NameDevices(*root);
    std::erase_if(devices, [](const TNamedDevice& each) {
      return dynamic_cast<TInteractiveInput*>(each.Device) == nullptr &&
             dynamic_cast<TInteractiveSwitch*>(each.Device) == nullptr;
    });
    return devices;
  }();
  for (const TNamedDevice& each : settable)
    ApplySetting(*each.Device, each.Name, "0");
  return *root;
}

// A part of one inverter, its input on pin 1 and its output on pin 2. It is made for each input,
// as a bench takes the part it is given; a part of the library, with its outline drawn, would
// take longer to make than most runs.
std::unique_ptr<TMacro> Part() {
  auto part = std::make_unique<TMacro>();
  TCircuitBuilder build(*part);
  auto* inverter = build.Add<TNotGate>({100, 0});
  for (const bool input : {true, false}) {
    auto outline = std::make_unique<TMacroPin>();
    outline->Kind = input ? pkInput : pkOutput;
    outline->PlaceAt({input ? -20 : 220, 0});
    auto* tag = build.Add<TTagDevice>({input ? 0 : 200, 0});
    tag->Direction = input ? TTagDevice::tdInput : TTagDevice::tdOutput;
    TMacroPin::Link(*tag->LinkPin, *outline);
    tag->SetNumber(input ? 1 : 2);
    part->AddPin(std::move(outline));
    if (input) {
      build.Wire(*tag->GetPin(), *inverter->Pin(1));
    } else {
      build.Wire(*inverter->Pin(0), *tag->GetPin());
    }
  }
  return part;
}

// Whether text is UTF-8 with no control character but line breaks; for a terminal, with no DEL
// and no C1 control either.
bool Clean(std::string_view text, bool terminal) {
  for (std::size_t i = 0; i < text.size();) {
    const TDecoded decoded = DecodeUtf8(text, i);
    const char32_t c = decoded.CodePoint;
    if (!decoded.Valid || (c < 0x20 && c != '\n') || (terminal && c >= 0x7F && c < 0xA0)) {
      return false;
    }
    i += decoded.Length;
  }
  return true;
}

}  // namespace
}  // namespace velmora

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace velmora;
  try {
    const TVectorFile vectors = ReadVectors(std::string(reinterpret_cast<const char*>(data), size));
    const std::unique_ptr<TMacro> bench = NamesPins(vectors) ? PartBench(Part(), vectors) : nullptr;
    TMacro& root = bench ? *bench : Circuit();
    std::ostringstream out;
    TTextReport text(out);
    TTapReport tap(out);
    TJUnitReport junit;
    RunVectors(root, vectors, {&text, &tap, &junit}, kStepBudget);
    if (!Clean(out.str(), true) || !Clean(junit.Xml("fuzz.vec"), false)) std::abort();
  } catch (const EVectorSyntax& e) {
    // Every refusal of a vector file is one; anything else is a fault the fuzzer reports. The
    // message reaches a terminal.
    if (!Clean(TerminalUtf8(e.what()), true)) std::abort();
  }
  return 0;
}
