#pragma once

// Cfloat.h: TFloatPoint, a model point, and the records of a shape's points in the stream.

#include <vector>

#include "model/cUtils.h"
#include "persistence/cSerialize.h"

namespace velmora {

// A model point with single-precision coordinates in drawing units, held by value in its shape.
using TFloatPoint = TPointF;

// A shape's points as the stream has them: a list record holding one point record (class
// "TFloatPoint", its two coordinates) per point, each taking an object number as an object's
// record would. Nothing refers to them, so the writer keeps no table entry for them.
void WritePoints(TSerializeWriter& writer, const std::vector<TFloatPoint>& points);
std::vector<TFloatPoint> ReadPoints(TSerializeReader& reader);

}  // namespace velmora
