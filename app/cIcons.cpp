/*
 * Supplies the icons for commands, devices, cursors and the application. A command's picture is
 * painted once, by a small function chosen from a table, into a pixmap of kIconSize. A device's
 * icon keeps the device object and paints it anew for each size Qt asks for, through
 * TDeviceIconEngine. That path draws at four times the size, clears the white, adds the badge,
 * reduces the result and fades it if the button is disabled. Cursor and application icons are
 * taken from existing pictures.
 */
#include "app/cIcons.h"

#include <QIconEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPolygonF>
#include <algorithm>
#include <functional>

#include "model/Cgobject.h"
#include "platform/cCursors.h"
#include "platform/cQtCanvas.h"

namespace velmora {

namespace {

const QColor kInk(40, 40, 40);
const QColor kPaper(255, 255, 255);

// Sets up what the Draw functions rely on: a transparent square, antialiasing and a thin ink
// outline with round joins. Each picture gets a new painter, so a function may change the pen,
// brush or transform without restoring it.
QPixmap Painted(const std::function<void(QPainter&)>& draw) {
  QPixmap pixmap(kIconSize, kIconSize);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing, true);
  painter.setPen(QPen(kInk, 1.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  draw(painter);
  return pixmap;
}

void DrawPage(QPainter& painter, qreal x, qreal y, qreal w, qreal h) {
  const qreal fold = 5;
  const QPointF page[] = {{x, y}, {x + w - fold, y}, {x + w, y + fold}, {x + w, y + h}, {x, y + h}};
  painter.setBrush(kPaper);
  painter.drawPolygon(page, 5);
  painter.drawPolyline(QPolygonF({{x + w - fold, y}, {x + w - fold, y + fold}, {x + w, y + fold}}));
}

void DrawNew(QPainter& painter) {
  DrawPage(painter, 5.5, 2.5, 13, 19);
}

void DrawOpen(QPainter& painter) {
  painter.setBrush(QColor(235, 190, 70));
  painter.drawPolygon(
      QPolygonF({{2.5, 5.5}, {9, 5.5}, {11, 7.5}, {19.5, 7.5}, {19.5, 19.5}, {2.5, 19.5}}));
  // The lighter front is painted last so that it covers the lower part of the back.
  painter.setBrush(QColor(250, 215, 110));
  painter.drawPolygon(QPolygonF({{2.5, 19.5}, {6.5, 11.5}, {22.5, 11.5}, {19.5, 19.5}}));
}

void DrawSave(QPainter& painter) {
  painter.setBrush(QColor(60, 90, 170));
  painter.drawRoundedRect(QRectF(3.5, 3.5, 17, 17), 1.5, 1.5);
  painter.setBrush(kPaper);
  painter.drawRect(QRectF(6.5, 3.5, 11, 7));
  painter.setBrush(QColor(200, 200, 200));
  painter.drawRect(QRectF(7.5, 14.5, 9, 6));
}

void DrawPrint(QPainter& painter) {
  painter.setBrush(kPaper);
  painter.drawRect(QRectF(7.5, 2.5, 9, 8));
  // The grey body starts at 9.5 and hides the end of the sheet, which reaches 10.5. The lower
  // sheet comes after the body so as to lie over it.
  painter.setBrush(QColor(170, 170, 170));
  painter.drawRoundedRect(QRectF(2.5, 9.5, 19, 9), 1.5, 1.5);
  painter.setBrush(kPaper);
  painter.drawRect(QRectF(6.5, 15.5, 11, 6));
}

void DrawCut(QPainter& painter) {
  painter.setPen(QPen(kInk, 1.6));
  painter.drawLine(QPointF(8, 15), QPointF(17, 3));
  painter.drawLine(QPointF(16, 15), QPointF(7, 3));
  // Without a brush the rings stay open and the toolbar shows through them.
  painter.setBrush(Qt::NoBrush);
  painter.setPen(QPen(QColor(190, 30, 30), 1.8));
  painter.drawEllipse(QPointF(7, 18), 3.2, 3.2);
  painter.drawEllipse(QPointF(17, 18), 3.2, 3.2);
}

void DrawCopy(QPainter& painter) {
  DrawPage(painter, 3.5, 2.5, 11, 14);
  // The second page is filled with paper colour, so it hides the corner of the first one; swapping
  // the calls would swap which page lies in front.
  DrawPage(painter, 9.5, 7.5, 11, 14);
}

void DrawPaste(QPainter& painter) {
  painter.setBrush(QColor(170, 120, 60));
  painter.drawRoundedRect(QRectF(3.5, 4.5, 15, 17), 1.5, 1.5);
  painter.setBrush(QColor(200, 200, 200));
  painter.drawRect(QRectF(7.5, 2.5, 7, 4));
  DrawPage(painter, 10.5, 9.5, 10, 12);
}

void DrawRun(QPainter& painter) {
  painter.setBrush(QColor(30, 160, 60));
  painter.drawPolygon(QPolygonF({{6.5, 3.5}, {20.5, 12}, {6.5, 20.5}}));
}

void DrawStop(QPainter& painter) {
  painter.setBrush(QColor(200, 40, 40));
  painter.drawRect(QRectF(5.5, 5.5, 13, 13));
}

void DrawPause(QPainter& painter) {
  painter.setBrush(QColor(50, 90, 190));
  painter.drawRect(QRectF(5.5, 4.5, 4.5, 15));
  painter.drawRect(QRectF(14, 4.5, 4.5, 15));
}

void DrawStep(QPainter& painter) {
  painter.setBrush(QColor(30, 160, 60));
  painter.drawPolygon(QPolygonF({{4.5, 4.5}, {15.5, 12}, {4.5, 19.5}}));
  painter.setBrush(kInk);
  painter.drawRect(QRectF(16.5, 4.5, 3, 15));
}

void DrawPartsCentre(QPainter& painter) {
  // The connecting lines come first so that the boxes, painted over them, cover their ends.
  painter.drawPolyline(QPolygonF({{6, 8}, {6, 17}, {12, 17}}));
  painter.drawLine(QPointF(6, 12), QPointF(12, 12));
  painter.setBrush(QColor(235, 190, 70));
  painter.drawRect(QRectF(2.5, 2.5, 8, 6));
  painter.setBrush(kPaper);
  painter.drawRect(QRectF(12.5, 9.5, 9, 5));
  painter.drawRect(QRectF(12.5, 14.5, 9, 5));
}

void DrawCloseMacro(QPainter& painter) {
  painter.setBrush(kPaper);
  painter.drawRect(QRectF(3.5, 11.5, 17, 10));
  // Painted after the box, because the arrow's shaft reaches down to 16.5, inside the box that
  // begins at 11.5.
  painter.setBrush(QColor(50, 90, 190));
  painter.drawPolygon(QPolygonF(
      {{12, 1.5}, {18.5, 8.5}, {14.5, 8.5}, {14.5, 16.5}, {9.5, 16.5}, {9.5, 8.5}, {5.5, 8.5}}));
}

// A bent arrow turning back to the left; mirrored, it goes forward again.
void DrawTurn(QPainter& painter, bool forward) {
  if (forward) {
    // Together the two calls map x to kIconSize - x, so the arrow's tip at 3 lands 3 from the
    // right edge. The scaling alone would put the picture outside the pixmap.
    painter.translate(kIconSize, 0);
    painter.scale(-1, 1);
  }
  painter.setPen(QPen(QColor(50, 90, 190), 2.2, Qt::SolidLine, Qt::RoundCap));
  QPainterPath path(QPointF(7, 10));
  path.cubicTo(QPointF(12, 5), QPointF(21, 7), QPointF(19, 15));
  path.cubicTo(QPointF(18, 18), QPointF(15, 19.5), QPointF(12, 19.5));
  painter.setBrush(Qt::NoBrush);
  painter.drawPath(path);
  // The head has no outline, so it keeps exactly the size of its polygon and the wide pen does not
  // blunt its tip.
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(50, 90, 190));
  painter.drawPolygon(QPolygonF({{3, 5}, {11, 6.5}, {4.5, 13}}));
}

void DrawUndo(QPainter& painter) {
  DrawTurn(painter, false);
}

void DrawRedo(QPainter& painter) {
  DrawTurn(painter, true);
}

// White becomes transparent, so that a device drawn on white sits on the toolbar's own colour.
QImage WithoutWhite(QImage image) {
  // The format has 32 bits a pixel with colours not multiplied by alpha, which the QRgb access and
  // the exact comparison below need. Only pure opaque white is cleared; a blend such as (254, 255,
  // 255) stays.
  image = image.convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < image.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    std::replace(line, line + image.width(), qRgba(255, 255, 255, 255), qRgba(0, 0, 0, 0));
  }
  return image;
}

// A disabled button's picture: the same, faint.
QImage Faded(QImage image) {
  for (int y = 0; y < image.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < image.width(); ++x) {
      const QColor colour = QColor::fromRgba(line[x]);
      const int grey = qGray(line[x]);
      // Alpha falls to a third, so 255 becomes 85 and a clear pixel stays clear. The lines are
      // read as QRgb, so the image must have 32 bits a pixel, as the one from the engine's Painted
      // has.
      line[x] = qRgba(grey, grey, grey, colour.alpha() / 3);
    }
  }
  return image;
}

