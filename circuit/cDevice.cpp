/*
 * Gives circuit devices their drawing, pins, label and sample history, and stores them in files. A
 * device starts with its class's shared drawing or one of its own, and hit tests, painting, bounds
 * and extent go through helpers that add the offset PosX, PosY only while the drawing is shared.
 * Changes that a shared drawing cannot express go through OwnDrawing first. Each derived class's
 * Write and Read calls its base's first and then handles its own fields, so the two must keep the
 * same order. Pins belong to the device itself and hold their actual positions, never relative to
 * the offset.
 */
#include "circuit/cDevice.h"

#include <map>
#include <mutex>
#include <utility>

namespace velmora {

namespace {

// The drawings that classes share, built on first use and kept for the life of the program
// (they are never destroyed, so that no device can outlive the drawing it borrows).
class TClassDrawings {
 public:
  static TClassDrawings& Instance() {
    static auto* drawings = new TClassDrawings;
    return *drawings;
  }

  // The builder's address is the key, so devices that pass the same function get the same drawing.
  // The lock is held while build runs, so a builder must not come back here. The reference
  // outlives the lock because entries are never removed and the map holds only pointers to the
  // drawings.
  const TGraphicList& For(void (*build)(TGraphicList&)) {
    std::lock_guard lock(mutex_);
    std::unique_ptr<TGraphicList>& drawing = drawings_[build];
    if (drawing == nullptr) {
      drawing = std::make_unique<TGraphicList>();
      build(*drawing);
    }
    return *drawing;
  }

