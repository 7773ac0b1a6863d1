// The main window: the zoom of the circuit shown, smooth drawing, the colour scheme, the marks
// on free pins and right-angle wiring.

#include <QAction>
#include <QActionGroup>
#include <QLabel>
#include <QMenu>
#include <QStatusBar>

#include "app/MainUnit.h"
#include "editor/ui/DrawingView.h"

namespace velmora {

// Needs view_ in place, since the last step reads its zoom. That last ShowZoom call fills the
// label at once, without waiting for OnZoomChanged to report a change.
void TMainForm::CreateZoomCommands(QMenu& viewMenu) {
  viewMenu.addSeparator();
  // setShortcuts below replaces the whole shortcut list of the action, so a key that is to work
  // for zooming in must be listed there.
  QAction* zoomIn = AddCommand(&viewMenu, "ViewZoomIn", tr("Zoom &In"), QKeySequence::ZoomIn,
                               [this] { view_->ZoomIn(); });
  // Ctrl with the key that has + on it, without Shift, as on most keyboards.
  zoomIn->setShortcuts(
      {QKeySequence(Qt::CTRL | Qt::Key_Plus), QKeySequence(Qt::CTRL | Qt::Key_Equal)});
  AddCommand(&viewMenu, "ViewZoomOut", tr("Zoom &Out"), QKeySequence(Qt::CTRL | Qt::Key_Minus),
             [this] { view_->ZoomOut(); });
  AddCommand(&viewMenu, "ViewActualSize", tr("&Actual Size"), QKeySequence(Qt::CTRL | Qt::Key_0),
             [this] { view_->SetZoom(100); });
  AddCommand(&viewMenu, "ViewZoomToFit", tr("Zoom to &Fit"), QKeySequence(Qt::CTRL | Qt::Key_9),
             [this] { view_->ZoomToFit(); });
  // The lambda reads smooth_ when the command runs, not when the lambda is made, so it can use the
  // member this statement is still assigning.
  smooth_ = AddCommand(&viewMenu, "ViewSmoothDrawing", tr("S&mooth Drawing"), {},
                       [this] { view_->SetSmooth(smooth_->isChecked()); });
  smooth_->setCheckable(true);
  CreateLookCommands(viewMenu);

  zoomLabel_ = new QLabel(this);
  zoomLabel_->setObjectName(QStringLiteral("StatusZoom"));
  statusBar()->addPermanentWidget(zoomLabel_);
  view_->OnZoomChanged = [this](int percent) { ShowZoom(percent); };
  ShowZoom(view_->Zoom());
}

void TMainForm::CreateLookCommands(QMenu& viewMenu) {
  QMenu* schemes = viewMenu.addMenu(tr("&Colour Scheme"));
  schemes->setObjectName(QStringLiteral("MenuColourScheme"));
  auto* group = new QActionGroup(this);
  // The order must follow TSchemeKind: the row number is cast to the kind, and SetScheme uses the
  // kind as an index into schemes_. The row at 2, "ViewSchemeDark", therefore sets the kind whose
  // value is 2.
  const std::pair<const char*, QString> kinds[] = {{"ViewSchemeClassic", tr("&Classic")},
                                                   {"ViewSchemeHighContrast", tr("&High Contrast")},
                                                   {"ViewSchemeDark", tr("&Dark")}};
  for (int i = 0; i < 3; ++i) {
    const auto kind = static_cast<TSchemeKind>(i);
    QAction* scheme =
        AddCommand(schemes, kinds[i].first, kinds[i].second, {}, [this, kind] { SetScheme(kind); });
    scheme->setCheckable(true);
    // An action group is exclusive by default, so checking one scheme unchecks the one before it.
    // SetScheme relies on this and only ever sets a mark.
    group->addAction(scheme);
    schemes_.append(scheme);
  }
  markFreePins_ = AddCommand(&viewMenu, "ViewMarkFreePins", tr("Mark Free &Pins"), {}, [this] {
    Surface().MarkFreePins = markFreePins_->isChecked();
    // The marks belong to what is already drawn, so the view has to be repainted. Right-angle
    // wiring below only sets its flag.
    view_->InvalidateAll();
  });
  markFreePins_->setCheckable(true);
  rightAngles_ = AddCommand(&viewMenu, "ViewRightAngleWiring", tr("&Right-Angle Wiring"), {},
                            [this] { Surface().RightAngleWiring = rightAngles_->isChecked(); });
  rightAngles_->setCheckable(true);
}

// Call it after CreateLookCommands, because it uses the actions made there. Each option is written
// twice, to the menu's check mark and to the surface, so that the two agree from the start.
void TMainForm::ApplyLook(const TDisplaySettings& display) {
  // A first start takes the scheme that suits the desktop's palette.
  const bool darkDesktop = palette().color(QPalette::Window).lightness() < 128;
  // A stored scheme wins over the palette. Without one, a window colour of lightness 240 gives
  // Classic and one of 50 gives Dark.
  SetScheme(display.Scheme.value_or(darkDesktop ? TSchemeKind::Dark : TSchemeKind::Classic));
  markFreePins_->setChecked(display.MarkFreePins);
  Surface().MarkFreePins = display.MarkFreePins;
  rightAngles_->setChecked(display.RightAngleWiring);
  Surface().RightAngleWiring = display.RightAngleWiring;
}

// Used by both the menu and ApplyLook, so it sets the check mark itself; after a click on the menu
// this changes nothing.
void TMainForm::SetScheme(TSchemeKind scheme) {
  schemes_[static_cast<int>(scheme)]->setChecked(true);
  Surface().Scheme = scheme;
  view_->InvalidateAll();
}

void TMainForm::ShowZoom(int percent) {
  zoomLabel_->setText(QStringLiteral("%1%").arg(percent));
}

}  // namespace velmora
