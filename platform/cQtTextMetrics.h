#pragma once

// cQtTextMetrics.h: TQtTextMetrics and the fonts behind it.
// Real fonts behind the core's text measuring, and the font and text conventions that drawing
// and measuring share so that a laid-out text fits what is painted.

#include <QFont>
#include <QString>
#include <cstddef>
#include <string_view>

#include "model/cTextMetrics.h"

namespace velmora {

// Maps the Windows faces that circuit files name onto the metric-compatible Liberation faces.
// Call once, before any font is used.
void InstallFontSubstitutions();

// The Qt font for a canvas font: face, height (negative: character height in pixels, positive:
// cell height), weight, italic and underline. Escapement is the painter's business, not the
// font's.
QFont MakeQFont(const TFont& font);

// The characters to draw or measure for a stored text: Windows-1252 decoded, except that the
// one-character texts 173 and 175 are the arrows of the "Symbol" face, which Unicode fonts hold
// at U+2191 and U+2193.
QString DisplayText(std::string_view text);

// Texts longer than this are measured and drawn from the advances of their characters, each
// looked up once per font, and only the part of them in view is drawn: the shaping of a whole
// text, which measuring and drawing it as one string costs, grows too fast for a label of
// megabytes. Shorter texts are measured and drawn whole, kerning included.
inline constexpr std::size_t kLongText = 4096;

// The advances of the 256 characters of Windows-1252 in one font.
class TCharAdvances {
 public:
  explicit TCharAdvances(const QFont& font);

  qreal Of(char c) const { return advances_[static_cast<unsigned char>(c)]; }
  int Sum(std::string_view text) const;

 private:
  qreal advances_[256];
};

// The width of a text in a font, as it is drawn.
int TextWidth(const QFont& font, std::string_view text);

class TQtTextMetrics final : public TTextMetrics {
 public:
  TSize TextExtent(const TFont& font, std::string_view text) const override;
};

}  // namespace velmora
