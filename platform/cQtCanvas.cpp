#include "platform/cQtCanvas.h"

#include <QFontMetrics>
#include <QPaintEngine>
#include <QPolygon>
#include <QTransform>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "platform/cQtTextMetrics.h"
#include "platform/cWin1252.h"

namespace velmora {

QColor ToQColor(TColor color) {
  return QColor(static_cast<int>(color & 0xFF), static_cast<int>((color >> 8) & 0xFF),
                static_cast<int>((color >> 16) & 0xFF));
}

namespace {

QRect ToQRect(const TRect& r) {
  return QRect(r.Left, r.Top, r.Width(), r.Height());
}

// Rectangle and Ellipse accept their corners either way round.
TRect Normalised(const TRect& r) {
  return {std::min(r.Left, r.Right), std::min(r.Top, r.Bottom), std::max(r.Left, r.Right),
          std::max(r.Top, r.Bottom)};
}

QRect BoundsOf(std::span<const TPoint> points) {
  int left = points[0].X, right = points[0].X, top = points[0].Y, bottom = points[0].Y;
  for (const TPoint& p : points) {
    left = std::min(left, p.X);
    right = std::max(right, p.X);
    top = std::min(top, p.Y);
    bottom = std::max(bottom, p.Y);
  }
  return QRect(QPoint(left, top), QPoint(right, bottom));
}

// Dotted pens draw every other pixel.
bool IsDot(int x, int y) {
  return ((x + y) & 1) == 0;
}

// Rounds num / den to the nearest integer, halves upwards; den > 0.
long long RoundDiv(long long num, long long den) {
  long long twice = 2 * num + den;
  long long q = twice / (2 * den);
  return twice % (2 * den) < 0 ? q - 1 : q;
}

// The pixels of a one-pixel line from a towards b, b itself left out so that joining lines touch
// each pixel once: one pixel per step along the longer axis, the other coordinate rounded to the
// nearest (the pixels Bresenham's algorithm picks). Only the steps that fall inside `visible` are
// produced, so a line reaching far outside the view costs no more than the view is wide.
void AppendLinePixels(QPolygon& out, QPoint a, QPoint b, const QRect& visible, bool dotted,
                      long long& step) {
  long long dx = static_cast<long long>(b.x()) - a.x();
  long long dy = static_cast<long long>(b.y()) - a.y();
  long long n = std::max(std::llabs(dx), std::llabs(dy));
  if (n == 0) return;
  bool xMajor = std::llabs(dx) >= std::llabs(dy);
  long long start = xMajor ? a.x() : a.y();
  long long sign = (xMajor ? dx : dy) < 0 ? -1 : 1;
  long long low = xMajor ? visible.left() : visible.top();
  long long high = xMajor ? visible.right() : visible.bottom();
  long long first = std::max(0LL, sign > 0 ? low - start : start - high);
  long long last = std::min(n - 1, sign > 0 ? high - start : start - low);
  for (long long k = first; k <= last; ++k) {
    long long major = start + sign * k;
    long long minor = (xMajor ? a.y() : a.x()) + RoundDiv(k * (xMajor ? dy : dx), n);
    int x = static_cast<int>(xMajor ? major : minor);
    int y = static_cast<int>(xMajor ? minor : major);
    if (!visible.contains(x, y)) continue;
    // The dots of a dotted polyline run on along it, as a pen's style does.
    if (!dotted || ((step + k) & 1) == 0) out.append(QPoint(x, y));
  }
  step += n;
}

// The pixels of a horizontal or vertical line from a towards b, b left out, as one rectangle
// clipped to `visible`: the pixels AppendLinePixels gives for such a line.
QRect RunPixels(QPoint a, QPoint b, const QRect& visible) {
  const QPoint last = a.x() == b.x() ? QPoint(a.x(), b.y() > a.y() ? b.y() - 1 : b.y() + 1)
                                     : QPoint(b.x() > a.x() ? b.x() - 1 : b.x() + 1, a.y());
  return QRect(QPoint(std::min(a.x(), last.x()), std::min(a.y(), last.y())),
               QPoint(std::max(a.x(), last.x()), std::max(a.y(), last.y()))) &
         visible;
}

void Deduplicate(QPolygon& pixels) {
  auto before = [](const QPoint& a, const QPoint& b) {
    return a.y() != b.y() ? a.y() < b.y() : a.x() < b.x();
  };
  std::sort(pixels.begin(), pixels.end(), before);
  pixels.erase(std::unique(pixels.begin(), pixels.end()), pixels.end());
}

// The frame of r one pixel wide, inside r, each pixel once, clipped to `visible`.
QPolygon FramePixels(const TRect& r, const QRect& visible, bool dotted) {
  QPolygon out;
  QRect frame = ToQRect(r);
  auto add = [&](int x, int y) {
    if (visible.contains(x, y) && (!dotted || IsDot(x, y))) out.append(QPoint(x, y));
  };
  int left = std::max(frame.left(), visible.left());
  int right = std::min(frame.right(), visible.right());
  for (int x = left; x <= right; ++x) {
    add(x, frame.top());
    if (frame.bottom() > frame.top()) add(x, frame.bottom());
  }
  int top = std::max(frame.top() + 1, visible.top());
  int bottom = std::min(frame.bottom() - 1, visible.bottom());
  for (int y = top; y <= bottom; ++y) {
    add(frame.left(), y);
    if (frame.right() > frame.left()) add(frame.right(), y);
  }
  return out;
}

QPainter::CompositionMode CompositionFor(TPenMode mode) {
  switch (mode) {
    case TPenMode::Xor:
      return QPainter::RasterOp_SourceXorDestination;
    case TPenMode::NotXor:
      return QPainter::RasterOp_NotSourceXorDestination;
    case TPenMode::Copy:
      break;
  }
  return QPainter::CompositionMode_SourceOver;
}

// A one-pixel pen that draws exactly the pixels it is given.
QPen PixelPen(TColor color) {
  QPen pen(ToQColor(color), 1);
  pen.setCapStyle(Qt::SquareCap);
  return pen;
}

QPen MakeQPen(const TPen& pen, TColor color) {
  QPen result(ToQColor(color), std::max(1, pen.UsedWidth()));
  if (pen.Width > 1) {
    result.setCapStyle(Qt::RoundCap);
    result.setJoinStyle(Qt::RoundJoin);
  } else {
    // A flat cap leaves out a thin line's last pixel.
    result.setCapStyle(Qt::FlatCap);
  }
  if (pen.Style == TPenStyle::Dot) result.setDashPattern({1.0, 1.0});
  return result;
}

QPolygonF ToQPolygonF(std::span<const TPointF> points) {
  QPolygonF polygon;
  polygon.reserve(static_cast<qsizetype>(points.size()));
  for (const TPointF& p : points)
    polygon.append(QPointF(p.X, p.Y));
  return polygon;
}

}  // namespace

// Puts the borrowed painter's state back after each call, and applies what every call shares:
// the view origin, aliased shapes and antialiased text.
class TQtCanvas::TPainterState {
 public:
  explicit TPainterState(TQtCanvas& canvas)
      : painter_(*canvas.painter_),
        smooth_(canvas.Smooth && (canvas.Pen.Mode == TPenMode::Copy || !canvas.HasRasterOps())) {
    painter_.save();
    painter_.translate(-canvas.ViewOrigin.X, -canvas.ViewOrigin.Y);
    painter_.setRenderHint(QPainter::Antialiasing, smooth_);
    painter_.setRenderHint(QPainter::TextAntialiasing, true);
    painter_.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter_.setBackgroundMode(Qt::TransparentMode);
    painter_.setOpacity(1.0);
  }
  ~TPainterState() { painter_.restore(); }
  TPainterState(const TPainterState&) = delete;
  TPainterState& operator=(const TPainterState&) = delete;

