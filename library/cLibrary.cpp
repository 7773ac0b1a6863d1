/*
 * Turns the description of a logic chip into a macro circuit and an HTML datasheet. PackagePins
 * parses the pin string, and BuildPart draws the outline from it and adds the outer pins.
 * TPartBuilder then makes the tags, and the chip's own Build function asks it for gates and
 * records connections in nets_. Nothing is laid out or wired until Finish, which needs the whole
 * net list to choose columns and heights. BuildLibrary runs this for the chips of all folders and
 * returns the results as paths and bytes in memory.
 */
#include "library/cLibrary.h"

#include <algorithm>
#include <cctype>
#include <set>
#include <sstream>
#include <stdexcept>

#include "devices/cGText.h"
#include "devices/cGateDevice.h"
#include "devices/cinput.h"
#include "persistence/cCircuitFile.h"

namespace velmora {

namespace {

constexpr int kPitch = 20;     // between the pins of the outline
constexpr int kLead = 20;      // from the body to a pin
constexpr int kTagPitch = 30;  // between the tags inside
constexpr int kColumnWidth = 110;
constexpr int kFirstColumn = 160;

enum TAlign { alLeft, alCentre, alRight };

// A text whose left edge, centre or right edge lies at the given point.
std::unique_ptr<TGraphicText> Text(const std::string& text, int size, TPoint at, TAlign align,
                                   bool overbar = false, bool bold = false) {
  auto label = std::make_unique<TGraphicText>();
  label->SetSize(size);
  label->SetBold(bold);
  label->Overbar = overbar;
  label->SetText(text);
  // The bounds are read after this update, because the width depends on the size, weight and text
  // set above.
  label->UpdateVertices();
  const int width = label->GetBounds().Width();
  // Move sets the centre, so an aligned edge is shifted by half the width: a left-aligned text 20
  // wide at x 10 is centred on 20.
  const int x = align == alLeft ? at.X + width / 2 : align == alRight ? at.X - width / 2 : at.X;
  label->Move(static_cast<float>(x), static_cast<float>(at.Y));
  label->UpdateVertices();
  return label;
}

// Measures by building a text that is thrown away, so the result agrees with what Text later draws
// at the same size and weight.
int TextWidth(const std::string& text, int size, bool bold = false) {
  return Text(text, size, {}, alCentre, false, bold)->GetBounds().Width();
}

// For values that are not negative: with step 20, 61 gives 80 / 20 * 20 = 80, while 60 gives 79 /
// 20 * 20 = 60 and stays as it is.
int RoundUp(int value, int step) {
  return (value + step - 1) / step * step;
}

}  // namespace

std::string TPackagePin::Key() const {
  return (ActiveLow ? "~" : "") + Name;
}

// The number keeps pins that share a name apart.
std::string TPackagePin::VectorName() const {
  return Key() + ":" + std::to_string(Number);
}

// A pin's number is its position among the words, so unwired pins must be listed too or the later
// ones would shift.
std::vector<TPackagePin> PackagePins(const TChip& chip) {
  std::vector<TPackagePin> pins;
  std::istringstream words(chip.Pins);
  for (std::string word; words >> word;) {
    TPackagePin pin{static_cast<int>(pins.size()) + 1, word, TPackagePin::pkIn, false};
    // The output mark is taken off before the active-low mark, so they must be written in that
    // order: ">~Q" becomes an active-low output named "Q", while "~>Q" would stay an input named
    // ">Q".
    if (pin.Name.starts_with('>')) {
      pin.Kind = TPackagePin::pkOut;
      pin.Name.erase(0, 1);
    }
    if (pin.Name.starts_with('~')) {
      pin.ActiveLow = true;
      pin.Name.erase(0, 1);
    }
    // Compared after the marks are gone, and it overrides the kind they set.
    if (pin.Name == "VCC" || pin.Name == "GND" || pin.Name == "NC")
      pin.Kind = TPackagePin::pkUnwired;
    pins.push_back(pin);
  }
  return pins;
}

// ---------------------------------------------------------------------------------------------
// The inside

TPartBuilder::TPartBuilder(TMacro& part, const std::vector<TPackagePin>& pins)
    : part_(part), build_(part) {
  int inputRow = 0;
  // Expects the part to have its outer pins already, added in package order, since each tag is
  // linked to the pin at index Number - 1. Output tags stay at the origin until Finish knows the
  // heights of their signals.
  for (const TPackagePin& pin : pins) {
    if (pin.Kind == TPackagePin::pkUnwired) continue;
    const bool input = pin.Kind == TPackagePin::pkIn;
    auto* tag = build_.Add<TTagDevice>({0, 0});
    auto* outline = static_cast<TMacroPin*>(part_.Pin(pin.Number - 1));
    TMacroPin::Link(*tag->LinkPin, *outline);
    tag->Direction = input ? TTagDevice::tdInput : TTagDevice::tdOutput;
    // The tag carries the package number, by which Finish sorts the output tags.
    tag->SetNumber(pin.Number);
    (input ? inputs_ : outputs_)[pin.Key()] = tag;
    if (input) {
      // Counts inputs alone, so the tags lie at 40, 70, 100 and so on without gaps for outputs or
      // power pins.
      const int y = 40 + kTagPitch * inputRow++;
      tag->Move(60, static_cast<float>(y));
      tag->UpdateVertices();
      tag->SetLabelPosition(0);
      part_.AddObject(Text(pin.Name, 7, {10, y}, alLeft, pin.ActiveLow));
    }
  }
}

TPin* TPartBuilder::In(const std::string& name) {
  auto found = inputs_.find(name);
  if (found == inputs_.end()) throw std::logic_error("no input pin " + name);
  return found->second->GetPin();
}

// Only records the request, and Finish makes the connection. The name is checked here so that a
// wrong one fails at the call that used it. Giving the same output twice throws later, when
// Connect meets its tag pin again.
void TPartBuilder::Out(const std::string& name, TPin* signal) {
  if (!outputs_.contains(name)) throw std::logic_error("no output pin " + name);
  outputSignals_.emplace_back(name, signal);
}

// One supply is made on first use and shared afterwards. It goes below the input tags: with four
// inputs at y 160, and the ground of Low at 200. Neither enters owners_, so the layout treats both
// as sources already in place.
TPin* TPartBuilder::High() {
  if (high_ == nullptr) {
    high_ = build_.Add<TSupply>({100, 40 + kTagPitch * static_cast<int>(inputs_.size())})->Pin(0);
  }
  return high_;
}

TPin* TPartBuilder::Low() {
  if (low_ == nullptr) {
    low_ = build_.Add<TGround>({100, 80 + kTagPitch * static_cast<int>(inputs_.size())})->Pin(0);
  }
  return low_;
}

// Registers all the pins of the device, inputs and outputs alike, so that the layout can trace
// both ends of a net back to it.
template <class T>
T* TPartBuilder::Place() {
  T* device = build_.Add<T>({0, 0});  // moved to its column by Finish
  placed_.push_back(device);
  for (int i = 0; i < device->PinCount(); ++i)
    owners_[device->Pin(i)] = device;
  return device;
}

// Relies on pin 0 being the output and the inputs following it. For {a, b} the index starts at 2,
// so a goes to Pin(2) and b to Pin(1); GateInput undoes this reversal.
template <class T>
TPin* TPartBuilder::Gate(std::initializer_list<TPin*> inputs) {
  T* gate = Place<T>();
  gates_[gate->Pin(0)] = gate;
  // The first input on the top pin, which is the last.
  int index = static_cast<int>(inputs.size());
  for (TPin* input : inputs) {
    // A nullptr still uses up its pin, so the inputs after it keep their positions.
    if (input != nullptr) Connect(input, gate->Pin(index));
    --index;
  }
  return gate->Pin(0);
}

TPin* TPartBuilder::Not(TPin* a) {
  // One inverter for each signal, however often its inverse is asked for.
  auto made = inverted_.find(a);
  if (made != inverted_.end()) return made->second;
  return inverted_[a] = Gate<TNotGate>({a});
}

// Reduces any number of inputs to gates of two to four. A single input needs no gate and is
// returned as it is, or through Not when inverted.
TPin* TPartBuilder::Tree(std::vector<TPin*> inputs, bool orGates, bool invert) {
  if (inputs.size() == 1) return invert ? Not(inputs[0]) : inputs[0];
  if (inputs.size() > 4) {
    // Groups of up to four, gathered by one more gate.
    std::vector<TPin*> groups;
    for (std::size_t i = 0; i < inputs.size(); i += 4) {
      std::vector<TPin*> group(inputs.begin() + static_cast<long>(i),
                               inputs.begin() + static_cast<long>(std::min(i + 4, inputs.size())));
      // The groups are never inverted, only the last gate is, or the function would change. A NAND
      // of five becomes a 4-input AND whose output meets the fifth input in a 2-input NAND.
      groups.push_back(Tree(group, orGates, false));
    }
    return Tree(groups, orGates, invert);
  }
  TPin* const* in = inputs.data();
  // The key packs size, family and inversion into one number: a NOR of two is 2 * 4 + 2 + 1 = 11,
  // and a NOR of four is 19, which falls to the default.
  switch (inputs.size() * 4 + (orGates ? 2 : 0) + (invert ? 1 : 0)) {
    case 8:
      return Gate<T2AndGate>({in[0], in[1]});
    case 9:
      return Gate<T2NandGate>({in[0], in[1]});
    case 10:
      return Gate<T2OrGate>({in[0], in[1]});
    case 11:
      return Gate<T2NorGate>({in[0], in[1]});
    case 12:
      return Gate<T3AndGate>({in[0], in[1], in[2]});
    case 13:
      return Gate<T3NandGate>({in[0], in[1], in[2]});
    case 14:
      return Gate<T3OrGate>({in[0], in[1], in[2]});
    case 15:
      return Gate<T3NorGate>({in[0], in[1], in[2]});
    case 16:
      return Gate<T4AndGate>({in[0], in[1], in[2], in[3]});
    case 17:
      return Gate<T4NandGate>({in[0], in[1], in[2], in[3]});
    case 18:
      return Gate<T4OrGate>({in[0], in[1], in[2], in[3]});
    default:
      return Gate<T4NorGate>({in[0], in[1], in[2], in[3]});
  }
}

TPin* TPartBuilder::And(std::vector<TPin*> inputs) {
  return Tree(std::move(inputs), false, false);
}
TPin* TPartBuilder::Nand(std::vector<TPin*> inputs) {
  return Tree(std::move(inputs), false, true);
}
TPin* TPartBuilder::Or(std::vector<TPin*> inputs) {
  return Tree(std::move(inputs), true, false);
}
TPin* TPartBuilder::Nor(std::vector<TPin*> inputs) {
  return Tree(std::move(inputs), true, true);
}
TPin* TPartBuilder::Xor(TPin* a, TPin* b) {
  return Gate<T2XorGate>({a, b});
}
TPin* TPartBuilder::Xnor(TPin* a, TPin* b) {
  return Gate<T2XnorGate>({a, b});
}
// Select low opens the first AND and select high the second. Muxes on the same select share one
// inverter through Not.
TPin* TPartBuilder::Mux(TPin* select, TPin* a, TPin* b) {
  return Or({And({Not(select), a}), And({select, b})});
}

std::vector<TPin*> TPartBuilder::Decode(const std::vector<TPin*>& code, TPin* enable,
                                        std::size_t count) {
  std::vector<TPin*> lines;
  for (std::size_t k = 0; k < count; ++k) {
    std::vector<TPin*> term;
    if (enable != nullptr) term.push_back(enable);
    for (std::size_t i = 0; i < code.size(); ++i)
      term.push_back((k >> i) & 1 ? code[i] : Not(code[i]));
    lines.push_back(And(term));
  }
  return lines;
}

TDFlipFlop* TPartBuilder::DFlipFlop() {
  return Place<TDFlipFlop>();
}

TJKFlipFlop* TPartBuilder::JKFlipFlop() {
  return Place<TJKFlipFlop>();
}

// Keeps the rule that an input has one driver, by searching all nets before adding to one. The
// nets are a vector and not a map keyed by pin, so layout and wiring follow the order of the
// requests and not memory addresses.
void TPartBuilder::Connect(TPin* signal, TPin* input) {
  for (const auto& [source, sinks] : nets_) {
    if (std::find(sinks.begin(), sinks.end(), input) != sinks.end()) {
      throw std::logic_error("an input wired twice");
    }
  }
  auto net = std::find_if(nets_.begin(), nets_.end(),
                          [signal](const auto& each) { return each.first == signal; });
  if (net == nets_.end()) {
    nets_.push_back({signal, {input}});
  } else {
    net->second.push_back(input);
  }
}

// Index 0 is the highest pin: on a 2-input gate with three pins, index 0 gives Pin(2) and index 1
// gives Pin(1). The output must come from Gate, otherwise at() throws. After more than four inputs
// it belongs to the gathering gate, so the index counts groups.
TPin* TPartBuilder::GateInput(TPin* gateOutput, int index) const {
  const TDevice& gate = *gates_.at(gateOutput);
  return gate.Pin(gate.PinCount() - 1 - index);
}

// Follows the nets backwards and keeps each result in columns, so shared logic is worked out once.
// A NOT fed by a tag gets column 1, and an AND fed by that NOT column 2.
int TPartBuilder::ColumnOf(TDevice* device, std::map<TDevice*, int>& columns) const {
  auto known = columns.find(device);
  if (known != columns.end()) return known->second;
  // Without this mark, cross-coupled gates would recurse for ever. For two gates A and B feeding
  // each other, asking for A first gives B column 2, from the provisional 1, and then A column 3.
  columns[device] = 1;  // while it is being worked out: a loop through it ends here
  int column = 1;
  for (const auto& [source, sinks] : nets_) {
    auto owner = owners_.find(source);
    if (owner == owners_.end() || dynamic_cast<TClockedFlipFlop*>(owner->second) != nullptr) {
      continue;  // a tag, a constant or a flip-flop: fresh inputs
    }
    for (const TPin* sink : sinks) {
      auto fed = owners_.find(sink);
      if (fed != owners_.end() && fed->second == device) {
        column = std::max(column, ColumnOf(owner->second, columns) + 1);
      }
    }
  }
  columns[device] = column;
  return column;
}

// Each column stacked from the top in the order the devices were asked for, each as near the
// height of what feeds it as the devices above it allow.
void TPartBuilder::PlaceDevices() {
  std::map<TDevice*, int> columns;
  int last = 0;
  for (TDevice* device : placed_)
    last = std::max(last, ColumnOf(device, columns));
  auto height = [](const TPin* pin) { return RoundPoint(pin->GetCentre()).Y; };
  // Left to right, because the height of a device is taken from sources in earlier columns, which
  // must have been moved by then.
  for (int column = 1; column <= last; ++column) {
    int bottom = 20;
    for (TDevice* device : placed_) {
      if (columns[device] != column) continue;
      // The mean height of the pins feeding it that are already in place.
      int sum = 0;
      int count = 0;
      for (const auto& [source, sinks] : nets_) {
        auto owner = owners_.find(source);
        // Tags and constants are in place from the start. A source in the same or a later column,
        // such as a loop back, is left out since its position is not final.
        const bool placedBefore = owner == owners_.end() || (columns.contains(owner->second) &&
                                                             columns[owner->second] < column);
        if (!placedBefore) continue;
        for (const TPin* sink : sinks) {
          auto fed = owners_.find(sink);
          if (fed != owners_.end() && fed->second == device) {
            // Added once for each pin fed, so a signal on two inputs of the device weighs double
            // in the mean.
            sum += height(source);
            ++count;
          }
        }
      }
      // Measured while the device is still at the origin, so Top is its offset from the centre.
      const TRect size = device->GetBounds();
      const int wanted = count > 0 ? sum / count : bottom;
      // Keeps a gap of 10 below the device above and rounds up to a multiple of ten. With bottom
      // 20, Top -20 and a mean of 63, it takes the larger of 50 and 63 and rounds it to 70.
      const int y = (std::max(bottom + 10 - size.Top, wanted) + 9) / 10 * 10;
      const int x = kFirstColumn + kColumnWidth * (column - 1);
      device->Move(static_cast<float>(x), static_cast<float>(y));
      device->UpdateVertices();
      bottom = device->GetBounds().Bottom + 10;
      right_ = std::max(right_, device->GetBounds().Right);
    }
  }
}

// Call it once, after all connections are made. The devices come first, since the tags need the
// heights of their signals, and the wires last, since they are drawn between final positions.
void TPartBuilder::Finish() {
  PlaceDevices();
  // The output tags in the order of their pins, each as near the height of its signal as the
  // tags above it allow.
  std::stable_sort(outputSignals_.begin(), outputSignals_.end(), [this](auto& a, auto& b) {
    return outputs_.at(a.first)->GetNumber() < outputs_.at(b.first)->GetNumber();
  });
  const int x = right_ + 80;
  // Starts one pitch early so that the first tag may lie at 40. Two signals both at height 50 then
  // get tags at 50 and 80.
  int bottom = 40 - kTagPitch;
  for (const auto& [name, signal] : outputSignals_) {
    TTagDevice* tag = outputs_.at(name);
    const int y = std::max(bottom + kTagPitch, RoundPoint(signal->GetCentre()).Y);
    bottom = y;
    tag->Move(static_cast<float>(x), static_cast<float>(y));
    tag->UpdateVertices();
    tag->SetLabelPosition(1);
    const bool activeLow = name.starts_with('~');
    part_.AddObject(Text(activeLow ? name.substr(1) : name, 7, {x + 30, y}, alLeft, activeLow));
    // Connected only now, so output tags play no part in choosing the columns.
    Connect(signal, tag->GetPin());
  }
  int fan = 0;
  for (auto& [source, sinks] : nets_) {
    auto y = [](const TPin* pin) { return RoundPoint(pin->GetCentre()).Y; };
    // Orders the ends from top to bottom before they are handed to Fan.
    std::stable_sort(sinks.begin(), sinks.end(),
                     [&y](const TPin* a, const TPin* b) { return y(a) < y(b); });
    if (sinks.size() == 1) {
      build_.Wire(*source, *sinks[0]);
    } else {
      // The x passed on cycles through 10, 15, 20 and 25 right of the source, so that successive
      // fans do not share one line when their sources are in the same column.
      build_.Fan(*source, sinks, RoundPoint(source->GetCentre()).X + 10 + 5 * (fan++ % 4));
    }
  }
}

// ---------------------------------------------------------------------------------------------
// The outline and the files

std::unique_ptr<TMacro> BuildPart(const TChip& chip) {
  const std::vector<TPackagePin> pins = PackagePins(chip);
  auto part = std::make_unique<TMacro>();
  part->Closed = false;
  part->Current = true;
  // Must match the file name that BuildLibrary gives the datasheet.
  part->Datasheet = chip.Number + ".htm";
  part->Items->FreeAll();

  // A package seen from above: pin 1 at the top left, counting down the left side and up the
  // right, with the notch at the top.
  const int perSide = static_cast<int>(pins.size()) / 2;
  int names = 0;
  for (int side = 0; side < 2; ++side) {
    int widest = 0;
    for (int i = 0; i < perSide; ++i)
      widest = std::max(widest, TextWidth(pins[side * perSide + i].Name, 7));
    names += widest;
  }
  // Room for the widest name on each side, the caption between them and 24 to spare. Names of 50
  // and a caption of 35 make 109, rounded to 120, so the half width is 60 and stays a multiple of
  // ten.
  const int halfWidth = RoundUp(names + TextWidth(chip.Number, 8, true) + 24, 20) / 2;
  const int halfHeight = perSide * kPitch / 2;
  auto body = std::make_unique<TPolygon>();
  body->AddPoints({{float(-halfWidth), float(-halfHeight)},
                   {float(halfWidth), float(-halfHeight)},
                   {float(halfWidth), float(halfHeight)},
                   {float(-halfWidth), float(halfHeight)}});
  body->UpdateVertices();
  part->Add(std::move(body));
  auto notch = std::make_unique<TPolyline>();
  notch->AddArc(false, 0, float(-halfHeight), 180, 360, 6, 6);
  notch->UpdateVertices();
  part->Add(std::move(notch));
  part->Add(Text(chip.Number, 8, {0, -halfHeight + 16}, alCentre, false, true));

  for (const TPackagePin& pin : pins) {
    const bool left = pin.Number <= perSide;
    // In a package of 14, pins 1 to 7 take rows 0 to 6, and pins 8 to 14 take rows 6 back to 0,
    // which puts pin 14 opposite pin 1.
    const int row = left ? pin.Number - 1 : 2 * perSide - pin.Number;
    const int y = -halfHeight + kPitch / 2 + kPitch * row;
    const int edge = left ? -halfWidth : halfWidth;
    const int end = left ? edge - kLead : edge + kLead;
    auto lead = std::make_unique<TPolyline>();
    lead->AddPoints({{float(edge), float(y)}, {float(end), float(y)}});
    lead->UpdateVertices();
    part->Add(std::move(lead));
    part->Add(
        Text(pin.Name, 7, {left ? edge + 3 : edge - 3, y}, left ? alLeft : alRight, pin.ActiveLow));
    part->Add(Text(std::to_string(pin.Number), 6, {(edge + end) / 2, y - 6}, alCentre));
    auto macroPin = std::make_unique<TMacroPin>();
    macroPin->PlaceAt({end, y});
    // Unwired pins are added as well, as passive ones, so that the index of a pin in the part
    // remains its number less one.
    macroPin->Kind = pin.Kind == TPackagePin::pkIn    ? pkInput
                     : pin.Kind == TPackagePin::pkOut ? pkOutput
                                                      : pkPassive;
    part->AddPin(std::move(macroPin));
  }

  // Created after the loop above, since its constructor links the tags to the pins added there.
  TPartBuilder builder(*part, pins);
  chip.Build(builder);
  builder.Finish();
  return part;
}

namespace {

// Works on one character at a time, so the "&" of an entity it has just written is not escaped
// again.
std::string Html(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '<') {
      out += "&lt;";
    } else if (c == '>') {
      out += "&gt;";
    } else if (c == '&') {
      out += "&amp;";
    } else {
      out += c;
    }
  }
  return out;
}

