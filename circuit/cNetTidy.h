#pragma once

// cNetTidy.h: TidyNets and its parts, with TTidyObserver.
// The tidy-up of a level's nets after an edit: a wire left with a loose end goes, a joint left
// with fewer than three wires goes (two wires through it become one), and every tag takes the
// direction of what its net holds.

#include "model/cUtils.h"

namespace velmora {

class TGraphicObject;
class TMacro;

// What the tidy-up tells whoever shows the level.
class TTidyObserver {
 public:
  virtual ~TTidyObserver() = default;
  // The object is about to be deleted from the level.
  virtual void Removing(TGraphicObject& object) = 0;
  // A part of the level changed; erase it first when something left it.
  virtual void Changed(const TRect& r, bool erase) = 0;
};

// Deletes the wires that lack an end, and then those that this left without one.
void RemoveDanglingWires(TMacro& macro, TTidyObserver* observer = nullptr);
// Deletes the joints of fewer than three wires. Two wires through a joint become one, unless
// they both run to one other node: such a loop goes, since a wire never ends twice on a node.
void RemoveRedundantSolders(TMacro& macro, TTidyObserver* observer = nullptr);
// Each tag's direction from the first output, tri-state output or input found on its net, in
// that order of preference; an outline pin linked to the tag takes the same kind.
void ResolveTagKinds(TMacro& macro);
// The three above, in that order.
void TidyNets(TMacro& macro, TTidyObserver* observer = nullptr);

}  // namespace velmora
