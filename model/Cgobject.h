#pragma once

// Cgobject.h: TGraphicObject, the abstract drawable.
// Layer: the graphic model, directly on the object stream: every drawable is a TSerialize
// (persistence/cSerialize) and paints through the abstract canvas (cCanvas).

#include "model/cCanvas.h"
#include "model/cHelpTopic.h"
#include "model/cUtils.h"
#include "persistence/cSerialize.h"

namespace velmora {

// The abstract drawable. Rotate, Scale and Move change only the model points, about the origin;
// callers frame them with moves to turn about a centre and end every edit with UpdateVertices.
class TGraphicObject : public TSerialize {
 public:
  static constexpr const char* StaticClassName = "TGraphicObject";

  THelpTopic HelpTopic;
  bool Rotatable = true;  // the selection offers the rotate handle
  bool Sizable = true;    // the selection offers the corner size handles

  virtual void Clear() = 0;
  virtual bool HitTest(int x, int y) = 0;
  virtual void Paint(TCanvas& canvas) const = 0;
  virtual void Rotate(float angle) = 0;
  virtual void Scale(float sx, float sy) = 0;
  virtual void Move(float dx, float dy) = 0;
  virtual void UpdateVertices() = 0;
  // What painting may touch: the repaint region and what rubber-band selection tests.
  virtual TRect GetBounds() const = 0;
  virtual FloatExtent GetExtent() const = 0;
  virtual TPointF GetCentre() const { return GetExtent().Centre(); }
};

}  // namespace velmora
