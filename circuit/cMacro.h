#pragma once

// cMacro.h: TMacro, a circuit level, with its evaluation loop.
// Layer: the circuit, on the graphic model: nets (cConnect), the device base (cDevice), tags,
// the tidy-up of nets (cNetTidy), and this macro with its evaluation loop and its compiled plan
// (cEvalPlan).
//
// A circuit: devices, tags, wires, solder joints, input and output devices in six lists, and the
// evaluation loop that runs them pass after pass until the circuit settles.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "circuit/cDevice.h"
#include "circuit/cEvalPlan.h"

namespace velmora {

class TTagDevice;
class TMacro;

class TMacro final : public TDevice {
 public:
  static constexpr const char* StaticClassName = "TMacro";
  // The loop gives up after this many passes plus one.
  static constexpr int MaxPasses = 200;

  TMacro();
  ~TMacro() override;

  std::string Datasheet;
  bool Closed = true;  // shows itself as a device (outline and pins), not its inside
  bool Current = false;
  bool Embedded = false;
  bool InputsPending = true;
  // False: every device runs through its Calculate and every net stays in its objects, as a
  // reference for the compiled loop.
  bool Compiled = true;
  std::unique_ptr<TGraphicList> Devices;
  std::unique_ptr<TGraphicList> Tags;
  std::unique_ptr<TGraphicList> Wires;
  std::unique_ptr<TGraphicList> Solders;
  std::unique_ptr<TGraphicList> Inputs;
  std::unique_ptr<TGraphicList> Outputs;

  // The six member lists in the order the files hold them, which is also the order in which a
  // hit test looks; and in the order they are painted.
  std::array<TGraphicList*, 6> ListsInFileOrder() const;
  std::array<TGraphicList*, 6> ListsInPaintOrder() const;
  // The list an object of this kind is filed into when it is added to an open macro (a pin goes
  // to the outline's Pins).
  TGraphicList& ListFor(const TGraphicObject& object) const;
  // Files the object into its list; returns it.
  TGraphicObject* AddObject(std::unique_ptr<TGraphicObject> object);
  bool IsEmpty() const;
  TTagDevice* FindTagOfPin(const TMacroPin* pin) const;

  // One simulation step of a root macro: every driver forgotten, then the circuit calculated,
  // every pin and wire given its value and driver, and every wire of every level the colour of
  // its value (black high, silver low; the files keep it). Every input and output device of
  // every level, shown or not, records the step (its history sample, its digits).
  EvalResult Step();
  // The same step for a caller that reads only sources and indicators, as the command line's
  // records do: the devices record the step, but the values and drivers of the nets that the
  // compiled loop keeps reach their pins and wires at the next Step or WriteBackValues, which must
  // come before anything else reads them or the circuit is edited; the wires take their colours at
  // the next Step.
  EvalResult StepForRecords();
  // Writes the values and drivers kept in the plans of this level and the levels below to
  // their pins and wires.
  void WriteBackValues();
  // The devices this level and the levels below have run, sub-macros included.
  std::uint64_t Evaluations() const;

  void SetInputsPending(bool pending);
  void ClearVisited();
  // Draws again, on an open level, what the last Step changed: the wires it gave a new colour
  // and the joints on them, those in the canvas's paint area, then the state of every input and
  // output device. Changes nothing the files or the history keep.
  void PaintState(TCanvas& canvas);
  bool UpdateWireEnds();
  void InvalidateMovedWires(const std::function<void(const TRect&)>& invalidate) const;

  const char* ClassName() const override { return StaticClassName; }
  void Write(TSerializeWriter& writer) const override;
  void Read(TSerializeReader& reader) override;
  void CheckLinks() const override;

  void Clear() override;
  bool HitTest(int x, int y) override;
  void Paint(TCanvas& canvas) const override;
  void Move(float dx, float dy) override;
  void UpdateVertices() override;
  TRect GetBounds() const override;
  FloatExtent GetExtent() const override;
  void DeleteItem(TGraphicObject* item) override;
  bool CollectInside(const TRect& r, TGraphicList& target) const override;
  bool CollectOutside(const TRect& r, TGraphicList& target) const override;

  void Calculate(EvalResult& result) override;
  void Reset() override;
  void ForceInputs(std::int32_t value) override;
  void ClearDrivers() override;

 private:
  TEvalPlan& Plan();
  void RememberIfSettled(const TEvalPlan& plan, const EvalResult& result);
  static std::pair<std::int32_t, const TDevice*> CarriedIn(const TTagDevice& tag);
  bool InputsAsSettled() const;
  // What a level and the levels inside it hold, at any depth.
  struct TInside {
    bool MayFight = true;         // a tri-state output
    bool Records = true;          // an input or output device, which records every step
    bool FightsSearched = false;  // since the edit that made these
  };
  TInside& Inside();
  bool MayFightOrWasEdited();
  void Unsettle();
  void UnsettleAll();
  void ForgetUnreached(TEvalPlan& plan);
  void ClearInsideDrivers(TEvalPlan& plan);
  void RecordStep();
  void RecolourWires();
  // A fight found on the nets of a level and the levels below it.
  struct TFight {
    TDevice* First = nullptr;   // the first marked device of the level, in list order
    TDevice* Source = nullptr;  // what the result names: a device of the level shown, or none
  };
  // Marks every device of this level that drives an enabled tri-state output into a net that
  // another driver holds too, and every sub-macro with such a fight inside.
  TFight MarkContention(const TEvalPlan& plan);
  void CheckListItems() const;

  TEvalPlan plan_;
  // The level settled in its latest run, on these values and drivers at its input tags (a pair
  // for each tag, in the order of Tags); with no source inside, it stays settled from step to
  // step, keeping the drivers that run gave.
  bool settled_ = false;
  bool settledWithoutSources_ = false;
  bool driversKept_ = false;  // since the step began, and not run yet
  bool skipped_ = false;      // in this step, left alone on settled inputs
  std::vector<std::pair<std::int32_t, const TDevice*>> settledInputs_;
  // What Inside found, and the versions of the lists and the wiring it found it on.
  TInside inside_;
  std::array<std::uint64_t, 2> insideStamp_{};
  // What the last Step recoloured on this level, for PaintState: the wires in list order, and
  // their joints, sorted to be looked up. Kept from step to step so that a step allocates
  // nothing once they have grown.
  std::vector<TWire*> recolouredWires_;
  std::vector<const TSolder*> recolouredJoints_;
};

// Makes the classes of nets, devices, tags and macros creatable by name.
void RegisterCircuitClasses(TClassRegistry& registry);

}  // namespace velmora
