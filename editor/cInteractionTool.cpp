/*
 * Lets the mouse operate interactive devices on the level shown. A left press acts on the object
 * passed in as hit, while moving and releasing work with the HitItem of the current macro.
 * Pressing and releasing both report the change through ChangedWithoutEdit and repaint the device,
 * so neither commits an edit.
 */
#include "editor/cInteractionTool.h"

#include "editor/CDDraw.h"

namespace velmora {

// Accepts null: the cast then gives null, so callers can pass a hit result without testing it
// first.
TDevice* InteractiveDevice(TGraphicObject* object) {
  auto* device = dynamic_cast<TDevice*>(object);
  return device != nullptr && device->Interactive ? device : nullptr;
}

void PressInteractive(TDigitalDrawing& surface, TDevice& device) {
  device.Press();
  surface.ChangedWithoutEdit();
  surface.Host().Invalidate(device.GetBounds(), false);
  surface.SetModified(true);
}

void ReleaseInteractive(TDigitalDrawing& surface, TDevice& device) {
  device.Release();
  surface.ChangedWithoutEdit();
  surface.Host().Invalidate(device.GetBounds(), false);
}

void TInteractionTool::MouseDown(TMouseButton button, TShiftState /*shift*/, int /*x*/, int /*y*/,
                                 TGraphicObject* hit) {
  if (button != TMouseButton::Left) return;
  if (TDevice* device = InteractiveDevice(hit)) PressInteractive(Surface(), *device);
}

void TInteractionTool::MouseMove(TShiftState /*shift*/, int x, int y) {
  TDigitalDrawing& surface = Surface();
  surface.Host().SetCursor(crHand);
  // HitItem is read only after HitTest succeeds, so a find from an earlier point does not count as
  // hovering.
  hovering_ = surface.CurrentMacro->HitTest(x, y) &&
              InteractiveDevice(surface.CurrentMacro->HitItem) != nullptr;
}

void TInteractionTool::MouseUp(TMouseButton /*button*/, TShiftState /*shift*/, int /*x*/,
                               int /*y*/) {
  // The device pressed, whichever button is let go.
  if (TDevice* device = InteractiveDevice(Surface().CurrentMacro->HitItem))
    ReleaseInteractive(Surface(), *device);
}

}  // namespace velmora
