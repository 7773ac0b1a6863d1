// The palette and mode buttons, placing devices, and the Edit and View commands.

#include "app/MainUnit.h"
#include "app/cPalette.h"
#include "circuit/cTagDevice.h"
#include "devices/ui/EditMemoryDlg.h"
#include "editor/ui/DrawingView.h"
#include "editor/ui/GridSetupDlg.h"

namespace velmora {

// Keeps the surface's tools, the mode buttons, the palette and the clipboard buttons consistent.
void TMainForm::SpeedUpdateClick(QAction* sender) {
  // A press on a palette button lifts the mode buttons first, so the check at the end finds no
  // mode down and keeps the palette tool. Calls without a sender skip this step.
  if (sender != nullptr && sender->actionGroup() == palette_) ReleaseGroup(*modes_);
  TDigitalDrawing& surface = Surface();
  if (!wireTool_->isChecked() && surface.WiringMode()) {
    surface.SetWiringMode(false);
    view_->SetCursor(crDefault);
  }
  surface.SetInteractMode(interaction_->isChecked());
  surface.SetSelectMode(selector_->isChecked());
  surface.SetProbeMode(probe_->isChecked());
  UpdateClipboardButtons();
  // A mode that is down wins over the palette. After PressSelector, this is what lifts the tool
  // just used.
  if (AnyModeDown()) ReleaseGroup(*palette_);
}

void TMainForm::SpeedWireToolClick() {
  Surface().Handles.ClearSelection();
  Surface().SetWiringMode(wireTool_->isChecked());
  SpeedUpdateClick(wireTool_);
}

bool TMainForm::AnyModeDown() const {
  return modes_->checkedAction() != nullptr;
}

void TMainForm::ReleaseGroup(QActionGroup& group) {
  if (QAction* down = group.checkedAction()) down->setChecked(false);
}

// Only presses the button. The surface takes over the mode in SpeedUpdateClick, which has to
// follow.
void TMainForm::PressSelector() {
  selector_->setChecked(true);
}

const TPaletteTool* TMainForm::DownPaletteTool() const {
  const QAction* down = palette_->checkedAction();
  // Buttons and tools are matched by position: the third palette action means paletteTools_ entry
  // 2. Both lists must therefore keep the same order; an index outside the tools gives null.
  return down == nullptr ? nullptr : paletteTools_.value(palette_->actions().indexOf(down));
}

// Leaving wiring mode drops the unfinished wire; entering it again lets the user start another at
// once.
void TMainForm::CancelWire() {
  Surface().SetWiringMode(false);
  Surface().SetWiringMode(true);
}

// Raised before the surface handles the press, which then finds the new device under the mouse.
void TMainForm::DrawingMouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  TDigitalDrawing& surface = Surface();
  // A right click during a wire ends the wire on a tag made at that point, and must not go on to
  // place a palette device.
  if (button == TMouseButton::Right && surface.WiringMode() && surface.DrawingInProgress()) {
    EndWireOnNewTag(x, y);
    return;
  }
  const TPaletteTool* tool = DownPaletteTool();
  if (tool == nullptr || tool->Create == nullptr) return;
  // Ctrl with the left button keeps the tool for further devices.
  const bool repeat = button == TMouseButton::Left && shift.Ctrl && !shift.Shift && !shift.Alt;
  // A cancelled dialog places nothing and leaves the tool down for another try.
  std::unique_ptr<TGraphicObject> device = NewDevice(*tool);
  if (device == nullptr) return;
  // The drawing takes ownership here; the plain pointer is kept for the label and the selection
  // below.
  TGraphicObject* placed = surface.AddObject(std::move(device), x, y, repeat);
  surface.CommitEdit(std::string("Place ") + tool->Hint);
  surface.LabelEdit.Placed(placed);
  if (repeat) return;
  PressSelector();
  SpeedUpdateClick();
  // Selecting comes last, after the selector is down and the surface has been told its modes.
  if (tool->SelectAfterPlacing) surface.Handles.Select(placed);
}

