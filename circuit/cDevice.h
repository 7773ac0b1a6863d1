#pragma once

// cDevice.h: TDevice, TTextDevice, THistoryDevice, TInputDevice, TOutputDevice and EvalResult.
// The device base of every logic device, with the logic-value conventions: pins carry 32-bit
// values of which devices read bit 0, and each pin records the device that drove it this step.

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <span>
#include <string>

#include "circuit/cConnect.h"
#include "devices/cGText.h"
#include "model/CImage.h"

namespace velmora {

class TDevice;
struct TDeviceOps;

// The result of every Calculate.
struct EvalResult {
  TDevice* Source = nullptr;  // what the user should be pointed at
  bool BusContention = false;
  bool Changed = false;
  bool RaceCondition = false;
  bool Reserved = false;  // never set here; the run control treats it as a stop
  // Changed only because the device left a net it would drive to another driver of the net:
  // no value changed, and another pass alone changes nothing.
  bool Yielded = false;

  void Clear() { *this = EvalResult{}; }
  bool Stops() const { return BusContention || RaceCondition || Reserved; }
};

// A composite drawing (the inherited Items) with an ordered list of pins. The position of a pin
// in Pins is its index, fixed per class and relied on by Calculate, the files and the history.
class TDevice : public TGraphicList {
 public:
  static constexpr const char* StaticClassName = "TDevice";

  TDevice();

  bool ShowPins = false;      // pins are painted and counted in bounds and extent
  bool StoreDrawing = false;  // the drawing itself goes to files, not only the offset
  bool Interactive = false;   // reacts to Press and Release in interaction mode
  bool Contention = false;    // an enabled tri-state output shared its net with another driver
  float PosX = 0;             // offset from the drawing the constructor built
  float PosY = 0;
  std::unique_ptr<TGraphicList> Pins;  // of TPin
  TPin* HitPin = nullptr;              // found by the last HitTest
  // Clocked devices capture their inputs once per step, after their macro's loop settled
  // (SetSlaveInputs).
  bool Clocked = false;

  int PinCount() const { return Pins->Count(); }
  TPin* Pin(int index) const { return static_cast<TPin*>(Pins->Item(index)); }
  void AddPin(std::unique_ptr<TPin> pin) { Pins->Add(std::move(pin)); }
  // A new pin of the kind centred on p, appended to Pins.
  TPin* AddPin(std::int32_t kind, TPoint p);
  bool IsConnected() const;

  const char* ClassName() const override { return StaticClassName; }
  void Write(TSerializeWriter& writer) const override;
  void Read(TSerializeReader& reader) override;

  void Clear() override;
  bool HitTest(int x, int y) override;
  void Paint(TCanvas& canvas) const override;
  void Rotate(float angle) override;
  void Scale(float sx, float sy) override;
  void Move(float dx, float dy) override;
  void UpdateVertices() override;
  TRect GetBounds() const override;
  FloatExtent GetExtent() const override;
  void MoveCentreTo(TPoint p) override;

  virtual void Press() {}
  virtual void Release() {}
  virtual void Calculate(EvalResult& result) { result.Clear(); }
  virtual void Reset();
  virtual void ForceInputs(std::int32_t value);
  virtual void ClearDrivers();
  // Clocked devices: take the inputs into the state driven at the next step. True when it did.
  virtual bool SetSlaveInputs() { return false; }
  // The operations by which the compiled loop runs the device itself (cEvalPlan), or none: it
  // runs through Calculate.
  virtual const TDeviceOps* Ops() const { return nullptr; }

  // Whether the drawing is still the one its class shares (see UseClassDrawing).
  bool SharesDrawing() const { return classDrawing_ != nullptr; }

 protected:
  using TDrawingBuilder = void (*)(TGraphicList& drawing);
  // For a class whose drawing never changes with the device's state: its constructor's drawing
  // is built once, about the origin, and borrowed by every device of the class. A device keeps
  // borrowing it while it sits unturned and unscaled at a whole-unit offset (PosX, PosY), painted
  // and hit there; any other change first gives it a copy of its own, placed at the offset.
  void UseClassDrawing(TDrawingBuilder build);

