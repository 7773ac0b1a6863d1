/*
 * Paints a borrowed graphic object centred in a fixed-size widget, and hands left-button presses
 * and releases to optional callbacks. Painting and callbacks both run through Guarded, so that an
 * exception does not escape into Qt's event handling.
 */
#include "devices/ui/cDevicePicture.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

#include "devices/ui/cDialogParts.h"
#include "model/Cgobject.h"
#include "platform/cQtCanvas.h"

namespace velmora {

namespace {

constexpr int kMargin = 4;

}  // namespace

TDevicePicture::TDevicePicture(QSize size, QWidget* parent) : QWidget(parent) {
  setFixedSize(size);
  setAutoFillBackground(true);
}

void TDevicePicture::SetObject(const TGraphicObject* object, double scale) {
  object_ = object;
  scale_ = scale;
  update();
}

void TDevicePicture::paintEvent(QPaintEvent*) {
  Guarded(*this, [this] { PaintObject(); });
}

void TDevicePicture::PaintObject() {
  if (object_ == nullptr) return;
  const TRect bounds = object_->GetBounds();
  // The largest scale that leaves the margin free. In a 220 by 60 area, an object of 100 by 104
  // gets min(212/100, 52/104) = 0.5. Taking at least 1 for each side avoids a division by zero on
  // empty bounds.
  const double fit = std::min(double(width() - 2 * kMargin) / std::max(1, bounds.Width()),
                              double(height() - 2 * kMargin) / std::max(1, bounds.Height()));
  const double scale = std::min(scale_, fit);
  QPainter painter(this);
  // The transformations act on the object in reverse order: its centre moves to the origin, it is
  // scaled there, and the origin then moves to the middle of the widget.
  painter.translate(width() / 2.0, height() / 2.0);
  painter.scale(scale, scale);
  painter.translate(-(bounds.Left + bounds.Right) / 2.0, -(bounds.Top + bounds.Bottom) / 2.0);
  TQtCanvas canvas(painter);
  object_->Paint(canvas);
}

void TDevicePicture::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton && OnPress) Guarded(*this, OnPress);
}

void TDevicePicture::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton && OnRelease) Guarded(*this, OnRelease);
}

}  // namespace velmora
