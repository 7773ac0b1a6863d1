/*
 * Builds small circuits, templates, memory maps, settings texts and vector files in memory and
 * returns them as seeds, each tagged with the harness that reads it. Circuits grow from an open
 * root macro: Place positions a device and gives it to a macro, then Connect runs a wire between
 * two nodes, so both must be placed first. The finished macros are written whole by WriteCircuit
 * or WriteTemplate, or pieced together from Header, Version30Front and MacroRecord for older
 * versions. Pointers returned by Place and Connect are borrowed from the macro, which has to
 * outlive their use.
 */
#include "fuzz/cFuzzSeeds.h"

#include <algorithm>
#include <initializer_list>
#include <iterator>
#include <memory>

#include "circuit/cTagDevice.h"
#include "devices/cGateDevice.h"
#include "devices/cMemory.h"
#include "devices/cMemoryMap.h"
#include "persistence/cCircuitFile.h"

namespace velmora {

namespace {

std::unique_ptr<TMacro> OpenRoot() {
  auto root = std::make_unique<TMacro>();
  root->Closed = false;
  return root;
}

// The object is moved and its vertices updated while still owned here, then ownership goes to
// level. T follows the pointer passed in, so a unique_ptr of TDevice gives back a plain TDevice
// pointer.
template <class T>
T* Place(TMacro& level, std::unique_ptr<T> object, TPoint at) {
  object->Move(static_cast<float>(at.X), static_cast<float>(at.Y));
  object->UpdateVertices();
  return static_cast<T*>(level.AddObject(std::move(object)));
}

// The wire's two points are the rounded centres of the nodes at this moment; a node moved
// afterwards would leave them behind.
TWire* Connect(TMacro& level, TNetNode& a, TNetNode& b) {
  auto wire = std::make_unique<TWire>();
  for (const TNetNode* end : {&a, &b})
    wire->AddPoint(RoundPoint(end->GetCentre()));
  // The link is made from both sides, the wire knowing its ends and the nodes knowing their wire,
  // and the ends are attached in the order of the points: a, then b.
  wire->AttachEnd(&a);
  wire->AttachEnd(&b);
  a.AttachWire(wire.get());
  b.AttachWire(wire.get());
  return static_cast<TWire*>(level.AddObject(std::move(wire)));
}

// A gate driving two inverters through a joint.
std::unique_ptr<TMacro> Net() {
  auto root = OpenRoot();
  auto* source = Place(*root, std::make_unique<T2AndGate>(), {100, 100});
  auto* first = Place(*root, std::make_unique<TNotGate>(), {300, 60});
  auto* second = Place(*root, std::make_unique<TNotGate>(), {300, 140});
  auto* joint = Place(*root, std::make_unique<TSolder>(), {200, 100});
  // Pin 0 is a gate's output and pin 1 an input, so the three wires meet at the joint as one net.
  Connect(*root, *source->Pin(0), *joint);
  Connect(*root, *joint, *first->Pin(1));
  Connect(*root, *joint, *second->Pin(1));
  return root;
}

// A closed sub-macro with an input and an output tag inside, wired in its parent.
std::unique_ptr<TMacro> SubMacro() {
  auto root = OpenRoot();
  auto inner = std::make_unique<TMacro>();
  inner->Embedded = true;
  TMacro& macro = *inner;
  const int directions[] = {TTagDevice::tdInput, TTagDevice::tdOutput};
  TTagDevice* tags[2] = {};
  // The first round makes the input, with its outline pin at x = -20 and its tag at x = 0; the
  // second makes the output, at 20 and 100. The outline's raw pointer is taken before AddPin,
  // because the move empties the unique_ptr and Link still needs the pin.
  for (int i = 0; i < 2; ++i) {
    auto outline = std::make_unique<TMacroPin>();
    outline->Kind = directions[i];
    outline->PlaceAt({-20 + 40 * i, 0});
    TMacroPin* pin = outline.get();
    macro.AddPin(std::move(outline));
    tags[i] = Place(macro, std::make_unique<TTagDevice>(), {100 * i, 0});
    tags[i]->Direction = directions[i];
    TMacroPin::Link(*tags[i]->LinkPin, *pin);
    tags[i]->SetNumber(i);
  }
  auto* inverter = Place(macro, std::make_unique<TNotGate>(), {50, 50});
  Connect(macro, *tags[0]->GetPin(), *inverter->Pin(1));
  Connect(macro, *inverter->Pin(0), *tags[1]->GetPin());
  // The sub-macro goes into the root before the inverter that drives it: BuildFuzzSeeds takes the
  // root's first device to be this macro.
  auto* sub = Place(*root, std::move(inner), {200, 200});
  auto* source = Place(*root, std::make_unique<TNotGate>(), {100, 200});
  Connect(*root, *source->Pin(0), *sub->Pin(0));
  return root;
}

std::string Header(int version) {
  std::string bytes;
  TSerializeWriter writer(bytes, kCircuitFileType, version);
  writer.WriteHeader();
  return bytes;
}

// The macro's record alone, as files of the older versions carry it after their header.
std::string MacroRecord(const TMacro& macro, int version) {
  // No header is written, so the record can follow Header's bytes directly. Both calls need the
  // same version, or the record would not match the version its header announces.
  std::string bytes;
  TSerializeWriter writer(bytes, kCircuitFileType, version);
  writer.WriteObject(&macro);
  return bytes;
}

// The fields that stand between header and macro record in version 30, in the order they are read;
// the version 20 seeds go without them.
std::string Version30Front() {
  std::string bytes;
  TSerializeWriter writer(bytes, kCircuitFileType, 30);
  writer.WriteBool(true);
  writer.WriteStr("net");
  writer.WriteStr("net.htm");
  writer.WriteInt(3);
  return bytes;
}

// The settings harness's lines: "subkey/name=value", and "screen=" with a screen's place and
// size and the part of it that windows may use.
std::string SettingsLines(std::initializer_list<const char*> lines) {
  // The last line ends in a newline too, so results can be joined with + without two settings
  // running together.
  std::string bytes;
  for (const char* line : lines)
    bytes.append(line).append("\n");
  return bytes;
}

std::vector<TFuzzSeed> SettingsSeeds() {
  const std::string everyWindow = SettingsLines(
      {"Window/Maximized=0", "Window/Left=240", "Window/Top=135", "Window/Width=1440",
       "Window/Height=810", "Parts Centre/Visible=1", "Parts Centre/Left=1704",
       "Parts Centre/Top=16", "Parts Centre/Width=200", "Parts Centre/Height=360",
       "Parts Centre/Status Visible=1", "Logic History/Visible=1", "Logic History/Left=16",
       "Logic History/Top=16", "Logic History/Width=500", "Logic History/Height=186"});
  const std::string everyValue =
      everyWindow +
      SettingsLines({"View/Show Grid=1", "View/Snap=0", "View/Snap Size=15", "View/Display Size=3",
                     "View/Angle=45", "Display/Zoom=150", "Display/Smooth Drawing=1",
                     "Clock/Interval=250", "File History/1=/circuits/a.vlx", "File History/2=b.vlx",
                     "Folders/Datasheet Path=/data sheets"});
  // The altered places are appended to everyWindow, so their keys occur twice, the odd value last.
  // With the second screen, Left=2900 lies within its span of 1920 to 3200, while -1000 plus a
  // width of 500 ends left of both screens. In the last seed, Left=2147483547 is 100 below the
  // largest 32-bit int, so adding the width of 1440 passes it.
  return {
      {"settings_reader", "every-value.txt", everyValue},
      // As a screen of twice the scale shows the places of the one before.
      {"settings_reader", "scaled-screen.txt", "screen=0,0,960,540,0,0,960,520\n" + everyWindow},
      {"settings_reader", "second-screen.txt",
       SettingsLines({"screen=0,0,1920,1080,0,0,1920,1040", "screen=1920,0,1280,1024"}) +
           everyWindow + SettingsLines({"Parts Centre/Left=2900", "Logic History/Left=-1000"})},
      {"settings_reader", "huge-sizes.txt",
       everyWindow + SettingsLines({"Parts Centre/Width=100000", "Parts Centre/Height=100000",
                                    "Window/Width=2147483647", "Logic History/Height=-5"})},
      {"settings_reader", "overflowing-edges.txt",
       everyWindow + SettingsLines({"Window/Left=2147483547", "Parts Centre/Top=-2147483648",
                                    "Logic History/Left=2147483647"})},
  };
}

// What the Parts Centre's summary scan takes: a file name, a zero byte, the front of its file.
TFuzzSeed PartsSummary(const std::string& seedName, const std::string& fileName,
                       const std::string& front) {
  // The zero is added as a char; a "\0" literal would count as an empty C string and add nothing.
  return {"parts_summary", seedName, fileName + '\0' + front};
}

}  // namespace

std::vector<TFuzzSeed> BuildFuzzSeeds() {
  std::vector<TFuzzSeed> seeds;
  // One circuit for each class of device alone.
  for (const std::string& name : StandardClasses().Names()) {
    std::unique_ptr<TSerialize> object = StandardClasses().Create(name);
    auto* device = dynamic_cast<TDevice*>(object.get());
    if (device == nullptr || dynamic_cast<TMacro*>(device) != nullptr ||
        dynamic_cast<TTagDevice*>(device) != nullptr) {
      continue;
    }
    // Released after the checks, so that a skipped object is still freed by its unique_ptr. From
    // here until Place, device is the sole handle to it.
    object.release();
    // The smallest memory: the default one's contents alone take kilobytes.
    if (auto* memory = dynamic_cast<TMemoryDevice*>(device))
      memory->SetSize(true, TMemoryDevice::MinAddressLines, 1);
    auto root = OpenRoot();
    Place(*root, std::unique_ptr<TDevice>(device), {100, 100});
    seeds.push_back({"circuit_reader", name + ".vlx", WriteCircuit(*root, name)});
  }
  // One net is written in three forms, so these seeds differ in format and not in circuit.
  const std::unique_ptr<TMacro> net = Net();
  seeds.push_back({"circuit_reader", "net.vlx", WriteCircuit(*net, "net")});
  seeds.push_back(
      {"circuit_reader", "net-v30.vlx", Header(30) + Version30Front() + MacroRecord(*net, 30)});
  seeds.push_back({"circuit_reader", "net-v20.vlx", Header(20) + MacroRecord(*net, 20)});
  const std::unique_ptr<TMacro> sub = SubMacro();
  seeds.push_back({"circuit_reader", "submacro.vlx", WriteCircuit(*sub, "submacro")});

  // An unchecked cast that rests on SubMacro's order of placing. The macro stays owned by sub.
  auto* inner = static_cast<TMacro*>(sub->Devices->Item(0));
  seeds.push_back({"template_reader", "submacro.vlp", WriteTemplate(*inner)});

  // Fronts of every version the Parts Centre lists, and one that its bytes end inside.
  auto named = OpenRoot();
  named->Datasheet = "half-adder.pdf";
  named->HelpTopic = "1200";
  const std::unique_ptr<TMacro> unnamed = OpenRoot();
  seeds.push_back(PartsSummary("v34.front", "Beta.vlx", WriteCircuit(*named, "Half Adder")));
  seeds.push_back(PartsSummary("v34-unnamed.front", "alpha.VLX", WriteCircuit(*unnamed, "")));
  // This front stops where the macro record would begin, and the version 20 one right after the
  // header.
  seeds.push_back(PartsSummary("v30.front", "counter.vlx", Header(30) + Version30Front()));
  seeds.push_back(PartsSummary("v20.front", "old.vlx", Header(20)));
  // The bytes FF and FE cannot occur in valid UTF-8; the dot after them also ends the hex escape.
  seeds.push_back(PartsSummary("not-utf8.front", "latin-\xFF\xFE.vlx", WriteCircuit(*unnamed, "")));
  // The name alone is 600 characters long, so 300 bytes end before it does.
  seeds.push_back(PartsSummary("cut.front", "huge.vlx",
                               WriteCircuit(*unnamed, std::string(600, 'N')).substr(0, 300)));

  // Four address lines give 16 words of 8 bits. Multiplying by 17 repeats the address in both hex
  // digits: 5 gives 85, or 0x55, and 15 gives 255, the largest value that fits.
  TMemoryDevice memory;
  memory.SetSize(true, 4, 8);
  for (int address = 0; address < memory.WordCount(); ++address)
    memory.WriteWord(address, static_cast<std::uint16_t>(address * 17));
  seeds.push_back({"memory_map", "sixteen-words.map", MemoryMapBytes(memory)});
  std::ranges::move(SettingsSeeds(), std::back_inserter(seeds));

  // Vectors for the harness's own circuit, and for its part of one inverter
  // through its pins.
  seeds.push_back({"vector_test", "circuit.vec",
                   "# every kind of column\n"
                   "A  B S clock   Y P count seg\n"
                   "0  0 0 -       1 0 x     0000000\n"
                   "1  1 1 C2      0 x 00    x        *2\n"
                   "C2 1 0 -       1 0 x     x\n"});
  seeds.push_back({"vector_test", "part.vec",
                   "A:1   Y:2\n"
                   "0     1\n"
                   "C2    1     *2\n"
                   "1     0\n"});
  return seeds;
}

}  // namespace velmora
