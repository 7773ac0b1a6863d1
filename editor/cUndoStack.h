#pragma once

// cUndoStack.h: TUndoStack, the steps an editor can undo and redo.
//
// A step is the whole circuit as the stream writes it, run state and all, with the path of macro
// levels that was shown, taken when an edit has ended: undoing puts back the state before it.
// What changes the circuit without an edit (a run, a press in interaction mode) is taken into
// the state shown before the next edit starts, so that a step holds its edit and nothing else. An
// outline being edited is a step of its own kind: the template of the macro, with the tag each pin
// is linked to. Whole states, rather than recorded changes, cannot drift from what an edit did,
// however it did it. The stack is bounded by a count of steps and by the bytes they take; the
// oldest go first.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace velmora {

struct TEditorState {
  std::string Bytes;        // the root macro, streamed
  std::vector<int> Path;    // the shown level: its position in each level's Devices, from the root
  std::string Description;  // the circuit's display name, which is kept apart from its levels
  std::vector<int> Links;   // an outline: for each pin, the position of its tag in Tags, or -1
  friend bool operator==(const TEditorState&, const TEditorState&) = default;
};

class TUndoStack {
 public:
  static constexpr std::size_t DefaultMaxSteps = 100;
  static constexpr std::size_t DefaultMaxBytes = std::size_t{64} << 20;

  explicit TUndoStack(std::size_t maxSteps = DefaultMaxSteps,
                      std::size_t maxBytes = DefaultMaxBytes);

  // Starts afresh from a state that is also the saved one (a new or loaded circuit).
  void Reset(TEditorState state);
  // Records the state an edit left, under the edit's name ("Move"); anything that could be
  // redone goes. False when the circuit is as it was (the edit changed nothing).
  bool Commit(const std::string& name, TEditorState state);
  // The circuit shown has changed without an edit: the state shown becomes these bytes, keeping
  // its place, its name and its saved mark.
  void Refresh(std::string bytes);

  bool CanUndo() const { return current_ > 0; }
  bool CanRedo() const { return current_ + 1 < steps_.size(); }
  // The names of the edits that Undo and Redo would take back or make again.
  const std::string& UndoName() const;
  const std::string& RedoName() const;
  // Steps back or forward; the state to show. Undoing shows the circuit before the edit at the
  // level where the edit was made.
  TEditorState Undo();
  const TEditorState& Redo();

  // The state shown is the one in the file.
  void MarkSaved() { savedSerial_ = steps_[current_].Serial; }
  bool AtSaved() const { return steps_[current_].Serial == savedSerial_; }
  std::size_t Bytes() const { return bytes_; }

 private:
  // A state of the circuit, the edit that led to it, and a number no other state of this stack
  // has had: the saved state is known by its number, so that a state that has gone (by a new
  // edit after undoing, or over a bound) can never be mistaken for it.
  struct TStep {
    TEditorState State;
    std::string Name;  // empty for the first
    std::uint64_t Serial;
  };
  void Add(std::string name, TEditorState state);
  void Trim();

  std::size_t maxSteps_;
  std::size_t maxBytes_;
  std::vector<TStep> steps_;
  std::size_t current_ = 0;
  std::uint64_t nextSerial_ = 1;
  std::uint64_t savedSerial_ = 0;  // none
  std::size_t bytes_ = 0;
};

}  // namespace velmora
