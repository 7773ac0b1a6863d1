// The drawing surface: the editing operations of the menus.

#include "circuit/cTagDevice.h"
#include "editor/CDDraw.h"

namespace velmora {

// ---------------------------------------------------------------------------------------------
// Editing operations

void TDigitalDrawing::DeleteSelection() {
  TGraphicObject* selected = Handles.Selected();
  if (selected == nullptr) return;
  TBusyCursor busy(host_);
  // Taken now, because the objects are gone by the time the area is repainted.
  const TRect bounds = selected->GetBounds();
  if (Handles.IsGroup()) {
    // The members are copied out first, since clearing the selection empties the list they are
    // read from.
    std::vector<TGraphicObject*> members;
    for (int i = 0; i < Handles.SelectionCount(); ++i)
      members.push_back(Handles.SelectedItem(i));
    Handles.ClearSelection();
    for (TGraphicObject* member : members)
      DeleteFromLevel(*CurrentMacro, member);
  } else {
    Handles.ClearSelection();
    DeleteFromLevel(*CurrentMacro, selected);
  }
  // Tidying comes before the commit, so that one Undo brings back the deleted objects together
  // with the wires and joints tidied away.
  TidyNets(*CurrentMacro);
  SetModified(true);
  CommitEdit("Delete");
  InvalidateErase(bounds);
}

bool TDigitalDrawing::SelectAll() {
  LeaveDrawingTools();
  TGraphicList all(TListOwnership::Borrowing);
  // With nothing to collect, the earlier selection stays as it was.
  if (!CurrentMacro->CollectInside(CurrentMacro->GetBounds(), all)) return false;
  Handles.ClearSelection();
  // A lone object is selected as itself rather than as a group of one, so that HasSingleSelection
  // can recognise it.
  Handles.Select(all.Count() == 1 ? all.Item(0) : &all);
  return true;
}

void TDigitalDrawing::SelectAllTemplate() {
  LeaveDrawingTools();
  // Applies only to a level shown as its outline; the pins and the macro's own items are borrowed
  // into one list, which does not own them.
  if (!CurrentMacro->Closed) return;
  TGraphicList all(TListOwnership::Borrowing);
  for (const TGraphicList* list :
       {CurrentMacro->Pins.get(), static_cast<TGraphicList*>(CurrentMacro)}) {
    for (int i = 0; i < list->Count(); ++i)
      all.Borrow(list->Item(i));
  }
  if (all.Count() > 0) Handles.Select(all.Count() == 1 ? all.Item(0) : &all);
}

void TDigitalDrawing::BringSelectionToFront() {
  RestackSelection(&TGraphicList::BringToFront);
}

void TDigitalDrawing::SendSelectionToBack() {
  RestackSelection(&TGraphicList::SendToBack);
}

void TDigitalDrawing::RestackSelection(void (TGraphicList::*restack)(TGraphicObject*)) {
  // Wires, pins and joints keep their places: their order means nothing on screen.
  for (int i = 0; i < Handles.SelectionCount(); ++i) {
    TGraphicObject* item = Handles.SelectedItem(i);
    if (dynamic_cast<TNetNode*>(item) == nullptr && dynamic_cast<TWire*>(item) == nullptr) {
      (CurrentMacro->*restack)(item);
    }
  }
  if (TGraphicObject* selected = Handles.Selected()) Invalidate(selected->GetBounds());
}

void TDigitalDrawing::UnlinkTags(TMacro& macro) {
  for (TSerialize* item : *macro.Tags->Items) {
    auto& tag = static_cast<TTagDevice&>(*item);
    // The link and the number go together: a tag without an outline pin carries -1.
    tag.LinkPin->Unlink();
    tag.SetNumber(-1);
  }
}

bool TDigitalDrawing::HasSelection() const {
  return Handles.SelectionCount() > 0;
}

bool TDigitalDrawing::HasGroupSelection() const {
  return Handles.IsGroup();
}

bool TDigitalDrawing::HasSingleSelection() const {
  if (!Handles.IsSingle()) return false;
  TGraphicObject* item = Handles.SelectedItem(0);
  // A lone wire or joint does not count here, although HasSelection is true for it.
  return dynamic_cast<TWire*>(item) == nullptr && dynamic_cast<TSolder*>(item) == nullptr;
}

}  // namespace velmora
