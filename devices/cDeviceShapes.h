#pragma once

// cDeviceShapes.h: the shape helpers that device constructors draw with.
// Parts of device drawings: constructors add them about the device's origin, with their vertices
// up to date, in the order they are painted.

#include <initializer_list>
#include <memory>

#include "circuit/cDevice.h"

namespace velmora {

template <class T>
T& AddShape(TGraphicList& drawing, std::unique_ptr<T> shape) {
  shape->Points.shrink_to_fit();  // devices that own their drawing each keep a copy
  shape->UpdateVertices();
  T& added = *shape;
  drawing.Add(std::move(shape));
  return added;
}

TPolygon& AddPolygon(TGraphicList& drawing, std::initializer_list<TPointF> points);
TPolyline& AddLine(TGraphicList& drawing, std::initializer_list<TPointF> points);
// A two-point lead.
TPolyline& AddLead(TGraphicList& drawing, TPointF from, TPointF to);
// The state dot of sources and interactive inputs: a circle of radius 3 about the origin.
TPolygon& AddStateDot(TGraphicList& drawing);

}  // namespace velmora
