#include "editor/ui/DrawingView.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

#include "editor/cPaintedArea.h"
#include "editor/ui/cLabelField.h"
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

// Up to this many parts of the view to paint anew are painted each alone.
constexpr std::size_t kSeparateParts = 8;

// The steps of Zoom In and Zoom Out, in percent.
constexpr int kZoomSteps[] = {25, 33, 50, 67, 75, 100, 125, 150, 200, 300, 400};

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

bool NudgeSelection(TDigitalDrawing& surface, int key) {
  if (!surface.HasSelection()) return false;
  switch (key) {
    case Qt::Key_Left:
      surface.Handles.Nudge(-1, 0);
      return true;
    case Qt::Key_Up:
      surface.Handles.Nudge(0, -1);
      return true;
    case Qt::Key_Right:
      surface.Handles.Nudge(1, 0);
      return true;
    case Qt::Key_Down:
      surface.Handles.Nudge(0, 1);
      return true;
    default:
      return false;
  }
}

TDrawingView::TDrawingView(QScrollArea& scrollArea)
    : scrollArea_(scrollArea), surface_(std::make_unique<TDigitalDrawing>(*this)) {
  new TLabelField(*this);  // a child of the view, which owns it
  setFixedSize(SurfaceWidth, SurfaceHeight);
  setMouseTracking(true);
  setAcceptDrops(true);
  // Every paint covers what it repaints: nothing to erase first.
  setAttribute(Qt::WA_OpaquePaintEvent);
  scrollArea_.setWidget(this);
  scrollArea_.setWidgetResizable(false);
  // The toolkit would move the picture on screen and paint only the strip that comes into view;
  // a picture painted at the new place cuts lines at the viewport's edges elsewhere. Painted
  // whole, the screen shows what a repaint would.
  for (QScrollBar* bar : {scrollArea_.horizontalScrollBar(), scrollArea_.verticalScrollBar()})
    connect(bar, &QScrollBar::valueChanged, this, [this] { InvalidateAll(); });
}

TDrawingView::~TDrawingView() {
  // The surface may still ask its host for things while it goes.
  surface_.reset();
}

// ---------------------------------------------------------------------------------------------
// TSurfaceHost

