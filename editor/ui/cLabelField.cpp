#include "editor/ui/cLabelField.h"

#include <QKeyEvent>
#include <algorithm>
#include <exception>

#include "devices/cGText.h"
#include "editor/ui/DrawingView.h"
#include "platform/cWin1252.h"

namespace velmora {

namespace {

// Room for a few more characters than the label has, so that typing does not scroll at once.
constexpr int kSpareCharacters = 6;
// Pixels left between the field's frame and the device beside it.
constexpr int kClearance = 4;

}  // namespace

TLabelField::TLabelField(TDrawingView& view) : QLineEdit(&view), view_(view) {
  setObjectName(QStringLiteral("LabelField"));
  hide();
  TLabelEdit& edit = view.Surface().LabelEdit;
  edit.OnBegin = [this] { Open(); };
  edit.OnEnd = [this] { hide(); };
}

void TLabelField::Open() {
  TLabelEdit& edit = view_.Surface().LabelEdit;
  const TTextDevice& device = *edit.Device();
  setText(FromWin1252(device.GetLabelText()));
  QFont shown = font();
  shown.setPixelSize(std::max(8, static_cast<int>(device.Label->Size * 1.4 * view_.Zoom() / 100)));
  setFont(shown);
  QRect box = view_.ToWidget(edit.Box());
  // Wider than the label, it grows away from the device, whose pins it must not cover.
  const int wide = std::max(
      box.width(), fontMetrics().horizontalAdvance(text() + QString(kSpareCharacters, u'M')));
  const QPoint centre = box.center();
  switch (device.LabelSide) {
    case TTextDevice::lsLeft:
      box.moveRight(box.right() - kClearance);
      box.setLeft(box.right() - wide);
      break;
    case TTextDevice::lsRight:
      box.moveLeft(box.left() + kClearance);
      box.setWidth(wide);
      break;
    default:
      box.setLeft(centre.x() - wide / 2);
      box.setWidth(wide);
      break;
  }
  const int high = std::max(box.height(), fontMetrics().height() + 6);
  box.setTop(centre.y() - high / 2);
  box.setHeight(high);
  setGeometry(box);
  show();
  raise();
  selectAll();
  setFocus(Qt::OtherFocusReason);
}

void TLabelField::Keep() {
  try {
    view_.Surface().LabelEdit.Commit(ToWin1252(text()));
  } catch (const std::exception& error) {
    view_.ShowMessage(TMessageKind::Error, error.what(), mbOK);
  }
}

void TLabelField::Drop() {
  view_.Surface().LabelEdit.Cancel();
}

void TLabelField::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      Keep();
      view_.setFocus(Qt::OtherFocusReason);
      return;
    case Qt::Key_Escape:
      Drop();
      view_.setFocus(Qt::OtherFocusReason);
      return;
    default:
      QLineEdit::keyPressEvent(event);
  }
}

void TLabelField::focusOutEvent(QFocusEvent* event) {
  QLineEdit::focusOutEvent(event);
  // A click elsewhere keeps what was written, as Enter does; a pop-up menu does not end it.
  if (event->reason() != Qt::PopupFocusReason && isVisible()) Keep();
}

}  // namespace velmora
