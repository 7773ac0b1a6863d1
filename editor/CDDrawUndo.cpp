// The drawing surface: undo and redo, by whole states of the circuit.

#include "circuit/cTagDevice.h"
#include "editor/CDDraw.h"
#include "persistence/cCircuitFile.h"

namespace velmora {

TEditorState TDigitalDrawing::CaptureState() const {
  if (OutlineView) return CaptureOutline();
  std::vector<TMacro*> levels = LevelStack;
  levels.push_back(CurrentMacro);
  TEditorState state;
  state.Description = Description;
  for (std::size_t i = 0; i + 1 < levels.size(); ++i)
    state.Path.push_back(levels[i]->Devices->Items->IndexOf(levels[i + 1]));
  // The open levels are written as the closed macros they are at any other level shown, so
  // that a state shows right wherever it is restored.
  for (std::size_t i = 1; i < levels.size(); ++i)
    levels[i]->Closed = true;
  CurrentMacro->Current = false;
  state.Bytes = WriteObjectStream(Root(), TRunState::Kept);
  for (std::size_t i = 1; i < levels.size(); ++i)
    levels[i]->Closed = false;
  CurrentMacro->Current = true;
  return state;
}

// The outline is all that this view edits: the macro stays the one its circuit owns.
TEditorState TDigitalDrawing::CaptureOutline() const {
  const TMacro& macro = *CurrentMacro;
  TEditorState state;
  state.Bytes = WriteTemplate(macro);
  for (int i = 0; i < macro.PinCount(); ++i) {
    const TTagDevice* tag = macro.FindTagOfPin(dynamic_cast<const TMacroPin*>(macro.Pin(i)));
    state.Links.push_back(tag == nullptr ? -1 : macro.Tags->Items->IndexOf(tag));
  }
  return state;
}

void TDigitalDrawing::RestoreOutline(const TEditorState& state) {
  TMacro& macro = *CurrentMacro;
  TTemplate outline = ReadTemplate(state.Bytes);
  UnlinkTags(macro);
  ApplyTemplate(macro, std::move(outline));
  for (int i = 0; i < macro.PinCount() && i < static_cast<int>(state.Links.size()); ++i) {
    const int link = state.Links[static_cast<std::size_t>(i)];
    if (link < 0 || link >= macro.Tags->Count()) continue;
    auto* tag = dynamic_cast<TTagDevice*>(macro.Tags->Item(link));
    auto* pin = dynamic_cast<TMacroPin*>(macro.Pin(i));
    if (tag == nullptr || pin == nullptr) continue;
    TMacroPin::Link(*tag->LinkPin, *pin);
    pin->Kind = tag->Direction;
    tag->SetNumber(i + 1);
  }
  macro.UpdateVertices();
}

void TDigitalDrawing::RestoreState(const TEditorState& state) {
  Handles.ClearSelection();
  HideMessage();
  ProbedObject = nullptr;
  LabelEdit.Reset();
  flipped_ = nullptr;
  tool_->CircuitReplaced();
  if (OutlineView) {
    RestoreOutline(state);
    host_.InvalidateAll();
    if (OnCircuitReplaced) OnCircuitReplaced();
    return;
  }
  LevelStack.clear();
  root_ = ReadObjectStreamOf<TMacro>(state.Bytes, TRunState::Kept);
  Description = state.Description;
  root_->Closed = false;
  root_->Embedded = false;
  CurrentMacro = root_.get();
  for (int index : state.Path) {
    // A level that is not there in this state is not opened.
    if (index < 0 || index >= CurrentMacro->Devices->Count()) break;
    auto* macro = dynamic_cast<TMacro*>(CurrentMacro->Devices->Item(index));
    if (macro == nullptr) break;
    CurrentMacro->Current = false;
    LevelStack.push_back(CurrentMacro);
    CurrentMacro = macro;
    macro->Closed = false;
  }
  CurrentMacro->Current = true;
  host_.InvalidateAll();
  if (OnCircuitReplaced) OnCircuitReplaced();
}

void TDigitalDrawing::ResetUndo() {
  UndoSteps.Reset(CaptureState());
  unrecorded_ = false;
  if (OnUndoChanged) OnUndoChanged();
}

bool TDigitalDrawing::EditUnderWay() const {
  return DrawingInProgress() || editGroupDepth_ > 0 || Handles.Gesturing();
}

void TDigitalDrawing::CommitEdit(const std::string& name) {
  if (DrawingInProgress() || editGroupDepth_ > 0) return;  // the edit goes on
  const bool added = UndoSteps.Commit(name, CaptureState());
  unrecorded_ = false;
  if (added && OnUndoChanged) OnUndoChanged();
}

void TDigitalDrawing::SyncUndo() {
  if (!unrecorded_ || EditUnderWay()) return;
  UndoSteps.Refresh(CaptureState().Bytes);
  unrecorded_ = false;
}

void TDigitalDrawing::RunAsOneEdit(const std::string& name, const std::function<void()>& edit) {
  // Whatever part of the command was done is committed, also when a later part throws.
  struct TGroup {
    TDigitalDrawing& surface;
    const std::string& name;
    ~TGroup() {
      --surface.editGroupDepth_;
      surface.CommitEdit(name);
    }
  };
  ++editGroupDepth_;
  const TGroup group{*this, name};
  edit();
}

bool TDigitalDrawing::Undo() {
  if (DrawingInProgress() || !UndoSteps.CanUndo()) return false;
  SyncUndo();  // what Redo is to give back
  RestoreState(UndoSteps.Undo());
  SetModified(!UndoSteps.AtSaved());
  if (OnUndoChanged) OnUndoChanged();
  return true;
}

bool TDigitalDrawing::Redo() {
  if (DrawingInProgress() || !UndoSteps.CanRedo()) return false;
  SyncUndo();
  RestoreState(UndoSteps.Redo());
  SetModified(!UndoSteps.AtSaved());
  if (OnUndoChanged) OnUndoChanged();
  return true;
}

}  // namespace velmora
