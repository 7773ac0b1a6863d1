/*
 * Keeps each state in one step with the name of the edit that led to it and a serial number, so
 * the three go together. current_ marks the step shown; Commit discards the steps after it, adds
 * one and trims the oldest, while Undo and Redo only move current_. bytes_ counts the Bytes
 * strings alone, not names, paths or links.
 */
#include "editor/cUndoStack.h"

#include <cassert>

namespace velmora {

TUndoStack::TUndoStack(std::size_t maxSteps, std::size_t maxBytes)
    : maxSteps_(maxSteps), maxBytes_(maxBytes) {
  Reset({});
}

void TUndoStack::Reset(TEditorState state) {
  steps_.clear();
  bytes_ = 0;
  // Has to come before MarkSaved, which reads the serial of the shown step. nextSerial_ runs on
  // across resets.
  Add({}, std::move(state));
  current_ = 0;
  MarkSaved();
}

bool TUndoStack::Commit(const std::string& name, TEditorState state) {
  // Only a change of the circuit, its name or its outline's links is an edit; moving between
  // levels is not.
  const TEditorState& shown = steps_[current_].State;
  if (state.Bytes == shown.Bytes && state.Description == shown.Description &&
      state.Links == shown.Links)
    return false;
  for (std::size_t i = current_ + 1; i < steps_.size(); ++i)
    bytes_ -= steps_[i].State.Bytes.size();
  steps_.resize(current_ + 1);
  Add(name, std::move(state));
  current_ = steps_.size() - 1;
  Trim();
  return true;
}

void TUndoStack::Refresh(std::string bytes) {
  std::string& shown = steps_[current_].State.Bytes;
  // The old size has to be read before the move below replaces the string.
  bytes_ = bytes_ - shown.size() + bytes.size();
  shown = std::move(bytes);
  Trim();
}

void TUndoStack::Add(std::string name, TEditorState state) {
  bytes_ += state.Bytes.size();
  steps_.push_back({std::move(state), std::move(name), nextSerial_++});
}

void TUndoStack::Trim() {
  // The state shown always stays, however large.
  while (steps_.size() > 1 && (steps_.size() > maxSteps_ + 1 || bytes_ > maxBytes_)) {
    bytes_ -= steps_.front().State.Bytes.size();
    steps_.erase(steps_.begin());
    --current_;
  }
}

const std::string& TUndoStack::UndoName() const {
  static const std::string none;
  return CanUndo() ? steps_[current_].Name : none;
}

const std::string& TUndoStack::RedoName() const {
  static const std::string none;
  // A name sits with the state its edit produced: with step 2 shown, undo reads name 2 and redo
  // name 3.
  return CanRedo() ? steps_[current_ + 1].Name : none;
}

TEditorState TUndoStack::Undo() {
  assert(CanUndo());
  --current_;
  const TEditorState& before = steps_[current_].State;
  return {before.Bytes, steps_[current_ + 1].State.Path, before.Description, before.Links};
}

const TEditorState& TUndoStack::Redo() {
  assert(CanRedo());
  return steps_[++current_].State;
}

}  // namespace velmora
