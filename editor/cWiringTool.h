#pragma once

// cWiringTool.h: TWiringTool, the wiring tool: a wire starts on a free pin or on a wire (which
// it splits with a joint), bends at each press on nothing, and ends on a free pin or a wire; a
// wire pressed on a pin and dragged to another ends where the button is let go. Free pins are
// caught a few screen pixels away, and the one a press would catch is marked.
// Layer: the editor logic, plain C++.

#include <memory>
#include <optional>

#include "circuit/cConnect.h"
#include "editor/cSegmentTool.h"

namespace velmora {

// The corner of a right-angle leg from one point to another: the horizontal run first, or the
// vertical one.
TPoint RightAngleCorner(TPoint from, TPoint to, bool verticalFirst);

class TWiringTool final : public TSegmentTool {
 public:
  using TSegmentTool::TSegmentTool;
  TToolKind Kind() const override { return TToolKind::Wiring; }

  // A left press also catches a free pin near it.
  bool HitTest(TMouseButton button, int x, int y) override;
  void MouseDown(TMouseButton button, TShiftState shift, int x, int y,
                 TGraphicObject* hit) override;
  void MouseMove(TShiftState shift, int x, int y) override;
  void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
  void CircuitReplaced() override { pinMark_.reset(); }
  void CancelDrawing() override;
  void Leave() override;
  void PaintMarks(TCanvas& canvas) const override;
  bool Hovering() const override { return hovering_; }

  // Ends the wire in progress on the pin, as one edit.
  void FinishWireAtPin(TPin& pin);
  const TWire* WireInProgress() const { return wire_.get(); }
  // The centre of the free pin that a press would catch, marked on the surface.
  std::optional<TPoint> PinMark() const { return pinMark_; }
  // While a wire is being drawn: its right-angle legs turn the other way round from now on.
  bool FlipCorner();

 private:
  TSegment* InProgress() const override { return wire_.get(); }
  void DropInProgress() override { wire_.reset(); }
  void AddAnchor() override;
  std::optional<TPoint> RubberCorner() const override;
  // Adds the point to the wire in progress; at right angles, the corner of the leg first.
  void AddLegTo(TPoint end);

  // A press on a wire or a free pin, which the level's hit item and pin are: starts, ends or
  // refuses the wire there. True when refused for joining two outputs.
  bool WiringPress(TPoint previousAnchor);
  bool OutputsConflict(TWire& hit);
  void ShowConflict(TPoint previousAnchor);
  void SplitWireAtPoint(TWire& wire);
  void StartWireAtPin(TPin& pin);
  // The free pin of the level nearest to the point within the catch distance, made the level's
  // hit item and pin as a hit test would; none when there is none.
  TPin* CatchFreePin(int x, int y);
  int PinCatchDistance() const;
  TRect PinMarkRect() const;
  void UpdatePinMark(int x, int y);
  void ReportWiringMiss(bool hit) const;
  // A wire dragged from a pin ends where the button is let go, as a click there would end it.
  void ReleaseDraggedWire(int x, int y);

  std::unique_ptr<TWire> wire_;
  std::optional<TPoint> pinMark_;
  std::optional<TPoint> dragStart_;  // where a press started a wire at a pin, until released
  bool hovering_ = false;
  bool verticalFirst_ = false;
};

}  // namespace velmora
