#include "model/cTextMetrics.h"

#include <cmath>
#include <cstdlib>

namespace velmora {

namespace {

// Advance widths in thousandths of the character height, for codes 32 to 126; other codes take
// the width of "n".
constexpr int kAdvance[95] = {278,  278, 355, 556, 556, 889, 667, 191,
                              333,  333, 389, 584, 278, 333, 278, 278,  //  !"#$%&'()*+,-./
                              556,  556, 556, 556, 556, 556, 556, 556,
                              556,  556, 278, 278, 584, 584, 584, 556,  // 0-9:;<=>?
                              1015, 667, 667, 722, 722, 667, 611, 778,
                              722,  278, 500, 667, 556, 833, 722, 778,  // @A-O
                              667,  778, 722, 667, 611, 722, 667, 944,
                              667,  667, 611, 278, 278, 278, 469, 556,  // P-Z[\]^_
                              333,  556, 556, 500, 556, 556, 278, 556,
                              556,  222, 222, 500, 222, 833, 556, 556,  // `a-o
                              556,  556, 333, 500, 278, 556, 500, 722,
                              500,  500, 500, 334, 260, 334, 584};  // p-z{|}~
constexpr int kDefaultAdvance = 556;

int CharacterHeight(const TFont& font) {
  // A positive height is the cell height, of which the characters take about 87 percent.
  return font.Height < 0 ? -font.Height : static_cast<int>(std::lround(font.Height * 0.87));
}

std::unique_ptr<TTextMetrics>& Installed() {
  static std::unique_ptr<TTextMetrics> provider;
  return provider;
}

}  // namespace

TSize TDefaultTextMetrics::TextExtent(const TFont& font, std::string_view text) const {
  int height = CharacterHeight(font);
  long thousandths = 0;
  for (char c : text) {
    auto code = static_cast<unsigned char>(c);
    thousandths += code >= 32 && code <= 126 ? kAdvance[code - 32] : kDefaultAdvance;
  }
  // Bold strokes widen every character a little.
  if (font.Weight >= 600) thousandths += static_cast<long>(text.size()) * 40;
  int width = static_cast<int>((thousandths * height + 500) / 1000);
  int cellHeight = static_cast<int>(std::ceil(height * 1.15));
  return {width, cellHeight};
}

const TTextMetrics& TextMetrics() {
  static const TDefaultTextMetrics fallback;
  const auto& provider = Installed();
  return provider ? *provider : static_cast<const TTextMetrics&>(fallback);
}

void SetTextMetrics(std::unique_ptr<TTextMetrics> provider) {
  Installed() = std::move(provider);
}

}  // namespace velmora
