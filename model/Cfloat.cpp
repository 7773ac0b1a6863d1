#include "model/Cfloat.h"

namespace velmora {

void TFloatPoint::Write(TSerializeWriter& writer) const {
  writer.WriteSingle(X);
  writer.WriteSingle(Y);
}

void TFloatPoint::Read(TSerializeReader& reader) {
  X = reader.ReadSingle();
  Y = reader.ReadSingle();
}

}  // namespace velmora
