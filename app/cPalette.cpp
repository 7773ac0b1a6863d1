/*
 * Holds the fixed table behind the device palette and hands it out as a read-only view. Each row
 * joins the texts of one button with plain function pointers that build objects on demand, so the
 * table itself creates no device. The rows are compile-time data: nothing is registered at start
 * and no order of calls is needed. Adding a device means including its header and adding a row at
 * the place its button should have in the toolbar. The texts stay in their source language here,
 * so whoever shows them translates them at that moment.
 */
#include "app/cPalette.h"

#include <QCoreApplication>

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

// Each instance of this template is an ordinary function whose address fits the Create field,
// which a constructor could not give. T must have a default constructor and derive from
// TGraphicObject, or the row that names it does not compile. Every call builds a new object, which
// the caller owns.
template <class T>
std::unique_ptr<TGraphicObject> Create() {
  // The pointer to T converts to one to the base on return, so the object is later deleted through
  // TGraphicObject.
  return std::make_unique<T>();
}

// Builds the sample text for the Annotation button. It stands apart from Create<TGraphicText>,
// which must go on yielding a plain text for the canvas; otherwise each annotation placed would
// begin as a bold "Ab".
std::unique_ptr<TGraphicObject> AnnotationPicture() {
  auto text = std::make_unique<TGraphicText>();
  text->SetText("Ab");
  text->SetSize(12);
  text->SetBold(true);
  return text;
}