// A device painted through its own drawing at the pixel size asked for: lines and curves keep
// their shape at any scale instead of being shrunk from one picture.
class TDeviceIconEngine final : public QIconEngine {
 public:
  TDeviceIconEngine(std::shared_ptr<const TGraphicObject> object, QString badge)
      : object_(std::move(object)), badge_(std::move(badge)) {}

  // Qt asks for a clone when a shared QIcon has to be detached, and owns the result. Both engines
  // share the one device, which is safe to share because it is held as const.
  QIconEngine* clone() const override { return new TDeviceIconEngine(object_, badge_); }
  void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
    painter->drawPixmap(
        rect, scaledPixmap(rect.size(), mode, state, painter->device()->devicePixelRatioF()));
  }
  QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
    return scaledPixmap(size, mode, state, 1);
  }
  // Qt asks for the size in device pixels.
  QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State /*state*/,
                       qreal scale) override {
    QImage image = Painted(size);
    // Fading comes after the reduction, which picks samples by their alpha and so works on the
    // full-strength picture.
    if (mode == QIcon::Disabled) image = Faded(std::move(image));
    QPixmap pixmap = QPixmap::fromImage(image);
    pixmap.setDevicePixelRatio(scale);
    return pixmap;
  }

 private:
  // Painted finer by kFiner in each direction, then each pixel takes the strongest of its
  // samples: a line the shrinking makes thinner than a pixel stays one solid pixel wide.
  static constexpr int kFiner = 4;

  // For 24 by 24 pixels the fine image is 96 by 96, of which 88 are for the device. With bounds of
  // 100 by 50 the length counted is 80, so fit is the smaller of 88/80 and 88/50, that is 1.1. The
  // device is then 110 long and loses 7 fine pixels at each end.
  QImage Painted(QSize pixels) const {
    QImage fine(pixels * kFiner, QImage::Format_ARGB32);
    fine.fill(Qt::transparent);
    const TRect bounds = object_->GetBounds();
    // A pixel of room on every side; a device longer than high loses the ends of its leads,
    // which say nothing, so that its body shows larger.
    const qreal lengthShown = bounds.Width() > bounds.Height() ? kLengthShown : 1.0;
    // The lower limit of 1 keeps a device with empty bounds from causing a division by zero.
    const qreal fit =
        std::min((fine.width() - 2.0 * kFiner) / std::max(1.0, bounds.Width() * lengthShown),
                 (fine.height() - 2.0 * kFiner) / std::max(1, bounds.Height()));
    {
      // The inner block ends the painter before the image is moved and converted below; a QPainter
      // must not be active on an image that is handed on.
      QPainter painter(&fine);
      painter.translate(fine.width() / 2.0, fine.height() / 2.0);
      painter.scale(fit, fit);
      // The transform set last applies first: the middle of the bounds goes to the origin, is
      // scaled there, and then moves to the middle of the image.
      painter.translate(-(bounds.Left + bounds.Right) / 2.0, -(bounds.Top + bounds.Bottom) / 2.0);
      TQtCanvas canvas(painter);
      object_->Paint(canvas);
    }
    fine = WithoutWhite(std::move(fine));
    // Drawn after the white is cleared and before the reduction, so the badge is thinned to the
    // final size together with the device.
    if (!badge_.isEmpty()) DrawBadge(fine);
    QImage image(pixels, QImage::Format_ARGB32);
    for (int y = 0; y < pixels.height(); ++y) {
      for (int x = 0; x < pixels.width(); ++x) {
        // Starts clear, so a pixel with no painted sample stays transparent. Pixel (2, 1) looks at
        // columns 8 to 11 of rows 4 to 7.
        QRgb strongest = qRgba(0, 0, 0, 0);
        for (int dy = 0; dy < kFiner; ++dy) {
          const auto* line = reinterpret_cast<const QRgb*>(fine.constScanLine(y * kFiner + dy));
          for (int dx = 0; dx < kFiner; ++dx) {
            const QRgb sample = line[x * kFiner + dx];
            // Strictly greater, so among samples of equal alpha the first in reading order gives
            // the colour.
            if (qAlpha(sample) > qAlpha(strongest)) strongest = sample;
          }
        }
        image.setPixel(x, y, strongest);
      }
    }
    return image;
  }

  void DrawBadge(QImage& fine) const {
    QPainter painter(&fine);
    // Smoothing would add half-clear edge samples, which the reduction would turn into pixels of
    // their own round each letter.
    painter.setRenderHint(QPainter::TextAntialiasing, false);
    QFont font = painter.font();
    font.setBold(true);
    // Two fifths of the height: a fine image of 96 gives 38, about 9.5 pixels in the finished
    // icon.
    font.setPixelSize(fine.height() * 2 / 5);
    painter.setFont(font);
    painter.setPen(kInk);
    painter.drawText(fine.rect(), Qt::AlignCenter, badge_);
  }

  // The share of a long device's length that is made to fit; the rest runs over the left and right
  // edges and is cut off.
  static constexpr qreal kLengthShown = 0.8;

  std::shared_ptr<const TGraphicObject> object_;
  QString badge_;
};

}  // namespace

