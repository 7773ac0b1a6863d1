#include "analysis/cTableCircuit.h"

#include <algorithm>
#include <map>
#include <utility>

#include "analysis/cMinimise.h"
#include "devices/cGateDevice.h"
#include "devices/cInteractive.h"
#include "devices/cOutput.h"
#include "devices/cinput.h"
#include "examples/cExamples.h"

namespace velmora {

namespace {

constexpr std::size_t kMaxGateInputs = 4;

enum TOp { opInput, opZero, opOne, opNot, opAnd, opOr, opNand, opNor };

struct TNet {
  TOp Op;
  std::vector<int> Ins;   // the nets it reads; an inverter made of a NAND or NOR reads one
  std::size_t Input = 0;  // of an input net
};

// The gates of the circuit as nets, each made once, in terms of the chosen kind: AND, OR and
// NOT gates become NAND or NOR gates only, an inverter as a gate with its inputs tied, and a
// double inversion cancels.
class TNetlist {
 public:
  explicit TNetlist(TGateChoice choice) : choice_(choice) {}

  std::vector<TNet> Nets;

  int Input(std::size_t input) { return Make({opInput, {}, input}); }
  int Constant(bool one) { return Make({one ? opOne : opZero, {}, 0}); }

  int Not(int net) {
    const TOp inverter = choice_ == TGateChoice::AndOrNot   ? opNot
                         : choice_ == TGateChoice::NandOnly ? opNand
                                                            : opNor;
    const TNet& known = Nets[net];
    if (known.Op == inverter && known.Ins.size() == 1) return known.Ins[0];
    return Make({inverter, {net}, 0});
  }
  int And(std::vector<int> nets) {
    Tidy(nets);
    if (nets.size() == 1) return nets[0];
    if (choice_ == TGateChoice::AndOrNot) return Wide(opAnd, nets);
    if (choice_ == TGateChoice::NandOnly) return Not(Wide(opNand, nets));
    return Wide(opNor, Inverted(nets));
  }
  int Or(std::vector<int> nets) {
    Tidy(nets);
    if (nets.size() == 1) return nets[0];
    if (choice_ == TGateChoice::AndOrNot) return Wide(opOr, nets);
    if (choice_ == TGateChoice::NorOnly) return Not(Wide(opNor, nets));
    return Wide(opNand, Inverted(nets));
  }

 private:
  TGateChoice choice_;
  std::map<std::pair<TOp, std::vector<int>>, int> made_;
  std::map<std::size_t, int> inputs_;

