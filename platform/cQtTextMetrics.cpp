#include "platform/cQtTextMetrics.h"

#include <QFontMetrics>
#include <QFontMetricsF>
#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/cWin1252.h"

namespace velmora {

namespace {

// What a zero height gets: about the size of the system's dialog font.
constexpr int kDefaultCharacterHeight = 12;

}  // namespace

void InstallFontSubstitutions() {
  QFont::insertSubstitution(QStringLiteral("Arial"), QStringLiteral("Liberation Sans"));
  QFont::insertSubstitution(QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"));
  QFont::insertSubstitution(QStringLiteral("Courier New"), QStringLiteral("Liberation Mono"));
  // The arrows of the Symbol font are drawn as Unicode arrows, which a font of its name on this
  // system (a PostScript symbol font) may lack.
  QFont::insertSubstitution(QStringLiteral("Symbol"), QStringLiteral("Liberation Sans"));
}

QFont MakeQFont(const TFont& font) {
  QFont result(FromWin1252(font.Name));
  result.setWeight(static_cast<QFont::Weight>(std::clamp(font.Weight, 1, 1000)));
  result.setItalic(font.Italic);
  result.setUnderline(font.Underline);
  if (font.Height <= 0) {
    result.setPixelSize(font.Height < 0 ? -font.Height : kDefaultCharacterHeight);
    return result;
  }
  // A positive height asks for the cell (ascent plus descent); Qt sizes the em. Scale by this
  // face's ratio of em to cell, measured at a size large enough for the rounding not to matter.
  QFont reference = result;
  reference.setPixelSize(200);
  qreal cell = QFontMetricsF(reference).height();
  int pixels = cell > 0 ? static_cast<int>(std::lround(font.Height * 200.0 / cell)) : font.Height;
  result.setPixelSize(std::max(1, pixels));
  return result;
}

QString DisplayText(std::string_view text) {
  if (text.size() == 1) {
    auto code = static_cast<unsigned char>(text[0]);
    if (code == 173) return QString(QChar(0x2191));
    if (code == 175) return QString(QChar(0x2193));
  }
  return FromWin1252(text);
}

TCharAdvances::TCharAdvances(const QFont& font) {
  const QFontMetricsF metrics(font);
  for (int code = 0; code < 256; ++code) {
    const char c = static_cast<char>(code);
    advances_[code] = metrics.horizontalAdvance(FromWin1252(std::string_view(&c, 1)));
  }
}

int TCharAdvances::Sum(std::string_view text) const {
  qreal sum = 0;
  for (char c : text)
    sum += Of(c);
  return static_cast<int>(std::min<qreal>(std::round(sum), std::numeric_limits<int>::max()));
}

int TextWidth(const QFont& font, std::string_view text) {
  if (text.size() > kLongText) return TCharAdvances(font).Sum(text);
  return QFontMetrics(font).horizontalAdvance(DisplayText(text));
}

TSize TQtTextMetrics::TextExtent(const TFont& font, std::string_view text) const {
  const QFont qfont = MakeQFont(font);
  return {TextWidth(qfont, text), QFontMetrics(qfont).height()};
}

}  // namespace velmora
