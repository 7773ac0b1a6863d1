/*
 * Brings a level's nets back into order by deleting and joining wires and joints, then deriving
 * tag directions. TidyNets fixes the order: dangling wires go first, since losing one can leave a
 * joint with too few wires, and tags come last because their search runs over the finished nets.
 * Both removal loops share Delete, which reports to the observer, and both scan again from the
 * start after every change.
 */
#include "circuit/cNetTidy.h"

#include <memory>
#include <utility>
#include <vector>

#include "circuit/cMacro.h"
#include "circuit/cTagDevice.h"

namespace velmora {

namespace {

template <class T>
T* ItemOf(const TGraphicList& list, int i) {
  return static_cast<T*>(list.Item(i));
}

// The node at the other end of a wire from node.
const TNetNode* FarEnd(const TWire& wire, const TNetNode* node) {
  return wire.EndA == node ? wire.EndB : wire.EndA;
}

void Changed(TTidyObserver* observer, const TRect& r, bool erase) {
  if (observer != nullptr) observer->Changed(r, erase);
}

// The bounds are read and the observer told while the object is still in the level; callers must
// not use the object afterwards.
void Delete(TMacro& macro, TGraphicObject& object, TTidyObserver* observer) {
  Changed(observer, object.GetBounds(), true);
  if (observer != nullptr) observer->Removing(object);
  macro.DeleteItem(&object);
}

}  // namespace

void RemoveDanglingWires(TMacro& macro, TTidyObserver* observer) {
  for (bool deleted = true; deleted;) {
    deleted = false;
    for (int i = 0; i < macro.Wires->Count(); ++i) {
      auto* wire = ItemOf<TWire>(*macro.Wires, i);
      if (wire->EndCount() == 2) continue;
      Delete(macro, *wire, observer);
      deleted = true;
      break;
    }
  }
}

void RemoveRedundantSolders(TMacro& macro, TTidyObserver* observer) {
  for (bool changed = true; changed;) {
    changed = false;
    for (int i = 0; i < macro.Solders->Count(); ++i) {
      auto* solder = ItemOf<TSolder>(*macro.Solders, i);
      const int count = solder->WireCount();
      if (count >= 3) continue;
      if (count == 2) {
        std::vector<TWire*> two;
        for (TWire* w : {solder->WireA, solder->WireB, solder->WireC}) {
          if (w != nullptr) two.push_back(w);
        }
        // The first test catches a single wire with both ends on this joint: it fills two of the
        // three slots, so count is 2 with one wire behind it, which must be deleted only once.
        if (two[0] == two[1] || FarEnd(*two[0], solder) == FarEnd(*two[1], solder)) {
          // Two wires that run from this joint to one other node close a loop; joining them
          // would make a wire that ends twice on that node, so the loop goes instead.
          Delete(macro, *two[0], observer);
          if (two[1] != two[0]) Delete(macro, *two[1], observer);
        } else {
          // The old wires are what Join works from, so they stay until the new one is filed.
          auto joined = std::make_unique<TWire>();
          joined->Join(*two[0], *two[1]);
          Changed(observer, joined->GetBounds(), false);
          macro.AddObject(std::move(joined));
          for (TWire* w : two)
            Delete(macro, *w, observer);
        }
      }
      Delete(macro, *solder, observer);
      // A joint with one wire leaves that wire with a loose end, and its removal can bring a
      // neighbouring joint from three wires to two, which the restarted scan picks up.
      if (count < 2) RemoveDanglingWires(macro, observer);
      changed = true;
      break;
    }
  }
}

void ResolveTagKinds(TMacro& macro) {
  static constexpr std::pair<std::int32_t, std::int32_t> kSearch[] = {
      {pkOutput, TTagDevice::tdOutput},
      {pkTriState, TTagDevice::tdTriState},
      {pkInput, TTagDevice::tdInput}};
  for (int i = 0; i < macro.Tags->Count(); ++i) {
    auto* tag = ItemOf<TTagDevice>(*macro.Tags, i);
    tag->Direction = TTagDevice::tdNone;
    if (tag->GetPin()->HasWire()) {
      for (auto [kind, direction] : kSearch) {
        // Each kind needs a fresh search, so marks left by the previous one are wiped first.
        macro.ClearVisited();
        if (tag->FindPinOfKind(kind) != nullptr) {
          tag->Direction = direction;
          break;
        }
      }
    }
    // The direction is stored directly as a pin kind, so the two sets of constants must agree. A
    // tag without a wire passes on tdNone.
    if (tag->LinkPin->Partner != nullptr) tag->LinkPin->Partner->Kind = tag->Direction;
  }
}

void TidyNets(TMacro& macro, TTidyObserver* observer) {
  RemoveDanglingWires(macro, observer);
  RemoveRedundantSolders(macro, observer);
  ResolveTagKinds(macro);
}

}  // namespace velmora
