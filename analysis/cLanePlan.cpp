/*
 * Turns a circuit level into a straight list of word operations and runs it on 64 input
 * combinations at a time. The constructor walks the devices into records over nodes, merges joined
 * nodes into nets, sorts the records so that drivers come before readers, and emits operations if
 * the level is bitwise. These steps depend on that order, since each uses the numbering the one
 * before it settled. Evaluate then needs only the emitted arrays and rewrites the input and result
 * words on each call.
 */
#include "analysis/cLanePlan.h"

#include <algorithm>
#include <unordered_map>

#include "circuit/cMacro.h"
#include "circuit/cTagDevice.h"
#include "devices/cFlipFlop.h"
#include "devices/cGateDevice.h"
#include "devices/cInteractive.h"
#include "devices/cMemory.h"
#include "devices/cinput.h"

namespace velmora {

namespace {

// Bit k of the word of input bit b is bit b of k, for the bits that vary within a word.
constexpr std::uint64_t kLanePattern[6] = {
    0xAAAAAAAAAAAAAAAAull, 0xCCCCCCCCCCCCCCCCull, 0xF0F0F0F0F0F0F0F0ull,
    0xFF00FF00FF00FF00ull, 0xFFFF0000FFFF0000ull, 0xFFFFFFFF00000000ull,
};

// The fixed layout of words_: two constants, then one word per input, then the results of the
// operations. Emit and Evaluate both rely on it.
constexpr std::uint32_t kZeroWord = 0;
constexpr std::uint32_t kOnesWord = 1;
constexpr std::uint32_t kFirstInputWord = 2;

}  // namespace

// The level flattened: every device of every level below it as an operation between nets, a net
// being the union of the nodes its wires join.
struct TLanePlan::TFlat {
  // An opaque record can't be emitted, but it still takes part in the ordering, so that a feedback
  // loop through such a device is found.
  enum TKind { fkGate, fkConstant, fkInput, fkCopy, fkOpaque };
  struct TRecord {
    TKind Kind;
    TOpKind Gate = okAnd;
    bool Invert = false;
    std::uint32_t Value = 0;         // a constant's, or an input's index
    std::vector<std::uint32_t> In;   // nodes while walking, nets after Resolve
    std::vector<std::uint32_t> Out;  // as In
    const TDevice* Device;
    int Level;
  };
  struct TLevel {
    const TMacro* Macro;
    int Parent;               // -1 for the level asked for
    const TDevice* AsDevice;  // the sub-macro as a device of its parent
  };

  const TDeviceNamer& NameOf;
  std::span<TDevice* const> Inputs;
  std::vector<TLevel> Levels;
  std::vector<TRecord> Records;
  // Nodes numbers the pins, and Parent is a union-find forest over those numbers: a node that is
  // its own parent stands for its whole net. NetOfRoot is meaningful only at such roots.
  std::unordered_map<const TNetNode*, std::uint32_t> Nodes;
  std::vector<std::uint32_t> Parent;  // of the nodes, joined as nets
  std::vector<std::uint32_t> NetOfRoot;
  std::uint32_t NetCount = 0;
  bool Bitwise = true;
  std::string Blocker;

  // A pin met for the first time becomes a net of its own; later calls return the same number, so
  // wires and devices may be met in either order.
  std::uint32_t Node(const TNetNode* node) {
    auto [at, added] = Nodes.try_emplace(node, static_cast<std::uint32_t>(Parent.size()));
    if (added) Parent.push_back(at->second);
    return at->second;
  }
  std::uint32_t Root(std::uint32_t node) {
    while (Parent[node] != node) {
      // Halving the path while climbing keeps later lookups short without changing which root is
      // found.
      Parent[node] = Parent[Parent[node]];
      node = Parent[node];
    }
    return node;
  }
  void Join(std::uint32_t a, std::uint32_t b) { Parent[Root(a)] = Root(b); }

  // Climbs from the device's level to the level asked for, putting each sub-macro's name in front,
  // so the outermost one comes first.
  std::string Name(int level, const TDevice& device) const {
    std::string name = NameOf(*Levels[static_cast<std::size_t>(level)].Macro, device);
    for (int at = level; Levels[static_cast<std::size_t>(at)].Parent >= 0;) {
      const TLevel& inner = Levels[static_cast<std::size_t>(at)];
      at = inner.Parent;
      name = NameOf(*Levels[static_cast<std::size_t>(at)].Macro, *inner.AsDevice) + "/" + name;
    }
    return name;
  }

