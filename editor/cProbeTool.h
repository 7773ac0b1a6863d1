#pragma once

// cProbeTool.h: TProbeTool, the logic probe: a press on a wire or a pin reads its value, which
// the cursor shows until the next press, on every step of the simulation.
// Layer: the editor logic, plain C++.
//
// What the probe reads (TDigitalDrawing::ProbedObject) and shows (ProbeState) stays with the
// surface, which forgets an object deleted under the probe and reads it anew after each step.

#include "editor/cTool.h"

namespace velmora {

class TProbeTool final : public TTool {
 public:
  using TTool::TTool;
  TToolKind Kind() const override { return TToolKind::Probe; }

  void MouseDown(TMouseButton button, TShiftState shift, int x, int y,
                 TGraphicObject* hit) override;
  void MouseMove(TShiftState shift, int x, int y) override;
  void Leave() override;

 private:
  void ClearReading();
};

}  // namespace velmora