 private:
  std::mutex mutex_;
  std::map<void (*)(TGraphicList&), std::unique_ptr<TGraphicList>> drawings_;
};

}  // namespace

// ---------------------------------------------------------------------------------------------
// TDevice

TDevice::TDevice() : Pins(std::make_unique<TGraphicList>()) {}

void TDevice::UseClassDrawing(TDrawingBuilder build) {
  const TGraphicList& drawing = TClassDrawings::Instance().For(build);
  // The list is this device's own, but the items in it stay the property of the class drawing.
  auto borrowed = std::make_unique<TSerializeList>(TListOwnership::Borrowing);
  for (TSerialize* item : *drawing.Items)
    borrowed->Borrow(item);
  Items = std::move(borrowed);
  HitItem = nullptr;
  classDrawing_ = build;
}

// Makes the private drawing by running the class's builder again on this device, then placing the
// result at the offset. Does nothing when the drawing is already its own.
void TDevice::OwnDrawing() {
  if (classDrawing_ == nullptr) return;
  Items = std::make_unique<TSerializeList>();
  HitItem = nullptr;
  // The exchange clears classDrawing_ before the builder runs, so whatever the builder calls on
  // this device already treats the drawing as its own.
  std::exchange(classDrawing_, nullptr)(*this);
  // The base call is deliberate: TDevice::Move would also shift the pins and add the offset to
  // itself.
  TGraphicList::Move(PosX, PosY);
  TGraphicList::UpdateVertices();
}

// A shared drawing lies about the origin, so the point is brought to it: with PosX 30, a hit at x
// 35 is tested at 5.
bool TDevice::HitDrawing(int x, int y) {
  if (classDrawing_ == nullptr) return TGraphicList::HitTest(x, y);
  const TPoint offset = SharedOffset();
  return TGraphicList::HitTest(x - offset.X, y - offset.Y);
}

void TDevice::PaintDrawing(TCanvas& canvas) const {
  if (classDrawing_ == nullptr) {
    TGraphicList::Paint(canvas);
    return;
  }
  TCanvasShift shift(canvas, SharedOffset());
  TGraphicList::Paint(canvas);
}

TRect TDevice::DrawingBounds() const {
  TRect bounds = TGraphicList::GetBounds();
  if (classDrawing_ == nullptr || bounds.IsEmpty()) return bounds;
  return bounds.Shifted(SharedOffset());
}

FloatExtent TDevice::DrawingExtent() const {
  FloatExtent extent = TGraphicList::GetExtent();
  // An extent equal to the default one is returned unshifted, so it can still be recognised as
  // such.
  if (classDrawing_ == nullptr || extent == FloatExtent{}) return extent;
  return extent.Shifted(PosX, PosY);
}

TPin* TDevice::AddPin(std::int32_t kind, TPoint p) {
  auto pin = std::make_unique<TPin>();
  pin->Kind = kind;
  pin->PlaceAt(p);
  TPin* raw = pin.get();
  AddPin(std::move(pin));
  return raw;
}

bool TDevice::IsConnected() const {
  for (int i = 0; i < PinCount(); ++i) {
    if (Pin(i)->HasWire()) return true;
  }
  return false;
}

// The offset is stored only when the drawing is not, since it serves to place a drawing that the
// constructor builds anew.
void TDevice::Write(TSerializeWriter& writer) const {
  writer.WriteBool(StoreDrawing);
  if (StoreDrawing) writer.WriteObject(Items.get());
  writer.WriteBool(Interactive);
  writer.WriteBool(ShowPins);
  writer.WriteObject(Pins.get());
  if (!StoreDrawing) {
    writer.WriteSingle(PosX);
    writer.WriteSingle(PosY);
  }
}

void TDevice::Read(TSerializeReader& reader) {
  StoreDrawing = reader.ReadBool();
  if (StoreDrawing) {
    reader.ReadList<TGraphicObject>(Items);
    classDrawing_ = nullptr;
    HitItem = nullptr;
  }
  Interactive = reader.ReadBool();
  ShowPins = reader.ReadBool();
  reader.ReadOwned(Pins);
  // Pin() casts without a check, so any other class in the list must be refused here.
  for (const TSerialize* item : *Pins->Items) {
    if (dynamic_cast<const TPin*>(item) == nullptr) {
      throw EReadError(std::string("a device's pin list holds a ") + item->ClassName());
    }
  }
  if (!StoreDrawing) {
    PosX = reader.ReadSingle();
    PosY = reader.ReadSingle();
    // The constructor's drawing goes to the stored offset; the pins are stored where they are.
    if (classDrawing_ == nullptr) {
      TGraphicList::Move(PosX, PosY);
      TGraphicList::UpdateVertices();
    } else if (!IsSharedDrawingOffset(PosX, PosY)) {
      // The stored offset is already in PosX and PosY, where OwnDrawing looks for it.
      OwnDrawing();
    }
  }
}

// A shared drawing is exchanged for an empty list first, so that clearing does not touch the
// borrowed items.
void TDevice::Clear() {
  if (classDrawing_ != nullptr) {
    classDrawing_ = nullptr;
    Items = std::make_unique<TSerializeList>();
  }
  TGraphicList::Clear();
  Pins->Clear();
  HitPin = nullptr;
}

// The pins are tested even when the drawing is hit, so HitPin always reflects this point. Where
// pins overlap, the one with the lowest index wins.
bool TDevice::HitTest(int x, int y) {
  bool drawingHit = HitDrawing(x, y);
  HitPin = nullptr;
  for (int i = 0; i < PinCount(); ++i) {
    if (Pin(i)->HitTest(x, y)) {
      HitPin = Pin(i);
      HitPin->Index = i;
      break;
    }
  }
  return drawingHit || HitPin != nullptr;
}

void TDevice::Paint(TCanvas& canvas) const {
  PaintDrawing(canvas);
  if (ShowPins) Pins->Paint(canvas);
}

void TDevice::Rotate(float angle) {
  OwnDrawing();
  TGraphicList::Rotate(angle);
  Pins->Rotate(angle);
  // A stored offset cannot bring back a turn, so from now on the drawing itself goes to files.
  if (angle != 0) StoreDrawing = true;
}

void TDevice::Scale(float sx, float sy) {
  OwnDrawing();
  TGraphicList::Scale(sx, sy);
  Pins->Scale(sx, sy);
  if (sx != sy) StoreDrawing = true;
}

void TDevice::Move(float dx, float dy) {
  // OwnDrawing places the copy at the old offset and the next line adds the step, so PosX and PosY
  // must change last. From 10 with a step of 0.5, the copy is placed at 10 and then moved to 10.5.
  if (classDrawing_ != nullptr && !IsSharedDrawingOffset(PosX + dx, PosY + dy)) OwnDrawing();
  if (classDrawing_ == nullptr) TGraphicList::Move(dx, dy);
  Pins->Move(dx, dy);
  PosX += dx;
  PosY += dy;
}

void TDevice::UpdateVertices() {
  if (classDrawing_ == nullptr) TGraphicList::UpdateVertices();
  Pins->UpdateVertices();
}

TRect TDevice::DeviceBounds() const {
  TRect bounds = DrawingBounds();
  return ShowPins ? UnionRect(bounds, Pins->GetBounds()) : bounds;
}

FloatExtent TDevice::DeviceExtent() const {
  FloatExtent extent = DrawingExtent();
  if (ShowPins) extent.Include(Pins->GetExtent());
  return extent;
}

TRect TDevice::GetBounds() const {
  return DeviceBounds();
}

FloatExtent TDevice::GetExtent() const {
  return DeviceExtent();
}

void TDevice::MoveCentreTo(TPoint p) {
  TGraphicList::MoveCentreTo(p);
  // An own drawing records its centre as the offset; a shared one is placed by its offset.
  if (classDrawing_ != nullptr) return;
  PosX = static_cast<float>(p.X);
  PosY = static_cast<float>(p.Y);
}

void TDevice::RequirePinKinds(std::span<const std::int32_t> kinds) const {
  // Comparing the counts first keeps the loop from indexing past the end of kinds.
  bool same = PinCount() == static_cast<int>(kinds.size());
  for (int i = 0; same && i < PinCount(); ++i)
    same = Pin(i)->Kind == kinds[static_cast<std::size_t>(i)];
  if (!same) {
    throw EReadError(std::string("a ") + ClassName() + " needs " + std::to_string(kinds.size()) +
                     " pins of its own kinds");
  }
}

void TDevice::ThrowMissingDrawingItem(int index) const {
  throw EReadError(std::string("a ") + ClassName() + "'s drawing lacks its item " +
                   std::to_string(index));
}

void TDevice::Reset() {
  for (int i = 0; i < PinCount(); ++i)
    Pin(i)->Value = 0;
  Contention = false;
}

// Every pin loses its driver, but only pins of kind pkInput take the value.
void TDevice::ForceInputs(std::int32_t value) {
  for (int i = 0; i < PinCount(); ++i) {
    TPin* pin = Pin(i);
    pin->Driver = nullptr;
    if (pin->Kind == pkInput) pin->Value = value;
  }
}

void TDevice::ClearDrivers() {
  for (int i = 0; i < PinCount(); ++i)
    Pin(i)->Driver = nullptr;
}

// ---------------------------------------------------------------------------------------------
// TTextDevice

TTextDevice::TTextDevice() : Label(std::make_unique<TGraphicText>()) {}

// The label's place depends on the size of its text, so new text means placing it again.
void TTextDevice::SetLabelText(std::string text) {
  Label->SetText(std::move(text));
  SetLabelSide(LabelSide);
}

void TTextDevice::SetLabelSide(std::int32_t side) {
  LabelSide = side;
  if (Label->Text.empty()) return;

  const bool overbar = Label->Overbar;
  // A fresh label starts about the origin, so the moves below set its place outright instead of
  // adding to the earlier one.
  auto label = std::make_unique<TGraphicText>();
  label->SetText(Label->Text);
  Label = std::move(label);

  // DeviceExtent leaves the label out, so the label is placed against the drawing and any shown
  // pins only.
  const FloatExtent extent = DeviceExtent();
  const TPointF centre = extent.Centre();
  const TRect bounds = Label->GetBounds();
  const int w = bounds.Width();
  const int h = bounds.Height();
  // Halves are whole numbers. For a label 15 wide, the left side moves it to MinX - 7 and the
  // right side to MaxX + 9; for one 12 high, the top gives MinY - 4 and the bottom MaxY + 6.
  switch (side) {
    case lsLeft:
      Label->Move(extent.MinX - static_cast<float>(w / 2), centre.Y);
      break;
    case lsRight:
      Label->Move(extent.MaxX + static_cast<float>(w / 2 + 2), centre.Y);
      break;
    case lsTop:
      Label->Move(centre.X, extent.MinY - static_cast<float>(h / 2 - 2));
      break;
    case lsBottom:
      Label->Move(centre.X, extent.MaxY + static_cast<float>(h / 2));
      break;
    default:
      break;
  }
  Label->Overbar = overbar;
  Label->UpdateVertices();
}

void TTextDevice::Write(TSerializeWriter& writer) const {
  TDevice::Write(writer);
  const bool hasLabel = !Label->Text.empty();
  writer.WriteBool(hasLabel);
  if (hasLabel) {
    writer.WriteInt(LabelSide);
    writer.WriteObject(Label.get());
  }
}

void TTextDevice::Read(TSerializeReader& reader) {
  TDevice::Read(reader);
  if (reader.ReadBool()) {
    LabelSide = reader.ReadInt();
    reader.ReadOwned(Label);
  } else {
    // Stored without a label: the constructor's text, placed about the origin, must not return.
    Label = std::make_unique<TGraphicText>();
  }
}

void TTextDevice::Clear() {
  TDevice::Clear();
  Label->Clear();
}

bool TTextDevice::HitTest(int x, int y) {
  if (TDevice::HitTest(x, y)) return true;
  if (!Label->Text.empty() && Label->HitTest(x, y)) {
    // The label is not among Items, so the device itself stands as the item hit. HitPin is null
    // here, as the base test found nothing.
    HitItem = this;
    return true;
  }
  return false;
}

void TTextDevice::Paint(TCanvas& canvas) const {
  TDevice::Paint(canvas);
  Label->Paint(canvas);
}

void TTextDevice::Move(float dx, float dy) {
  TDevice::Move(dx, dy);
  Label->Move(dx, dy);
}

void TTextDevice::UpdateVertices() {
  TDevice::UpdateVertices();
  Label->UpdateVertices();
}

TRect TTextDevice::GetBounds() const {
  TRect bounds = DeviceBounds();
  // An empty label is left out, so its position cannot widen the bounds.
  return Label->Text.empty() ? bounds : UnionRect(bounds, Label->GetBounds());
}

FloatExtent TTextDevice::GetExtent() const {
  FloatExtent extent = DeviceExtent();
  if (!Label->Text.empty()) extent.Include(Label->GetExtent());
  return extent;
}

// ---------------------------------------------------------------------------------------------
// THistoryDevice

void THistoryDevice::AddSample(std::int32_t value) {
  // Once History holds MaxHistory characters, later samples are dropped and the earliest ones
  // stay.
  if (History.size() < MaxHistory) History += std::to_string(value);
}

void THistoryDevice::Write(TSerializeWriter& writer) const {
  TTextDevice::Write(writer);
  writer.WriteBool(Traced);
}

void THistoryDevice::Read(TSerializeReader& reader) {
  TTextDevice::Read(reader);
  Traced = reader.ReadBool();
}

// Traced is kept; only the samples go.
void THistoryDevice::Clear() {
  TTextDevice::Clear();
  History.clear();
}

void THistoryDevice::Reset() {
  TTextDevice::Reset();
  History.clear();
}

// ---------------------------------------------------------------------------------------------
// TOutputDevice

void TOutputDevice::Write(TSerializeWriter& writer) const {
  THistoryDevice::Write(writer);
  writer.WriteInt(static_cast<std::int32_t>(Color));
}

void TOutputDevice::Read(TSerializeReader& reader) {
  THistoryDevice::Read(reader);
  Color = static_cast<TColor>(reader.ReadInt());
}

// TInputDevice and TOutputDevice are not registered, and neither declares a StaticClassName of its
// own: both inherit that of THistoryDevice.
void RegisterDeviceBaseClasses(TClassRegistry& registry) {
  registry.Register<TPin>();
  registry.Register<TMacroPin>();
  registry.Register<TWire>();
  registry.Register<TSolder>();
  registry.Register<TGraphicText>();
  registry.Register<TDevice>();
  registry.Register<TTextDevice>();
  registry.Register<THistoryDevice>();
}

}  // namespace velmora
