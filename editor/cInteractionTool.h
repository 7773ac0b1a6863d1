#pragma once

// cInteractionTool.h: TInteractionTool, the interaction tool: the interactive devices (switches,
// push buttons, ...) are pressed and let go with the mouse.
// Layer: the editor logic, plain C++.

#include "editor/cTool.h"

namespace velmora {

class TDevice;

// The object when it is a device the user operates (a switch, an interactive input); else none.
TDevice* InteractiveDevice(TGraphicObject* object);
// The device pressed and let go as the hand does it: the circuit changes without an edit.
void PressInteractive(TDigitalDrawing& surface, TDevice& device);
void ReleaseInteractive(TDigitalDrawing& surface, TDevice& device);

class TInteractionTool final : public TTool {
 public:
  using TTool::TTool;
  TToolKind Kind() const override { return TToolKind::Interact; }

  void MouseDown(TMouseButton button, TShiftState shift, int x, int y,
                 TGraphicObject* hit) override;
  void MouseMove(TShiftState shift, int x, int y) override;
  void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
  bool Hovering() const override { return hovering_; }

 private:
  bool hovering_ = false;
};

}  // namespace velmora