void TDrawingView::Invalidate(const TRect& r, bool) {
  if (r.IsEmpty()) return;
  // A unit and a pixel more all round: a smoothed edge or half a pen may reach past the bounds.
  const int left = static_cast<int>(std::floor((r.Left - 1) * Scale())) - 1;
  const int top = static_cast<int>(std::floor((r.Top - 1) * Scale())) - 1;
  const int right = static_cast<int>(std::ceil((r.Right + 1) * Scale())) + 1;
  const int bottom = static_cast<int>(std::ceil((r.Bottom + 1) * Scale())) + 1;
  update(QRect(left, top, right - left, bottom - top));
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

// In drawing units: the viewport, and the drawing point at its corner.
TSize TDrawingView::ClientSize() const {
  const QSize size = scrollArea_.viewport()->size();
  const QPoint scroll = Scroll();
  const TPoint corner = ToSurface(scroll);
  const int right = static_cast<int>(std::ceil((scroll.x() + size.width()) / Scale()));
  const int bottom = static_cast<int>(std::ceil((scroll.y() + size.height()) / Scale()));
  return {right - corner.X, bottom - corner.Y};
}

TPoint TDrawingView::ScrollPosition() const {
  return ToSurface(Scroll());
}

void TDrawingView::DrawDirect(const std::function<void(TCanvas&)>& draw) {
  // What the drawing changes in the model (wire colours, samples of the history) happens once,
  // here; the screen shows it by painting anew where it would have drawn. Drawing over the
  // picture would differ from a repaint wherever the old drawing shows through smoothed edges.
  TPaintedArea area(std::move(paintedRects_));
  draw(area);
  paintedRects_ = area.TakeRects();
  // Only what the viewport shows: the rest is painted from the model when it comes into view.
  const TPoint corner = ScrollPosition();
  const TSize client = ClientSize();
  // Widened as Invalidate widens what it is given: a unit and a pixel all round.
  const int margin = 1 + static_cast<int>(std::ceil(1 / Scale()));
  const TRect visible{corner.X - margin, corner.Y - margin, corner.X + client.Width + margin,
                      corner.Y + client.Height + margin};
  std::erase_if(paintedRects_, [&visible](const TRect& r) { return !RectsOverlap(r, visible); });
  if (paintedRects_.size() <= kSeparateParts) {
    for (const TRect& r : paintedRects_)
      Invalidate(r, false);
    return;
  }
  // Many (the wires a step changed all over the view): painted at once, as one rectangle.
  TRect all = paintedRects_.front();
  for (const TRect& r : paintedRects_)
    all = UnionRect(all, r);
  Invalidate(all, false);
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

double TDrawingView::Scale() const {
  return zoom_ / 100.0;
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

QPoint TDrawingView::Scroll() const {
  return {scrollArea_.horizontalScrollBar()->value(), scrollArea_.verticalScrollBar()->value()};
}

bool TDrawingView::FrameIsCurrent() const {
  const double ratio = devicePixelRatioF();
  return !frameStale_ && frameOrigin_ == Scroll() && frame_.devicePixelRatio() == ratio &&
         frame_.size() == (QSizeF(scrollArea_.viewport()->size()) * ratio).toSize();
}

bool TDrawingView::RenderFrame(const QRegion& dirty) {
  QRegion parts = dirty;
  const bool whole = !FrameIsCurrent();
  if (whole) {
    // In the screen's own pixels, so that lines and text are sharp on a scaled screen too.
    const double ratio = devicePixelRatioF();
    const QSize size = (QSizeF(scrollArea_.viewport()->size()) * ratio).toSize();
    if (frame_.size() != size || frame_.devicePixelRatio() != ratio) {
      frame_ = QImage(size.expandedTo({1, 1}), QImage::Format_RGB32);
      frame_.setDevicePixelRatio(ratio);
    }
    frameOrigin_ = Scroll();
    frameStale_ = false;
    parts = QRect(frameOrigin_, scrollArea_.viewport()->size());
  }
  // A few separate parts are painted each alone, many at once in the rectangle that holds them.
  QPainter painter(&frame_);
  if (static_cast<std::size_t>(parts.rectCount()) > kSeparateParts) {
    RenderPart(painter, parts.boundingRect());
  } else {
    for (const QRect& part : parts)
      RenderPart(painter, part);
  }
  return whole;
}

// The frame's own size fixes where the toolkit cuts the lines that leave it, so a part painted
// anew gives the very pixels that painting the whole frame gives; the clip only keeps the rest.
void TDrawingView::RenderPart(QPainter& painter, const QRect& part) {
  // A pixel more, for a screen scale that puts a part's edge inside a device pixel.
  const QRect widened = part.adjusted(-1, -1, 1, 1);
  const TRect area{static_cast<int>(std::floor(widened.left() / Scale())),
                   static_cast<int>(std::floor(widened.top() / Scale())),
                   static_cast<int>(std::ceil((widened.right() + 1) / Scale())),
                   static_cast<int>(std::ceil((widened.bottom() + 1) / Scale()))};
  painter.save();
  painter.translate(-frameOrigin_);
  painter.setClipRect(widened);
  painter.scale(Scale(), Scale());
  TQtCanvas canvas(painter);
  canvas.Smooth = smooth_;
  canvas.Screen = surface_->ScreenOptions();
  surface_->PaintPart(canvas, area);
  painter.restore();
}

void TDrawingView::paintEvent(QPaintEvent* event) {
  bool whole = false;
  Guarded([&] { whole = RenderFrame(event->region()); });
  QPainter painter(this);
  painter.drawImage(frameOrigin_, frame_);
  // A frame painted whole (the viewport grew, say) differs a little from the old one everywhere
  // a line leaves it: all of it goes on screen.
  const QRect viewport(frameOrigin_, scrollArea_.viewport()->size());
  if (whole && !(QRegion(viewport) - event->region()).isEmpty()) update(viewport);
}

TPoint TDrawingView::ToSurface(QPointF p) const {
  return {static_cast<int>(std::floor(p.x() / Scale())),
          static_cast<int>(std::floor(p.y() / Scale()))};
}

QRect TDrawingView::ToWidget(const TRect& r) const {
  const auto at = [this](int v) { return static_cast<int>(std::floor(v * Scale())); };
  return QRect(QPoint(at(r.Left), at(r.Top)), QPoint(at(r.Right), at(r.Bottom)));
}

QPoint TDrawingView::ToGlobal(TPoint p) const {
  if (pointer_ && pointer_->first == p) return pointer_->second;
  return mapToGlobal(QPoint(static_cast<int>(std::floor((p.X + 0.5) * Scale())),
                            static_cast<int>(std::floor((p.Y + 0.5) * Scale()))));
}

void TDrawingView::SetZoom(int percent, std::optional<QPoint> anchor) {
  percent = std::clamp(percent, MinZoom, MaxZoom);
  if (percent == zoom_) return;
  QScrollBar& horizontal = *scrollArea_.horizontalScrollBar();
  QScrollBar& vertical = *scrollArea_.verticalScrollBar();
  const QPoint at = anchor.value_or(scrollArea_.viewport()->rect().center());
  const QPointF fixed = QPointF(horizontal.value() + at.x(), vertical.value() + at.y()) / Scale();
  zoom_ = percent;
  frameStale_ = true;
  surface_->Zoom = Scale();
  setFixedSize(static_cast<int>(std::ceil(SurfaceWidth * Scale())),
               static_cast<int>(std::ceil(SurfaceHeight * Scale())));
  horizontal.setValue(qRound(fixed.x() * Scale()) - at.x());
  vertical.setValue(qRound(fixed.y() * Scale()) - at.y());
  update();
  if (OnZoomChanged) OnZoomChanged(zoom_);
}

void TDrawingView::SetSmooth(bool smooth) {
  smooth_ = smooth;
  InvalidateAll();
}

void TDrawingView::ZoomIn(std::optional<QPoint> anchor) {
  const int* next = std::upper_bound(std::begin(kZoomSteps), std::end(kZoomSteps), zoom_);
  if (next != std::end(kZoomSteps)) SetZoom(*next, anchor);
}

void TDrawingView::ZoomOut(std::optional<QPoint> anchor) {
  const int* next = std::lower_bound(std::begin(kZoomSteps), std::end(kZoomSteps), zoom_);
  if (next != std::begin(kZoomSteps)) SetZoom(*(next - 1), anchor);
}

TRect TDrawingView::DrawingArea() const {
  TRect drawing = surface_->CurrentMacro->GetBounds();
  if (drawing.IsEmpty()) return {};
  InflateRectBy(drawing, DrawingMargin);
  // The surface shows nothing left of or above its corner, nor past its far side.
  return {std::max(drawing.Left, 0), std::max(drawing.Top, 0),
          std::min(drawing.Right, SurfaceWidth), std::min(drawing.Bottom, SurfaceHeight)};
}

void TDrawingView::ScrollTo(TPoint corner) {
  scrollArea_.horizontalScrollBar()->setValue(qRound(corner.X * Scale()));
  scrollArea_.verticalScrollBar()->setValue(qRound(corner.Y * Scale()));
}

void TDrawingView::ZoomToFit() {
  const TRect drawing = DrawingArea();
  if (drawing.IsEmpty()) return;
  const QSize viewport = scrollArea_.viewport()->size();
  const double fit = std::min(double(viewport.width()) / drawing.Width(),
                              double(viewport.height()) / drawing.Height());
  SetZoom(static_cast<int>(std::floor(fit * 100)));
  ScrollTo({drawing.Left, drawing.Top});
}

void TDrawingView::ShowDrawing() {
  const TRect drawing = DrawingArea();
  const QSize viewport = scrollArea_.viewport()->size();
  if (drawing.Width() * Scale() > viewport.width() ||
      drawing.Height() * Scale() > viewport.height()) {
    ZoomToFit();
  } else {
    ScrollTo({drawing.Left, drawing.Top});
  }
}

// Ctrl with the wheel zooms about the pointer; the wheel alone scrolls.
void TDrawingView::wheelEvent(QWheelEvent* event) {
  if (!event->modifiers().testFlag(Qt::ControlModifier)) {
    event->ignore();
    return;
  }
  const QPoint pointer = scrollArea_.viewport()->mapFromGlobal(event->globalPosition().toPoint());
  const int turn = event->angleDelta().y();
  if (turn > 0) ZoomIn(pointer);
  if (turn < 0) ZoomOut(pointer);
  event->accept();
}

template <class TDeliver>
void TDrawingView::Deliver(QMouseEvent& event, TDeliver&& deliver) {
  const TPoint p = ToSurface(event.position());
  pointer_.emplace(p, event.globalPosition().toPoint());
  Guarded([&] { deliver(p); });
  pointer_.reset();
}

void TDrawingView::DeliverLostReleases(QMouseEvent& event) {
  const Qt::MouseButtons lost = pressed_ & ~event.buttons();
  if (lost == Qt::NoButton) return;
  pressed_ &= ~lost;
  for (auto [button, surfaceButton] : {std::pair{Qt::LeftButton, TMouseButton::Left},
                                       {Qt::RightButton, TMouseButton::Right},
                                       {Qt::MiddleButton, TMouseButton::Middle}}) {
    if (!lost.testFlag(button)) continue;
    Deliver(event, [&](TPoint p) { surface_->MouseUp(surfaceButton, ShiftOf(event), p.X, p.Y); });
  }
}

void TDrawingView::mousePressEvent(QMouseEvent* event) {
  DeliverLostReleases(*event);
  pressed_ |= event->button();
  Deliver(*event,
          [&](TPoint p) { surface_->MouseDown(ButtonOf(*event), ShiftOf(*event), p.X, p.Y); });
}

void TDrawingView::mouseMoveEvent(QMouseEvent* event) {
  DeliverLostReleases(*event);
  Deliver(*event, [&](TPoint p) { surface_->MouseMove(ShiftOf(*event), p.X, p.Y); });
}

void TDrawingView::mouseReleaseEvent(QMouseEvent* event) {
  pressed_ &= ~event->button();
  Deliver(*event,
          [&](TPoint p) { surface_->MouseUp(ButtonOf(*event), ShiftOf(*event), p.X, p.Y); });
}

void TDrawingView::mouseDoubleClickEvent(QMouseEvent* event) {
  Deliver(*event, [&](TPoint p) { surface_->DblClick(p.X, p.Y); });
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
  Guarded([&] { OnDragDrop(path, ToSurface(event->position())); });
}

}  // namespace velmora
