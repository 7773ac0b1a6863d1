#pragma once

// cClipboard.h: TClipboard, cut, copy and paste.
// Cut, copy and paste of a drawing surface: deep copies of circuit regions or of outline objects,
// kept in the surface; a picture of a copied circuit also goes to the system clipboard.

#include <memory>
#include <string>

#include "circuit/cMacro.h"

namespace velmora {

class TDigitalDrawing;

class TClipboard {
 public:
  explicit TClipboard(TDigitalDrawing& surface);

  std::unique_ptr<TMacro> ClipboardMacro;  // the last copied circuit region
  TGraphicList TemplateClipboard;          // the last copied outline objects
  TPoint PasteOffset{20, 20};

  // Circuits (an open level).
  bool CanCopy() const;
  bool CanPaste() const { return !ClipboardMacro->IsEmpty(); }
  bool CopySelection();
  void CutSelection();
  void PasteClipboard();
  // The objects of the open macro, moved by offset, go over into the level shown, selected, as
  // one edit of that name; the macro is left empty.
  void PasteMacro(TMacro& copy, TPoint offset, const std::string& editName);

  // Outlines (a closed macro in the Template Editor).
  bool CanPasteTemplate() const { return TemplateClipboard.Count() > 0; }
  bool CopyTemplateSelection();
  void CutTemplateSelection();
  void PasteTemplateSelection();

  // A deep copy of the macro keeping only what lies inside r, tidied; none after a failure.
  std::unique_ptr<TMacro> CloneRegion(const TMacro& macro, const TRect& r);
  // A deep copy of the objects, each macro pin replaced by a new unlinked one at its centre.
  std::unique_ptr<TGraphicList> CloneList(const TGraphicList& list);
  void CopyPictureToClipboard(const TMacro& macro);

 private:
  void CopyFailed();

  TDigitalDrawing& surface_;
};

}  // namespace velmora