  // The bounds and extent of the drawing and, when shown, the pins; labels widen them further.
  TRect DeviceBounds() const;
  FloatExtent DeviceExtent() const;

  // Checks for reading: a stored pin list must have exactly the pins, in kind and order, that
  // the class's Calculate indexes, and a drawing item that the class paints by index must be
  // there and of the class it uses. Both throw EReadError.
  void RequirePinKinds(std::span<const std::int32_t> kinds) const;
  void RequirePinKinds(std::initializer_list<std::int32_t> kinds) const {
    RequirePinKinds(std::span<const std::int32_t>(kinds.begin(), kinds.size()));
  }
  template <class T>
  T& RequireDrawingItem(int index) const {
    T* item = index < Count() ? dynamic_cast<T*>(Item(index)) : nullptr;
    if (item == nullptr) ThrowMissingDrawingItem(index);
    return *item;
  }

 private:
  [[noreturn]] void ThrowMissingDrawingItem(int index) const;

  void OwnDrawing();
  TPoint SharedOffset() const { return {static_cast<int>(PosX), static_cast<int>(PosY)}; }
  bool HitDrawing(int x, int y);
  void PaintDrawing(TCanvas& canvas) const;
  TRect DrawingBounds() const;
  FloatExtent DrawingExtent() const;

  TDrawingBuilder classDrawing_ = nullptr;  // while the drawing is the class's, its builder
};

// A device with a text label beside it.
class TTextDevice : public TDevice {
 public:
  static constexpr const char* StaticClassName = "TTextDevice";

  enum TLabelSide { lsLeft = 0, lsRight = 1, lsTop = 2, lsBottom = 3 };

  TTextDevice();

  std::unique_ptr<TGraphicText> Label;
  std::int32_t LabelSide = lsLeft;

  void SetLabelText(std::string text);
  const std::string& GetLabelText() const { return Label->Text; }
  bool Overbar() const { return Label->Overbar; }
  void SetOverbar(bool overbar) { Label->Overbar = overbar; }
  void SetLabelSide(std::int32_t side);

  const char* ClassName() const override { return StaticClassName; }
  void Write(TSerializeWriter& writer) const override;
  void Read(TSerializeReader& reader) override;

  void Clear() override;
  bool HitTest(int x, int y) override;
  void Paint(TCanvas& canvas) const override;
  void Move(float dx, float dy) override;
  void UpdateVertices() override;
  TRect GetBounds() const override;
  FloatExtent GetExtent() const override;
};

// A text device whose value over the steps can be plotted in the Logic History.
class THistoryDevice : public TTextDevice {
 public:
  static constexpr const char* StaticClassName = "THistoryDevice";
  static constexpr std::size_t MaxHistory = 1024;

  std::string History;  // one digit per step, most recent last; not stored
  bool Traced = false;  // shown in the Logic History

  void AddSample(std::int32_t value);
  // Called once at the end of every simulation step, whether or not the level is shown: a
  // device whose value can be plotted adds it to its History, and a device whose drawing shows
  // its state and is kept in the files brings that drawing up to date.
  virtual void RecordStep() {}

  const char* ClassName() const override { return StaticClassName; }
  void Write(TSerializeWriter& writer) const override;
  void Read(TSerializeReader& reader) override;

  void Clear() override;
  void Reset() override;
};

// Sources: evaluated once per step before their macro's loop. ShowState repaints the state the
// step left, on the level shown.
class TInputDevice : public THistoryDevice {
 public:
  virtual void ShowState(TCanvas&) const {}
};

// Indicators: updated once per step after their macro's loop; they drive nothing.
class TOutputDevice : public THistoryDevice {
 public:
  TColor Color = clRed;  // of a lit lamp or segment, or of the digits

  void Write(TSerializeWriter& writer) const override;
  void Read(TSerializeReader& reader) override;

  virtual void ShowState(TCanvas&) const {}
};

// Makes the device base classes creatable by name.
void RegisterDeviceBaseClasses(TClassRegistry& registry);

}  // namespace velmora
