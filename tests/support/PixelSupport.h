#pragma once

// PixelSupport.h: InkBounds and the colours of pixels, for the Qt suites that look at pictures.

#include <QImage>
#include <QRect>

namespace velmora::test {

inline constexpr QRgb kWhite = 0xFFFFFFFF;
inline constexpr QRgb kBlack = 0xFF000000;

// The smallest rectangle holding every pixel that is not the background; empty when none.
inline QRect InkBounds(const QImage& image, QRgb background) {
  QRect bounds;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      if (image.pixel(x, y) != background) bounds |= QRect(x, y, 1, 1);
    }
  }
  return bounds;
}

}  // namespace velmora::test
