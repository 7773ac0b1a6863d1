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
  const int wide = fontMetrics().horizontalAdvance(text() + QString(kSpareCharacters, u'M'));
  box.setWidth(std::max(box.width(), wide));
  box.setHeight(std::max(box.height(), fontMetrics().height() + 6));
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
