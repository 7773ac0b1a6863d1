#pragma once

// Cfloat.h: TFloatPoint, a model point.

#include "persistence/cSerialize.h"

namespace velmora {

// A model point with single-precision coordinates in drawing units.
class TFloatPoint final : public TSerialize {
 public:
  static constexpr const char* StaticClassName = "TFloatPoint";

  TFloatPoint() = default;
  TFloatPoint(float x, float y) : X(x), Y(y) {}

  float X = 0;
  float Y = 0;

  void Assign(const TFloatPoint& other) {
    X = other.X;
    Y = other.Y;
  }

  const char* ClassName() const override { return StaticClassName; }
  void Write(TSerializeWriter& writer) const override;
  void Read(TSerializeReader& reader) override;
};

}  // namespace velmora
