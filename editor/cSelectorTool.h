#pragma once

// cSelectorTool.h: TSelectorTool, the selector: a press selects what it is on, or drags a
// rubber band around what to select.
// Layer: the editor logic, plain C++.

#include "editor/cTool.h"
#include "model/cUtils.h"

namespace velmora {

class TSelectorTool final : public TTool {
 public:
  using TTool::TTool;
  TToolKind Kind() const override { return TToolKind::Select; }

  void MouseDown(TMouseButton button, TShiftState shift, int x, int y,
                 TGraphicObject* hit) override;
  void MouseMove(TShiftState shift, int x, int y) override;
  void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
  void HandlesDetached(TGraphicObject* object, int x, int y, bool selectionLost) override;
  void Leave() override;
  void PaintMarks(TCanvas& canvas) const override;

  bool BandActive() const { return bandActive_; }

 private:
  void Select(TGraphicObject* object);
  void StartBand(TPoint p);
  void DrawBand() const;
  // The band goes from the screen.
  void StopBand();
  // The band goes and selects what it encloses.
  void EndBand();

  bool bandActive_ = false;
  TPoint bandAnchor_;
  TRect bandRect_;
};

}  // namespace velmora
