#pragma once

// cPlacingTool.h: TPlacingTool, the tool in force when no other is.
// Layer: the editor logic, plain C++.
//
// The main window's device palette places devices from the surface's OnMouseDown, before the
// tool sees the press; the tool itself adds nothing to what every press does (a press on
// nothing drops the selection).

#include "editor/cTool.h"

namespace velmora {

class TPlacingTool final : public TTool {
 public:
  using TTool::TTool;
  TToolKind Kind() const override { return TToolKind::Placing; }
  void MouseDown(TMouseButton /*button*/, TShiftState /*shift*/, int /*x*/, int /*y*/,
                 TGraphicObject* /*hit*/) override {}
};

}  // namespace velmora
