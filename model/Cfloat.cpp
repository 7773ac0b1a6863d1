/*
 * Stores a shape's points as nested value records and rebuilds them in the same order; the begin,
 * read and end calls on one side must match the write calls on the other one for one, or the
 * stream position drifts.
 */
#include "model/Cfloat.h"

namespace velmora {

namespace {

constexpr const char* kPointRecord = "TFloatPoint";

}  // namespace

void WritePoints(TSerializeWriter& writer, const std::vector<TFloatPoint>& points) {
  writer.BeginValueRecord(TSerializeList::StaticClassName);
  writer.WriteListBegin();
  for (const TFloatPoint& p : points) {
    writer.BeginValueRecord(kPointRecord);
    writer.WriteSingle(p.X);
    writer.WriteSingle(p.Y);
    writer.EndValueRecord();
  }
  writer.WriteListEnd();
  writer.EndValueRecord();
}

std::vector<TFloatPoint> ReadPoints(TSerializeReader& reader) {
  // Gathered in a buffer that stays, so that each shape gets one allocation of its exact size.
  static std::vector<TFloatPoint> points;
  // Empties the buffer left by the previous call but keeps its capacity.
  points.clear();
  const std::size_t list = reader.BeginValueRecord(TSerializeList::StaticClassName);
  reader.ReadListBegin();
  while (!reader.EndOfList()) {
    const std::size_t point = reader.BeginValueRecord(kPointRecord);
    // The reference holds only until the next emplace_back, which may move the buffer.
    TFloatPoint& p = points.emplace_back();
    p.X = reader.ReadSingle();
    p.Y = reader.ReadSingle();
    reader.EndValueRecord(point);
  }
  reader.ReadListEnd();
  reader.EndValueRecord(list);
  return {points.begin(), points.end()};
}

}  // namespace velmora