  [[noreturn]] void Refuse(int level, const TDevice& device, const std::string& why) const {
    throw ENotCombinational(Name(level, device) + " " + why);
  }

  void Add(TKind kind, const TDevice& device, int level, std::vector<std::uint32_t> in,
           std::vector<std::uint32_t> out) {
    TRecord record{kind, okAnd, false, 0, std::move(in), std::move(out), &device, level};
    Records.push_back(std::move(record));
  }
  void Opaque(const TDevice& device, int level, std::vector<std::uint32_t> in,
              std::vector<std::uint32_t> out) {
    Add(fkOpaque, device, level, std::move(in), std::move(out));
    // The first reason is kept, so the test must come before the flag is cleared. The walk goes on
    // afterwards, because a later device may still have to be refused.
    if (Bitwise) Blocker = Name(level, device) + " has no bitwise form";
    Bitwise = false;
  }
  void Constant(const TDevice& device, int level, bool high) {
    Add(fkConstant, device, level, {}, {Node(device.Pin(0))});
    Records.back().Value = high ? 1 : 0;
  }
  void Gate(const TDevice& device, int level, TOpKind kind, bool invert) {
    std::vector<std::uint32_t> in;
    // Pin 0 is the gate's output; the pins from 1 on are its inputs.
    for (int i = 1; i < device.PinCount(); ++i)
      in.push_back(Node(device.Pin(i)));
    Add(fkGate, device, level, std::move(in), {Node(device.Pin(0))});
    Records.back().Gate = kind;
    Records.back().Invert = invert;
  }

