#pragma once

// DrawingView.h: TDrawingView, the widget of a drawing surface.
// Layer: the editor widgets, on the editor logic and the Qt platform.
//
// The Qt widget that hosts a drawing surface inside a scroll area: it keeps the viewport's
// picture in one off-screen frame, paints in it anew from the model whatever was invalidated,
// passes the mouse to the surface, and gives the surface what a window gives it (TSurfaceHost).
// Nothing is drawn over the picture, so that the screen always shows what a full repaint would.

#include <QImage>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "editor/CDDraw.h"

class QScrollArea;

namespace velmora {

// An arrow key moves the selection of the surface one unit its way; false for any other key, or
// when nothing is selected.
bool NudgeSelection(TDigitalDrawing& surface, int key);

class TDrawingView : public QWidget, public TSurfaceHost {
  Q_OBJECT

 public:
  // The size of the drawing area, in drawing units (one unit is one pixel).
  static constexpr int SurfaceWidth = 13280;
  static constexpr int SurfaceHeight = 18240;
  // The longer side of a picture put on the clipboard; a larger copy is scaled down to it.
  static constexpr int MaxPictureSide = 4096;
  // The zoom, in percent: from a quarter to four times the size.
  static constexpr int MinZoom = 25;
  static constexpr int MaxZoom = 400;

  // Creates the view as the widget of the scroll area.
  explicit TDrawingView(QScrollArea& scrollArea);
  ~TDrawingView() override;

  TDigitalDrawing& Surface() { return *surface_; }
  QScrollArea& ScrollArea() { return scrollArea_; }

  // Zoom. The drawing point under the anchor (a point of the scroll area's viewport; its centre
  // when none is given) stays where it is.
  int Zoom() const { return zoom_; }
  void SetZoom(int percent, std::optional<QPoint> anchor = {});
  void ZoomIn(std::optional<QPoint> anchor = {});
  void ZoomOut(std::optional<QPoint> anchor = {});
  // The shown level's drawing, as large as fits the viewport, within the zoom's range.
  void ZoomToFit();
  // A circuit just opened: its drawing from its top-left corner, or zoomed out to fit when it is
  // larger than the viewport at the present zoom; the surface's corner when there is none.
  void ShowDrawing();
  // The room left around the drawing when it is shown or fitted, in drawing units.
  static constexpr int DrawingMargin = 20;
  std::function<void(int percent)> OnZoomChanged;
  // Antialiased lines, curves and text; off, every line is drawn pixel by pixel.
  bool Smooth() const { return smooth_; }
  void SetSmooth(bool smooth);
  // The point of the surface, in drawing units, under a point of the widget.
  TPoint ToSurface(QPointF p) const;
  // Where a rectangle of the surface lies in the widget.
  QRect ToWidget(const TRect& r) const;
  // Where a point of the surface is on the screen: the pointer itself while the mouse event that
  // reached that point is being handled, so that a pop-up menu opens right at it.
  QPoint ToGlobal(TPoint p) const;

  // The file status window, the drop of a file and the pop-up menu are the main window's.
  std::function<void(const std::string& text)> OnShowFileStatus;
  std::function<void(int percent)> OnFileProgress;
  std::function<void()> OnHideFileStatus;
  // A file dragged over the view: may it be dropped at that point? And the drop itself.
  std::function<bool(const QString& path)> OnDragOver;
  std::function<void(const QString& path, TPoint at)> OnDragDrop;

  // TSurfaceHost
  void Invalidate(const TRect& r, bool erase) override;
  void InvalidateAll() override;
  void SetCursor(int number) override;
  TSize ClientSize() const override;
  TPoint ScrollPosition() const override;
  void DrawDirect(const std::function<void(TCanvas&)>& draw) override;
  int ShowMessage(TMessageKind kind, const std::string& text, int buttons) override;
  void SetBusy(bool busy) override;
  void ShowFileStatus(const std::string& text) override;
  void FileProgress(int percent) override;
  void HideFileStatus() override;
  void PutPictureOnClipboard(TSize size, const std::function<void(TCanvas&)>& paint) override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  // Device pixels per drawing unit, before the screen's own scale.
  double Scale() const;
  // The widget's point at the viewport's corner.
  QPoint Scroll() const;
  // The frame holds the viewport's picture at the present scroll, zoom and screen scale.
  bool FrameIsCurrent() const;
  // Paints the dirty region (widget coordinates) of the frame anew from the model, or all of it
  // when the frame is not current: true then.
  bool RenderFrame(const QRegion& dirty);
  void RenderPart(QPainter& painter, const QRect& part);
  // The drawing of the shown level that lies on the surface, with the margin; empty when there
  // is none.
  TRect DrawingArea() const;
  void ScrollTo(TPoint corner);
  // Passes the mouse event to the surface at its point.
  template <class TDeliver>
  void Deliver(QMouseEvent& event, TDeliver&& deliver);
  // The releases of buttons that were let go without the view hearing of it (a pop-up menu
  // opened or closed by the press takes the release): the surface gets them now.
  void DeliverLostReleases(QMouseEvent& event);
  // Runs an event's work on the surface. An error it raises ends the work and is shown in a box
  // with the error's own text once the event is over, so that no exception leaves an event
  // handler and a paint that keeps failing shows one box at a time.
  template <class TWork>
  void Guarded(TWork&& work);
  void ReportLater(const QString& text);

  QScrollArea& scrollArea_;
  std::unique_ptr<TDigitalDrawing> surface_;
  QImage frame_;            // the viewport's picture, in device pixels
  QPoint frameOrigin_;      // the widget point at the frame's corner
  bool frameStale_ = true;  // the frame must be painted whole
  int zoom_ = 100;
  bool smooth_ = false;
  Qt::MouseButtons pressed_;  // buttons the surface was told of being pressed, not yet released
  // The pointer of the event being handled and the surface point it reached.
  std::optional<std::pair<TPoint, QPoint>> pointer_;
  // What the last direct drawing would have painted, kept so that a step allocates nothing
  // once it has grown.
  std::vector<TRect> paintedRects_;
  int busyDepth_ = 0;
  bool reportPending_ = false;
};

}  // namespace velmora
