// The drawing surface: simulation steps, the faults they report, the message balloon and the
// logic probe.

#include "editor/CDDraw.h"

namespace velmora {

namespace {

// Runs the circuit one step at a time from the root and shows the outcome on the level in view. A
// step without a fault repaints the state directly; a fault is painted, the circuit is reset, and
// the balloon tells what happened and, where a source is known, at which object. The balloon is
// shared with the other messages of the surface, so a new text replaces the last. After either
// outcome the probe cursor is brought up to date.
constexpr const char* kBusContentionText = "Bus contention, process halted";
constexpr const char* kRaceConditionText = "Race condition, process halted";
constexpr const char* kBusContentionAboveText = "Bus contention at higher level";
constexpr const char* kRaceConditionAboveText = "Race condition at higher level";

}  // namespace

// ---------------------------------------------------------------------------------------------
// Simulation

EvalResult TDigitalDrawing::StepCircuit() {
  ChangedWithoutEdit();
  const EvalResult result = Root().Step();
  if (result.BusContention) ReportFault(result, false);
  // When a step reports both faults, this second call leaves the race text in the balloon.
  if (result.RaceCondition) ReportFault(result, true);
  if (!result.BusContention && !result.RaceCondition) {
    PaintStepState();
    // The direct painting may have gone over the balloon, so it is drawn again.
    if (MessageBalloon.Visible) Invalidate(MessageBalloon.GetBounds());
  }
  UpdateProbe();
  return result;
}

void TDigitalDrawing::ResetCircuit() {
  Root().Reset();
  ChangedWithoutEdit();
}

void TDigitalDrawing::PaintStepState() {
  host_.DrawDirect([this](TCanvas& canvas) {
    // Objects just outside the view may reach into it with half a pen or a smoothed edge.
    TRect reach = VisibleRect();
    InflateRectBy(reach, PaintReach);
    canvas.PaintArea = reach;
    CurrentMacro->PaintState(canvas);
  });
}

void TDigitalDrawing::ReportFault(const EvalResult& result, bool race) {
  // Painted before the reset, while the circuit still holds the values that led to the fault.
  PaintStepState();
  ResetCircuit();
  if (result.Source != nullptr) {
    const TPoint centre = RoundPoint(result.Source->GetCentre());
    ShowMessageAt(centre.X, centre.Y, race ? kRaceConditionText : kBusContentionText, true,
                  msError);
  } else {
    // Above the level shown; or, at the root, somewhere no device of it can be named.
    const TRect visible = VisibleRect();
    const char* text = IsInsideMacro() ? (race ? kRaceConditionAboveText : kBusContentionAboveText)
                                       : (race ? kRaceConditionText : kBusContentionText);
    // The middle of the view: Left 100 and Right 500 give 300. Being in view already, it needs no
    // turning of the balloon.
    ShowMessageAt(visible.Left + (visible.Right - visible.Left) / 2,
                  visible.Top + (visible.Bottom - visible.Top) / 2, text, false, msError);
  }
}

// Takes x and y in surface coordinates. A style other than msError and msInformation keeps the
// font and colour of the message before.
void TDigitalDrawing::ShowMessageAt(int x, int y, const std::string& text, bool keepInView,
                                    int style) {
  MessageBalloon.Visible = true;
  MessageBalloon.SetOrientation(4);
  MessageBalloon.MoveAnchorTo({x, y});
  if (style == msError) {
    MessageBalloon.SetFontStyle(TMessageBox::Bold | TMessageBox::Italic);
    MessageBalloon.SetTextColor(clRed);
  } else if (style == msInformation) {
    MessageBalloon.SetFontStyle(0);
    MessageBalloon.SetTextColor(clGreen);
  }
  MessageBalloon.SetText(text);
  if (keepInView) {
    const TPoint scroll = host_.ScrollPosition();
    const TSize client = host_.ClientSize();
    // Less the scroll position, the anchor is relative to the client area: y 500 scrolled by 450
    // is 50 from the top.
    MessageBalloon.PointTowards(client.Width, client.Height, {x - scroll.X, y - scroll.Y});
  }
  Invalidate(MessageBalloon.GetBounds());
}

// For a group the message points at the centre of the whole group; without a selection nothing is
// shown.
void TDigitalDrawing::ShowMessageAtSelection(const std::string& text) {
  TGraphicObject* selected = Handles.Selected();
  if (selected == nullptr) return;
  const TPoint centre = RoundPoint(selected->GetCentre());
  ShowMessageAt(centre.X, centre.Y, text, true, msInformation);
}

void TDigitalDrawing::HideMessage() {
  if (!MessageBalloon.Visible) return;
  MessageBalloon.Visible = false;
  InvalidateErase(MessageBalloon.GetBounds());
}

void TDigitalDrawing::ShowProbeCursor() {
  // ProbeState is the index, so the order here must follow the values of psFloating, psOn and
  // psOff.
  static constexpr int kCursors[] = {crProbeFloat, crProbeOn, crProbeOff};
  host_.SetCursor(kCursors[ProbeState]);
}

void TDigitalDrawing::UpdateProbe() {
  if (!ProbeMode()) return;
  if (auto* wire = dynamic_cast<TWire*>(ProbedObject)) {
    // A value below zero passes neither test and leaves the last state showing.
    if (wire->Value > 0) ProbeState = psOn;
    if (wire->Value == 0) ProbeState = psOff;
  } else if (auto* pin = dynamic_cast<TPin*>(ProbedObject)) {
    if (pin->Value > 0) ProbeState = psOn;
    if (pin->Value == 0) ProbeState = psOff;
  } else {
    // Also reached when ProbedObject is null, as after RestoreState.
    ProbeState = psFloating;
  }
  ShowProbeCursor();
}

}  // namespace velmora