  void Walk(const TMacro& macro, int level);
  void Device(const TDevice& device, int level);
  void Tag(const TTagDevice& tag, int level);
  void Resolve();
  std::vector<std::uint32_t> Order();
  [[noreturn]] void RefuseLoop(const std::vector<bool>& done,
                               const std::vector<std::vector<std::uint32_t>>& writers) const;
};

// Records hold node numbers that are resolved to nets only after the whole walk, so a wire joined
// later still counts for devices recorded earlier. A wire with a missing end joins nothing.
// Sub-macros recurse through Device.
void TLanePlan::TFlat::Walk(const TMacro& macro, int level) {
  for (const TSerialize* item : *macro.Wires->Items) {
    const auto* wire = dynamic_cast<const TWire*>(item);
    if (wire != nullptr && wire->EndA != nullptr && wire->EndB != nullptr)
      Join(Node(wire->EndA), Node(wire->EndB));
  }
  for (const TGraphicList* list : {macro.Devices.get(), macro.Inputs.get(), macro.Outputs.get()}) {
    for (const TSerialize* item : *list->Items) {
      if (const auto* device = dynamic_cast<const TDevice*>(item)) Device(*device, level);
    }
  }
  for (const TSerialize* item : *macro.Tags->Items) {
    if (const auto* tag = dynamic_cast<const TTagDevice*>(item)) Tag(*tag, level);
  }
}

void TLanePlan::TFlat::Device(const TDevice& device, int level) {
  if (const auto* macro = dynamic_cast<const TMacro*>(&device)) {
    // Levels only grows, so the index handed to Walk, and those stored in records, stay valid
    // while deeper macros are appended.
    Levels.push_back({macro, level, &device});
    Walk(*macro, static_cast<int>(Levels.size()) - 1);
  } else if (dynamic_cast<const TNotGate*>(&device) != nullptr) {
    // An And of a single input passes it through, so inverting the result is all a NOT needs.
    Gate(device, level, okAnd, true);
  } else if (const auto* gate = dynamic_cast<const TGateDevice*>(&device)) {
    static constexpr struct {
      TOpKind Kind;
      bool Invert;
    } kFamilies[] = {{okAnd, false}, {okAnd, true},  {okOr, false},
                     {okOr, true},   {okXor, false}, {okXor, true}};
    // The position in kFamilies must match the numeric value that FamilyOf yields: value 3, for
    // instance, selects an inverted Or. Reordering either side would swap gate functions silently.
    const auto& family = kFamilies[static_cast<int>(*FamilyOf(*gate))];
    Gate(device, level, family.Kind, family.Invert);
  } else if (dynamic_cast<const TGround*>(&device) != nullptr) {
    Constant(device, level, false);
  } else if (dynamic_cast<const TSupply*>(&device) != nullptr) {
    Constant(device, level, true);
  } else if (const auto* input = dynamic_cast<const TInteractiveInput*>(&device)) {
    if (input->PulseMode)
      Refuse(level, device, "is an input in pulse mode, which changes by itself");
    const auto named = std::find(Inputs.begin(), Inputs.end(), &device);
    // Only a named input of the top level varies. Others are frozen as constants at the level they
    // have now, so the plan doesn't follow a later change of their UserState.
    if (level == 0 && named != Inputs.end()) {
      Add(fkInput, device, level, {}, {Node(device.Pin(0))});
      Records.back().Value = static_cast<std::uint32_t>(named - Inputs.begin());
    } else {
      // After a reset it drives the level the user last set.
      Constant(device, level, input->UserState != 0);
    }
  } else if (dynamic_cast<const TFlipFlop*>(&device) != nullptr) {
    Refuse(level, device, "is a flip-flop, which keeps state");
  } else if (dynamic_cast<const TClockDevice*>(&device) != nullptr) {
    Refuse(level, device, "is a clock, which changes by itself");
  } else if (dynamic_cast<const TSeqInputDevice*>(&device) != nullptr) {
    Refuse(level, device, "is a sequence generator, which changes by itself");
  } else if (dynamic_cast<const TMemoryDevice*>(&device) != nullptr) {
    Refuse(level, device, "is a memory, which keeps state");
  } else if (dynamic_cast<const TOutputDevice*>(&device) != nullptr) {
    // Indicators drive nothing.
  } else if (dynamic_cast<const TInteractiveSwitch*>(&device) != nullptr) {
    // A closed contact makes its two nets one, in either direction.
    Join(Node(device.Pin(0)), Node(device.Pin(1)));
    // The join is made whether the contact is open or closed, so a loop that would exist only with
    // it closed is refused too. The record itself has no nets and serves to rule out bitwise
    // evaluation.
    Opaque(device, level, {}, {});
  } else {
    // A device of no kind tested above: pins not marked as inputs count as driven, which gives the
    // ordering its dependencies.
    std::vector<std::uint32_t> in, out;
    for (int i = 0; i < device.PinCount(); ++i)
      (device.Pin(i)->Kind == pkInput ? in : out).push_back(Node(device.Pin(i)));
    Opaque(device, level, std::move(in), std::move(out));
  }
}

// Links a net inside the macro with the net at its outline pin in the parent. The link is a
// directed copy and not a join, so driver and reader keep separate nets and the ordering sees
// which way the signal goes. A tag without a partner links nothing.
void TLanePlan::TFlat::Tag(const TTagDevice& tag, int level) {
  const TMacroPin* outline = tag.LinkPin->Partner;
  if (outline == nullptr) return;
  const std::uint32_t inside = Node(tag.GetPin());
  const std::uint32_t outside = Node(outline);
  switch (tag.Direction) {
    case TTagDevice::tdInput:
      Add(fkCopy, tag, level, {outside}, {inside});
      break;
    case TTagDevice::tdOutput:
      Add(fkCopy, tag, level, {inside}, {outside});
      break;
    case TTagDevice::tdTriState:
      Opaque(tag, level, {inside}, {outside});
      break;
    default:
      break;
  }
}

// Gives the roots dense numbers and rewrites the records from nodes to nets. If nodes 0 and 3 of
// five are joined, the nets are 0, 1, 2, 0, 3 and NetCount is 4. It must run once, after the last
// Node and Join: a second run would read net numbers as nodes, and a later join would be missed.
void TLanePlan::TFlat::Resolve() {
  NetOfRoot.assign(Parent.size(), 0);
  std::vector<bool> seen(Parent.size(), false);
  for (std::uint32_t node = 0; node < Parent.size(); ++node) {
    const std::uint32_t root = Root(node);
    if (!seen[root]) {
      seen[root] = true;
      NetOfRoot[root] = NetCount++;
    }
  }
  for (TRecord& record : Records) {
    for (std::uint32_t& node : record.In)
      node = NetOfRoot[Root(node)];
    for (std::uint32_t& node : record.Out)
      node = NetOfRoot[Root(node)];
  }
}

// The records in an order where each comes after every record that drives a net it reads.
std::vector<std::uint32_t> TLanePlan::TFlat::Order() {
  // A topological sort: a record becomes ready when the last driver of the nets it reads has been
  // placed.
  std::vector<std::vector<std::uint32_t>> writers(NetCount), readers(NetCount);
  for (std::uint32_t r = 0; r < Records.size(); ++r) {
    for (std::uint32_t net : Records[r].Out)
      writers[net].push_back(r);
    for (std::uint32_t net : Records[r].In)
      readers[net].push_back(r);
  }
  // With two drivers a net has no single word to hold its value, so the level is left to other
  // means. The search ends at the first such net and is skipped when a blocker is already known.
  for (std::uint32_t net = 0; net < NetCount && Bitwise; ++net) {
    if (writers[net].size() > 1) {
      const TRecord& second = Records[writers[net][1]];
      Blocker = Name(second.Level, *second.Device) + " drives a net that " +
                Name(Records[writers[net][0]].Level, *Records[writers[net][0]].Device) +
                " drives too";
      Bitwise = false;
    }
  }
  std::vector<std::uint32_t> waiting(Records.size(), 0);
  std::vector<std::uint32_t> order;
  // Dependencies are counted per pin. A gate with both inputs on one net with one driver waits for
  // 2, and readers lists it twice, so the two decrements bring it to 0 exactly once.
  for (std::uint32_t r = 0; r < Records.size(); ++r) {
    for (std::uint32_t net : Records[r].In)
      waiting[r] += static_cast<std::uint32_t>(writers[net].size());
    if (waiting[r] == 0) order.push_back(r);
  }
  // The order is its own queue: records appended here are visited by later turns, which is why it
  // is walked by index.
  for (std::size_t next = 0; next < order.size(); ++next) {
    for (std::uint32_t net : Records[order[next]].Out) {
      for (std::uint32_t reader : readers[net]) {
        if (--waiting[reader] == 0) order.push_back(reader);
      }
    }
  }
  // Records left over each wait for another one left over, which is possible only if the nets
  // contain a cycle.
  if (order.size() < Records.size()) {
    std::vector<bool> done(Records.size(), false);
    for (std::uint32_t r : order)
      done[r] = true;
    RefuseLoop(done, writers);
  }
  return order;
}

// Walks back from a record left waiting through drivers left waiting too, which every such
// record has, until it comes round: that is a loop, and its first device other than a tag is
// named.
void TLanePlan::TFlat::RefuseLoop(const std::vector<bool>& done,
                                  const std::vector<std::vector<std::uint32_t>>& writers) const {
  std::uint32_t at =
      static_cast<std::uint32_t>(std::find(done.begin(), done.end(), false) - done.begin());
  std::vector<std::uint32_t> path;
  std::vector<int> place(Records.size(), -1);
  while (place[at] < 0) {
    place[at] = static_cast<int>(path.size());
    path.push_back(at);
    // A record that drives its own input finds itself here, which ends the walk with a loop of
    // one.
    std::uint32_t back = at;
    for (std::uint32_t net : Records[at].In) {
      for (std::uint32_t writer : writers[net]) {
        if (!done[writer]) back = writer;
      }
    }
    at = back;
  }
  // The start may lie outside the loop. For a path 7, 4, 9 that returns to 4, place is 1, so 7 is
  // dropped and the loop is 4, 9.
  const auto loop = std::span(path).subspan(static_cast<std::size_t>(place[at]));
  const auto named = std::find_if(loop.begin(), loop.end(),
                                  [&](std::uint32_t r) { return Records[r].Kind != fkCopy; });
  const TRecord& record = Records[named != loop.end() ? *named : loop.front()];
  Refuse(record.Level, *record.Device, "is in a feedback loop: a net depends on itself");
}

TLanePlan::TLanePlan(const TMacro& level, std::span<TDevice* const> inputs,
                     std::span<const TLaneColumn> columns, const TDeviceNamer& nameOf)
    : inputCount_(inputs.size()) {
  TFlat flat{nameOf, inputs, {{&level, -1, nullptr}}, {}, {}, {}, {}, 0, true, {}};
  flat.Walk(level, 0);
  for (TDevice* input : inputs) {
    if (dynamic_cast<TInteractiveSwitch*>(input) != nullptr && flat.Bitwise) {
      flat.Blocker = flat.Name(0, *input) + " is a switch, which has no bitwise form";
      flat.Bitwise = false;
    }
  }
  // Indicators make no records, so an unwired column pin may not have a number yet. Without this
  // step, the lookup in Emit would throw for it.
  for (const TLaneColumn& column : columns)
    flat.Node(column.Device->Pin(column.Pin));
  flat.Resolve();
  // Runs for non-bitwise levels too, so they are refused for feedback as well. It can also clear
  // Bitwise, so the flag and the blocker are copied only afterwards.
  const std::vector<std::uint32_t> order = flat.Order();
  bitwise_ = flat.Bitwise;
  blocker_ = flat.Blocker;
  if (bitwise_) Emit(flat, order, inputs.size(), columns);
}

// Requires a bitwise level: no opaque records remain, and each net has at most one driver, so one
// word per net is enough.
void TLanePlan::Emit(TFlat& flat, const std::vector<std::uint32_t>& order, std::size_t inputCount,
                     std::span<const TLaneColumn> columns) {
  auto netOf = [&](const TPin* pin) { return flat.NetOfRoot[flat.Root(flat.Nodes.at(pin))]; };
  // What the columns need, back from them through the drivers.
  std::vector<bool> needed(flat.NetCount, false);
  for (const TLaneColumn& column : columns)
    needed[netOf(column.Device->Pin(column.Pin))] = true;
  // Going backwards meets the readers of a net before its driver, so one pass settles what is
  // needed.
  for (auto r = order.rbegin(); r != order.rend(); ++r) {
    const TFlat::TRecord& record = flat.Records[*r];
    if (record.Out.empty() || !needed[record.Out[0]]) continue;
    for (std::uint32_t net : record.In)
      needed[net] = true;
  }
  std::vector<std::uint32_t> wordOf(flat.NetCount, kZeroWord);  // nets nobody drives hold 0
  std::uint32_t words = kFirstInputWord + static_cast<std::uint32_t>(inputCount);
  for (std::uint32_t r : order) {
    const TFlat::TRecord& record = flat.Records[r];
    const std::uint32_t out = record.Out.at(0);
    switch (record.Kind) {
      case TFlat::fkConstant:
        wordOf[out] = record.Value != 0 ? kOnesWord : kZeroWord;
        break;
      case TFlat::fkInput:
        wordOf[out] = kFirstInputWord + record.Value;
        break;
      case TFlat::fkCopy:
        wordOf[out] = wordOf[record.In[0]];
        break;
      default: {
        // A skipped gate leaves its net at the zero word, which only nets that are not needed
        // themselves can pick up.
        if (!needed[out]) break;
        // First is taken before the operand words are appended. With two inputs, a first gate
        // reading both has operands 2 and 3 at First 0 and writes word 4; the next gate starts at
        // First 2 and writes word 5.
        TOp op{record.Gate, static_cast<std::uint8_t>(record.In.size()),
               static_cast<std::uint32_t>(inputs_.size()), words++,
               record.Invert ? ~std::uint64_t{0} : 0};
        for (std::uint32_t net : record.In)
          inputs_.push_back(wordOf[net]);
        wordOf[out] = op.Out;
        ops_.push_back(op);
      }
    }
  }
  for (const TLaneColumn& column : columns) {
    columnWords_.push_back(wordOf[netOf(column.Device->Pin(column.Pin))]);
    columnFlips_.push_back(column.Inverted ? ~std::uint64_t{0} : 0);
  }
  // The two constant words are set just once, because Evaluate writes only to words from
  // kFirstInputWord on.
  words_.assign(words, 0);
  words_[kOnesWord] = ~std::uint64_t{0};
}

void TLanePlan::Evaluate(std::uint64_t first, std::span<std::uint64_t> columns) {
  std::uint64_t* const words = words_.data();
  for (std::size_t i = 0; i < inputCount_; ++i) {
    // The first input is the most significant bit. With 8 inputs and first = 128, input 0 is bit 7
    // and gets all ones, input 1 is bit 6 and gets zeros, and inputs 2 to 7 take patterns 5 down
    // to 0. With fewer than six inputs the patterns repeat past the last combination, and the
    // caller has to ignore those lanes.
    const std::size_t bit = inputCount_ - 1 - i;
    std::uint64_t& word = words[kFirstInputWord + i];
    if (bit < 6) {
      word = kLanePattern[bit];
    } else {
      word = ((first >> bit) & 1) != 0 ? ~std::uint64_t{0} : 0;
    }
  }
  const std::uint32_t* const inputs = inputs_.data();
  for (const TOp& op : ops_) {
    const std::uint32_t* in = inputs + op.First;
    std::uint64_t value = words[in[0]];
    switch (op.Kind) {
      case okAnd:
        for (std::uint8_t k = 1; k < op.Count; ++k)
          value &= words[in[k]];
        break;
      case okOr:
        for (std::uint8_t k = 1; k < op.Count; ++k)
          value |= words[in[k]];
        break;
      case okXor:
        for (std::uint8_t k = 1; k < op.Count; ++k)
          value ^= words[in[k]];
        break;
    }
    // For a NAND of two inputs, the low four lanes are 1100 and 1010; the And gives 1000, and the
    // flip gives 0111.
    words[op.Out] = value ^ op.Invert;
  }
  for (std::size_t c = 0; c < columns.size(); ++c)
    columns[c] = words[columnWords_[c]] ^ columnFlips_[c];
}

}  // namespace velmora
