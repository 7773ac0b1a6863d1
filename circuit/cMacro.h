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
  // and every pin and wire given its value and driver.
  EvalResult Step();
  // The same step for a caller that reads only sources and indicators, as the command line's
  // records do: the values and drivers of the nets that the compiled loop keeps reach their
  // pins and wires at the next Step or WriteBackValues, which must come before anything else
  // reads them or the circuit is edited.
  EvalResult StepForRecords();
  // Writes the values and drivers kept in the plans of this level and the levels below to
  // their pins and wires.
  void WriteBackValues();

  void SetInputsPending(bool pending);
  void ClearVisited();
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
};

// Makes the classes of nets, devices, tags and macros creatable by name.
void RegisterCircuitClasses(TClassRegistry& registry);

}  // namespace velmora
