#include "platform/cCursors.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPolygonF>
#include <optional>

namespace velmora {

namespace {

constexpr int kSize = 32;

// Black shapes with a white rim, so that every cursor shows on dark and light backgrounds alike.
const QColor kInk(0, 0, 0);
const QColor kRim(255, 255, 255);
const QColor kHigh(230, 0, 0);
const QColor kLow(0, 160, 0);

void Begin(QPainter& painter) {
  painter.setRenderHint(QPainter::Antialiasing, true);
  painter.setPen(QPen(kInk, 1.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  painter.setBrush(kRim);
}

// The selection arrow with its tip at (0, 0).
void DrawArrow(QPainter& painter) {
  const QPointF arrow[] = {{0.5, 0.5},   {0.5, 16.5}, {4.5, 12.5}, {7.5, 19.5},
                           {10.0, 18.5}, {7.0, 11.5}, {12.5, 11.5}};
  painter.drawPolygon(arrow, 7);
}

// A hand pointing up with its index finger, fingertip at (x, y).
void DrawPointingHand(QPainter& painter, qreal x, qreal y) {
  QPainterPath hand;
  hand.moveTo(x - 1.5, y + 10);
  hand.lineTo(x - 1.5, y + 1.5);
  hand.arcTo(x - 1.5, y, 3, 3, 180, -180);
  hand.lineTo(x + 1.5, y + 8);
  // Folded fingers as three knuckles along the back of the hand.
  for (int i = 0; i < 3; ++i) {
    qreal left = x + 1.5 + 3 * i;
    hand.lineTo(left, y + 9);
    hand.arcTo(left, y + 8, 3, 3, 180, -180);
  }
  hand.lineTo(x + 10.5, y + 16);
  hand.quadTo(x + 10.5, y + 21, x + 6, y + 21);
  hand.lineTo(x + 1, y + 21);
  hand.quadTo(x - 2, y + 21, x - 4, y + 17);
  hand.lineTo(x - 6.5, y + 12);
  hand.quadTo(x - 6, y + 10, x - 4, y + 11);
  hand.closeSubpath();
  painter.drawPath(hand);
}

// A hand open to grip, palm centred on (cx, cy).
void DrawOpenHand(QPainter& painter, qreal cx, qreal cy) {
  for (int i = 0; i < 4; ++i) {
    qreal fingerX = cx - 6 + 3.5 * i;
    qreal top = cy - (i == 1 || i == 2 ? 11 : 9);
    painter.drawRoundedRect(QRectF(fingerX, top, 3, 11), 1.5, 1.5);
  }
  painter.drawRoundedRect(QRectF(cx - 9.5, cy - 2, 5, 4), 2, 2);  // thumb
  painter.drawRoundedRect(QRectF(cx - 6.5, cy - 2, 14, 10), 4, 4);
}

// A logic probe: a pen-like body from the tip at (1, 1) down to the right, and a lamp showing
// what it reads (none, high or low).
void DrawProbe(QPainter& painter, const QColor* lamp) {
  const QPointF tip[] = {{1, 1}, {7, 4}, {4, 7}};
  painter.setBrush(kInk);
  painter.drawPolygon(tip, 3);
  painter.setBrush(kRim);
  const QPointF body[] = {{5, 3}, {3, 5}, {17, 19}, {19, 17}};
  painter.drawPolygon(body, 4);
  QPen wide(kInk, 7.0, Qt::SolidLine, Qt::RoundCap);
  painter.setPen(wide);
  painter.drawLine(QPointF(17, 17), QPointF(26, 26));
  painter.setPen(QPen(kRim, 5.0, Qt::SolidLine, Qt::RoundCap));
  painter.drawLine(QPointF(17, 17), QPointF(26, 26));
  painter.setPen(QPen(kInk, 1.0));
  painter.setBrush(lamp ? *lamp : kRim);
  painter.drawEllipse(QPointF(21.5, 21.5), 3, 3);
}

// A pen nib for wiring, its point at (1, 30).
void DrawNib(QPainter& painter) {
  const QPointF nib[] = {{1, 30}, {3, 21}, {14, 10}, {21, 17}, {10, 28}};
  painter.drawPolygon(nib, 5);
  painter.drawLine(QPointF(1, 30), QPointF(7.5, 23.5));  // the slit
  painter.setBrush(kInk);
  painter.drawEllipse(QPointF(8, 23), 1.5, 1.5);
  const QPointF holder[] = {{14, 10}, {21, 3}, {28, 10}, {21, 17}};
  painter.drawPolygon(holder, 4);
  painter.setBrush(kRim);
}

// Draws the cursor of a number and gives its hot spot; none for a number without a cursor.
std::optional<QPoint> Draw(QPainter& painter, int number) {
  switch (number) {
    case crDigitalArrow:
      DrawArrow(painter);
      // A vertex handle beside the arrow.
      painter.setBrush(kInk);
      painter.drawRect(QRectF(13.5, 15.5, 5, 5));
      return QPoint(0, 0);
    case crDigitalHand:
      DrawOpenHand(painter, 14, 16);
      // A turning arrow over the hand.
      painter.setBrush(Qt::NoBrush);
      painter.setPen(QPen(kInk, 1.5));
      painter.drawArc(QRectF(4, 1, 20, 10), 20 * 16, 140 * 16);
      return QPoint(14, 16);
    case crHand:
      DrawPointingHand(painter, 8, 1);
      return QPoint(8, 1);
    case crProbeFloat:
      DrawProbe(painter, nullptr);
      return QPoint(1, 1);
    case crProbeOn:
      DrawProbe(painter, &kHigh);
      return QPoint(1, 1);
    case crProbeOff:
      DrawProbe(painter, &kLow);
      return QPoint(1, 1);
    case crPartDrag:
      DrawArrow(painter);
      // A chip: a body with two rows of legs.
      painter.drawRect(QRectF(14.5, 18.5, 14, 9));
      for (int i = 0; i < 4; ++i) {
        painter.drawLine(QPointF(16.5 + 3.3 * i, 16), QPointF(16.5 + 3.3 * i, 18.5));
        painter.drawLine(QPointF(16.5 + 3.3 * i, 27.5), QPointF(16.5 + 3.3 * i, 30));
      }
      return QPoint(0, 0);
    case crWireDefault:
      DrawNib(painter);
      return QPoint(1, 30);
    case crWireConnect:
      DrawNib(painter);
      // A connection ring round the point.
      painter.setBrush(Qt::NoBrush);
      painter.setPen(QPen(kHigh, 2.0));
      painter.drawEllipse(QPointF(3, 28), 3.5, 3.5);
      return QPoint(1, 30);
    case crWireIsWiring:
      DrawNib(painter);
      // The wire trailing from the point.
      painter.setPen(QPen(kInk, 2.0));
      painter.drawPolyline(QPolygonF({QPointF(1, 30), QPointF(1, 31), QPointF(31, 31)}));
      painter.setPen(QPen(kInk, 2.0));
      painter.drawLine(QPointF(31, 31), QPointF(31, 22));
      return QPoint(1, 30);
    default:
      return std::nullopt;
  }
}

}  // namespace

QCursor CursorForNumber(int number) {
  QPixmap pixmap(kSize, kSize);
  pixmap.fill(Qt::transparent);
  std::optional<QPoint> hotSpot;
  {
    QPainter painter(&pixmap);
    Begin(painter);
    hotSpot = Draw(painter, number);
  }
  if (!hotSpot) return QCursor(Qt::ArrowCursor);
  return QCursor(pixmap, hotSpot->x(), hotSpot->y());
}

}  // namespace velmora
