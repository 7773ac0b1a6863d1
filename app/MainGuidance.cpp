// Help for a new user: the selector that flips inputs while the circuit runs, and the hint on
// the empty canvas of a first start.

#include <QLabel>
#include <QScrollArea>

#include "app/MainUnit.h"
#include "editor/ui/DrawingView.h"

namespace velmora {

void TMainForm::MenuFlipWithSelectorClick() {
  Surface().FlipsWithSelector = flipWithSelector_->isChecked();
}

void TMainForm::ApplyGuidanceSettings(const TGuidanceSettings& settings) {
  flipWithSelector_->setChecked(settings.FlipWithSelector);
  Surface().FlipsWithSelector = settings.FlipWithSelector;
  startHintDue_ = settings.StartHint;
  UpdateStartHint();
}

TGuidanceSettings TMainForm::GuidanceSettings() const {
  return {startHintDue_, flipWithSelector_->isChecked()};
}

// A widget over the view, not a drawing on it: files, prints and pictures never show it, and
// the clicks pass through it to the canvas.
void TMainForm::CreateStartHint() {
  startHint_ = new QLabel(scrollArea_->viewport());
  startHint_->setObjectName(QStringLiteral("StartHint"));
  startHint_->setText(
      tr("Place devices from the palette, wire free pins by dragging, press Run (%1)")
          .arg(Command("MenuRun")->shortcut().toString(QKeySequence::NativeText)));
  startHint_->setAttribute(Qt::WA_TransparentForMouseEvents);
  startHint_->setForegroundRole(QPalette::PlaceholderText);
  QFont larger = startHint_->font();
  larger.setPointSizeF(larger.pointSizeF() * 1.25);
  startHint_->setFont(larger);
  startHint_->adjustSize();
  startHint_->move(24, 24);
  startHint_->hide();
}

void TMainForm::UpdateStartHint() {
  const TDigitalDrawing& surface = Surface();
  const bool empty = surface.Root().IsEmpty();
  // Placed by the user, not opened from a file: an edit can be undone.
  if (!empty && surface.UndoSteps.CanUndo()) startHintDue_ = false;
  startHint_->setVisible(startHintDue_ && empty);
}

}  // namespace velmora
