#include "editor/cProbeTool.h"

#include "editor/CDDraw.h"

namespace velmora {

void TProbeTool::MouseDown(TMouseButton button, TShiftState /*shift*/, int /*x*/, int /*y*/,
                           TGraphicObject* hit) {
  // Every press starts a new reading, which a press on nothing leaves floating.
  ClearReading();
  if (button != TMouseButton::Left) return;
  TDigitalDrawing& surface = Surface();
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
  ClearReading();
}

void TProbeTool::ClearReading() {
  Surface().ProbeState = TDigitalDrawing::psFloating;
  Surface().ProbedObject = nullptr;
}

}  // namespace velmora
