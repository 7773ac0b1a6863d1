// The main window: the zoom of the circuit shown, and smooth drawing.

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QStatusBar>

#include "app/MainUnit.h"
#include "editor/ui/DrawingView.h"

namespace velmora {

void TMainForm::CreateZoomCommands(QMenu& viewMenu) {
  viewMenu.addSeparator();
  QAction* zoomIn = AddCommand(&viewMenu, "ViewZoomIn", QStringLiteral("Zoom &In"),
                               QKeySequence::ZoomIn, [this] { view_->ZoomIn(); });
  // Ctrl with the key that has + on it, without Shift, as on most keyboards.
  zoomIn->setShortcuts(
      {QKeySequence(Qt::CTRL | Qt::Key_Plus), QKeySequence(Qt::CTRL | Qt::Key_Equal)});
  AddCommand(&viewMenu, "ViewZoomOut", QStringLiteral("Zoom &Out"),
             QKeySequence(Qt::CTRL | Qt::Key_Minus), [this] { view_->ZoomOut(); });
  AddCommand(&viewMenu, "ViewActualSize", QStringLiteral("&Actual Size"),
             QKeySequence(Qt::CTRL | Qt::Key_0), [this] { view_->SetZoom(100); });
  AddCommand(&viewMenu, "ViewZoomToFit", QStringLiteral("Zoom to &Fit"),
             QKeySequence(Qt::CTRL | Qt::Key_9), [this] { view_->ZoomToFit(); });
  smooth_ = AddCommand(&viewMenu, "ViewSmoothDrawing", QStringLiteral("S&mooth Drawing"), {},
                       [this] { view_->SetSmooth(smooth_->isChecked()); });
  smooth_->setCheckable(true);

  zoomLabel_ = new QLabel(this);
  zoomLabel_->setObjectName(QStringLiteral("StatusZoom"));
  statusBar()->addPermanentWidget(zoomLabel_);
  view_->OnZoomChanged = [this](int percent) { ShowZoom(percent); };
  ShowZoom(view_->Zoom());
}

void TMainForm::ShowZoom(int percent) {
  zoomLabel_->setText(QStringLiteral("%1%").arg(percent));
}

}  // namespace velmora
