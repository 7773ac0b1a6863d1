/*
 * Runs the writing of a device label, from Begin through Box to Commit or Cancel. One pointer,
 * device_, tells whether a writing is under way, and every ending goes through End, which clears
 * it and raises OnEnd. A second pointer, placed_, remembers the device placed last as a target
 * when nothing is selected. Neither owns its device, so Forget or Reset must be called when
 * devices go away.
 */
#include "editor/cLabelEdit.h"

#include "devices/cGText.h"
#include "devices/cOutput.h"
#include "devices/cinput.h"
#include "editor/CDDraw.h"

namespace velmora {

namespace {

// The room an empty label gets: a short name fits.
constexpr int kEmptyWidth = 60;
constexpr int kEmptyHeight = 16;

}  // namespace

// Null gives false, since the first cast fails; LabelAt and Target rely on this.
bool HasEditableLabel(const TGraphicObject* object) {
  return dynamic_cast<const TTextDevice*>(object) != nullptr &&
         dynamic_cast<const TSupply*>(object) == nullptr &&
         dynamic_cast<const TGround*>(object) == nullptr &&
         dynamic_cast<const TNumericDevice*>(object) == nullptr;
}

TTextDevice* TLabelEdit::LabelAt(TPoint p) const {
  TMacro& level = *surface_.CurrentMacro;
  for (TGraphicList* list : level.ListsInPaintOrder()) {
    // Runs backwards, so where labels in one list overlap, the item added later wins.
    for (int i = list->Count() - 1; i >= 0; --i) {
      auto* device = dynamic_cast<TTextDevice*>(list->Item(i));
      if (!HasEditableLabel(device) || device->GetLabelText().empty()) continue;
      if (device->Label->HitTest(p.X, p.Y)) return device;
    }
  }
  return nullptr;
}

bool TLabelEdit::OnShownLevel(const TTextDevice& device) const {
  for (const TGraphicList* list : surface_.CurrentMacro->ListsInFileOrder()) {
    if (list->Items->IndexOf(&device) >= 0) return true;
  }
  return false;
}

bool TLabelEdit::Begin(TTextDevice& device) {
  if (!HasEditableLabel(&device) || !OnShownLevel(device)) return false;
  // Set before OnBegin, so the callback can already ask for Device and Box.
  device_ = &device;
  if (OnBegin) OnBegin();
  return true;
}

TRect TLabelEdit::Box() const {
  if (device_ == nullptr) return {};
  if (!device_->GetLabelText().empty()) return device_->Label->GetBounds();
  // Without a label the device's bounds are its body's.
  const TRect body = device_->GetBounds();
  // For a body from 100,50 to 140,80 with the label on the right, midY is 65 and the box is 142,57
  // to 202,73: two units clear of the body and centred on its height.
  const int midX = (body.Left + body.Right) / 2;
  const int midY = (body.Top + body.Bottom) / 2;
  const int h = kEmptyHeight / 2;
  const int w = kEmptyWidth / 2;
  switch (device_->LabelSide) {
    case TTextDevice::lsRight:
      return {body.Right + 2, midY - h, body.Right + 2 + kEmptyWidth, midY + h};
    case TTextDevice::lsTop:
      return {midX - w, body.Top - 2 - kEmptyHeight, midX + w, body.Top - 2};
    case TTextDevice::lsBottom:
      return {midX - w, body.Bottom + 2, midX + w, body.Bottom + 2 + kEmptyHeight};
    default:
      return {body.Left - 2 - kEmptyWidth, midY - h, body.Left - 2, midY + h};
  }
}

TTextDevice* TLabelEdit::End() {
  TTextDevice* device = device_;
  // Cleared before OnEnd, so a callback that cancels or commits again finds no writing and does
  // not raise OnEnd twice.
  device_ = nullptr;
  if (device != nullptr && OnEnd) OnEnd();
  return device;
}

void TLabelEdit::Cancel() {
  End();
}

void TLabelEdit::Placed(TGraphicObject* object) {
  placed_ = dynamic_cast<TTextDevice*>(object);
}

TTextDevice* TLabelEdit::Target(TGraphicObject* selected, bool anySelected) const {
  // With a selection placed_ is ignored, even when selected is null.
  TGraphicObject* target = anySelected ? selected : placed_;
  return HasEditableLabel(target) ? static_cast<TTextDevice*>(target) : nullptr;
}

void TLabelEdit::Forget(const TGraphicObject* object) {
  if (placed_ == object) placed_ = nullptr;
  if (device_ == object) Cancel();
}

void TLabelEdit::Reset() {
  placed_ = nullptr;
  Cancel();
}

bool TLabelEdit::Commit(const std::string& text) {
  TTextDevice* device = End();
  // The level is searched before the label is read, so a device that has left the level is not
  // dereferenced.
  if (device == nullptr || !OnShownLevel(*device) || device->GetLabelText() == text) return false;
  // The handles fit the label's new size: they let go of the device and take it again.
  const bool held = surface_.Handles.Holds(device);
  // Asked before the selection is cleared. A device held in a group is let go but not selected
  // again.
  const bool selected = held && surface_.HasSingleSelection();
  // The old bounds are invalidated before the text changes and the new ones after, so a label that
  // shrinks leaves no remains.
  surface_.Host().Invalidate(device->GetBounds(), true);
  if (held) surface_.Handles.ClearSelection();
  device->SetLabelText(text);
  device->UpdateVertices();
  surface_.Host().Invalidate(device->GetBounds(), false);
  if (selected) surface_.Handles.Select(device);
  surface_.SetModified(true);
  surface_.CommitEdit("Label Text");
  if (OnChanged) OnChanged(*device);
  return true;
}

}  // namespace velmora
