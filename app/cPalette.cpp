#include "app/cPalette.h"

#include "circuit/cTagDevice.h"
#include "devices/cFlipFlop.h"
#include "devices/cGText.h"
#include "devices/cGateDevice.h"
#include "devices/cInteractive.h"
#include "devices/cMemory.h"
#include "devices/cOutput.h"
#include "devices/cinput.h"

namespace velmora {

namespace {

template <class T>
std::unique_ptr<TGraphicObject> Create() {
  return std::make_unique<T>();
}

std::unique_ptr<TGraphicObject> AnnotationPicture() {
  auto text = std::make_unique<TGraphicText>();
  text->SetText("Ab");
  text->SetSize(12);
  text->SetBold(true);
  return text;
}

constexpr TPaletteTool kTools[] = {
    {"SpeedORGate", "OR Gate", "OR Gate: its output is 1 when any input is 1.", Create<T2OrGate>},
    {"SpeedNORGate", "NOR Gate", "NOR Gate: its output is 1 only when every input is 0.",
     Create<T2NorGate>},
    {"SpeedXORGate", "XOR Gate",
     "XOR Gate: its output is 1 when an odd number of its inputs are 1.", Create<T2XorGate>},
    {"SpeedXNORGate", "XNOR Gate",
     "XNOR Gate: its output is 1 when an even number of its inputs are 1.", Create<T2XnorGate>},
    {"SpeedNOTGate", "NOT Gate", "NOT Gate: its output is the opposite of its input.",
     Create<TNotGate>},
    {"SpeedANDGate", "AND Gate", "AND Gate: its output is 1 only when every input is 1.",
     Create<T2AndGate>},
    {"SpeedNANDGate", "NAND Gate", "NAND Gate: its output is 0 only when every input is 1.",
     Create<T2NandGate>},
    {"SpeedTriState", "Tri-State Device",
     "Tri-State Device: passes its input on while enabled and lets go of the line otherwise, so "
     "that several can share a bus.",
     Create<TTriState>},
    {"SpeedRSFlipFlop", "RS Flip Flop",
     "RS Flip Flop: a stored bit that S sets to 1 and R resets to 0.", Create<TRSFlipFlop>, false,
     nullptr, "RS"},
    {"SpeedJKFlipFlop", "JK Flip Flop",
     "JK Flip Flop: at each clock edge J sets, K resets, and both together toggle the stored bit.",
     Create<TJKFlipFlop>, false, nullptr, "JK"},
    {"SpeedDFlipFlop", "D Flip Flop", "D Flip Flop: stores its D input at each clock edge.",
     Create<TDFlipFlop>, false, nullptr, "D"},
    {"SpeedMemoryDevice", "Memory Device",
     "Memory Device: a RAM or ROM of the size you choose, whose words you can edit.",
     Create<TMemoryDevice>},
    {"SpeedSwitch", "Switch",
     "Switch: a contact that joins its two pins when closed; to feed a value into a circuit use an "
     "Interactive Input.",
     Create<TInteractiveSwitch>},
    {"SpeedTag", "Tag Device",
     "Tag Device: inside a macro, carries a line to or from a pin of the macro's outline.",
     Create<TTagDevice>},
    {"SpeedBitGenerator", "Sequence Generator",
     "Sequence Generator: plays a pattern of bits you write, one bit per clock cycle.",
     Create<TBitGenerator>, true},
    {"SpeedClock", "Clock",
     "Clock: an output that goes 1 and 0 in turn while the circuit runs, to time it.",
     Create<TClockDevice>, true},
    {"SpeedPresetSwitch", "Interactive Input",
     "Interactive Input: a 0 or 1 you flip with the hand (Object Interaction) while the circuit "
     "runs.",
     Create<TInteractiveInput>},
    {"SpeedNegative", "Ground", "Ground: a constant 0.", Create<TGround>},
    {"SpeedPositive", "Vcc", "Vcc: a constant 1.", Create<TSupply>},
    {"SpeedLED", "LED", "LED: lights when its input is 1.", Create<TLEDDevice>},
    {"Speed7SegmentLED", "7 Segment LED",
     "7 Segment LED: a digit whose seven segments light from seven inputs.",
     Create<TLEDSegmentDevice>},
    {"SpeedNumericDevice", "Numeric Output",
     "Numeric Output: shows 2 to 16 input lines as one binary, decimal or hexadecimal number.",
     Create<TNumericDevice>},
    {"SpeedAnnotation", "Annotation",
     "Annotation: a note of text on the canvas that takes no part in the circuit.",
     Create<TGraphicText>, false, AnnotationPicture},
    {"SpeedWireTool", "Wiring Tool",
     "Wiring Tool: joins pins with wires; start on a free pin and end on another pin or on a wire.",
     nullptr},
};

}  // namespace

std::span<const TPaletteTool> PaletteTools() {
  return kTools;
}

}  // namespace velmora
