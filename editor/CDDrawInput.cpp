// The drawing surface: the mouse, handed to the selection handles or to the tool in force, and
// the handles' gestures.

#include "editor/CDDraw.h"

#include <utility>

#include "editor/cInteractionTool.h"

namespace velmora {

// ---------------------------------------------------------------------------------------------
// Mouse

void TDigitalDrawing::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  leftTools_.clear();
  if (SelectorFlips(button, x, y)) return;
  // Every press starts afresh: the release of the last one may have gone elsewhere, as that of
  // a right press goes to the pop-up menu it opens.
  handlesCaptured_ = Handles.Contains({x, y});
  if (handlesCaptured_) {
    Handles.MouseDown(button, shift, x - Handles.Bounds.Left, y - Handles.Bounds.Top);
    return;
  }
  // The window may place a device here, or change the tool, before the tool sees the press.
  if (OnMouseDown) OnMouseDown(button, shift, x, y);
  HideMessage();
  TTool* pressed = tool_.get();
  const bool hit = pressed->HitTest(button, x, y);
  TGraphicObject* hitItem = hit ? CurrentMacro->HitItem : nullptr;
  if (!hit) Handles.ClearSelection();
  pressed->MouseDown(button, shift, x, y, hitItem);
  // A press that finished a shape may have handed over to the selector, which takes the press
  // as well.
  if (tool_.get() != pressed && SelectMode()) tool_->MouseDown(button, shift, x, y, hitItem);
}

void TDigitalDrawing::MouseMove(TShiftState shift, int x, int y) {
  leftTools_.clear();
  if (handlesCaptured_ || Handles.Contains({x, y})) {
    Handles.MouseMove(shift, x - Handles.Bounds.Left, y - Handles.Bounds.Top);
    return;
  }
  tool_->MouseMove(shift, x, y);
  if (OnMouseMove) OnMouseMove(shift, x, y);
}

void TDigitalDrawing::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  leftTools_.clear();
  if (flipped_ != nullptr) {
    ReleaseInteractive(*this, *std::exchange(flipped_, nullptr));
    return;
  }
  if (handlesCaptured_) {
    handlesCaptured_ = false;
    Handles.MouseUp(button, shift, x - Handles.Bounds.Left, y - Handles.Bounds.Top);
    return;
  }
  if (OnMouseUp) OnMouseUp(button, shift, x, y);
  tool_->MouseUp(button, shift, x, y);
}

bool TDigitalDrawing::SelectorFlips(TMouseButton button, int x, int y) {
  if (!SelectMode() || !Running || button != TMouseButton::Left) return false;
  TDevice* device =
      CurrentMacro->HitTest(x, y) ? InteractiveDevice(CurrentMacro->HitItem) : nullptr;
  if (device == nullptr) return false;
  if (!FlipsWithSelector) {
    if (OnSelectorOnInteractive) OnSelectorOnInteractive();
    return false;
  }
  HideMessage();
  handlesCaptured_ = false;
  flipped_ = device;
  PressInteractive(*this, *device);
  return true;
}

void TDigitalDrawing::DblClick(int x, int y) {
  leftTools_.clear();
  if (SelectMode()) {
    if (TTextDevice* device = LabelEdit.LabelAt({x, y}); device && LabelEdit.Begin(*device)) return;
  }
  if (Handles.Contains({x, y})) {
    Handles.DblClick();
    return;
  }
  tool_->DblClick(x, y);
  if (OnDblClick) OnDblClick();
}

void TDigitalDrawing::AfterHandlesGesture() {
  UpdateWireEnds(*CurrentMacro);
  SetModified(true);
}

}  // namespace velmora