  // True when drawing units are pixels of an image, only shifted: then thin lines are drawn
  // pixel by pixel. Vector devices (SVG, PDF, a printer) get lines.
  bool PixelAligned() const {
    const QPaintEngine* engine = painter_.paintEngine();
    return engine != nullptr && engine->type() == QPaintEngine::Raster &&
           painter_.combinedTransform().type() <= QTransform::TxTranslate;
  }

  // Antialiased: thin lines go to the painter rather than pixel by pixel.
  bool Smoothed() const { return smooth_; }

  // A stroke of an odd number of device pixels is centred on pixels rather than between them,
  // so that smooth lines along the axes stay one pixel sharp.
  void CentreOnPixels(int penWidth) {
    const double scale = std::abs(painter_.deviceTransform().m11());
    if (!smooth_ || scale <= 0) return;
    if (std::lround(std::max(1, penWidth) * scale) % 2 == 1) {
      painter_.translate(0.5 / scale, 0.5 / scale);
    }
  }

  // The device's area in drawing units, widened a little so that clipped lines end off-view.
  QRect Visible() const {
    const QPaintDevice* device = painter_.device();
    QRect area(-2, -2, device->width() + 4, device->height() + 4);
    return painter_.combinedTransform().inverted().mapRect(area);
  }

 private:
  QPainter& painter_;
  bool smooth_;
};

TQtCanvas::TQtCanvas(int width, int height, TColor background)
    : image_(std::max(1, width), std::max(1, height), QImage::Format_RGB32),
      ownPainter_(),
      painter_(nullptr) {
  image_.fill(ToQColor(background));
  ownPainter_ = std::make_unique<QPainter>(&image_);
  painter_ = ownPainter_.get();
}

TQtCanvas::TQtCanvas(QPainter& painter) : painter_(&painter) {}

TQtCanvas::~TQtCanvas() = default;

const QImage* TQtCanvas::Image() const {
  if (ownPainter_) return &image_;
  QPaintDevice* device = painter_->device();
  return device && device->devType() == QInternal::Image ? static_cast<QImage*>(device) : nullptr;
}

TColor TQtCanvas::Mapped(TColor color) const {
  return Screen.Scheme != nullptr ? Screen.Scheme->Shown(color) : color;
}

bool TQtCanvas::HasRasterOps() const {
  const QPaintEngine* engine = painter_->paintEngine();
  return engine && engine->hasFeature(QPaintEngine::RasterOpModes);
}

const QFont& TQtCanvas::CurrentFont() {
  if (!fontKey_ || *fontKey_ != Font) {
    font_ = MakeQFont(Font);
    fontKey_ = Font;
  }
  return font_;
}

template <class TDraw>
void TQtCanvas::DrawShape(const QRect& modelBounds, TFill fill, TDraw&& draw) {
  TPainterState state(*this);
  QPainter& painter = *painter_;
  TPenMode mode = HasRasterOps() ? Pen.Mode : TPenMode::Copy;
  // Not-xor is xor with the inverted colour: ~(c ^ d) == ~c ^ d.
  auto colour = [mode](TColor c) { return mode == TPenMode::NotXor ? ~c & 0xFFFFFFu : c; };
  QPen pen = MakeQPen(Pen, colour(Mapped(Pen.Color)));
  QBrush brush = fill == TFill::Brush && Brush.Style == TBrushStyle::Solid
                     ? QBrush(ToQColor(colour(Mapped(Brush.Color))))
                     : QBrush(Qt::NoBrush);
  if (mode == TPenMode::Copy) {
    state.CentreOnPixels(Pen.UsedWidth());
    painter.setPen(pen);
    painter.setBrush(brush);
    draw(painter);
    return;
  }
  // Outline and fill overlap, and a raster operation applied twice to a pixel undoes itself: so
  // paint the shape on a transparent layer first and combine the layer with the device once.
  QTransform toDevice = painter.combinedTransform();
  int margin = std::max(1, Pen.UsedWidth()) + 2;
  QRect device = toDevice.mapRect(modelBounds.adjusted(-margin, -margin, margin, margin)) &
                 QRect(0, 0, painter.device()->width(), painter.device()->height());
  if (device.isEmpty()) return;
  QImage layer(device.size(), QImage::Format_ARGB32_Premultiplied);
  layer.fill(Qt::transparent);
  {
    QPainter layerPainter(&layer);
    layerPainter.setRenderHint(QPainter::Antialiasing, false);
    layerPainter.setTransform(toDevice * QTransform::fromTranslate(-device.x(), -device.y()));
    layerPainter.setPen(pen);
    layerPainter.setBrush(brush);
    draw(layerPainter);
  }
  // Uncovered layer pixels are zero and leave the device alone under xor.
  painter.setWorldTransform(QTransform());
  painter.setViewTransformEnabled(false);
  painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
  painter.drawImage(device.topLeft(), layer);
}

void TQtCanvas::MoveTo(int x, int y) {
  penPosition_ = {x, y};
}

void TQtCanvas::LineTo(int x, int y) {
  TPoint points[] = {penPosition_, {x, y}};
  Polyline(points);
  penPosition_ = {x, y};
}

bool TQtCanvas::FillWideRuns(std::span<const TPoint> points) {
  const int width = Pen.UsedWidth();
  if (Screen.Scheme == nullptr || width < 2 || Pen.Mode != TPenMode::Copy ||
      Pen.Style != TPenStyle::Solid) {
    return false;
  }
  for (std::size_t i = 0; i + 1 < points.size(); ++i) {
    if (points[i].X != points[i + 1].X && points[i].Y != points[i + 1].Y) return false;
  }
  TPainterState state(*this);
  if (!state.PixelAligned()) return false;
  // Each run as wide as the pen about its line and half the pen longer at both ends, so that
  // the runs overlap where they meet.
  const int before = width / 2;
  const QColor colour = ToQColor(Mapped(Pen.Color));
  for (std::size_t i = 0; i + 1 < points.size(); ++i) {
    const TPoint a = points[i];
    const TPoint b = points[i + 1];
    painter_->fillRect(QRect(std::min(a.X, b.X) - before, std::min(a.Y, b.Y) - before,
                             std::abs(a.X - b.X) + width, std::abs(a.Y - b.Y) + width),
                       colour);
  }
  return true;
}

void TQtCanvas::Polyline(std::span<const TPoint> points) {
  if (points.size() < 2) return;
  bool thin = Pen.Width <= 1;
  if (!thin && FillWideRuns(points)) return;
  {
    TPainterState state(*this);
    if (thin && state.PixelAligned() && !state.Smoothed()) {
      QRect visible = state.Visible();
      TPenMode mode = HasRasterOps() ? Pen.Mode : TPenMode::Copy;
      const bool dotted = Pen.Style == TPenStyle::Dot;
      // A raster operation must touch a pixel once where runs meet or the line crosses itself,
      // so only Copy takes the runs as rectangles.
      const bool runs = mode == TPenMode::Copy && !dotted;
      const QColor colour = ToQColor(Mapped(Pen.Color));
      QPolygon pixels;
      long long step = 0;
      for (std::size_t i = 0; i + 1 < points.size(); ++i) {
        const QPoint a(points[i].X, points[i].Y);
        const QPoint b(points[i + 1].X, points[i + 1].Y);
        if (runs && a != b && (a.x() == b.x() || a.y() == b.y())) {
          const QRect run = RunPixels(a, b, visible);
          if (!run.isEmpty()) painter_->fillRect(run, colour);
          continue;
        }
        AppendLinePixels(pixels, a, b, visible, dotted, step);
      }
      if (pixels.isEmpty()) return;
      // Where the line crosses itself, a raster operation must still touch the pixel once.
      if (mode != TPenMode::Copy) Deduplicate(pixels);
      painter_->setCompositionMode(CompositionFor(mode));
      painter_->setPen(PixelPen(Mapped(Pen.Color)));
      painter_->drawPoints(pixels);
      return;
    }
  }
  QPolygon polygon;
  for (const TPoint& p : points)
    polygon.append(QPoint(p.X, p.Y));
  DrawShape(BoundsOf(points), TFill::None,
            [&](QPainter& painter) { painter.drawPolyline(polygon); });
}

void TQtCanvas::Polygon(std::span<const TPoint> points) {
  if (points.size() < 2) return;
  QPolygon polygon;
  for (const TPoint& p : points)
    polygon.append(QPoint(p.X, p.Y));
  DrawShape(BoundsOf(points), TFill::Brush,
            [&](QPainter& painter) { painter.drawPolygon(polygon, Qt::OddEvenFill); });
}

void TQtCanvas::PolylineF(std::span<const TPointF> points) {
  if (points.size() < 2) return;
  const QPolygonF polygon = ToQPolygonF(points);
  DrawShape(polygon.boundingRect().toAlignedRect(), TFill::None,
            [&](QPainter& painter) { painter.drawPolyline(polygon); });
}

void TQtCanvas::PolygonF(std::span<const TPointF> points) {
  if (points.size() < 2) return;
  const QPolygonF polygon = ToQPolygonF(points);
  DrawShape(polygon.boundingRect().toAlignedRect(), TFill::Brush,
            [&](QPainter& painter) { painter.drawPolygon(polygon, Qt::OddEvenFill); });
}

void TQtCanvas::Rectangle(const TRect& rect) {
  TRect r = Normalised(rect);
  if (r.IsEmpty()) return;
  {
    TPainterState state(*this);
    if (Pen.Width <= 1 && state.PixelAligned() && !state.Smoothed()) {
      // Interior and frame do not overlap, so each pixel is touched once in every mode.
      TPenMode mode = HasRasterOps() ? Pen.Mode : TPenMode::Copy;
      painter_->setCompositionMode(CompositionFor(mode));
      if (Brush.Style == TBrushStyle::Solid && r.Width() > 2 && r.Height() > 2) {
        painter_->fillRect(QRect(r.Left + 1, r.Top + 1, r.Width() - 2, r.Height() - 2),
                           ToQColor(Mapped(Brush.Color)));
      }
      painter_->setPen(PixelPen(Mapped(Pen.Color)));
      painter_->drawPoints(FramePixels(r, state.Visible(), Pen.Style == TPenStyle::Dot));
      return;
    }
  }
  // Qt's outline covers one pixel beyond the rectangle's size on the right and bottom.
  QRect shape(r.Left, r.Top, r.Width() - 1, r.Height() - 1);
  DrawShape(ToQRect(r), TFill::Brush, [&](QPainter& painter) { painter.drawRect(shape); });
}

void TQtCanvas::Ellipse(const TRect& rect) {
  TRect r = Normalised(rect);
  if (r.IsEmpty()) return;
  QRect shape(r.Left, r.Top, r.Width() - 1, r.Height() - 1);
  DrawShape(ToQRect(r), TFill::Brush, [&](QPainter& painter) { painter.drawEllipse(shape); });
}

void TQtCanvas::FillRect(const TRect& r) {
  if (r.IsEmpty() || Brush.Style == TBrushStyle::Clear) return;
  TPainterState state(*this);
  painter_->fillRect(ToQRect(r), ToQColor(Mapped(Brush.Color)));
}

void TQtCanvas::FillRects(std::span<const TRect> rects) {
  if (Brush.Style == TBrushStyle::Clear) return;
  TPainterState state(*this);
  const QColor colour = ToQColor(Mapped(Brush.Color));
  for (const TRect& r : rects) {
    if (!r.IsEmpty()) painter_->fillRect(ToQRect(r), colour);
  }
}

void TQtCanvas::DrawFocusRect(const TRect& r) {
  if (r.IsEmpty()) return;
  TPainterState state(*this);
  QRect visible = state.PixelAligned() ? state.Visible() : ToQRect(r);
  painter_->setRenderHint(QPainter::Antialiasing, false);
  if (HasRasterOps()) {
    // Inverting a pixel is xor with white.
    painter_->setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    painter_->setPen(PixelPen(clWhite));
  } else {
    painter_->setPen(PixelPen(clBlack));
  }
  painter_->drawPoints(FramePixels(r, visible, true));
}

void TQtCanvas::SetPixel(int x, int y, TColor color) {
  TPainterState state(*this);
  painter_->setRenderHint(QPainter::Antialiasing, false);
  painter_->fillRect(QRect(x, y, 1, 1), ToQColor(Mapped(color)));
}

void TQtCanvas::SetPixels(std::span<const TPoint> points, TColor color) {
  if (points.empty()) return;
  TPainterState state(*this);
  painter_->setRenderHint(QPainter::Antialiasing, false);  // pixels stay whole
  if (!state.PixelAligned()) {
    // Scaled: each pixel stays a filled square, as SetPixel draws it.
    for (const TPoint& p : points)
      painter_->fillRect(QRect(p.X, p.Y, 1, 1), ToQColor(Mapped(color)));
    return;
  }
  QPolygon pixels;
  pixels.reserve(static_cast<qsizetype>(points.size()));
  for (const TPoint& p : points)
    pixels.append(QPoint(p.X, p.Y));
  painter_->setPen(PixelPen(color));
  painter_->drawPoints(pixels);
}

void TQtCanvas::TextOut(int x, int y, std::string_view text, const TTextOptions& options) {
  if (text.empty()) return;
  TPainterState state(*this);
  const QFont& font = CurrentFont();
  QFontMetrics metrics(font);
  int width = TextWidth(font, text);
  int left = 0;
  if (options.Horizontal == THorzAlign::Centre) left = -width / 2;
  if (options.Horizontal == THorzAlign::Right) left = -width;
  int baseline = 0;
  if (options.Vertical == TVertAlign::Top) baseline = metrics.ascent();
  if (options.Vertical == TVertAlign::Bottom) baseline = -metrics.descent();
  // The reference point stays put and the text turns about it, counter-clockwise on screen.
  painter_->translate(x, y);
  if (Font.Escapement != 0) painter_->rotate(-Font.Escapement / 10.0);
  painter_->setFont(font);
  painter_->setPen(ToQColor(Mapped(Font.Color)));

  std::string_view shown = text;
  qreal start = left;
  qreal shownWidth = width;
  if (text.size() > kLongText) {
    // Only the characters over the device, and one more on each side. The painter is moved to
    // the first of them, so that it never meets the coordinates of the text's far parts, which
    // its fixed-point arithmetic cannot hold.
    const QRectF device(0, 0, painter_->device()->width(), painter_->device()->height());
    const QRectF inView = painter_->combinedTransform().inverted().mapRect(device);
    const TCharAdvances advances(font);
    std::size_t first = 0;
    while (first < text.size() && start + advances.Of(text[first]) < inView.left()) {
      start += advances.Of(text[first]);
      ++first;
    }
    std::size_t last = first;
    for (shownWidth = 0; last < text.size() && start + shownWidth <= inView.right(); ++last)
      shownWidth += advances.Of(text[last]);
    shown = text.substr(first, last - first);
  }
  painter_->translate(start, 0);
  if (!options.Transparent) {
    painter_->fillRect(QRectF(0, baseline - metrics.ascent(), shownWidth, metrics.height()),
                       ToQColor(Mapped(options.BackColor)));
  }
  painter_->drawText(QPointF(0, baseline), DisplayText(shown));
}

void TQtCanvas::TextRect(const TRect& r, std::string_view text, const TTextOptions& options) {
  if (r.IsEmpty() || text.empty()) return;
  TPainterState state(*this);
  QString shown = DisplayText(text);
  shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  shown.replace(QChar('\r'), QChar('\n'));
  int flags = Qt::TextWordWrap;
  switch (options.Horizontal) {
    case THorzAlign::Left:
      flags |= Qt::AlignLeft;
      break;
    case THorzAlign::Centre:
      flags |= Qt::AlignHCenter;
      break;
    case THorzAlign::Right:
      flags |= Qt::AlignRight;
      break;
  }
  flags |= options.Vertical == TVertAlign::Bottom ? Qt::AlignBottom : Qt::AlignTop;
  if (!options.Transparent) {
    painter_->setBackgroundMode(Qt::OpaqueMode);
    painter_->setBackground(ToQColor(Mapped(options.BackColor)));
  }
  QRect area = ToQRect(r);
  painter_->setClipRect(area, Qt::IntersectClip);
  painter_->setFont(CurrentFont());
  painter_->setPen(ToQColor(Mapped(Font.Color)));
  painter_->drawText(area, flags, shown);
}

TSize TQtCanvas::TextExtent(std::string_view text) {
  return {TextWidth(CurrentFont(), text), QFontMetrics(CurrentFont()).height()};
}

void TQtCanvas::CopyRect(const TRect& dest, TCanvas& source, const TRect& sourceRect) {
  auto* qtSource = dynamic_cast<TQtCanvas*>(&source);
  if (!qtSource || !qtSource->Image() || dest.IsEmpty() || sourceRect.IsEmpty()) return;
  QRect from = ToQRect(sourceRect).translated(-source.ViewOrigin.X, -source.ViewOrigin.Y);
  // A copy, so that a canvas may copy from itself.
  QImage pixels = qtSource->Image()->copy(from);
  TPainterState state(*this);
  painter_->drawImage(ToQRect(dest), pixels);
}

}  // namespace velmora
