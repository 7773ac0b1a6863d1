#include "examples/cExamples.h"

#include "circuit/cTagDevice.h"
#include "devices/cFlipFlop.h"
#include "devices/cGateDevice.h"
#include "devices/cInteractive.h"
#include "devices/cMemory.h"
#include "devices/cOutput.h"
#include "devices/cinput.h"

namespace velmora {

namespace {

TPoint CentreOf(const TGraphicObject& object) {
  return RoundPoint(object.GetCentre());
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Builder

TWire* TCircuitBuilder::Wire(TNetNode& from, TNetNode& to, const std::vector<TPoint>& bends) {
  const TPoint a = CentreOf(from);
  const TPoint b = CentreOf(to);
  auto wire = std::make_unique<TWire>();
  wire->AddPoint(a);
  if (!bends.empty()) {
    for (TPoint bend : bends) {
      if (bend != a && bend != b) wire->AddPoint(bend);
    }
  } else if (a.X != b.X && a.Y != b.Y) {
    const int middle = (a.X + b.X) / 20 * 10;
    wire->AddPoint({middle, a.Y});
    wire->AddPoint({middle, b.Y});
  }
  wire->AddPoint(b);
  wire->AttachEnd(&from);
  wire->AttachEnd(&to);
  from.AttachWire(wire.get());
  to.AttachWire(wire.get());
  return static_cast<TWire*>(level_.AddObject(std::move(wire)));
}

TSolder* TCircuitBuilder::Joint(TPoint at) {
  return Add<TSolder>(at);
}

void TCircuitBuilder::Fan(TPin& from, const std::vector<TPin*>& to, int x) {
  TNetNode* feed = &from;
  for (std::size_t i = 0; i + 1 < to.size(); ++i) {
    TSolder* joint = Joint({x, CentreOf(*to[i]).Y});
    if (feed == &from) {
      Wire(from, *joint, {{x, CentreOf(from).Y}});  // across to the column, then along it
    } else {
      Wire(*feed, *joint);  // straight along the column from the last joint
    }
    Wire(*joint, *to[i]);
    feed = joint;
  }
  if (feed == &from) {
    Wire(from, *to.back());
  } else {
    Wire(*feed, *to.back(), {{x, CentreOf(*to.back()).Y}});
  }
}

void TCircuitBuilder::Note(TPoint at, const std::string& text, int size) {
  auto note = std::make_unique<TGraphicText>();
  note->SetSize(size);
  note->SetText(text);
  note->Move(static_cast<float>(at.X), static_cast<float>(at.Y));
  note->UpdateVertices();
  level_.AddObject(std::move(note));
}

// ---------------------------------------------------------------------------------------------
// The examples

namespace {

std::unique_ptr<TMacro> OpenRoot() {
  auto root = std::make_unique<TMacro>();
  root->Closed = false;
  root->Current = true;
  return root;
}

TLEDDevice* Led(TCircuitBuilder& build, TPoint at, const std::string& label, TColor color = clRed) {
  auto* led = build.Add<TLEDDevice>(at);
  led->Color = color;
  led->LabelSide = TTextDevice::lsRight;
  led->SetLabelText(label);
  return led;
}

TInteractiveInput* Input(TCircuitBuilder& build, TPoint at, const std::string& label) {
  return build.AddLabelled<TInteractiveInput>(at, label);
}

// Half adder: S = A xor B, C = A and B.
TExample HalfAdder() {
  auto root = OpenRoot();
  TCircuitBuilder build(*root);
  build.Note({200, 40}, "Half adder");
  auto* a = Input(build, {60, 100}, "A");
  auto* b = Input(build, {60, 200}, "B");
  auto* sum = build.Add<T2XorGate>({240, 120});
  auto* carry = build.Add<T2AndGate>({240, 220});
  build.Fan(*a->Pin(0), {sum->Pin(2), carry->Pin(2)}, 120);
  build.Fan(*b->Pin(0), {sum->Pin(1), carry->Pin(1)}, 150);
  build.Wire(*sum->Pin(0), *Led(build, {360, 120}, "S")->Pin(0));
  build.Wire(*carry->Pin(0), *Led(build, {360, 220}, "C")->Pin(0));
  return {"half-adder.vlx", "Half adder", std::move(root)};
}

// The gates of a full adder, wired to the five given pins (inputs A, B, Cin; outputs S, Cout).
void FullAdderGates(TCircuitBuilder& build, TPin& a, TPin& b, TPin& carryIn, TPin& sumOut,
                    TPin& carryOut) {
  auto* half = build.Add<T2XorGate>({200, 120});
  auto* sum = build.Add<T2XorGate>({340, 140});
  auto* both = build.Add<T2AndGate>({200, 300});
  auto* carried = build.Add<T2AndGate>({340, 220});
  auto* either = build.Add<T2OrGate>({460, 260});
  build.Fan(a, {half->Pin(2), both->Pin(2)}, 110);
  build.Fan(b, {half->Pin(1), both->Pin(1)}, 140);
  build.Fan(*half->Pin(0), {sum->Pin(2), carried->Pin(2)}, 270);
  build.Fan(carryIn, {sum->Pin(1), carried->Pin(1)}, 290);
  build.Wire(*carried->Pin(0), *either->Pin(2));
  build.Wire(*both->Pin(0), *either->Pin(1));
  build.Wire(*sum->Pin(0), sumOut);
  build.Wire(*either->Pin(0), carryOut);
}

TExample FullAdder() {
  auto root = OpenRoot();
  TCircuitBuilder build(*root);
  build.Note({280, 40}, "Full adder");
  auto* a = Input(build, {50, 100}, "A");
  auto* b = Input(build, {50, 180}, "B");
  auto* carryIn = Input(build, {50, 380}, "Cin");
  auto* sum = Led(build, {560, 140}, "S");
  auto* carryOut = Led(build, {560, 260}, "Cout");
  FullAdderGates(build, *a->Pin(0), *b->Pin(0), *carryIn->Pin(0), *sum->Pin(0), *carryOut->Pin(0));
  return {"full-adder.vlx", "Full adder", std::move(root)};
}

// A 4-bit ripple counter: each JK flip-flop toggles when the one before it falls.
TExample Counter() {
  auto root = OpenRoot();
  TCircuitBuilder build(*root);
  build.Note({340, 40}, "4-bit binary counter");
  auto* clock = build.Add<TClockDevice>({60, 200});
  auto* display = build.AddLabelled<TNumericDevice>({420, 380}, "count");
  display->DisplayFormat = dfDecimal | dfSuppressZeros;
  TNetNode* clockFeed = clock->Pin(0);
  for (int i = 0; i < 4; ++i) {
    const int x = 200 + 140 * i;
    auto* flipFlop = build.Add<TJKFlipFlop>({x, 200});
    auto* vcc = build.Add<TSupply>({x - 70, 140});
    build.Fan(*vcc->Pin(0), {flipFlop->Pin(2), flipFlop->Pin(6)}, x - 45);
    build.Wire(*clockFeed, *flipFlop->Pin(3),
               i == 0 ? std::vector<TPoint>{} : std::vector<TPoint>{{x - 90, 200}});
    // Q feeds the display line and, through a joint, the next flip-flop's clock.
    TPin* line = display->Pin(i);
    const int routeY = 330 - 10 * i;
    const std::vector<TPoint> down{{x + 50, routeY}, {CentreOf(*line).X, routeY}};
    if (i < 3) {
      TSolder* joint = build.Joint({x + 50, 190});
      build.Wire(*flipFlop->Pin(0), *joint);
      build.Wire(*joint, *line, down);
      clockFeed = joint;
    } else {
      std::vector<TPoint> bends{{x + 50, 190}};
      bends.insert(bends.end(), down.begin(), down.end());
      build.Wire(*flipFlop->Pin(0), *line, bends);
    }
  }
  return {"counter.vlx", "4-bit binary counter", std::move(root)};
}

// Red, red and amber, green, amber: each light follows a sequence generator.
TExample TrafficLight() {
  auto root = OpenRoot();
  TCircuitBuilder build(*root);
  build.Note({200, 40}, "Traffic light");
  const struct {
    const char* name;
    const char* pattern;
    TColor color;
  } lights[] = {{"red", "1100", clRed},
                {"amber", "0101", RGB(255, 255, 0)},
                {"green", "0010", RGB(0, 255, 0)}};
  for (int i = 0; i < 3; ++i) {
    const int y = 100 + 60 * i;
    auto* timer = build.Add<TBitGenerator>({100, y});
    timer->SetSequence(lights[i].pattern);
    timer->SetLabelText(std::string(lights[i].name) + " timer");
    build.Wire(*timer->Pin(0), *Led(build, {260, y}, lights[i].name, lights[i].color)->Pin(0));
  }
  return {"traffic-light.vlx", "Traffic light", std::move(root)};
}

// Four full adders in a row, the carry rippling from the least significant on the left.
TExample RippleAdder() {
  auto root = OpenRoot();
  TCircuitBuilder build(*root);
  build.Note({400, 40}, "4-bit ripple-carry adder");
  auto* ground = build.Add<TGround>({100, 250});
  TNetNode* carry = ground->Pin(0);
  for (int i = 0; i < 4; ++i) {
    const int x = 160 + 160 * i;
    auto* adder = static_cast<TMacro*>(root->AddObject(FullAdderMacro()));
    adder->Move(static_cast<float>(x), 240);
    adder->UpdateVertices();
    const std::string bit = std::to_string(i);
    auto* a = Input(build, {x - 10, 100}, "A" + bit);
    auto* b = build.Add<TInteractiveInput>({x + 10, 150});
    b->LabelSide = TTextDevice::lsRight;
    b->SetLabelText("B" + bit);
    build.Wire(*a->Pin(0), *adder->Pin(0));
    build.Wire(*b->Pin(0), *adder->Pin(1));
    build.Wire(*carry, *adder->Pin(2));
    build.Wire(*adder->Pin(3), *Led(build, {x, 330}, "S" + bit)->Pin(0));
    carry = adder->Pin(4);
  }
  build.Wire(*carry, *Led(build, {820, 240}, "C4")->Pin(0));
  return {"ripple-adder.vlx", "4-bit ripple-carry adder", std::move(root)};
}

// A 16-word RAM: while "write" is high the data inputs drive the bus through tri-state buffers
// and the RAM stores them; while it is low the RAM drives the stored word back onto the bus.
TExample RamReadBack() {
  auto root = OpenRoot();
  TCircuitBuilder build(*root);
  build.Note({380, 40}, "RAM write and read back");
  auto* write = build.Add<TBitGenerator>({100, 500});
  write->SetSequence("10");
  write->SetLabelText("write");
  // Evaluated in this order, the RAM always sees its read/write line and the buffers settled.
  auto* readWrite = build.Add<TNotGate>({300, 540});
  std::vector<TTriState*> buffers;
  for (int k = 0; k < 4; ++k)
    buffers.push_back(build.Add<TTriState>({640, 100 + 60 * k}));
  auto memory = std::make_unique<TMemoryDevice>();
  memory->SetSize(true, 4, 4);  // rebuilt about the origin, then placed
  memory->Move(440, 420);
  memory->UpdateVertices();
  auto* ram = static_cast<TMemoryDevice*>(root->AddObject(std::move(memory)));
  auto* display = build.AddLabelled<TNumericDevice>({840, 560}, "bus");
  display->DisplayFormat = dfHexadecimal;

  // The write line runs up a column and branches under each buffer to its enable from below.
  TSolder* writeJoint = build.Joint({250, 500});
  build.Wire(*write->Pin(0), *writeJoint);
  build.Wire(*writeJoint, *readWrite->Pin(1), {{250, 540}});
  TNetNode* column = writeJoint;
  for (int k = 3; k >= 0; --k) {
    TPin& enable = *buffers[static_cast<std::size_t>(k)]->Pin(2);
    const int y = 130 + 60 * k;
    if (k == 0) {
      build.Wire(*column, enable, {{250, y}, {CentreOf(enable).X, y}});
    } else {
      TSolder* branch = build.Joint({250, y});
      build.Wire(*column, *branch);
      build.Wire(*branch, enable, {{CentreOf(enable).X, y}});
      column = branch;
    }
  }

  for (int k = 0; k < 4; ++k) {
    // Line k of address and data, the most significant first. The address lines turn down
    // one column apart, so that none runs along another.
    const std::string bit = std::to_string(3 - k);
    TPin& address = *ram->Pin(k);
    const int turn = 340 - 10 * k;
    build.Wire(*Input(build, {200, 300 + 40 * k}, "A" + bit)->Pin(0), address,
               {{turn, 300 + 40 * k}, {turn, CentreOf(address).Y}});
    TTriState* buffer = buffers[static_cast<std::size_t>(k)];
    build.Wire(*Input(build, {560, 100 + 60 * k}, "D" + bit)->Pin(0), *buffer->Pin(0));
    // The bus line leaves the buffer to the RAM below and to the display on the right.
    const int x = 700 + 10 * k;
    TSolder* bus = build.Joint({x, 100 + 60 * k});
    build.Wire(*buffer->Pin(1), *bus);
    TPin& data = *ram->Pin(4 + k);
    build.Wire(*bus, data, {{x, CentreOf(data).Y}});
    TPin& digit = *display->Pin(3 - k);
    build.Wire(*bus, digit, {{CentreOf(digit).X, 100 + 60 * k}});
  }
  TPin& readWriteLine = *ram->Pin(9);
  build.Wire(*readWrite->Pin(0), readWriteLine, {{CentreOf(readWriteLine).X, 540}});
  return {"ram.vlx", "RAM write and read back", std::move(root)};
}

// Two sources share a bus through tri-state buffers; enabling both is a bus contention.
TExample TriStateBus() {
  auto root = OpenRoot();
  TCircuitBuilder build(*root);
  build.Note({240, 40}, "Tri-state bus");
  auto* first = build.Add<TTriState>({240, 120});
  auto* second = build.Add<TTriState>({240, 240});
  build.Wire(*Input(build, {100, 120}, "X")->Pin(0), *first->Pin(0));
  build.Wire(*Input(build, {100, 240}, "Y")->Pin(0), *second->Pin(0));
  // The enables come up to the buffers from below.
  build.Wire(*Input(build, {100, 170}, "EX")->Pin(0), *first->Pin(2), {{240, 170}});
  build.Wire(*Input(build, {100, 290}, "EY")->Pin(0), *second->Pin(2), {{240, 290}});
  build.Fan(*Led(build, {400, 120}, "bus")->Pin(0), {first->Pin(1), second->Pin(1)}, 320);
  return {"tristate-bus.vlx", "Tri-state bus", std::move(root)};
}

// An empty embedded macro with the full adder's outline and its five pins, each linked to a tag
// inside: A, B (top), Cin (left), S (bottom), Cout (right).
std::unique_ptr<TMacro> FullAdderOutline(std::vector<TTagDevice*>& tags) {
  auto macro = std::make_unique<TMacro>();
  macro->Embedded = true;
  macro->Items->FreeAll();
  auto body = std::make_unique<TPolygon>();
  body->AddPoints({{-30, -40}, {30, -40}, {30, 40}, {-30, 40}});
  body->UpdateVertices();
  macro->Add(std::move(body));
  auto caption = std::make_unique<TGraphicText>();
  caption->SetSize(10);
  caption->SetText("FA");
  macro->Add(std::move(caption));

  TCircuitBuilder build(*macro);
  const struct {
    TPoint inside;
    TPoint outline;
    int direction;
  } ends[] = {{{50, 100}, {-10, -50}, TTagDevice::tdInput},
              {{50, 180}, {10, -50}, TTagDevice::tdInput},
              {{50, 380}, {-40, 0}, TTagDevice::tdInput},
              {{560, 140}, {0, 50}, TTagDevice::tdOutput},
              {{560, 260}, {40, 0}, TTagDevice::tdOutput}};
  tags.clear();
  for (int i = 0; i < 5; ++i) {
    auto* tag = build.Add<TTagDevice>(ends[i].inside);
    auto pin = std::make_unique<TMacroPin>();
    pin->PlaceAt(ends[i].outline);
    pin->Kind = ends[i].direction;
    TMacroPin::Link(*tag->LinkPin, *pin);
    macro->AddPin(std::move(pin));
    tag->Direction = ends[i].direction;
    tag->SetNumber(i + 1);
    tag->SetLabelPosition(ends[i].direction == TTagDevice::tdInput ? 0 : 1);
    tags.push_back(tag);
  }
  return macro;
}

}  // namespace

std::unique_ptr<TMacro> FullAdderMacro() {
  std::vector<TTagDevice*> tags;
  std::unique_ptr<TMacro> macro = FullAdderOutline(tags);
  TCircuitBuilder build(*macro);
  FullAdderGates(build, *tags[0]->GetPin(), *tags[1]->GetPin(), *tags[2]->GetPin(),
                 *tags[3]->GetPin(), *tags[4]->GetPin());
  return macro;
}

std::unique_ptr<TMacro> NestedFullAdderMacro(int depth) {
  std::unique_ptr<TMacro> inner = FullAdderMacro();
  for (int level = 1; level < depth; ++level) {
    std::vector<TTagDevice*> tags;
    std::unique_ptr<TMacro> outer = FullAdderOutline(tags);
    auto* placed = static_cast<TMacro*>(outer->AddObject(std::move(inner)));
    placed->Move(300, 240);
    placed->UpdateVertices();
    TCircuitBuilder build(*outer);
    for (int i = 0; i < 5; ++i)
      build.Wire(*tags[static_cast<std::size_t>(i)]->GetPin(), *placed->Pin(i));
    inner = std::move(outer);
  }
  return inner;
}

std::vector<TExample> BuildExamples() {
  std::vector<TExample> examples;
  examples.push_back(HalfAdder());
  examples.push_back(FullAdder());
  examples.push_back(Counter());
  examples.push_back(TrafficLight());
  examples.push_back(RippleAdder());
  examples.push_back(RamReadBack());
  examples.push_back(TriStateBus());
  return examples;
}

}  // namespace velmora