// HTML in which a name written "~NAME", whole or after a "/", has a bar over it; the bar of
// "~BI/RBO" runs over both names.
std::string Barred(const std::string& html) {
  std::string out;
  bool barred = false;
  for (char c : html) {
    // The cast is needed because isalnum is undefined for negative char values. Any other
    // character ends the bar, including "<", so the span closes before a following tag opens or
    // ends.
    const bool partOfName =
        std::isalnum(static_cast<unsigned char>(c)) || c == '(' || c == ')' || c == '/';
    if (barred && !partOfName && c != '~') {
      out += "</span>";
      barred = false;
    }
    if (c == '~') {
      // A second "~" within a barred name is dropped without opening another span, so the spans
      // never nest.
      if (!barred) out += "<span class=\"bar\">";
      barred = true;
    } else {
      out += c;
    }
  }
  return barred ? out + "</span>" : out;
}

std::string PinName(const TPackagePin& pin) {
  // Escaping comes first; the other way round it would escape the span tags that Barred adds.
  return Barred(Html(pin.Key()));
}

}  // namespace

// The title and pin names are plain text and get escaped, while About and the table cells are
// already HTML and only have their bars added.
std::string Datasheet(const TChip& chip) {
  const std::vector<TPackagePin> pins = PackagePins(chip);
  std::string page =
      "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n<title>" +
      chip.Number + " " + Html(chip.Title) +
      "</title>\n<style>\nbody { font-family: sans-serif; max-width: 44em; margin: 1em auto; }\n"
      "table { border-collapse: collapse; margin: 0.5em 0 1em; }\n"
      "th, td { border: 1px solid #999; padding: 0.15em 0.6em; text-align: center; }\n"
      ".bar { text-decoration: overline; }\n</style>\n</head>\n<body>\n<h1>" +
      chip.Number + ": " + Html(chip.Title) + "</h1>\n<p>" + Barred(chip.About) + "</p>\n";

  page += "<h2>Pins</h2>\n<table>\n<tr><th>Pin</th><th>Name</th><th>Use</th></tr>\n";
  std::string power;
  for (const TPackagePin& pin : pins) {
    const char* use = pin.Kind == TPackagePin::pkIn    ? "input"
                      : pin.Kind == TPackagePin::pkOut ? "output"
                      : pin.Name == "NC"               ? "not connected"
                                                       : "power, not wired in the simulation";
    page += "<tr><td>" + std::to_string(pin.Number) + "</td><td>" + PinName(pin) + "</td><td>" +
            use + "</td></tr>\n";
    if (pin.Name == "VCC" || pin.Name == "GND") {
      // Collects a phrase for the note below the table, in pin order, such as "GND is pin 7, VCC
      // is pin 14".
      power += (power.empty() ? "" : ", ") + pin.Name + " is pin " + std::to_string(pin.Number);
    }
  }
  page += "</table>\n<p>Names with a bar over them are active low. " + power +
          "; the simulated part needs no supply, so these pins are drawn but not wired "
          "inside.</p>\n";

  if (!chip.Table.empty()) {
    page += "<h2>Function table</h2>\n<table>\n";
    for (std::size_t row = 0; row < chip.Table.size(); ++row) {
      const char* cell = row == 0 ? "th" : "td";
      page += "<tr>";
      std::istringstream cells(chip.Table[row]);
      for (std::string text; cells >> text;) {
        // Done after the row is split at its spaces, so that the spaces restored here stay inside
        // one cell. They also end a bar, as Barred runs later.
        std::replace(text.begin(), text.end(), '_', ' ');
        page +=
            std::string("<") + cell + ">" + (text == "-" ? "" : Barred(text)) + "</" + cell + ">";
      }
      page += "</tr>\n";
    }
    page +=
        "</table>\n<p>H high, L low, X either, &uarr; a rising edge, &darr; a falling edge; "
        "Q0 the level before.</p>\n";
  }
  page += "<p>Checked by the test vectors in <code>" + chip.Number +
          ".vec</code> beside the macro (<code>velmora-cli test</code>).</p>\n</body>\n</html>\n";
  return page;
}

// The order of the folders here, and of the chips within them, is the order of the files from
// BuildLibrary.
std::vector<TChip> LibraryChips() {
  std::vector<TChip> chips;
  for (auto folder : {GatesChips, FlipFlopChips, CounterChips, RegisterChips, ArithmeticChips,
                      DecoderChips, DisplayChips}) {
    for (TChip& chip : folder())
      chips.push_back(std::move(chip));
  }
  return chips;
}

// An exception from a chip's Build function, such as the logic_error for an unknown pin name, is
// not caught here, so one faulty description stops the whole run. Chip numbers must be unique,
// since the datasheets share one folder.
std::vector<TLibraryFile> BuildLibrary() {
  std::vector<TLibraryFile> files;
  for (const TChip& chip : LibraryChips()) {
    const std::unique_ptr<TMacro> part = BuildPart(chip);
    files.push_back({"Parts Centre/" + chip.Folder + "/" + chip.Number + ".vlx",
                     WriteCircuit(*part, chip.Number + " " + chip.Title)});
    files.push_back({"datasheets/" + chip.Number + ".htm", Datasheet(chip)});
  }
  return files;
}

}  // namespace velmora
