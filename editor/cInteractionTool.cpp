#include "editor/cInteractionTool.h"

#include "editor/CDDraw.h"

namespace velmora {

namespace {

TDevice* InteractiveDevice(TGraphicObject* object) {
  auto* device = dynamic_cast<TDevice*>(object);
  return device != nullptr && device->Interactive ? device : nullptr;
}

}  // namespace

void TInteractionTool::MouseDown(TMouseButton button, TShiftState /*shift*/, int /*x*/, int /*y*/,
                                 TGraphicObject* hit) {
  if (button != TMouseButton::Left) return;
  TDevice* device = InteractiveDevice(hit);
  if (device == nullptr) return;
  TDigitalDrawing& surface = Surface();
  device->Press();
  surface.ChangedWithoutEdit();
  Invalidate(device->GetBounds());
  surface.SetModified(true);
}

void TInteractionTool::MouseMove(TShiftState /*shift*/, int x, int y) {
  TDigitalDrawing& surface = Surface();
  surface.Host().SetCursor(crHand);
  hovering_ = surface.CurrentMacro->HitTest(x, y) &&
              InteractiveDevice(surface.CurrentMacro->HitItem) != nullptr;
}

void TInteractionTool::MouseUp(TMouseButton /*button*/, TShiftState /*shift*/, int /*x*/,
                               int /*y*/) {
  // The device pressed, whichever button is let go.
  TDevice* device = InteractiveDevice(Surface().CurrentMacro->HitItem);
  if (device == nullptr) return;
  device->Release();
  Surface().ChangedWithoutEdit();
  Invalidate(device->GetBounds());
}

}  // namespace velmora
