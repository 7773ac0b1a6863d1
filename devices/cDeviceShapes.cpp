#include "devices/cDeviceShapes.h"

namespace velmora {

TPolygon& AddPolygon(TDevice& device, std::initializer_list<TPointF> points) {
  auto polygon = std::make_unique<TPolygon>();
  polygon->AddPoints(points);
  return AddShape(device, std::move(polygon));
}

TPolyline& AddLine(TDevice& device, std::initializer_list<TPointF> points) {
  auto line = std::make_unique<TPolyline>();
  line->AddPoints(points);
  return AddShape(device, std::move(line));
}

TPolyline& AddLead(TDevice& device, TPointF from, TPointF to) {
  return AddLine(device, {from, to});
}

TPolygon& AddStateDot(TDevice& device) {
  auto dot = std::make_unique<TPolygon>();
  dot->AddArc(true, 0, 0, 0, 360, 3, 3);
  return AddShape(device, std::move(dot));
}

}  // namespace velmora
