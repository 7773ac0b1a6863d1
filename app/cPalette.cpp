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
    {"SpeedORGate", "OR Gate", Create<T2OrGate>},
    {"SpeedNORGate", "NOR Gate", Create<T2NorGate>},
    {"SpeedXORGate", "XOR Gate", Create<T2XorGate>},
    {"SpeedXNORGate", "XNOR Gate", Create<T2XnorGate>},
    {"SpeedNOTGate", "NOT Gate", Create<TNotGate>},
    {"SpeedANDGate", "AND Gate", Create<T2AndGate>},
    {"SpeedNANDGate", "NAND Gate", Create<T2NandGate>},
    {"SpeedTriState", "Tri-State Device", Create<TTriState>},
    {"SpeedRSFlipFlop", "RS Flip Flop", Create<TRSFlipFlop>},
    {"SpeedJKFlipFlop", "JK Flip Flop", Create<TJKFlipFlop>},
    {"SpeedDFlipFlop", "D Flip Flop", Create<TDFlipFlop>},
    {"SpeedMemoryDevice", "Memory Device", Create<TMemoryDevice>},
    {"SpeedSwitch", "Switch", Create<TInteractiveSwitch>},
    {"SpeedTag", "Tag Device", Create<TTagDevice>},
    {"SpeedBitGenerator", "Sequence Generator", Create<TBitGenerator>, true},
    {"SpeedClock", "Clock", Create<TClockDevice>, true},
    {"SpeedPresetSwitch", "Interactive Input", Create<TInteractiveInput>},
    {"SpeedNegative", "Ground", Create<TGround>},
    {"SpeedPositive", "Vcc", Create<TSupply>},
    {"SpeedLED", "LED", Create<TLEDDevice>},
    {"Speed7SegmentLED", "7 Segment LED", Create<TLEDSegmentDevice>},
    {"SpeedNumericDevice", "Numeric Output", Create<TNumericDevice>},
    {"SpeedAnnotation", "Annotation", Create<TGraphicText>, false, AnnotationPicture},
    {"SpeedWireTool", "Wiring Tool", nullptr},
};

}  // namespace

std::span<const TPaletteTool> PaletteTools() {
  return kTools;
}

}  // namespace velmora
