/*
 * Keeps whole editor states in a row, with current_ as the one shown. Undo and redo only move that
 * index, while Commit cuts off what lies after it, appends the new state and trims from the front.
 * names_ is one shorter than states_: names_[i] is the edit that led from state i to state i + 1.
 */
#include "editor/cUndoHistory.h"

#include <cassert>

namespace velmora {

TUndoHistory::TUndoHistory(std::size_t maxSteps, std::size_t maxBytes)
    : maxSteps_(maxSteps), maxBytes_(maxBytes) {
  Reset({});
}

void TUndoHistory::Reset(TEditorState state) {
  bytes_ = state.Bytes.size();
  states_.clear();
  names_.clear();
  states_.push_back(std::move(state));
  current_ = 0;
  saved_ = 0;
}

bool TUndoHistory::Commit(const std::string& name, TEditorState state) {
  // Only a change of the circuit, its name or its outline's links is an edit; moving between
  // levels is not.
  const TEditorState& shown = states_[current_];
  if (state.Bytes == shown.Bytes && state.Description == shown.Description &&
      state.Links == shown.Links)
    return false;
  for (std::size_t i = current_ + 1; i < states_.size(); ++i)
    bytes_ -= states_[i].Bytes.size();
  // With five states and current_ at 1, two states and one name stay; the pushes below make three
  // and two.
  states_.resize(current_ + 1);
  names_.resize(current_);
  if (saved_ && *saved_ > current_) saved_.reset();  // the saved state can no longer come back
  bytes_ += state.Bytes.size();
  states_.push_back(std::move(state));
  names_.push_back(name);
  current_ = states_.size() - 1;
  Trim();
  return true;
}

void TUndoHistory::Trim() {
  // The state shown always stays, however large.
  while (states_.size() > 1 && (states_.size() > maxSteps_ + 1 || bytes_ > maxBytes_)) {
    bytes_ -= states_.front().Bytes.size();
    states_.erase(states_.begin());
    names_.erase(names_.begin());
    --current_;
    // Each removal shifts the indices down: a saved index of 3 becomes 2, while 0 means the saved
    // state itself has gone.
    if (saved_) saved_ = *saved_ == 0 ? std::nullopt : std::optional<std::size_t>(*saved_ - 1);
  }
}

const std::string& TUndoHistory::UndoName() const {
  static const std::string none;
  return CanUndo() ? names_[current_ - 1] : none;
}

const std::string& TUndoHistory::RedoName() const {
  static const std::string none;
  return CanRedo() ? names_[current_] : none;
}

TEditorState TUndoHistory::Undo() {
  assert(CanUndo());
  --current_;
  // The path comes from the later state, so the older circuit is shown at the level recorded with
  // the edit.
  return {states_[current_].Bytes, states_[current_ + 1].Path, states_[current_].Description,
          states_[current_].Links};
}

const TEditorState& TUndoHistory::Redo() {
  assert(CanRedo());
  return states_[++current_];
}

}  // namespace velmora