void TMainForm::EditLabelClick() {
  TDigitalDrawing& surface = Surface();
  if (surface.LabelEdit.Active()) return;  // F2 again in the field: what is typed stays
  if (TTextDevice* device = surface.LabelEdit.Target(SelectedObject(), surface.HasSelection()))
    surface.LabelEdit.Begin(*device);
}

void TMainForm::EndWireOnNewTag(int x, int y) {
  // The cast relies on AddObject returning the very object it was given, here the new tag.
  auto* tag =
      static_cast<TTagDevice*>(Surface().AddObject(std::make_unique<TTagDevice>(), x, y, true));
  Surface().FinishWireAtPin(*tag->GetPin());
  PressSelector();
  SpeedUpdateClick();
}

void TMainForm::UpdateClipboardButtons() {
  const bool canCopy = Surface().Clipboard.CanCopy();
  cut_->setEnabled(canCopy);
  copy_->setEnabled(canCopy);
  paste_->setEnabled(Surface().Clipboard.CanPaste());
}

void TMainForm::MenuCutClick() {
  Surface().Clipboard.CutSelection();
  UpdateClipboardButtons();
}

void TMainForm::MenuCopyClick() {
  Surface().Clipboard.CopySelection();
  UpdateClipboardButtons();
}

void TMainForm::MenuPasteClick() {
  Surface().Clipboard.PasteClipboard();
  // Also refreshes the clipboard buttons, so no separate call is needed as after Cut and Copy.
  SpeedUpdateClick();
}

void TMainForm::EditSelectAllClick() {
  // When SelectAll reports false, the current tool stays down.
  if (!Surface().SelectAll()) return;
  PressSelector();
  SpeedUpdateClick();
}

void TMainForm::MenuEditClick() {
  // Delete is also offered during an unfinished wire, because DeleteClick then cancels the wire,
  // without a question.
  delete_->setEnabled(Surface().HasSelection() || Surface().DrawingInProgress());
  UpdateClipboardButtons();
}

void TMainForm::DeleteClick() {
  TDigitalDrawing& surface = Surface();
  if (surface.HasSelection()) {
    const QString question =
        surface.Handles.IsSingle()
            ? tr("Are you sure you want to delete this object?")
            : tr("Are you sure you want to delete all of the selected objects?");
    if (Ask(TMessageKind::Information, question, QMessageBox::Yes | QMessageBox::No) !=
        QMessageBox::Yes) {
      return;
    }
    // The memory contents window lets go of a memory that is deleted in any case (ObjectDeleting).
    if (dynamic_cast<TMacro*>(SelectedObject()) != nullptr) memoryEditor_->Release();
    surface.DeleteSelection();
    // Collected after the deletion, so that the history gets no pointers to the deleted devices.
    RebuildHistory();
    SpeedUpdateClick();
  } else if (surface.DrawingInProgress()) {
    CancelWire();
  }
}

void TMainForm::MenuShowGridClick() {
  Surface().Grid().ShowGrid = !Surface().Grid().ShowGrid;
  view_->InvalidateAll();
}

void TMainForm::MenuSnaptoGridClick() {
  // Snapping changes nothing that is drawn, so unlike the grid's visibility it needs no repaint.
  Surface().Grid().SnapToGrid = !Surface().Grid().SnapToGrid;
}

void TMainForm::MenuGridSetupClick() {
  if (gridSetup_->EditGrid(Surface().Grid())) view_->InvalidateAll();
}

void TMainForm::MenuViewClick() {
  // The ticks are read from the grid when the menu opens, as the setup dialog can change the
  // settings too.
  showGrid_->setChecked(Surface().Grid().ShowGrid);
  snapToGrid_->setChecked(Surface().Grid().SnapToGrid);
}

}  // namespace velmora
