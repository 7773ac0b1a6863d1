/*
 * Keeps deep copies of what the user cuts or copies and puts fresh clones of them into the level
 * shown. Open macros go through ClipboardMacro and CloneRegion, closed ones through
 * TemplateClipboard and CloneList, and each entry point tests Closed to refuse the wrong kind.
 * Both paths share PasteOffset, which a copy sets back to one step and each successful paste moves
 * on by another. Pasting clones the stored objects again, so the clipboard keeps its own and can
 * be pasted repeatedly. Cuts and pastes end with SetModified and CommitEdit; copies make no edit.
 */
#include "editor/cClipboard.h"

#include "circuit/cNetTidy.h"
#include "circuit/cTagDevice.h"
#include "editor/CDDraw.h"
#include "persistence/cCircuitFile.h"

namespace velmora {

namespace {

constexpr const char* kCopyFailedText = "Unable to copy object to clipboard.";
constexpr TPoint kPasteStep{20, 20};

// CanPaste dereferences ClipboardMacro without a null test, so the clipboard starts out as an
// empty macro rather than as null.
std::unique_ptr<TMacro> EmptyOpenMacro() {
  auto macro = std::make_unique<TMacro>();
  macro->Closed = false;
  return macro;
}

// The members of what the handles hold, one object or a group.
std::vector<TGraphicObject*> SelectedObjects(const TDigitalHandles& handles) {
  // A separate vector outlives the selection: the cuts clear the handles first and then still need
  // the pointers to delete the objects.
  std::vector<TGraphicObject*> objects;
  for (int i = 0; i < handles.SelectionCount(); ++i)
    objects.push_back(handles.SelectedItem(i));
  return objects;
}

}  // namespace

TClipboard::TClipboard(TDigitalDrawing& surface)
    : ClipboardMacro(EmptyOpenMacro()), surface_(surface) {}

void TClipboard::CopyFailed() {
  surface_.Host().ShowMessage(TMessageKind::Information, kCopyFailedText, mbOK);
}

// Callers rely on a true result before they use Handles.Selected(), which gives no object when
// nothing is selected.
bool TClipboard::CanCopy() const {
  if (surface_.Handles.IsGroup()) return true;
  return surface_.HasSingleSelection();
}

// Clones the whole macro first and then removes what CollectOutside reports for r, so the source
// is never altered. A std::exception from the deep copy is shown to the user and becomes a null
// result, which callers must test for.
std::unique_ptr<TMacro> TClipboard::CloneRegion(const TMacro& macro, const TRect& r) {
  std::unique_ptr<TMacro> copy;
  try {
    copy = DeepCopy(macro);
  } catch (const std::exception&) {
    CopyFailed();
    return nullptr;
  }
  // The list only borrows: DeleteItem on the copy disposes of the objects, and an owning list
  // would claim them a second time.
  TGraphicList outside(TListOwnership::Borrowing);
  copy->CollectOutside(r, outside);
  for (int i = 0; i < outside.Count(); ++i)
    copy->DeleteItem(outside.Item(i));
  // Tidying comes last because it has to see the nets as they are after the deletions.
  TidyNets(*copy);
  return copy;
}

bool TClipboard::CopySelection() {
  TMacro& level = *surface_.CurrentMacro;
  if (level.Closed) return false;
  surface_.Host().SetBusy(true);
  // The first paste after a copy lands at 20,20 from the original, the next at 40,40, and so on.
  PasteOffset = kPasteStep;
  bool copied = false;
  if (CanCopy()) {
    const TRect region = surface_.Handles.Selected()->GetBounds();
    if (std::unique_ptr<TMacro> copy = CloneRegion(level, region)) {
      // The old clipboard is replaced only once the clone exists, so a failed copy leaves the
      // earlier content available for pasting.
      ClipboardMacro = std::move(copy);
      copied = true;
      CopyPictureToClipboard(*ClipboardMacro);
    }
    surface_.Host().Invalidate(region, false);
  }
  surface_.Host().SetBusy(false);
  return copied;
}

void TClipboard::CutSelection() {
  TMacro& level = *surface_.CurrentMacro;
  // CopySelection runs last in this test, and a failure there stops the cut before anything is
  // deleted.
  if (level.Closed || !CanCopy() || !CopySelection()) return;
  const std::vector<TGraphicObject*> doomed = SelectedObjects(surface_.Handles);
  // The handles let go before the objects are deleted; otherwise they would hold pointers to
  // objects that are gone.
  surface_.Handles.ClearSelection();
  for (TGraphicObject* object : doomed)
    surface_.DeleteFromLevel(level, object);
  surface_.TidyNets(level);
  surface_.SetModified(true);
  surface_.CommitEdit("Cut");
}

void TClipboard::PasteClipboard() {
  TMacro& level = *surface_.CurrentMacro;
  if (!CanPaste() || level.Closed) return;
  surface_.Host().SetBusy(true);
  std::unique_ptr<TMacro> copy = CloneRegion(*ClipboardMacro, ClipboardMacro->GetBounds());
  if (copy) {
    // Pasted tags belong to no outline pin, so they show no number.
    for (TSerialize* item : *copy->Tags->Items) {
      auto* tag = static_cast<TTagDevice*>(item);
      tag->LinkPin->Unlink();
      tag->SetNumber(-1);
    }
    // PasteMacro empties the macro it is given, which is why it receives the clone and not
    // ClipboardMacro.
    PasteMacro(*copy, PasteOffset, "Paste");
    PasteOffset = {PasteOffset.X + kPasteStep.X, PasteOffset.Y + kPasteStep.Y};
  }
  surface_.Host().SetBusy(false);
}

// Moves the copy into place, notes its objects, hands their ownership to the level and selects
// them, all as one edit.
void TClipboard::PasteMacro(TMacro& copy, TPoint offset, const std::string& editName) {
  TMacro& level = *surface_.CurrentMacro;
  surface_.Handles.ClearSelection();
  copy.Move(static_cast<float>(offset.X), static_cast<float>(offset.Y));
  copy.UpdateVertices();
  TGraphicList pasted(TListOwnership::Borrowing);
  // Collected while the copy still has its objects. The borrowed pointers stay good afterwards,
  // because the transfer moves the owning unique_ptrs and not the objects themselves.
  copy.CollectInside(copy.GetBounds(), pasted);
  // The objects move over into the same lists of the level, in order.
  const std::array<TGraphicList*, 6> from = copy.ListsInPaintOrder();
  // Both arrays come from the same method, so an index names the same kind of list in the copy and
  // in the level.
  const std::array<TGraphicList*, 6> to = level.ListsInPaintOrder();
  for (std::size_t i = 0; i < from.size(); ++i) {
    for (std::unique_ptr<TSerialize>& item : from[i]->Items->TakeAll())
      to[i]->Items->Add(std::move(item));
  }
  // A lone object is selected as itself, so that it counts as a single selection; several are
  // passed as a list standing for a group.
  if (pasted.Count() > 0) surface_.Handles.Select(pasted.Count() == 1 ? pasted.Item(0) : &pasted);
  surface_.SetModified(true);
  surface_.CommitEdit(editName);
}

void TClipboard::CopyPictureToClipboard(const TMacro& macro) {
  const TRect bounds = macro.GetBounds();
  surface_.Host().PutPictureOnClipboard({bounds.Width(), bounds.Height()}, [&](TCanvas& canvas) {
    // Shifts the drawing so that its top left corner falls on the picture's origin: with bounds
    // starting at 120,80, the point 120,80 is painted at 0,0.
    canvas.ViewOrigin = {bounds.Left, bounds.Top};
    macro.Paint(canvas);
  });
}

std::unique_ptr<TGraphicList> TClipboard::CloneList(const TGraphicList& list) {
  // Macro pins are copied as new pins without links; everything else as it is.
  TGraphicList temporary(TListOwnership::Borrowing);
  // Owns the replacement pins until DeepCopy has read them through the borrowing list.
  TGraphicList newPins;
  for (int i = 0; i < list.Count(); ++i) {
    TGraphicObject* item = list.Item(i);
    if (dynamic_cast<TMacroPin*>(item) != nullptr) {
      auto pin = std::make_unique<TMacroPin>();
      const TPointF centre = item->GetCentre();
      pin->Move(centre.X, centre.Y);
      pin->UpdateVertices();
      item = pin.get();
      newPins.Add(std::move(pin));
    }
    temporary.Borrow(item);
  }
  try {
    return DeepCopy(temporary);
  } catch (const std::exception&) {
    CopyFailed();
    return nullptr;
  }
}

bool TClipboard::CopyTemplateSelection() {
  TDigitalHandles& handles = surface_.Handles;
  if (!surface_.CurrentMacro->Closed || handles.SelectionCount() == 0) return false;
  PasteOffset = kPasteStep;
  // Cleared before cloning, so after a failed clone the template clipboard is empty and
  // CanPasteTemplate gives false.
  TemplateClipboard.Clear();
  TGraphicList selection(TListOwnership::Borrowing);
  for (TGraphicObject* object : SelectedObjects(handles))
    selection.Borrow(object);
  std::unique_ptr<TGraphicList> copy = CloneList(selection);
  if (!copy) return false;
  for (std::unique_ptr<TSerialize>& item : copy->Items->TakeAll())
    TemplateClipboard.Items->Add(std::move(item));
  return true;
}

void TClipboard::CutTemplateSelection() {
  TMacro& macro = *surface_.CurrentMacro;
  // As in CutSelection, the copy must succeed before any object is removed.
  if (!macro.Closed || surface_.Handles.SelectionCount() == 0 || !CopyTemplateSelection()) return;
  const std::vector<TGraphicObject*> doomed = SelectedObjects(surface_.Handles);
  surface_.Handles.ClearSelection();
  for (TGraphicObject* object : doomed)
    surface_.DeleteFromLevel(macro, object);
  surface_.SetModified(true);
  surface_.CommitEdit("Cut");
}

void TClipboard::PasteTemplateSelection() {
  TMacro& macro = *surface_.CurrentMacro;
  if (!macro.Closed || !CanPasteTemplate()) return;
  std::unique_ptr<TGraphicList> copy = CloneList(TemplateClipboard);
  if (!copy) return;
  surface_.Handles.ClearSelection();
  copy->Move(static_cast<float>(PasteOffset.X), static_cast<float>(PasteOffset.Y));
  copy->UpdateVertices();
  TGraphicList pasted(TListOwnership::Borrowing);
  for (std::unique_ptr<TSerialize>& item : copy->Items->TakeAll()) {
    // Ownership is released so that the pointer can be retyped; the branches below wrap it in a
    // unique_ptr again at once, a pin for AddPin and anything else for Add.
    auto* object = static_cast<TGraphicObject*>(item.release());
    pasted.Borrow(object);
    if (auto* pin = dynamic_cast<TPin*>(object)) {
      macro.AddPin(std::unique_ptr<TPin>(pin));
    } else {
      macro.Add(std::unique_ptr<TGraphicObject>(object));
    }
  }
  if (pasted.Count() > 0) surface_.Handles.Select(pasted.Count() == 1 ? pasted.Item(0) : &pasted);
  PasteOffset = {PasteOffset.X + kPasteStep.X, PasteOffset.Y + kPasteStep.Y};
  surface_.SetModified(true);
  surface_.CommitEdit("Paste");
}

}  // namespace velmora