  int Make(TNet net) {
    if (net.Op == opInput) {
      const auto [at, added] = inputs_.try_emplace(net.Input, static_cast<int>(Nets.size()));
      if (added) Nets.push_back(net);
      return at->second;
    }
    const auto [at, added] = made_.try_emplace({net.Op, net.Ins}, static_cast<int>(Nets.size()));
    if (added) Nets.push_back(std::move(net));
    return at->second;
  }
  static void Tidy(std::vector<int>& nets) {
    std::sort(nets.begin(), nets.end());
    nets.erase(std::unique(nets.begin(), nets.end()), nets.end());
  }
  std::vector<int> Inverted(const std::vector<int>& nets) {
    std::vector<int> inverted;
    for (int net : nets)
      inverted.push_back(Not(net));
    Tidy(inverted);
    return inverted;
  }
  // A gate of op over any number of nets: past four, a tree of such gates in which the inner
  // ones give the AND (of a NAND) or the OR (of a NOR) of their share.
  int Wide(TOp op, const std::vector<int>& nets) {
    if (nets.size() <= kMaxGateInputs) return Make({op, nets, 0});
    const std::size_t groups = (nets.size() + kMaxGateInputs - 1) / kMaxGateInputs;
    std::vector<int> parts;
    for (std::size_t g = 0, from = 0; g < groups; ++g) {
      const std::size_t size = (nets.size() - from) / (groups - g);
      const std::vector<int> share(nets.begin() + static_cast<long>(from),
                                   nets.begin() + static_cast<long>(from + size));
      from += size;
      parts.push_back(op == opNand ? And(share) : op == opNor ? Or(share) : Wide(op, share));
    }
    return Wide(op, parts);
  }
};

// The net of one output's minimal form.
int NetOfForm(TNetlist& netlist, const TMinimalForm& form, std::size_t inputs) {
  const bool sum = form.Kind == TFormKind::SumOfProducts;
  std::vector<int> terms;
  for (const TImplicant& term : form.Terms) {
    if (term.Mask == 0) return netlist.Constant(sum);
    std::vector<int> literals;
    for (std::size_t i = 0; i < inputs; ++i) {
      const std::uint32_t bit = std::uint32_t{1} << (inputs - 1 - i);
      if ((term.Mask & bit) == 0) continue;
      const bool negated = ((term.Value & bit) == 0) == sum;
      const int input = netlist.Input(i);
      literals.push_back(negated ? netlist.Not(input) : input);
    }
    terms.push_back(sum ? netlist.And(literals) : netlist.Or(literals));
  }
  if (terms.empty()) return netlist.Constant(!sum);
  return sum ? netlist.Or(terms) : netlist.And(terms);
}

std::unique_ptr<TDevice> DeviceOf(const TNet& net) {
  switch (net.Op) {
    case opInput:
      return std::make_unique<TInteractiveInput>();
    case opZero:
      return std::make_unique<TGround>();
    case opOne:
      return std::make_unique<TSupply>();
    case opNot:
      return std::make_unique<TNotGate>();
    default: {
      const TGateFamily family = net.Op == opAnd    ? TGateFamily::And
                                 : net.Op == opOr   ? TGateFamily::Or
                                 : net.Op == opNand ? TGateFamily::Nand
                                                    : TGateFamily::Nor;
      return MakeGate(family, std::max(2, static_cast<int>(net.Ins.size())));
    }
  }
}

TPoint PinAt(const TPin& pin) {
  return RoundPoint(pin.GetCentre());
}

// Where a placed device's pins reach above and below its origin.
std::pair<int, int> PinSpan(const TDevice& device) {
  int top = 0, bottom = 0;
  for (int i = 0; i < device.PinCount(); ++i) {
    top = std::min(top, PinAt(*device.Pin(i)).Y);
    bottom = std::max(bottom, PinAt(*device.Pin(i)).Y);
  }
  return {top, bottom};
}

}  // namespace

std::unique_ptr<TMacro> BuildTableCircuit(const TTruthTable& table, TGateChoice gates) {
  TNetlist netlist(gates);
  for (std::size_t i = 0; i < table.InputCount(); ++i)
    netlist.Input(i);  // every input gets its switch, used or not
  std::vector<int> outputs;
  for (std::size_t output = 0; output < table.OutputCount(); ++output) {
    const TMinimalForm form =
        gates == TGateChoice::NorOnly ? MinimalProduct(table, output) : MinimalSum(table, output);
    outputs.push_back(NetOfForm(netlist, form, table.InputCount()));
  }
  const std::vector<TNet>& nets = netlist.Nets;

  // The nets in use, each in the column after the latest it reads; the sources in column 0.
  std::vector<bool> used(nets.size(), false);
  std::vector<int> pending(outputs.begin(), outputs.end());
  while (!pending.empty()) {
    const int net = pending.back();
    pending.pop_back();
    if (used[net]) continue;
    used[net] = true;
    pending.insert(pending.end(), nets[net].Ins.begin(), nets[net].Ins.end());
  }
  std::vector<int> column(nets.size(), 0);
  int gateColumns = 0;
  for (std::size_t net = 0; net < nets.size(); ++net) {  // a net comes after what it reads
    if (nets[net].Op == opInput) used[net] = true;
    for (int in : nets[net].Ins)
      column[net] = std::max(column[net], column[in] + 1);
    if (used[net]) gateColumns = std::max(gateColumns, column[net]);
  }
  const int ledColumn = gateColumns + 1;

  // Each net that feeds anything runs down a rail of its own in the gap right of its column.
  std::vector<std::vector<TPin*>> sinks(nets.size());
  std::vector<int> railsInGap(ledColumn, 0);
  std::vector<int> rail(nets.size(), -1);
  auto root = std::make_unique<TMacro>();
  root->Closed = false;
  root->Current = true;
  TCircuitBuilder build(*root);

  // Columns from left to right; a gap holds its rails with 20 units either side.
  std::vector<TDevice*> devices(nets.size(), nullptr);
  std::vector<std::unique_ptr<TDevice>> made(nets.size());
  for (std::size_t net = 0; net < nets.size(); ++net) {
    if (!used[net]) continue;
    made[net] = DeviceOf(nets[net]);
    for (int in : nets[net].Ins) {
      if (rail[in] < 0) rail[in] = railsInGap[column[in]]++;
    }
  }
  for (int out : outputs) {
    if (rail[out] < 0) rail[out] = railsInGap[column[out]]++;
  }
  std::vector<int> columnX(ledColumn + 1, 60);
  for (int c = 0; c < ledColumn; ++c) {
    const int right = c == 0 ? 10 : 30;
    const int left = c + 1 == ledColumn ? 0 : 30;
    columnX[c + 1] = columnX[c] + right + 20 + 10 * std::max(0, railsInGap[c] - 1) + 20 + left;
  }
  auto railX = [&](int net) {
    return columnX[column[net]] + (column[net] == 0 ? 10 : 30) + 20 + 10 * rail[net];
  };

  // Rows: each column below the one before, so that a wire passing a column on its way to a
  // later one never runs through a gate; an LED beside the gate of the last column that drives
  // it.
  int bottom = 40;
  for (int c = 0; c <= gateColumns; ++c) {
    int y = bottom + 20;
    for (std::size_t net = 0; net < nets.size(); ++net) {
      if (!made[net] || column[net] != c) continue;
      const auto [top, below] = PinSpan(*made[net]);
      y = (y - top + 9) / 10 * 10;  // the device on the grid, its pins reaching no higher than y
      made[net]->Move(static_cast<float>(columnX[c]), static_cast<float>(y));
      made[net]->UpdateVertices();
      devices[net] = static_cast<TDevice*>(root->AddObject(std::move(made[net])));
      if (nets[net].Op == opInput)
        static_cast<TTextDevice*>(devices[net])->SetLabelText(table.Inputs()[nets[net].Input]);
      bottom = y + below;
      y += below + 40;
    }
  }
  std::vector<bool> besideDriver(nets.size(), false);
  int ledY = (bottom + 69) / 10 * 10;
  for (std::size_t output = 0; output < outputs.size(); ++output) {
    const int net = outputs[output];
    int y = ledY;
    if (column[net] == gateColumns && column[net] > 0 && !besideDriver[net]) {
      besideDriver[net] = true;
      y = PinAt(*devices[net]->Pin(0)).Y;
    } else {
      ledY += 40;
    }
    auto* led = build.Add<TLEDDevice>({columnX[ledColumn], y});
    led->LabelSide = TTextDevice::lsRight;
    led->SetLabelText(table.Outputs()[output]);
    sinks[net].push_back(led->Pin(0));
  }

  for (std::size_t net = 0; net < nets.size(); ++net) {
    if (!devices[net]) continue;
    const std::vector<int>& ins = nets[net].Ins;
    for (std::size_t i = 0; i < ins.size(); ++i)
      sinks[ins[i]].push_back(devices[net]->Pin(static_cast<int>(i) + 1));
    if (ins.size() == 1 && nets[net].Op != opNot)
      sinks[ins[0]].push_back(devices[net]->Pin(2));  // an inverter's tied input
  }
  for (std::size_t net = 0; net < nets.size(); ++net) {
    std::vector<TPin*>& to = sinks[net];
    if (to.empty()) continue;
    std::sort(to.begin(), to.end(),
              [](const TPin* a, const TPin* b) { return PinAt(*a).Y < PinAt(*b).Y; });
    TPin& from = *devices[net]->Pin(0);
    const int x = railX(static_cast<int>(net));
    if (to.size() == 1) {
      build.Wire(from, *to[0], {{x, PinAt(from).Y}, {x, PinAt(*to[0]).Y}});
    } else {
      build.Fan(from, to, x);
    }
  }
  return root;
}

}  // namespace velmora
