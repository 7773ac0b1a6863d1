/*
 * Selects by press or by rubber band. A press on an object selects it; a left press on nothing
 * clears the selection and starts a band at the snapped point, which moves stretch and a release
 * turns into a selection. Moves, releases and painting act on the band only while bandActive_ is
 * true.
 */
#include "editor/cSelectorTool.h"

#include "editor/CDDraw.h"

namespace velmora {

void TSelectorTool::MouseDown(TMouseButton button, TShiftState shift, int x, int y,
                              TGraphicObject* hit) {
  TDigitalDrawing& surface = Surface();
  if (hit != nullptr) {
    Select(hit);
    if (surface.OnObjectSelected) surface.OnObjectSelected(button, shift, x, y);
  } else if (button == TMouseButton::Left) {
    surface.Handles.ClearSelection();
    StartBand(surface.Snap({x, y}));
  }
}

void TSelectorTool::MouseMove(TShiftState /*shift*/, int x, int y) {
  if (!bandActive_) return;
  // DrawBand runs for the old rectangle and again for the new one, so the host is handed both
  // areas.
  DrawBand();
  bandRect_ = RectFromPoints(bandAnchor_, Surface().Snap({x, y}));
  DrawBand();
}

void TSelectorTool::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  if (!bandActive_) return;
  EndBand();
  if (Surface().OnObjectSelected) Surface().OnObjectSelected(button, shift, x, y);
}

// If the selection was not lost, object is selected again; otherwise what lies under the point
// takes over, and only an empty spot reports a deselection.
void TSelectorTool::HandlesDetached(TGraphicObject* object, int x, int y, bool selectionLost) {
  TDigitalDrawing& surface = Surface();
  if (!selectionLost) {
    Select(object);
  } else if (surface.CurrentMacro->HitTest(x, y)) {
    Select(surface.CurrentMacro->HitItem);
  } else if (surface.OnObjectDeSelected) {
    surface.OnObjectDeSelected();
  }
}

void TSelectorTool::Leave() {
  // A band let go of by a change of tool selects nothing.
  if (bandActive_) StopBand();
}

void TSelectorTool::PaintMarks(TCanvas& canvas) const {
  if (bandActive_) canvas.DrawFocusRect(bandRect_);
}

void TSelectorTool::Select(TGraphicObject* object) {
  Surface().Handles.Select(object);
  if (dynamic_cast<TWire*>(object) != nullptr) Surface().Handles.SetVertexEditing(true);
}

void TSelectorTool::StartBand(TPoint p) {
  bandActive_ = true;
  bandAnchor_ = p;
  bandRect_ = {p.X, p.Y, p.X, p.Y};
  DrawBand();
}

void TSelectorTool::DrawBand() const {
  Surface().Host().DrawDirect([this](TCanvas& canvas) { canvas.DrawFocusRect(bandRect_); });
}

void TSelectorTool::StopBand() {
  DrawBand();
  bandActive_ = false;
}

void TSelectorTool::EndBand() {
  StopBand();
  TDigitalDrawing& surface = Surface();
  TGraphicList found(TListOwnership::Borrowing);
  // On false the selection stays cleared, as the press left it. A single object is selected as
  // itself, several as a list that only borrows them.
  if (!surface.CurrentMacro->CollectInside(bandRect_, found)) return;
  surface.Handles.Select(found.Count() == 1 ? found.Item(0) : &found);
}

}  // namespace velmora
