#include "platform/cPictureExport.h"

#include <QBuffer>
#include <QDateTime>
#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QSvgGenerator>
#include <QTimeZone>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>

#include "circuit/cMacro.h"
#include "persistence/cFileIO.h"
#include "persistence/cPictureFormat.h"
#include "platform/cFilePaths.h"
#include "platform/cQtCanvas.h"

namespace velmora {

namespace {

// Room around the drawing, in drawing units.
constexpr int kMargin = 20;

// The largest PNG made, in pixels: 400 MB of image at most while it is encoded.
constexpr double kMaxPixels = 100'000'000;

// The last second a PDF date's four-digit year can hold.
constexpr long long kLastPdfSecond = 253'402'300'799;  // 9999-12-31 23:59:59 UTC

// SOURCE_DATE_EPOCH, the seconds since 1970 UTC that stand for "now" in a reproducible file;
// nothing when it is unset or empty.
std::optional<long long> SourceDateEpoch() {
  const char* text = std::getenv("SOURCE_DATE_EPOCH");
  if (text == nullptr || *text == '\0') return std::nullopt;
  const std::string_view digits(text);
  long long seconds = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), seconds);
  if (error != std::errc() || end != digits.data() + digits.size() || seconds < 0 ||
      seconds > kLastPdfSecond) {
    throw EFileError("SOURCE_DATE_EPOCH is \"" + std::string(digits) +
                     "\", not a number of seconds since 1970 up to the year 9999");
  }
  return seconds;
}

// Paints the level with its area's corner at the device's origin, scaled.
void PaintLevel(QPainter& painter, const TMacro& level, const TRect& area, double scale) {
  painter.scale(scale, scale);
  TQtCanvas canvas(painter);
  canvas.ViewOrigin = {area.Left, area.Top};
  level.Paint(canvas);
}

QByteArray Png(const TMacro& level, const TRect& area, double scale) {
  const double width = std::max(1.0, std::round(area.Width() * scale));
  const double height = std::max(1.0, std::round(area.Height() * scale));
  if (width * height > kMaxPixels) {
    throw EFileError("the picture would be " + std::to_string(static_cast<long long>(width)) +
                     " by " + std::to_string(static_cast<long long>(height)) +
                     " pixels, more than a PNG is made for; choose a smaller scale or SVG");
  }
  QImage image(static_cast<int>(width), static_cast<int>(height), QImage::Format_RGB32);
  if (image.isNull()) throw EFileError("there is not enough memory for the picture");
  image.fill(Qt::white);
  {
    QPainter painter(&image);
    PaintLevel(painter, level, area, scale);
  }
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return bytes;
}

QByteArray Svg(const TMacro& level, const TRect& area, double scale, const QString& title) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QSvgGenerator svg;
  svg.setOutputDevice(&buffer);
  const QSize size(qRound(area.Width() * scale), qRound(area.Height() * scale));
  svg.setSize(size);
  svg.setViewBox(QRect(QPoint(0, 0), size));
  svg.setTitle(title);
  QPainter painter(&svg);
  PaintLevel(painter, level, area, scale);
  painter.end();
  // The generator gives the size in millimetres at 72 dots an inch, which viewers show larger
  // than the PNG at 96; plain numbers are pixels.
  static const QRegularExpression measure(
      QStringLiteral("<svg width=\"[^\"]*\" height=\"[^\"]*\""));
  const QString text = QString::fromUtf8(bytes);
  const QRegularExpressionMatch found = measure.match(text);
  if (!found.hasMatch()) return bytes;
  QString sized = text;
  sized.replace(
      found.capturedStart(), found.capturedLength(),
      QStringLiteral("<svg width=\"%1\" height=\"%2\"").arg(size.width()).arg(size.height()));
  return sized.toUtf8();
}

// Qt dates a PDF with the clock, as "D:yyyyMMddHHmmss" and "Z" or an offset such as "+01'00'".
// The date of SOURCE_DATE_EPOCH goes in its place at the same length, so that the offsets of
// the objects that follow still hold.
void DateFromSourceEpoch(QByteArray& pdf) {
  const std::optional<long long> epoch = SourceDateEpoch();
  if (!epoch) return;
  const QByteArray key = QByteArrayLiteral("/CreationDate (D:");
  const qsizetype start = pdf.indexOf(key);
  const qsizetype end = start < 0 ? -1 : pdf.indexOf(')', start);
  if (end < 0) return;
  const qsizetype at = start + key.size();
  const QByteArray clock = pdf.mid(at, end - at);
  QByteArray date = QDateTime::fromSecsSinceEpoch(*epoch, QTimeZone::utc())
                        .toString(QStringLiteral("yyyyMMddHHmmss"))
                        .toLatin1();
  date += clock.endsWith('Z') ? QByteArrayLiteral("Z") : QByteArrayLiteral("+00'00'");
  if (date.size() == clock.size()) pdf.replace(at, clock.size(), date);
}

QByteArray Pdf(const TMacro& level, const TRect& area, double scale, const QString& title) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QPdfWriter pdf(&buffer);
  // One point for each drawing unit, at the scale given, on a page the size of the picture.
  pdf.setResolution(72);
  pdf.setPageMargins(QMarginsF());
  pdf.setPageSize(QPageSize(QSizeF(area.Width() * scale, area.Height() * scale), QPageSize::Point));
  pdf.setTitle(title);
  QPainter painter(&pdf);
  PaintLevel(painter, level, area, scale);
  painter.end();
  DateFromSourceEpoch(bytes);
  return bytes;
}

// The circuit's name, or the picture file's when none is given.
QString TitleOf(const std::filesystem::path& path, const std::string& title) {
  if (!title.empty()) return QString::fromStdString(title);
  return FromPath(path.stem());
}

}  // namespace

void ExportPicture(const TMacro& level, const std::filesystem::path& path, double scale,
                   const std::string& title) {
  const TPictureFormat format = PictureFormatOf(path);
  TRect area = level.GetBounds();
  if (area.IsEmpty() || area.Left > area.Right) area = {0, 0, 0, 0};
  InflateRectBy(area, kMargin);
  QByteArray bytes;
  if (format == TPictureFormat::Png) {
    bytes = Png(level, area, scale);
  } else if (format == TPictureFormat::Svg) {
    bytes = Svg(level, area, scale, TitleOf(path, title));
  } else if (format == TPictureFormat::Pdf) {
    bytes = Pdf(level, area, scale, TitleOf(path, title));
  } else {
    throw EPictureFormat(path.string() + ": a picture is a .png, .svg or .pdf file");
  }
  WriteFileAtomically(path,
                      std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

}  // namespace velmora
