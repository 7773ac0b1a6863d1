#include "circuit/cMacro.h"

#include <algorithm>
#include <climits>
#include <typeinfo>
#include <unordered_set>
#include <vector>

#include "circuit/cTagDevice.h"

namespace velmora {

namespace {

// Takes the result of one device into the macro's record.
void TakeResult(EvalResult& macroResult, const EvalResult& deviceResult) {
  macroResult.Source = deviceResult.Source;
  macroResult.BusContention = deviceResult.BusContention;
  macroResult.Changed = deviceResult.Changed;
  macroResult.RaceCondition = deviceResult.RaceCondition;
  macroResult.Reserved = deviceResult.Reserved;
}

// The output and tri-state tags carry their values out of the macro.
void DriveOutputTags(const TEvalPlan& plan, EvalResult& result, bool& moved) {
  EvalResult device;
  for (TTagDevice* tag : plan.Tags) {
    if (tag->Direction != TTagDevice::tdOutput && tag->Direction != TTagDevice::tdTriState)
      continue;
    tag->Calculate(device);
    if (device.Changed) {
      // A value leaving the macro never hides a race found above.
      if (!result.Stops()) result.Source = device.Source;
      result.Changed = true;
      moved = moved || !device.Yielded;
    }
  }
}

}  // namespace

TMacro::TMacro()
    : Devices(std::make_unique<TGraphicList>()),
      Tags(std::make_unique<TGraphicList>()),
      Wires(std::make_unique<TGraphicList>()),
      Solders(std::make_unique<TGraphicList>()),
      Inputs(std::make_unique<TGraphicList>()),
      Outputs(std::make_unique<TGraphicList>()) {
  StoreDrawing = true;
  ShowPins = true;
  Sizable = false;

  auto outline = std::make_unique<TPolygon>();
  outline->AddPoints({{-20, -10}, {20, -10}, {20, 10}, {-20, 10}});
  outline->UpdateVertices();
  Add(std::move(outline));
  auto caption = std::make_unique<TGraphicText>();
  caption->SetSize(7);
  caption->SetText("macro");
  Add(std::move(caption));
}

TMacro::~TMacro() = default;

namespace {

using TMemberList = std::unique_ptr<TGraphicList> TMacro::*;

// The one place that says in which order the files hold the lists, and the one that says in
// which order they are painted (wires over devices, input and output devices over all).
constexpr TMemberList kFileOrder[6] = {&TMacro::Devices, &TMacro::Tags,    &TMacro::Inputs,
                                       &TMacro::Outputs, &TMacro::Solders, &TMacro::Wires};
constexpr TMemberList kPaintOrder[6] = {&TMacro::Devices, &TMacro::Tags,   &TMacro::Wires,
                                        &TMacro::Solders, &TMacro::Inputs, &TMacro::Outputs};

std::array<TGraphicList*, 6> ListsOf(const TMacro& macro, const TMemberList (&order)[6]) {
  std::array<TGraphicList*, 6> lists{};
  for (std::size_t i = 0; i < lists.size(); ++i)
    lists[i] = (macro.*order[i]).get();
  return lists;
}

}  // namespace

std::array<TGraphicList*, 6> TMacro::ListsInFileOrder() const {
  return ListsOf(*this, kFileOrder);
}

std::array<TGraphicList*, 6> TMacro::ListsInPaintOrder() const {
  return ListsOf(*this, kPaintOrder);
}

TGraphicList& TMacro::ListFor(const TGraphicObject& object) const {
  thread_local TClassAnswers<TMemberList> answers;
  const TMemberList list = answers.Of(typeid(object), [&object]() -> TMemberList {
    if (dynamic_cast<const TSolder*>(&object) != nullptr) return &TMacro::Solders;
    if (dynamic_cast<const TInputDevice*>(&object) != nullptr) return &TMacro::Inputs;
    if (dynamic_cast<const TOutputDevice*>(&object) != nullptr) return &TMacro::Outputs;
    if (dynamic_cast<const TPin*>(&object) != nullptr) return &TMacro::Pins;
    if (dynamic_cast<const TTagDevice*>(&object) != nullptr) return &TMacro::Tags;
    if (dynamic_cast<const TWire*>(&object) != nullptr) return &TMacro::Wires;
    return &TMacro::Devices;
  });
  return *(this->*list);
}

TGraphicObject* TMacro::AddObject(std::unique_ptr<TGraphicObject> object) {
  TGraphicObject* raw = object.get();
  ListFor(*raw).Add(std::move(object));
  return raw;
}

bool TMacro::IsEmpty() const {
  for (const TGraphicList* list : ListsInFileOrder()) {
    if (list->Count() > 0) return false;
  }
  return true;
}

TTagDevice* TMacro::FindTagOfPin(const TMacroPin* pin) const {
  for (TSerialize* item : *Tags->Items) {
    auto* tag = static_cast<TTagDevice*>(item);
    if (pin != nullptr && tag->LinkPin->Partner == pin) return tag;
  }
  return nullptr;
}

TEvalPlan& TMacro::Plan() {
  if (!plan_.Fits(*this)) {
    Unsettle();
    plan_.Build(*this, Compiled);
    settledInputs_.assign(plan_.Tags.size(), {});
    // A wire or joint the last step recoloured may be gone.
    recolouredWires_.clear();
    recolouredJoints_.clear();
  }
  return plan_;
}

// ---------------------------------------------------------------------------------------------
// Evaluation

EvalResult TMacro::Step() {
  const EvalResult result = StepForRecords();
  WriteBackValues();
  RecolourWires();
  return result;
}

EvalResult TMacro::StepForRecords() {
  EvalResult result;
  ClearDrivers();
  Calculate(result);
  RecordStep();
  return result;
}

void TMacro::RecordStep() {
  TEvalPlan& plan = Plan();
  for (TInputDevice* input : plan.Inputs)
    input->RecordStep();
  for (TOutputDevice* output : plan.Outputs)
    output->RecordStep();
  for (TMacro* macro : plan.SubMacros) {
    if (macro->Inside().Records) macro->RecordStep();
  }
}

namespace {

// The wires of the nets that an enabled tri-state output of the plan's devices drives.
std::unordered_set<const TWire*> TriStateDrivenWires(const TEvalPlan& plan) {
  std::unordered_set<const TWire*> driven;
  std::vector<const TWire*> pending;
  for (const TEvalPlan::TFighter& fighter : plan.TriStates) {
    for (int i = 0; i < fighter.Device->PinCount(); ++i) {
      const TPin* pin = fighter.Device->Pin(i);
      if (pin->Kind == pkTriState && pin->Enabled && pin->Wire != nullptr) {
        pending.push_back(pin->Wire);
      }
    }
  }
  while (!pending.empty()) {
    const TWire* wire = pending.back();
    pending.pop_back();
    if (!driven.insert(wire).second) continue;
    for (const TNetNode* end : {wire->EndA, wire->EndB}) {
      if (end == nullptr || !end->IsJoint()) continue;
      const auto* joint = static_cast<const TSolder*>(end);
      for (const TWire* next : {joint->WireA, joint->WireB, joint->WireC}) {
        if (next != nullptr) pending.push_back(next);
      }
    }
  }
  return driven;
}

}  // namespace

void TMacro::RecolourWires() {
  TEvalPlan& plan = Plan();
  recolouredWires_.clear();
  recolouredJoints_.clear();
  const std::unordered_set<const TWire*> triStateDriven = TriStateDrivenWires(plan);
  for (TWire* wire : plan.Wires) {
    const bool onTriState = triStateDriven.contains(wire);
    bool changed = wire->TriStateDriven != onTriState;
    wire->TriStateDriven = onTriState;
    // A wire with a value below 0 keeps the colour it has.
    const TColor colour = wire->Value > 0 ? clBlack : clSilver;
    if (wire->Value >= 0 && wire->GetColor() != colour) {
      wire->SetColor(colour);
      changed = true;
    }
    if (!changed) continue;
    recolouredWires_.push_back(wire);
    for (const TNetNode* end : {wire->EndA, wire->EndB}) {
      if (end != nullptr && end->IsJoint()) {
        recolouredJoints_.push_back(static_cast<const TSolder*>(end));
      }
    }
  }
  std::sort(recolouredJoints_.begin(), recolouredJoints_.end());
  recolouredJoints_.erase(std::unique(recolouredJoints_.begin(), recolouredJoints_.end()),
                          recolouredJoints_.end());
  for (TMacro* macro : plan.SubMacros)
    macro->RecolourWires();
}

void TMacro::WriteBackValues() {
  TEvalPlan& plan = Plan();
  plan.WriteBack();
  for (TMacro* macro : plan.SubMacros)
    macro->WriteBackValues();
}

std::uint64_t TMacro::Evaluations() const {
  std::uint64_t evaluations = plan_.Evaluations();
  for (const TMacro* macro : plan_.SubMacros)
    evaluations += macro->Evaluations();
  return evaluations;
}

void TMacro::SetInputsPending(bool pending) {
  InputsPending = pending;
  // Inside a level that kept its drivers no source waits; if the level runs, it passes the
  // flag on then.
  if (driversKept_) return;
  for (TMacro* macro : Plan().SubMacros)
    macro->SetInputsPending(pending);
}

void TMacro::ClearVisited() {
  const TEvalPlan& plan = Plan();
  for (TWire* wire : plan.Wires)
    wire->Visited = false;
  for (TSolder* solder : plan.Solders)
    solder->Visited = false;
}

void TMacro::Calculate(EvalResult& result) {
  TEvalPlan& plan = Plan();
  result.Clear();
  if (Embedded && settled_ && (!InputsPending || settledWithoutSources_) && InputsAsSettled()) {
    // Nothing inside can move: a run would only drive the outline outputs once more.
    bool moved = false;
    DriveOutputTags(plan, result, moved);
    result.Yielded = result.Changed && !moved;
    driversKept_ = false;
    skipped_ = true;
    return;
  }
  if (driversKept_) {
    // As the step's start would have.
    ClearInsideDrivers(plan);
    for (TMacro* sub : plan.SubMacros)
      sub->SetInputsPending(InputsPending);
  }
  settled_ = settledWithoutSources_ = false;
  skipped_ = false;
  EvalResult device;
  bool stop = false;

  if (!Embedded) SetInputsPending(true);
  // A net search in the editor leaves marks that would stop a source's value at its first wire.
  // The sources and input tags walk their nets as a pass of their own: the first pass starts on
  // their marks, since no device drives a net that a source or an input tag holds (a net has
  // one output, and tri-state outputs give way to a driver already recorded).
  plan.ClearAllMarks();
  if (InputsPending) {
    // Sources advance once per step, however many passes the parent makes.
    for (TInputDevice* input : plan.Inputs)
      input->Calculate(device);
    plan.TakeSources();
    if (Embedded) InputsPending = false;
  }
  // What the input tags carry in is kept, for a level that may be left alone once settled.
  const bool remember = Embedded && plan.PureLevel();
  for (std::size_t t = 0; t < plan.Tags.size(); ++t) {
    TTagDevice* tag = plan.Tags[t];
    if (tag->Direction != TTagDevice::tdInput) continue;
    tag->Calculate(device);
    if (remember) settledInputs_[t] = CarriedIn(*tag);
  }

  TDevice* lastChange = nullptr;  // what the latest change named, in whichever pass it fell
  bool moved = false;             // a value changed in the latest pass, beyond drivers giving way
  int passes = 0;
  do {
    result.Changed = false;
    result.Source = nullptr;
    moved = false;
    if (passes > 0) plan.ClearPassMarks();
    const bool compiledMoved =
        plan.RunPass(passes == 0, [&](TDevice* d, const EvalResult& reported) {
          TakeResult(result, reported);
          if (Current) result.Source = d;
          lastChange = result.Source;
          moved = moved || !reported.Yielded;
          stop = reported.RaceCondition || reported.BusContention;
          return stop;
        });
    moved = moved || compiledMoved;
    ++passes;
    // A sub-macro whose pass changed nothing but drivers giving way would make the same pass
    // again and again: it leaves the fight to its parent's passes and to the root's judgement.
  } while (!stop && result.Changed && (moved || !Embedded) && passes <= MaxPasses);

  if (!stop && passes > MaxPasses) {
    result.Changed = false;
    result.RaceCondition = true;
    result.Source = lastChange;  // the last pass may have changed nothing
  }

  plan.CaptureClocked();
  DriveOutputTags(plan, result, moved);
  result.Yielded = result.Changed && !moved;

  // Judged on the nets as the loop left them, after the tags have read which of their nets were
  // driven in the last pass. A fight also explains a loop that would not settle. A sub-macro's
  // nets are judged with its root's, once the step's loop has ended: inside, a fight may last
  // only while its parent has yet to settle (an enable and its inverse, both high for a pass).
  // Only a sub-macro whose own loop would not settle judges itself.
  if (stop) {
    for (const TEvalPlan::TFighter& d : plan.TriStates)
      d.Device->Contention = false;  // nothing was judged at this level this time
  } else if (!Embedded || passes > MaxPasses) {
    if (const TFight fight = MarkContention(plan); fight.First != nullptr) {
      result.BusContention = true;
      result.RaceCondition = false;
      result.Changed = true;
      result.Yielded = false;
      result.Source = fight.Source;
    }
  }

  plan.ShowIndicators();
  for (TOutputDevice* output : plan.Outputs)
    output->Calculate(device);
  if (Embedded) RememberIfSettled(plan, result);
  if (!Embedded && result.Stops()) ForgetUnreached(plan);
}

// A step that halted left levels unreached: they hold no drivers, as if they had run to be
// cleared, and run in full next time.
void TMacro::ForgetUnreached(TEvalPlan& plan) {
  for (TMacro* sub : plan.SubMacros) {
    if (sub->driversKept_) {
      sub->UnsettleAll();
      sub->ClearDrivers();
    } else if (!sub->skipped_) {
      sub->ForgetUnreached(sub->Plan());
    }
  }
}

// What the levels inside hold, at any depth: worked out again after an edit anywhere.
TMacro::TInside& TMacro::Inside() {
  // Any edit that could change the answer changes one of the two versions.
  const std::array<std::uint64_t, 2> stamp{TSerializeList::LatestVersion(), WiringVersion()};
  if (stamp == insideStamp_) return inside_;
  const TEvalPlan& plan = Plan();
  insideStamp_ = stamp;
  inside_ = TInside{plan.HasTriStatePins(), !plan.Inputs.empty() || !plan.Outputs.empty(), false};
  for (TMacro* sub : plan.SubMacros) {
    const TInside& below = sub->Inside();
    inside_.MayFight = inside_.MayFight || below.MayFight;
    inside_.Records = inside_.Records || below.Records;
  }
  return inside_;
}

// Once after an edit the search goes in all the same, to clear the marks of fights it removed.
bool TMacro::MayFightOrWasEdited() {
  TInside& inside = Inside();
  const bool search = inside.MayFight || !inside.FightsSearched;
  inside.FightsSearched = true;
  return search;
}

// The next run is a full one, whatever its inputs.
void TMacro::Unsettle() {
  settled_ = settledWithoutSources_ = false;
}

void TMacro::UnsettleAll() {
  Unsettle();
  for (TMacro* sub : Plan().SubMacros)
    sub->UnsettleAll();
}

// A level settles when its loop ended on a pass that changed nothing, its clocked devices took
// in nothing new and every sub-macro settled too. Run again on the same values and drivers at
// its input tags, it would do nothing but drive its outline outputs once more (what the output
// tags carry out depends on the inside alone); so it is not run again until one of them
// differs, or, if a source inside advances, until the next step. Only levels whose every device
// gives the same result on the same inputs qualify (TEvalPlan::PureLevel).
void TMacro::RememberIfSettled(const TEvalPlan& plan, const EvalResult& result) {
  // A sub-macro's inputs may have changed after it ran in the last pass: a driver that gives the
  // same value moves nothing else, but a run would carry the new driver in.
  const auto subsAre = [&plan](bool TMacro::*flag) {
    return std::all_of(plan.SubMacros.begin(), plan.SubMacros.end(),
                       [flag](const TMacro* sub) { return sub->*flag && sub->InputsAsSettled(); });
  };
  settled_ = plan.PureLevel() && !result.Changed && !result.Stops() && !plan.CapturedChange() &&
             subsAre(&TMacro::settled_);
  settledWithoutSources_ =
      settled_ && plan.Inputs.empty() && subsAre(&TMacro::settledWithoutSources_);
}

// The value and driver an input tag carries in from its outline pin.
std::pair<std::int32_t, const TDevice*> TMacro::CarriedIn(const TTagDevice& tag) {
  const TMacroPin* outside = tag.LinkPin->Partner;
  if (outside == nullptr) return {0, nullptr};
  return {outside->Value, outside->Driver};
}

// On a plan that fits: this level ran in this step.
bool TMacro::InputsAsSettled() const {
  for (std::size_t t = 0; t < plan_.Tags.size(); ++t) {
    const TTagDevice* tag = plan_.Tags[t];
    if (tag->Direction == TTagDevice::tdInput && CarriedIn(*tag) != settledInputs_[t]) return false;
  }
  return true;
}

namespace {

// True when an enabled tri-state output of the device shares its net with another driver: an
// output, or another enabled tri-state output, of any device (two of a sub-macro's own outline
// pins are two drivers like any other).
bool DrivesIntoAFight(TDevice& device) {
  for (TSerialize* item : *device.Pins->Items) {
    auto* pin = static_cast<TPin*>(item);
    if (pin->Kind != pkTriState || !pin->Enabled || !pin->HasWire()) continue;
    if (pin->Wire->FindOtherDriver(*pin) != nullptr) return true;
  }
  return false;
}

}  // namespace

TMacro::TFight TMacro::MarkContention(const TEvalPlan& plan) {
  // Every propagation marks a whole net, so each net is marked alike when the loop has ended;
  // each search turns the marks of its net over and leaves it alike for the next.
  TFight fight;
  for (const TEvalPlan::TFighter& d : plan.TriStates) {
    const TFight inside = d.Macro != nullptr && d.Macro->MayFightOrWasEdited()
                              ? d.Macro->MarkContention(d.Macro->Plan())
                              : TFight{};
    d.Device->Contention = inside.First != nullptr || DrivesIntoAFight(*d.Device);
    if (d.Device->Contention && fight.First == nullptr) {
      fight.First = d.Device;
      fight.Source = Current ? d.Device : inside.Source;
    }
  }
  return fight;
}

void TMacro::Reset() {
  TDevice::Reset();
  TEvalPlan& plan = Plan();
  Unsettle();
  plan.WriteBack();  // the drivers of the last step stay
  for (TInputDevice* input : plan.Inputs)
    input->Reset();
  for (TDevice* d : plan.Devices)
    d->Reset();
  for (TWire* wire : plan.Wires)
    wire->Value = 0;
  for (TTagDevice* tag : plan.Tags)
    tag->Reset();
  for (TOutputDevice* output : plan.Outputs)
    output->Reset();
  plan.Reload();
}

void TMacro::ForceInputs(std::int32_t) {
  // Inputs are forced low throughout, whatever is asked; sources are left alone.
  TDevice::ForceInputs(0);
  TEvalPlan& plan = Plan();
  Unsettle();
  plan.WriteBack();
  for (TDevice* d : plan.Devices)
    d->ForceInputs(0);
  for (TTagDevice* tag : plan.Tags)
    tag->ForceInputs(0);
  for (TOutputDevice* output : plan.Outputs)
    output->ForceInputs(0);
  plan.Reload();
}

void TMacro::ClearDrivers() {
  TDevice::ClearDrivers();
  TEvalPlan& plan = Plan();
  // A level that settled with no source inside keeps its drivers until it runs again: if it
  // does not, they are those a run would give.
  driversKept_ = settledWithoutSources_;
  skipped_ = false;
  if (!driversKept_) ClearInsideDrivers(plan);
}

void TMacro::ClearInsideDrivers(TEvalPlan& plan) {
  driversKept_ = false;
  for (TInputDevice* input : plan.Inputs)
    input->ClearDrivers();
  plan.ClearDrivers();
  for (TTagDevice* tag : plan.Tags)
    tag->ClearDrivers();
  for (TOutputDevice* output : plan.Outputs)
    output->ClearDrivers();
}

void TMacro::PaintState(TCanvas& canvas) {
  if (Closed) return;
  const TEvalPlan& plan = Plan();
  // The picture already shows every other wire in the colour it keeps; what lies outside the
  // canvas's paint area shows its colour when it is painted from the model.
  for (const TWire* wire : recolouredWires_) {
    if (canvas.Shows(wire->GetBounds())) wire->Paint(canvas);
  }
  if (!recolouredJoints_.empty()) {
    for (const TSolder* solder : plan.Solders) {
      if (std::binary_search(recolouredJoints_.begin(), recolouredJoints_.end(), solder) &&
          canvas.Shows(solder->GetBounds())) {
        solder->Paint(canvas);
      }
    }
  }
  for (TInputDevice* input : plan.Inputs)
    input->ShowState(canvas);
  for (TOutputDevice* output : plan.Outputs)
    output->ShowState(canvas);
}

bool TMacro::UpdateWireEnds() {
  bool moved = false;
  for (TWire* wire : Plan().Wires)
    moved = wire->FollowEnds() || moved;
  return moved;
}

void TMacro::InvalidateMovedWires(const std::function<void(const TRect&)>& invalidate) const {
  for (TSerialize* item : *Wires->Items) {
    auto* wire = static_cast<TWire*>(item);
    if (wire->EndsMoved) invalidate(wire->MovedRect);
  }
}

// ---------------------------------------------------------------------------------------------
// Drawing: a closed macro is its outline and pins; an open one is its inside.

void TMacro::Clear() {
  if (Closed) {
    TDevice::Clear();
    return;
  }
  Datasheet.clear();
  for (TGraphicList* list : ListsInFileOrder())
    list->Clear();
  HitItem = nullptr;
  HitPin = nullptr;
}

bool TMacro::HitTest(int x, int y) {
  if (Closed) {
    bool hit = TDevice::HitTest(x, y);
    if (HitItem == nullptr) HitItem = HitPin;
    return hit;
  }
  HitItem = nullptr;
  HitPin = nullptr;
  for (TGraphicList* list : ListsInFileOrder()) {
    if (list->HitTest(x, y)) {
      HitItem = list->HitItem;
      if (auto* device = dynamic_cast<TDevice*>(HitItem)) HitPin = device->HitPin;
      return true;
    }
  }
  return false;
}

void TMacro::Paint(TCanvas& canvas) const {
  if (Closed) {
    TDevice::Paint(canvas);
    return;
  }
  for (const TGraphicList* list : ListsInPaintOrder())
    list->Paint(canvas);
}

void TMacro::Move(float dx, float dy) {
  if (Closed) {
    TDevice::Move(dx, dy);
    return;
  }
  for (TGraphicList* list : ListsInFileOrder())
    list->Move(dx, dy);
}

void TMacro::UpdateVertices() {
  if (Closed) {
    TDevice::UpdateVertices();
    return;
  }
  for (TGraphicList* list : ListsInFileOrder())
    list->UpdateVertices();
}

TRect TMacro::GetBounds() const {
  if (Closed) return TDevice::GetBounds();
  TRect bounds{INT_MAX, INT_MAX, 0, 0};
  for (const TGraphicList* list : ListsInFileOrder())
    bounds = UnionRect(bounds, list->GetBounds());
  return bounds;
}

FloatExtent TMacro::GetExtent() const {
  if (Closed) return TDevice::GetExtent();
  FloatExtent extent;
  for (const TGraphicList* list : ListsInFileOrder())
    extent.Include(list->GetExtent());
  return extent;
}

void TMacro::DeleteItem(TGraphicObject* item) {
  if (item == nullptr) return;
  if (HitItem == item) HitItem = nullptr;
  if (HitPin == item) HitPin = nullptr;
  if (!Closed) {
    ListFor(*item).DeleteItem(item);
    return;
  }
  if (auto* pin = dynamic_cast<TMacroPin*>(item)) {
    if (TTagDevice* tag = FindTagOfPin(pin)) tag->SetNumber(-1);
    Pins->DeleteItem(pin);
  } else {
    TDevice::DeleteItem(item);
  }
}

bool TMacro::CollectInside(const TRect& r, TGraphicList& target) const {
  target.Items->DetachAll();
  bool added = false;
  if (Closed) {
    added = Collect(*this, r, target, true);
    added = Collect(*Pins, r, target, true) || added;
    return added;
  }
  for (const TGraphicList* list : ListsInFileOrder()) {
    added = Collect(*list, r, target, true) || added;
  }
  return added;
}

bool TMacro::CollectOutside(const TRect& r, TGraphicList& target) const {
  target.Items->DetachAll();
  if (Closed) return false;
  bool added = false;
  for (const TGraphicList* list : ListsInFileOrder()) {
    added = Collect(*list, r, target, false) || added;
  }
  return added;
}

// ---------------------------------------------------------------------------------------------
// Records

void TMacro::Write(TSerializeWriter& writer) const {
  TDevice::Write(writer);
  writer.WriteStr(Datasheet);
  writer.WriteInt(0);
  writer.WriteBool(Closed);
  writer.WriteBool(Embedded);
  for (const TGraphicList* list : ListsInFileOrder())
    writer.WriteObject(list);
}

void TMacro::Read(TSerializeReader& reader) {
  TDevice::Read(reader);
  Datasheet = reader.ReadStr();
  HelpTopic = std::to_string(reader.ReadInt());
  Closed = reader.ReadBool();
  Embedded = reader.ReadBool();
  for (TMemberList list : kFileOrder)
    reader.ReadOwned(this->*list);
  CheckListItems();
}

void TMacro::CheckListItems() const {
  for (const TSerialize* item : *Pins->Items) {
    if (dynamic_cast<const TMacroPin*>(item) == nullptr) {
      throw EReadError("a macro's outline pin is not a macro pin");
    }
  }
  for (const TGraphicList* list : ListsInFileOrder()) {
    for (const TSerialize* item : *list->Items) {
      if (&ListFor(*static_cast<const TGraphicObject*>(item)) != list) {
        throw EReadError(std::string("a macro's list holds a ") + item->ClassName() +
                         " that belongs in another");
      }
    }
  }
}

namespace {

// The first way in which the marked wires and nodes of a level reach outside it, or null.
const char* LevelLinkFailure(const std::vector<const TWire*>& wires,
                             const std::vector<const TNetNode*>& nodes) {
  for (const TWire* wire : wires) {
    for (const TNetNode* end : {wire->EndA, wire->EndB}) {
      if (end != nullptr && !end->InLevel) return "a wire ends outside its macro level";
    }
  }
  for (const TNetNode* node : nodes) {
    const auto* solder = node->IsJoint() ? static_cast<const TSolder*>(node) : nullptr;
    const TWire* held[3] = {solder ? solder->WireA : static_cast<const TPin*>(node)->Wire,
                            solder ? solder->WireB : nullptr, solder ? solder->WireC : nullptr};
    for (const TWire* wire : held) {
      if (wire != nullptr && !wire->InLevel) return "a pin or joint holds a wire of another level";
    }
  }
  return nullptr;
}

}  // namespace

void TMacro::CheckLinks() const {
  // Every connection of this level stays inside it: wire ends are pins of its devices or its
  // joints, and the wires of its pins and joints are its wires. Its objects are marked for the
  // check and unmarked before any failure is thrown, so no mark outlives it.
  std::vector<const TWire*> wires;
  std::vector<const TNetNode*> nodes;
  wires.reserve(Wires->Items->Count());
  for (const TSerialize* item : *Wires->Items)
    wires.push_back(static_cast<const TWire*>(item));
  for (const TSerialize* item : *Solders->Items)
    nodes.push_back(static_cast<const TSolder*>(item));
  for (const TGraphicList* list : {Devices.get(), Tags.get(), Inputs.get(), Outputs.get()}) {
    for (const TSerialize* item : *list->Items) {
      if (const auto* device = dynamic_cast<const TDevice*>(item)) {
        for (int i = 0; i < device->PinCount(); ++i)
          nodes.push_back(device->Pin(i));
      }
    }
  }
  for (const TWire* wire : wires)
    wire->InLevel = true;
  for (const TNetNode* node : nodes)
    node->InLevel = true;
  const char* failure = LevelLinkFailure(wires, nodes);
  for (const TWire* wire : wires)
    wire->InLevel = false;
  for (const TNetNode* node : nodes)
    node->InLevel = false;
  if (failure != nullptr) throw EReadError(failure);
}

void RegisterCircuitClasses(TClassRegistry& registry) {
  RegisterDeviceBaseClasses(registry);
  registry.Register<TTagDevice>();
  registry.Register<TMacro>();
}

}  // namespace velmora
