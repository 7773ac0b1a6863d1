#include "editor/ui/DrawingView.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <algorithm>

#include "platform/cCursors.h"
#include "platform/cModalDialogs.h"
#include "platform/cQtCanvas.h"
#include "platform/cWin1252.h"

namespace velmora {

namespace {

TMouseButton ButtonOf(const QMouseEvent& event) {
  switch (event.button()) {
    case Qt::RightButton:
      return TMouseButton::Right;
    case Qt::MiddleButton:
      return TMouseButton::Middle;
    default:
      return TMouseButton::Left;
  }
}

TShiftState ShiftOf(const QMouseEvent& event) {
  const Qt::KeyboardModifiers modifiers = event.modifiers();
  return {modifiers.testFlag(Qt::ShiftModifier), modifiers.testFlag(Qt::ControlModifier),
          modifiers.testFlag(Qt::AltModifier)};
}

TPoint PointOf(const QPoint& p) {
  return {p.x(), p.y()};
}

QMessageBox::StandardButtons QtButtons(int buttons) {
  QMessageBox::StandardButtons result;
  if (buttons & mbOK) result |= QMessageBox::Ok;
  if (buttons & mbCancel) result |= QMessageBox::Cancel;
  if (buttons & mbYes) result |= QMessageBox::Yes;
  if (buttons & mbNo) result |= QMessageBox::No;
  return result;
}

int AnswerOf(QMessageBox::StandardButton button) {
  switch (button) {
    case QMessageBox::Yes:
      return mbYes;
    case QMessageBox::No:
      return mbNo;
    case QMessageBox::Cancel:
      return mbCancel;
    default:
      return mbOK;
  }
}

// The path of the single local file a drag carries, or an empty text.
QString DraggedFile(const QMimeData* data) {
  if (data == nullptr || !data->hasUrls() || data->urls().size() != 1) return {};
  const QUrl url = data->urls().front();
  return url.isLocalFile() ? url.toLocalFile() : QString();
}

}  // namespace

TDrawingView::TDrawingView(QScrollArea& scrollArea)
    : scrollArea_(scrollArea), surface_(std::make_unique<TDigitalDrawing>(*this)) {
  setFixedSize(SurfaceWidth, SurfaceHeight);
  setMouseTracking(true);
  setAcceptDrops(true);
  // Every paint covers what it repaints: nothing to erase first.
  setAttribute(Qt::WA_OpaquePaintEvent);
  scrollArea_.setWidget(this);
  scrollArea_.setWidgetResizable(false);
}

TDrawingView::~TDrawingView() {
  // The surface may still ask its host for things while it goes.
  surface_.reset();
}

// ---------------------------------------------------------------------------------------------
// TSurfaceHost

void TDrawingView::Invalidate(const TRect& r, bool) {
  frameStale_ = true;
  update(QRect(r.Left, r.Top, r.Width() + 1, r.Height() + 1));
}

void TDrawingView::InvalidateAll() {
  frameStale_ = true;
  update();
}

void TDrawingView::SetCursor(int number) {
  switch (number) {
    case crSizeNWSE:
      setCursor(Qt::SizeFDiagCursor);
      break;
    case crSizeNESW:
      setCursor(Qt::SizeBDiagCursor);
      break;
    case crHourGlass:
      setCursor(Qt::WaitCursor);
      break;
    default:
      setCursor(CursorForNumber(number));
  }
}

TSize TDrawingView::ClientSize() const {
  const QSize size = scrollArea_.viewport()->size();
  return {size.width(), size.height()};
}

TPoint TDrawingView::ScrollPosition() const {
  return {scrollArea_.horizontalScrollBar()->value(), scrollArea_.verticalScrollBar()->value()};
}

void TDrawingView::DrawDirect(const std::function<void(TCanvas&)>& draw) {
  // A widget draws only while it paints: the drawing goes onto the last frame at once (what it
  // changes in the model, such as wire colours and samples of the history, happens exactly
  // once), and the frame is shown again as it is, not painted anew.
  const TRect visible = surface_->VisibleRect();
  if (FrameIsStale()) RenderVisible();
  QPainter painter(&frame_);
  TQtCanvas canvas(painter);
  canvas.ViewOrigin = {visible.Left, visible.Top};
  canvas.PaintArea = visible;
  draw(canvas);
  painter.end();
  update(QRect(visible.Left, visible.Top, visible.Width(), visible.Height()));
}

int TDrawingView::ShowMessage(TMessageKind kind, const std::string& text, int buttons) {
  return AnswerOf(
      ShowMessageBox(kind, FromWin1252(text), QtButtons(buttons), QMessageBox::NoButton, window()));
}

void TDrawingView::SetBusy(bool busy) {
  if (busy) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    ++busyDepth_;
  } else if (busyDepth_ > 0) {
    QApplication::restoreOverrideCursor();
    --busyDepth_;
  }
}

