#include "fuzz/cFuzzSeeds.h"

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

template <class T>
T* Place(TMacro& level, std::unique_ptr<T> object, TPoint at) {
  object->Move(static_cast<float>(at.X), static_cast<float>(at.Y));
  object->UpdateVertices();
  return static_cast<T*>(level.AddObject(std::move(object)));
}

TWire* Connect(TMacro& level, TNetNode& a, TNetNode& b) {
  auto wire = std::make_unique<TWire>();
  for (const TNetNode* end : {&a, &b})
    wire->AddPoint(RoundPoint(end->GetCentre()));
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
  std::string bytes;
  TSerializeWriter writer(bytes, kCircuitFileType, version);
  writer.WriteObject(&macro);
  return bytes;
}

std::string Version30Front() {
  std::string bytes;
  TSerializeWriter writer(bytes, kCircuitFileType, 30);
  writer.WriteBool(true);
  writer.WriteStr("net");
  writer.WriteStr("net.htm");
  writer.WriteInt(3);
  return bytes;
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
    object.release();
    // The smallest memory: the default one's contents alone take kilobytes.
    if (auto* memory = dynamic_cast<TMemoryDevice*>(device))
      memory->SetSize(true, TMemoryDevice::MinAddressLines, 1);
    auto root = OpenRoot();
    Place(*root, std::unique_ptr<TDevice>(device), {100, 100});
    seeds.push_back({"circuit_reader", name + ".vlx", WriteCircuit(*root, name)});
  }
  const std::unique_ptr<TMacro> net = Net();
  seeds.push_back({"circuit_reader", "net.vlx", WriteCircuit(*net, "net")});
  seeds.push_back(
      {"circuit_reader", "net-v30.vlx", Header(30) + Version30Front() + MacroRecord(*net, 30)});
  seeds.push_back({"circuit_reader", "net-v20.vlx", Header(20) + MacroRecord(*net, 20)});
  const std::unique_ptr<TMacro> sub = SubMacro();
  seeds.push_back({"circuit_reader", "submacro.vlx", WriteCircuit(*sub, "submacro")});

  auto* inner = static_cast<TMacro*>(sub->Devices->Item(0));
  seeds.push_back({"template_reader", "submacro.vlp", WriteTemplate(*inner)});

  TMemoryDevice memory;
  memory.SetSize(true, 4, 8);
  for (int address = 0; address < memory.WordCount(); ++address)
    memory.WriteWord(address, static_cast<std::uint16_t>(address * 17));
  seeds.push_back({"memory_map", "sixteen-words.map", MemoryMapBytes(memory)});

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
