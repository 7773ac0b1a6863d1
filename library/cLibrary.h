#pragma once

// cLibrary.h: TChip, TPartBuilder and BuildLibrary, the library of standard logic chips.
// Each chip of the 74 series is described once: its pins in the order of the package, a function
// that builds its inside from the system's own devices, and the text of its datasheet. The
// builder makes of it a macro file with an outline like the package's, and a datasheet page
// (velmora-make-library writes both into resources/).

#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "circuit/cMacro.h"
#include "circuit/cTagDevice.h"
#include "devices/cFlipFlop.h"
#include "examples/cExamples.h"

namespace velmora {

class TPartBuilder;

struct TChip {
  std::string Folder;  // below "Parts Centre"
  std::string Number;  // "7400": the file names and the caption of the outline
  std::string Title;   // "Quad 2-input NAND gate"
  // The package's pins in order, separated by spaces: a name, ">" before an output, "~" before
  // an active-low name (drawn with a bar over it); VCC, GND and NC are not wired inside.
  std::string Pins;
  std::string About;  // the datasheet's description, HTML; "~" before a name to bar
  // The function table, HTML: a header row, then rows; cells apart by spaces, "_" a space in a
  // cell, "-" an empty cell, "~" before a name to bar.
  std::vector<std::string> Table;
  std::function<void(TPartBuilder&)> Build;
};

// The chips, grouped by their folders.
std::vector<TChip> GatesChips();
std::vector<TChip> FlipFlopChips();
std::vector<TChip> CounterChips();
std::vector<TChip> RegisterChips();
std::vector<TChip> ArithmeticChips();
std::vector<TChip> DecoderChips();
std::vector<TChip> DisplayChips();
std::vector<TChip> LibraryChips();

// One pin of a package, read from TChip::Pins.
struct TPackagePin {
  int Number;        // from 1
  std::string Name;  // without the marks
  enum TKind { pkIn, pkOut, pkUnwired } Kind;
  bool ActiveLow;
  std::string Key() const;         // the name as the chip's code knows it: "~CLR"
  std::string VectorName() const;  // "~CLR:1"
};
std::vector<TPackagePin> PackagePins(const TChip& chip);

// Builds the inside of a part: the tags of its pins, the gates and flip-flops asked for, and the
// wires between them. Finish lays them out in columns from left to right, each device one column
// right of the furthest device that feeds it (a flip-flop's outputs count as fresh inputs).
class TPartBuilder {
 public:
  TPartBuilder(TMacro& part, const std::vector<TPackagePin>& pins);

  // The inner end of an input pin, by its name ("~" first when active low); its output drives
  // the logic.
  TPin* In(const std::string& name);
  // Wires a signal to an output pin.
  void Out(const std::string& name, TPin* signal);
  // Constant levels.
  TPin* High();
  TPin* Low();

  TPin* Not(TPin* a);
  TPin* And(std::vector<TPin*> inputs);
  TPin* Nand(std::vector<TPin*> inputs);
  TPin* Or(std::vector<TPin*> inputs);
  TPin* Nor(std::vector<TPin*> inputs);
  TPin* Xor(TPin* a, TPin* b);
  TPin* Xnor(TPin* a, TPin* b);
  // The lines 0 to count - 1 of a binary code: line k is high while the code (least significant
  // bit first) spells k and enable, unless it is nullptr, is high.
  std::vector<TPin*> Decode(const std::vector<TPin*>& code, TPin* enable, std::size_t count);
  // (select ? b : a)
  TPin* Mux(TPin* select, TPin* a, TPin* b);

  // Flip-flops with their inputs wired later through Connect: Q is Pin(0), not Q Pin(1); D or J
  // Pin(2), the clock Pin(3), clear Pin(4), preset Pin(5), K Pin(6). Clear and preset act high.
  TDFlipFlop* DFlipFlop();
  TJKFlipFlop* JKFlipFlop();

  // Wires a signal to an input pin of a device placed here. A gate's input given as nullptr is
  // left for a signal made later (a loop back): GateInput finds it, counted from 0 in the order
  // the inputs were given.
  void Connect(TPin* signal, TPin* input);
  TPin* GateInput(TPin* gateOutput, int index) const;

  // Places the devices and the output tags and draws every wire.
  void Finish();

 private:
  template <class T>
  T* Place();
  template <class T>
  TPin* Gate(std::initializer_list<TPin*> inputs);
  TPin* Tree(std::vector<TPin*> inputs, bool orGates, bool invert);
  // The column of a device: one right of the furthest device feeding it; 0 for the tags.
  int ColumnOf(TDevice* device, std::map<TDevice*, int>& columns) const;
  void PlaceDevices();

  TMacro& part_;
  TCircuitBuilder build_;
  std::map<std::string, TTagDevice*> inputs_;
  std::map<std::string, TTagDevice*> outputs_;
  std::vector<std::pair<std::string, TPin*>> outputSignals_;
  std::vector<std::pair<TPin*, std::vector<TPin*>>> nets_;  // in the order first asked for
  std::map<const TPin*, TDevice*> gates_;                   // by their outputs
  std::vector<TDevice*> placed_;                            // gates and flip-flops
  std::map<const TPin*, TDevice*> owners_;                  // their pins
  std::map<const TPin*, TPin*> inverted_;                   // inverters by their inputs
  TPin* high_ = nullptr;
  TPin* low_ = nullptr;
  int right_ = 0;  // the right edge of the devices placed
};

struct TLibraryFile {
  std::string Path;  // below resources/, with "/" between folders
  std::string Bytes;
};

// The outline of a chip's package drawn as the macro's template, its pins linked to the tags.
std::unique_ptr<TMacro> BuildPart(const TChip& chip);
// The datasheet page of a chip.
std::string Datasheet(const TChip& chip);
// Every macro file and datasheet page of the library.
std::vector<TLibraryFile> BuildLibrary();

}  // namespace velmora
