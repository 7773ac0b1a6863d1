#include "editor/cProbeTool.h"

#include "editor/CDDraw.h"

namespace velmora {

void TProbeTool::MouseDown(TMouseButton button, TShiftState /*shift*/, int /*x*/, int /*y*/,
                           TGraphicObject* hit) {
  TDigitalDrawing& surface = Surface();
  surface.ProbeState = TDigitalDrawing::psFloating;
  surface.ProbedObject = nullptr;
  if (button != TMouseButton::Left) return;
  TPin* pin = surface.CurrentMacro->HitPin;
  surface.ProbedObject = pin != nullptr && hit != nullptr       ? pin
                         : dynamic_cast<TWire*>(hit) != nullptr ? hit
                                                                : nullptr;
  surface.UpdateProbe();
}

void TProbeTool::MouseMove(TShiftState /*shift*/, int /*x*/, int /*y*/) {
  Surface().ShowProbeCursor();
}

void TProbeTool::Leave() {
  Surface().ProbeState = TDigitalDrawing::psFloating;
  Surface().ProbedObject = nullptr;
}

}  // namespace velmora