QIcon CommandIcon(TCommandIcon icon) {
  using TDraw = void (*)(QPainter&);
  // The order must follow TCommandIcon, whose value is the index, so a new icon needs its function
  // at the matching place. An entry takes only a painter, hence DrawUndo and DrawRedo around
  // DrawTurn.
  static constexpr TDraw kDraws[] = {
      DrawNew,  DrawOpen,  DrawSave, DrawPrint,       DrawCut,        DrawCopy, DrawPaste, DrawRun,
      DrawStop, DrawPause, DrawStep, DrawPartsCentre, DrawCloseMacro, DrawUndo, DrawRedo};
  return QIcon(Painted(kDraws[static_cast<int>(icon)]));
}

QIcon DeviceIcon(std::unique_ptr<TGraphicObject> (*create)(), const char* badge) {
  // The QIcon takes ownership of the engine, and the engine takes over the device that create
  // returns. A null badge becomes an empty string, and then no badge is drawn.
  return QIcon(new TDeviceIconEngine(create(), QString::fromLatin1(badge)));
}

QIcon CursorIcon(int cursorNumber) {
  // QCursor::pixmap() holds a picture only for a cursor made from one; for a standard shape it is
  // null and the icon is empty.
  return QIcon(CursorForNumber(cursorNumber).pixmap());
}

QIcon ApplicationIcon() {
  // The ":/" prefix names a Qt resource built into the program, so no file on disk is needed.
  return QIcon(QStringLiteral(":/icons/velmora.svg"));
}

}  // namespace velmora
