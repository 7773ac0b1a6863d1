/*
 * Keeps the circuit level on view, and the pointers that lead into it, consistent while the
 * surface paints, changes level, or adds and deletes objects. CurrentMacro only points at the
 * level shown, root_ owns the outermost one, and LevelStack remembers the levels to return to. A
 * change of level drops the selection, and a deleted object passes through Forget first, so that
 * the probe, the label editor and the handles let go of it. Painting works from the background up
 * to the tool's marks. Finished gestures of the handles are committed as undo steps, while leaving
 * a macro only flags the circuit as changed.
 */
#include "editor/CDDraw.h"

#include <algorithm>
#include <vector>

#include "circuit/cNetTidy.h"
#include "editor/cPinMarks.h"
#include "editor/cPlacingTool.h"
#include "editor/cWiringTool.h"

namespace velmora {

namespace {

// The closest that grid dots are drawn, in screen pixels.
constexpr double kMinDotPixels = 6;

}  // namespace

// CurrentMacro is declared before root_ and so is initialised first; it stays null until the body
// points it at the new root.
TDigitalDrawing::TDigitalDrawing(TSurfaceHost& host)
    : CurrentMacro(nullptr),
      Handles(host),
      Clipboard(*this),
      host_(host),
      root_(std::make_unique<TMacro>()),
      tool_(std::make_unique<TPlacingTool>(*this)) {
  root_->Closed = false;
  root_->Current = true;
  CurrentMacro = root_.get();
  MessageBalloon.Visible = false;

  // The handler reads tool_ when it is called, so a detached drag goes to whichever tool is in
  // force then.
  Handles.OnDetach = [this](TGraphicObject* object, int x, int y, bool lost) {
    tool_->HandlesDetached(object, x, y, lost);
  };
  Handles.OnItemMoving = Handles.OnItemRotating = [this] { AfterHandlesGesture(); };
  // A gesture of the handles, or a move by the keys, is an edit as soon as it has ended.
  const std::pair<std::function<void()>*, const char*> gestures[] = {
      {&Handles.OnItemMoved, "Move"},
      {&Handles.OnItemSized, "Size"},
      {&Handles.OnItemRotated, "Rotate"}};
  // The name is copied into each handler, which lives on after this loop.
  for (auto [event, name] : gestures) {
    *event = [this, edit = std::string(name)] {
      // This comes before the commit so that whatever it changes belongs to the same undo step.
      AfterHandlesGesture();
      CommitEdit(edit);
    };
  }
  Handles.OnDblClick = [this] {
    TGraphicObject* selected = Handles.Selected();
    if (selected != nullptr && OnObjectDblClick) OnObjectDblClick(selected);
  };
  ResetUndo();
}

TDigitalDrawing::~TDigitalDrawing() {
  // The tools go before the circuit they draw into: the members are destroyed in reverse order.
  Handles.ClearSelection();
}

TRect TDigitalDrawing::VisibleRect() const {
  const TPoint scroll = host_.ScrollPosition();
  const TSize client = host_.ClientSize();
  return {scroll.X, scroll.Y, scroll.X + client.Width, scroll.Y + client.Height};
}

// ---------------------------------------------------------------------------------------------
// Painting

void TDigitalDrawing::Paint(TCanvas& canvas) {
  const TRect visible = VisibleRect();
  canvas.ViewOrigin = {visible.Left, visible.Top};
  PaintPart(canvas, visible);
}

TScreenOptions TDigitalDrawing::ScreenOptions() const {
  TScreenOptions options;
  options.Scheme = SchemeOf(Scheme);
  options.ExactCurves = options.Scheme != nullptr;
  options.MarkFreePins = MarkFreePins;
  options.PixelsPerUnit = Zoom;
  return options;
}

bool TDigitalDrawing::FlipWiringCorner() {
  auto* wiring = dynamic_cast<TWiringTool*>(tool_.get());
  // The tests run left to right: with right-angle wiring off, or another tool in force, nothing is
  // flipped and the result is false.
  return RightAngleWiring && wiring != nullptr && wiring->FlipCorner();
}

void TDigitalDrawing::PaintPart(TCanvas& canvas, const TRect& part) {
  // Objects just outside the part may reach into it with half a pen or a smoothed edge.
  TRect reach = part;
  InflateRectBy(reach, PaintReach);
  canvas.PaintArea = reach;
  canvas.Brush = {BackgroundColor, TBrushStyle::Solid};
  canvas.FillRect(part);

  // Dots closer than a few screen pixels, when zoomed out, are thinned to every second or more.
  int spacing = Grid().DotSpacing();
  // With a spacing of 10 at Zoom 0.25 the dots lie 2.5 pixels apart; doubling gives 5, then 10,
  // and stops at a spacing of 40. A spacing of 0 must skip the loop, as doubling would never raise
  // it.
  while (spacing > 0 && spacing * Zoom < kMinDotPixels)
    spacing *= 2;
  const TColor gridColour = canvas.Screen.Scheme ? canvas.Screen.Scheme->GridDots : clGreen;
  if (Grid().ShowGrid && spacing > 0) {
    // Only the multiples of the spacing that fall inside the part, a row at a time.
    const auto first = [spacing](int from) {
      // Rounds up to a multiple of the spacing: with 10, 23 gives 30 and 20 stays 20. Negative
      // starts become 0, so no dots lie left of or above the origin.
      return std::max(0, (from + spacing - 1) / spacing) * spacing;
    };
    std::vector<TPoint> row;
    for (int y = first(part.Top); y <= part.Bottom; y += spacing) {
      row.clear();
      for (int x = first(part.Left); x <= part.Right; x += spacing)
        row.push_back({x, y});
      canvas.SetPixels(row, gridColour);
    }
  }

  // Closed is borrowed to choose how the level is painted, then put back, because other code such
  // as SelectAllTemplate reads it as the level's real state.
  const bool closed = CurrentMacro->Closed;
  CurrentMacro->Closed = OutlineView;
  CurrentMacro->Paint(canvas);
  CurrentMacro->Closed = closed;
  if (!OutlineView) PaintPinMarks(canvas, *CurrentMacro);
  // What is painted later lies on top: the shape being drawn, the balloon, the handles, then the
  // tool's marks.
  tool_->PaintDrawn(canvas);
  MessageBalloon.Paint(canvas);
  Handles.Paint(canvas);
  tool_->PaintMarks(canvas);
}

// ---------------------------------------------------------------------------------------------
// Surface state

void TDigitalDrawing::Clear() {
  // The tool is left first, so that it takes back a half-drawn wire or shape while the level still
  // exists.
  LeaveDrawingTools();
  Handles.ClearSelection();
  ProbedObject = nullptr;
  LabelEdit.Reset();
  flipped_ = nullptr;
  CurrentMacro->Current = false;
  // Root() looks at the front of LevelStack, so it must be asked before the stack is emptied;
  // afterwards it would return the inner level.
  CurrentMacro = &Root();
  CurrentMacro->Current = true;
  LevelStack.clear();
  CurrentMacro->Clear();
  host_.InvalidateAll();
  SetModified(false);
  FileName.clear();
  FileNameOfLevel = false;
  Description.clear();
  ResetUndo();
}

void TDigitalDrawing::ShowNewCircuit(std::unique_ptr<TMacro> root) {
  Clear();
  root_ = std::move(root);
  root_->Closed = false;
  root_->Current = true;
  root_->Embedded = false;
  CurrentMacro = root_.get();
  host_.InvalidateAll();
  // Clear has already started the undo steps from the empty circuit; starting them again here
  // keeps Undo from going back to it.
  ResetUndo();
  SetModified(true);
}

void TDigitalDrawing::SetModified(bool modified) {
  Modified = modified;
  HideMessage();
}

void TDigitalDrawing::OpenMacroLevel(TMacro& macro) {
  Handles.ClearSelection();
  HideMessage();
  CurrentMacro->Current = false;
  // Opening A from the root and then B from A leaves the stack as root, A, with B in CurrentMacro.
  // The stack owns none of them.
  LevelStack.push_back(CurrentMacro);
  CurrentMacro = &macro;
  macro.Current = true;
  host_.InvalidateAll();
}

void TDigitalDrawing::CloseMacroLevel() {
  LeaveDrawingTools();
  if (LevelStack.empty()) return;
  Handles.ClearSelection();
  HideMessage();
  CurrentMacro->Current = false;
  CurrentMacro = LevelStack.back();
  LevelStack.pop_back();
  CurrentMacro->Current = true;
  host_.InvalidateAll();
  // The outline and pins of the macro just left may have changed.
  UpdateWireEnds(*CurrentMacro);
  RemoveDanglingWires(*CurrentMacro, this);
  RemoveRedundantJoints();
  ChangedWithoutEdit();
}

// ---------------------------------------------------------------------------------------------
// Objects

TGraphicObject* TDigitalDrawing::AddObject(std::unique_ptr<TGraphicObject> object, int x, int y,
                                           bool redraw) {
  const TPoint at = Snap({x, y});
  object->Move(static_cast<float>(at.X), static_cast<float>(at.Y));
  object->UpdateVertices();
  if (dynamic_cast<TInputDevice*>(object.get()) != nullptr) CurrentMacro->Reset();
  // The level takes ownership here and object becomes empty, so the rest uses the returned
  // pointer.
  TGraphicObject* added = CurrentMacro->AddObject(std::move(object));
  if (redraw) Invalidate(added->GetBounds());
  SetModified(true);
  return added;
}

std::vector<THistoryDevice*> TDigitalDrawing::CollectHistoryDevices() const {
  std::vector<THistoryDevice*> traced;
  for (const TGraphicList* list : {CurrentMacro->Inputs.get(), CurrentMacro->Outputs.get()}) {
    for (TSerialize* item : *list->Items) {
      auto* device = dynamic_cast<THistoryDevice*>(item);
      if (device != nullptr && device->Traced) traced.push_back(device);
    }
  }
  return traced;
}

void TDigitalDrawing::DeleteFromLevel(TMacro& macro, TGraphicObject* object) {
  // Listeners hear of the deletion while the object is still whole; only then are the surface's
  // own references dropped and the object deleted.
  if (OnDeleting) OnDeleting(*object);
  Forget(object);
  macro.DeleteItem(object);
}

void TDigitalDrawing::Forget(const TGraphicObject* object) {
  // The probe must not keep reading an object that is gone, nor a pin of one.
  if (ProbedObject == object) ProbedObject = nullptr;
  LabelEdit.Forget(object);
  if (flipped_ == object) flipped_ = nullptr;
  if (auto* device = dynamic_cast<const TDevice*>(object);
      device != nullptr && ProbedObject != nullptr) {
    // The probe may rest on a pin, which goes with its device, so the device's pins are searched
    // too. This needs the device to be still alive.
    if (device->Pins->Items->IndexOf(ProbedObject) >= 0) ProbedObject = nullptr;
  }
  if (Handles.Holds(object)) Handles.ClearSelection();
}

// ---------------------------------------------------------------------------------------------
// Tidy-up

void TDigitalDrawing::UpdateWireEnds(TMacro& macro) {
  if (macro.UpdateWireEnds()) {
    macro.InvalidateMovedWires([this](const TRect& r) { Invalidate(r); });
  }
}

void TDigitalDrawing::TidyNets(TMacro& macro) {
  // The qualified name is needed: inside the class, the member TidyNets hides the free function.
  // Passing this brings its reports back through Removing and Changed.
  velmora::TidyNets(macro, this);
}

void TDigitalDrawing::RemoveRedundantJoints() {
  RemoveRedundantSolders(*CurrentMacro, this);
}

void TDigitalDrawing::Removing(TGraphicObject& object) {
  Forget(&object);
}

void TDigitalDrawing::Changed(const TRect& r, bool erase) {
  host_.Invalidate(r, erase);
}

}  // namespace velmora
