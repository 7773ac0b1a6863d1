#pragma once

// The main window's way to the tool windows: the Logic History, the Template Editor and the
// datasheet viewer. Each is a function that the window fills in when it is made; a command that
// only opens a window not made (as in tests that leave one out) is disabled.

#include <functional>
#include <string>
#include <vector>

namespace velmora {

class TGraphicObject;
class THistoryDevice;
class TMacro;
class TTagDevice;

struct TToolWindows {
  // The Logic History takes the traced devices of the level shown and starts its records afresh.
  std::function<void(const std::vector<THistoryDevice*>& traced)> RebuildHistory;
  // After each tick and each step: the Logic History draws the new samples and counts a cycle.
  std::function<void()> HistoryStepped;
  // An object is about to be destroyed: no tool window may keep it.
  std::function<void(const TGraphicObject& object)> Forget;
  // The Template Editor edits the outline of the level shown, with the tag selected on it (or
  // none); true when it changed the circuit.
  std::function<bool(TMacro& level, TTagDevice* tag)> EditTemplate;
  // Opens a macro's datasheet.
  std::function<void(const std::string& reference, const std::string& contextId)> ViewDatasheet;
};

}  // namespace velmora
