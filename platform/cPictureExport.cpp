#include "platform/cPictureExport.h"

#include <QBuffer>
#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSvgGenerator>
#include <algorithm>
#include <cmath>
#include <string>

#include "circuit/cMacro.h"
#include "persistence/cFileIO.h"
#include "persistence/cPictureFormat.h"
#include "platform/cQtCanvas.h"

namespace velmora {

namespace {

// Room around the drawing, in drawing units.
constexpr int kMargin = 20;

// The largest PNG made, in pixels: 400 MB of image at most while it is encoded.
constexpr double kMaxPixels = 100'000'000;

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

QByteArray Svg(const TMacro& level, const TRect& area, double scale) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QSvgGenerator svg;
  svg.setOutputDevice(&buffer);
  const QSize size(qRound(area.Width() * scale), qRound(area.Height() * scale));
  svg.setSize(size);
  svg.setViewBox(QRect(QPoint(0, 0), size));
  svg.setTitle(QStringLiteral("Velmora circuit"));
  QPainter painter(&svg);
  PaintLevel(painter, level, area, scale);
  painter.end();
  return bytes;
}

QByteArray Pdf(const TMacro& level, const TRect& area, double scale) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QPdfWriter pdf(&buffer);
  // One point for each drawing unit, at the scale given, on a page the size of the picture.
  pdf.setResolution(72);
  pdf.setPageMargins(QMarginsF());
  pdf.setPageSize(QPageSize(QSizeF(area.Width() * scale, area.Height() * scale), QPageSize::Point));
  QPainter painter(&pdf);
  PaintLevel(painter, level, area, scale);
  painter.end();
  return bytes;
}

}  // namespace

void ExportPicture(const TMacro& level, const std::filesystem::path& path, double scale) {
  const TPictureFormat format = PictureFormatOf(path);
  TRect area = level.GetBounds();
  if (area.IsEmpty() || area.Left > area.Right) area = {0, 0, 0, 0};
  InflateRectBy(area, kMargin);
  QByteArray bytes;
  if (format == TPictureFormat::Png) {
    bytes = Png(level, area, scale);
  } else if (format == TPictureFormat::Svg) {
    bytes = Svg(level, area, scale);
  } else if (format == TPictureFormat::Pdf) {
    bytes = Pdf(level, area, scale);
  } else {
    throw EPictureFormat(path.string() + ": a picture is a .png, .svg or .pdf file");
  }
  WriteFileAtomically(path,
                      std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

}  // namespace velmora