void TDrawingView::ShowFileStatus(const std::string& text) {
  if (OnShowFileStatus) OnShowFileStatus(text);
}

void TDrawingView::FileProgress(int percent) {
  if (OnFileProgress) OnFileProgress(percent);
}

void TDrawingView::HideFileStatus() {
  if (OnHideFileStatus) OnHideFileStatus();
}

void TDrawingView::PutPictureOnClipboard(TSize size, const std::function<void(TCanvas&)>& paint) {
  // A copy that spans the whole surface would take seconds and gigabytes at full size.
  const int longer = std::max({1, size.Width, size.Height});
  const double scale = longer > MaxPictureSide ? double(MaxPictureSide) / longer : 1.0;
  QImage picture(std::max(1, qRound(size.Width * scale)), std::max(1, qRound(size.Height * scale)),
                 QImage::Format_RGB32);
  picture.fill(Qt::white);
  QPainter painter(&picture);
  painter.scale(scale, scale);
  TQtCanvas canvas(painter);
  paint(canvas);
  painter.end();
  velmora::PutPictureOnClipboard(picture);
}

// ---------------------------------------------------------------------------------------------
// Painting and input

bool TDrawingView::FrameIsStale() const {
  return frameStale_ || frameRect_ != surface_->VisibleRect();
}

void TDrawingView::RenderVisible() {
  const TRect visible = surface_->VisibleRect();
  TQtCanvas canvas(std::max(1, visible.Width()), std::max(1, visible.Height()),
                   surface_->BackgroundColor);
  surface_->Paint(canvas);
  frame_ = *canvas.Image();
  frameRect_ = visible;
  frameStale_ = false;
}

template <class TWork>
void TDrawingView::Guarded(TWork&& work) {
  try {
    work();
  } catch (const std::exception& error) {
    ReportLater(QString::fromLocal8Bit(error.what()));
  }
}

void TDrawingView::ReportLater(const QString& text) {
  if (reportPending_) return;
  reportPending_ = true;
  QTimer::singleShot(0, this, [this, text] {
    ShowMessageBox(TMessageKind::Error, text, QMessageBox::Ok, QMessageBox::NoButton, window());
    reportPending_ = false;
  });
}

void TDrawingView::paintEvent(QPaintEvent*) {
  // Painted anew after an invalidation or a scroll; otherwise the frame already shows it all.
  Guarded([this] {
    if (FrameIsStale()) RenderVisible();
  });
  const TPoint scroll = ScrollPosition();
  QPainter painter(this);
  painter.drawImage(QPoint(scroll.X, scroll.Y), frame_);
}

void TDrawingView::mousePressEvent(QMouseEvent* event) {
  const TPoint p = PointOf(event->position().toPoint());
  Guarded([&] { surface_->MouseDown(ButtonOf(*event), ShiftOf(*event), p.X, p.Y); });
}

void TDrawingView::mouseMoveEvent(QMouseEvent* event) {
  const TPoint p = PointOf(event->position().toPoint());
  Guarded([&] { surface_->MouseMove(ShiftOf(*event), p.X, p.Y); });
}

void TDrawingView::mouseReleaseEvent(QMouseEvent* event) {
  const TPoint p = PointOf(event->position().toPoint());
  Guarded([&] { surface_->MouseUp(ButtonOf(*event), ShiftOf(*event), p.X, p.Y); });
}

void TDrawingView::mouseDoubleClickEvent(QMouseEvent* event) {
  const TPoint p = PointOf(event->position().toPoint());
  Guarded([&] { surface_->DblClick(p.X, p.Y); });
}

void TDrawingView::dragEnterEvent(QDragEnterEvent* event) {
  const QString path = DraggedFile(event->mimeData());
  Guarded([&] {
    if (!path.isEmpty() && OnDragOver && OnDragOver(path)) event->acceptProposedAction();
  });
}

void TDrawingView::dragMoveEvent(QDragMoveEvent* event) {
  const QString path = DraggedFile(event->mimeData());
  Guarded([&] {
    if (!path.isEmpty() && OnDragOver && OnDragOver(path)) event->acceptProposedAction();
  });
}

void TDrawingView::dropEvent(QDropEvent* event) {
  const QString path = DraggedFile(event->mimeData());
  if (path.isEmpty() || !OnDragDrop) return;
  event->acceptProposedAction();
  Guarded([&] { OnDragDrop(path, PointOf(event->position().toPoint())); });
}

}  // namespace velmora