// Rows are filled by position, so a later field needs the earlier ones written out: the D Flip
// Flop gives false and nullptr only to reach its badge "D". Fields left off keep the defaults of
// TPaletteTool. QT_TRANSLATE_NOOP merely marks a text for the translation tools and yields it
// unchanged; the lookup must use the same context, velmora::Palette, and the exact text, so a
// reworded hint finds no translation until the catalogues follow. The last row has a null Create,
// which must be tested before calling.
constexpr TPaletteTool kTools[] = {
    {"SpeedORGate", QT_TRANSLATE_NOOP("velmora::Palette", "OR Gate"),
     QT_TRANSLATE_NOOP("velmora::Palette", "OR Gate: its output is 1 when any input is 1."),
     Create<T2OrGate>},
    {"SpeedNORGate", QT_TRANSLATE_NOOP("velmora::Palette", "NOR Gate"),
     QT_TRANSLATE_NOOP("velmora::Palette", "NOR Gate: its output is 1 only when every input is 0."),
     Create<T2NorGate>},
    {"SpeedXORGate", QT_TRANSLATE_NOOP("velmora::Palette", "XOR Gate"),
     QT_TRANSLATE_NOOP("velmora::Palette",
                       "XOR Gate: its output is 1 when an odd number of its inputs are 1."),
     Create<T2XorGate>},
    {"SpeedXNORGate", QT_TRANSLATE_NOOP("velmora::Palette", "XNOR Gate"),
     QT_TRANSLATE_NOOP("velmora::Palette",
                       "XNOR Gate: its output is 1 when an even number of its inputs are 1."),
     Create<T2XnorGate>},
    {"SpeedNOTGate", QT_TRANSLATE_NOOP("velmora::Palette", "NOT Gate"),
     QT_TRANSLATE_NOOP("velmora::Palette", "NOT Gate: its output is the opposite of its input."),
     Create<TNotGate>},
    {"SpeedANDGate", QT_TRANSLATE_NOOP("velmora::Palette", "AND Gate"),
     QT_TRANSLATE_NOOP("velmora::Palette", "AND Gate: its output is 1 only when every input is 1."),
     Create<T2AndGate>},
    {"SpeedNANDGate", QT_TRANSLATE_NOOP("velmora::Palette", "NAND Gate"),
     QT_TRANSLATE_NOOP("velmora::Palette",
                       "NAND Gate: its output is 0 only when every input is 1."),
     Create<T2NandGate>},
    {"SpeedTriState", QT_TRANSLATE_NOOP("velmora::Palette", "Tri-State Device"),
     QT_TRANSLATE_NOOP("velmora::Palette",
                       "Tri-State Device: passes its input on while enabled and lets go of the "
                       "line otherwise, so "
                       "that several can share a bus."),
     Create<TTriState>},
    {"SpeedRSFlipFlop", QT_TRANSLATE_NOOP("velmora::Palette", "RS Flip Flop"),
     QT_TRANSLATE_NOOP("velmora::Palette",
                       "RS Flip Flop: a stored bit that S sets to 1 and R resets to 0."),
     Create<TRSFlipFlop>, false, nullptr, "RS"},
    {"SpeedJKFlipFlop", QT_TRANSLATE_NOOP("velmora::Palette", "JK Flip Flop"),
     QT_TRANSLATE_NOOP("velmora::Palette",
                       "JK Flip Flop: at each clock edge J sets, K resets, and both together "
                       "toggle the stored bit."),
     Create<TJKFlipFlop>, false, nullptr, "JK"},
    {"SpeedDFlipFlop", QT_TRANSLATE_NOOP("velmora::Palette", "D Flip Flop"),
     QT_TRANSLATE_NOOP("velmora::Palette", "D Flip Flop: stores its D input at each clock edge."),
     Create<TDFlipFlop>, false, nullptr, "D"},
    {"SpeedMemoryDevice", QT_TRANSLATE_NOOP("velmora::Palette", "Memory Device"),
     QT_TRANSLATE_NOOP(
         "velmora::Palette",
         "Memory Device: a RAM or ROM of the size you choose, whose words you can edit."),
     Create<TMemoryDevice>},
    {"SpeedSwitch", QT_TRANSLATE_NOOP("velmora::Palette", "Switch"),
     QT_TRANSLATE_NOOP("velmora::Palette",
                       "Switch: a contact that joins its two pins when closed; to feed a value "
                       "into a circuit use an "
                       "Interactive Input."),
     Create<TInteractiveSwitch>},
    {"SpeedTag", QT_TRANSLATE_NOOP("velmora::Palette", "Tag Device"),
     QT_TRANSLATE_NOOP(
         "velmora::Palette",
         "Tag Device: inside a macro, carries a line to or from a pin of the macro's outline."),
     Create<TTagDevice>},
    {"SpeedBitGenerator", QT_TRANSLATE_NOOP("velmora::Palette", "Sequence Generator"),
     QT_TRANSLATE_NOOP(
         "velmora::Palette",
         "Sequence Generator: plays a pattern of bits you write, one bit per clock cycle."),
     Create<TBitGenerator>, true},
    {"SpeedClock", QT_TRANSLATE_NOOP("velmora::Palette", "Clock"),
     QT_TRANSLATE_NOOP(
         "velmora::Palette",
         "Clock: an output that goes 1 and 0 in turn while the circuit runs, to time it."),
     Create<TClockDevice>, true},
    {"SpeedPresetSwitch", QT_TRANSLATE_NOOP("velmora::Palette", "Interactive Input"),
     QT_TRANSLATE_NOOP("velmora::Palette",
                       "Interactive Input: a 0 or 1 you flip with the hand (Object Interaction) "
                       "while the circuit "
                       "runs."),
     Create<TInteractiveInput>},
    {"SpeedNegative", QT_TRANSLATE_NOOP("velmora::Palette", "Ground"),
     QT_TRANSLATE_NOOP("velmora::Palette", "Ground: a constant 0."), Create<TGround>},
    {"SpeedPositive", QT_TRANSLATE_NOOP("velmora::Palette", "Vcc"),
     QT_TRANSLATE_NOOP("velmora::Palette", "Vcc: a constant 1."), Create<TSupply>},
    {"SpeedLED", QT_TRANSLATE_NOOP("velmora::Palette", "LED"),
     QT_TRANSLATE_NOOP("velmora::Palette", "LED: lights when its input is 1."), Create<TLEDDevice>},
    {"Speed7SegmentLED", QT_TRANSLATE_NOOP("velmora::Palette", "7 Segment LED"),
     QT_TRANSLATE_NOOP("velmora::Palette",
                       "7 Segment LED: a digit whose seven segments light from seven inputs."),
     Create<TLEDSegmentDevice>},
    {"SpeedNumericDevice", QT_TRANSLATE_NOOP("velmora::Palette", "Numeric Output"),
     QT_TRANSLATE_NOOP(
         "velmora::Palette",
         "Numeric Output: shows 2 to 16 input lines as one binary, decimal or hexadecimal number."),
     Create<TNumericDevice>},
    {"SpeedAnnotation", QT_TRANSLATE_NOOP("velmora::Palette", "Annotation"),
     QT_TRANSLATE_NOOP(
         "velmora::Palette",
         "Annotation: a note of text on the canvas that takes no part in the circuit."),
     Create<TGraphicText>, false, AnnotationPicture},
    {"SpeedWireTool", QT_TRANSLATE_NOOP("velmora::Palette", "Wiring Tool"),
     QT_TRANSLATE_NOOP("velmora::Palette",
                       "Wiring Tool: joins pins with wires; start on a free pin and end on another "
                       "pin or on a wire."),
     nullptr},
};

}  // namespace

// The view points into the static table, so nothing is copied and it stays valid for the whole
// run.
std::span<const TPaletteTool> PaletteTools() {
  return kTools;
}

}  // namespace velmora
