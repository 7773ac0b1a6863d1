/*
 * Builds single shapes from points relative to the device's origin and hands each to AddShape,
 * which passes ownership to the drawing. The reference returned lets a caller adjust the shape,
 * for as long as the drawing keeps it.
 */
#include "devices/cDeviceShapes.h"

namespace velmora {

TPolygon& AddPolygon(TGraphicList& drawing, std::initializer_list<TPointF> points) {
  auto polygon = std::make_unique<TPolygon>();
  polygon->AddPoints(points);
  return AddShape(drawing, std::move(polygon));
}

TPolyline& AddLine(TGraphicList& drawing, std::initializer_list<TPointF> points) {
  auto line = std::make_unique<TPolyline>();
  line->AddPoints(points);
  return AddShape(drawing, std::move(line));
}

TPolyline& AddLead(TGraphicList& drawing, TPointF from, TPointF to) {
  return AddLine(drawing, {from, to});
}

TPolygon& AddStateDot(TGraphicList& drawing) {
  auto dot = std::make_unique<TPolygon>();
  dot->AddArc(true, 0, 0, 0, 360, 3, 3);
  return AddShape(drawing, std::move(dot));
}

}  // namespace velmora
