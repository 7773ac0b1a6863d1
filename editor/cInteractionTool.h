#pragma once

// cInteractionTool.h: TInteractionTool, the interaction tool: the interactive devices (switches,
// push buttons, ...) are pressed and let go with the mouse.
// Layer: the editor logic, plain C++.

#include "editor/cTool.h"

namespace velmora {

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
