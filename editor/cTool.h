#pragma once

// cTool.h: TTool, what an interactive tool of the drawing surface does with the mouse, and
// TToolKind.
// Layer: the editor logic, plain C++.
//
// The surface holds one tool at a time and hands it the presses, moves, releases and double
// clicks that the selection handles do not take. A tool keeps the state of its own gesture (the
// wire being drawn, the rubber band, ...); when the surface replaces it, Leave undoes what the
// gesture left half done.

#include "editor/cSurfaceHost.h"

namespace velmora {

class TDigitalDrawing;
class TGraphicObject;

enum class TToolKind { Placing, Select, Interact, Probe, Wiring, Polygon, Polyline };

class TTool {
 public:
  explicit TTool(TDigitalDrawing& surface) : surface_(surface) {}
  virtual ~TTool() = default;
  TTool(const TTool&) = delete;
  TTool& operator=(const TTool&) = delete;

  virtual TToolKind Kind() const = 0;

  // Whether a press at the point is on something; the level's hit test, which a tool may widen.
  // The level's hit item and pin are what the press is on.
  virtual bool HitTest(TMouseButton button, int x, int y);
  // A press, after the window has seen it; hit is the object it is on, or none.
  virtual void MouseDown(TMouseButton button, TShiftState shift, int x, int y,
                         TGraphicObject* hit) = 0;
  virtual void MouseMove(TShiftState /*shift*/, int /*x*/, int /*y*/) {}
  virtual void MouseUp(TMouseButton /*button*/, TShiftState /*shift*/, int /*x*/, int /*y*/) {}
  virtual void DblClick(int /*x*/, int /*y*/) {}
  // The handles let go of what they held after a press through them (at x, y).
  virtual void HandlesDetached(TGraphicObject* /*object*/, int /*x*/, int /*y*/,
                               bool /*selectionLost*/) {}
  // Undo or redo replaced the circuit (never while something is drawn): what the tool marks on
  // it goes.
  virtual void CircuitReplaced() {}
  // What is being drawn goes, with what it showed; the tool stays.
  virtual void CancelDrawing() {}
  // The surface is replacing the tool: the gesture under way ends, leaving the circuit as it
  // was before the gesture began.
  virtual void Leave() {}

  // A shape being drawn: painted over the level, under the message and the handles.
  virtual void PaintDrawn(TCanvas& /*canvas*/) const {}
  // The marks of the gesture, painted over everything else.
  virtual void PaintMarks(TCanvas& /*canvas*/) const {}

  // A wire or shape is being drawn: the circuit holds part of an edit.
  virtual bool Drawing() const { return false; }
  // The pointer rests on something the tool works on.
  virtual bool Hovering() const { return false; }

 protected:
  TDigitalDrawing& Surface() const { return surface_; }
  void Invalidate(const TRect& r) const;
  void InvalidateErase(const TRect& r) const;

 private:
  TDigitalDrawing& surface_;
};

}  // namespace velmora
