#pragma once

// CDDraw.h: TDigitalDrawing, the drawing surface.
// Layer: the editor logic, plain C++ on the circuit files; it reaches its window only through
// TSurfaceHost (cSurfaceHost.h).
//
// The drawing surface TDigitalDrawing: shows one level of a circuit, hands mouse input to the
// tool in force (cTool.h) which turns it into edits, tidies connections after every edit, and
// drives the simulation one step at a time. Its work is split by job over CDDraw.cpp (state,
// levels, painting, objects), CDDrawSimulation, CDDrawFiles, CDDrawUndo, CDDrawTools,
// CDDrawInput and CDDrawEditing; each tool is a unit of its own.

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "circuit/cMacro.h"
#include "circuit/cNetTidy.h"
#include "devices/cMessageBox.h"
#include "editor/CDigitalHandle.h"
#include "editor/cClipboard.h"
#include "editor/cLabelEdit.h"
#include "editor/cSurfaceHost.h"
#include "editor/cTool.h"
#include "editor/cUndoStack.h"

namespace velmora {

class TDigitalDrawing : private TTidyObserver {
 public:
  enum TMessageStyle { msError = 0, msInformation = 1 };
  enum TProbeState { psFloating = 0, psOn = 1, psOff = 2 };

  explicit TDigitalDrawing(TSurfaceHost& host);
  ~TDigitalDrawing();
  TDigitalDrawing(const TDigitalDrawing&) = delete;
  TDigitalDrawing& operator=(const TDigitalDrawing&) = delete;

  TMacro* CurrentMacro;
  std::vector<TMacro*> LevelStack;  // the root first, the parent of CurrentMacro last
  TColor BackgroundColor = clWhite;
  std::string Description;
  std::string FileName;
  // FileName is the file of a macro level saved on its own, not of the whole circuit.
  bool FileNameOfLevel = false;
  bool Modified = false;
  bool OutlineView = false;
  TDigitalHandles Handles;
  TMessageBox MessageBalloon;
  TClipboard Clipboard;
  TUndoStack UndoSteps;
  // A label written in place: a double click on it with the selector starts it.
  TLabelEdit LabelEdit{*this};

  // The tool the mouse works with: one at a time, by construction. The placing tool, in force
  // when no other is, leaves the presses to the main window's device palette.
  TToolKind Tool() const { return tool_->Kind(); }
  bool SelectMode() const { return Tool() == TToolKind::Select; }
  bool InteractMode() const { return Tool() == TToolKind::Interact; }
  bool ProbeMode() const { return Tool() == TToolKind::Probe; }
  bool WiringMode() const { return Tool() == TToolKind::Wiring; }
  bool PolygonMode() const { return Tool() == TToolKind::Polygon; }
  bool PolylineMode() const { return Tool() == TToolKind::Polyline; }

  // What the tool's gesture shows. A wire or shape is being drawn.
  bool DrawingInProgress() const { return tool_->Drawing(); }
  // The pointer rests on something the wiring or interaction tool works on.
  bool HoverActive() const { return tool_->Hovering(); }
  // The selector drags a rubber band.
  bool BandActive() const;
  // The last fixed point of what is being drawn.
  std::optional<TPoint> AnchorPoint() const;
  const TWire* WireInProgress() const;
  // While wiring: the centre of the free pin that a press would catch, marked on the surface.
  std::optional<TPoint> PinMark() const;

  // What the probe reads, and shows by the cursor.
  int ProbeState = psFloating;
  TGraphicObject* ProbedObject = nullptr;
  // Screen pixels per drawing unit, as the view shows the surface.
  double Zoom = 1.0;
  // How the screen shows the circuit: its colour scheme, and marks on the pins that hold no
  // wire. Files, prints and pictures never see either.
  TSchemeKind Scheme = TSchemeKind::Classic;
  bool MarkFreePins = false;
  // What a screen canvas adds to the drawing, from the above and the zoom.
  TScreenOptions ScreenOptions() const;
  // The wiring tool lays each leg of a wire as a horizontal and a vertical run.
  bool RightAngleWiring = false;
  // While wiring at right angles: the legs turn the other way round (vertical first, or back).
  // False when no wire is being drawn at right angles.
  bool FlipWiringCorner();
  // While the circuit runs (the window says when): a left press of the selector on a switch or
  // an interactive input flips it as the hand does when FlipsWithSelector is set, and is taken as
  // a selection otherwise, after OnSelectorOnInteractive has told the window.
  bool Running = false;
  bool FlipsWithSelector = false;
  std::function<void()> OnSelectorOnInteractive;
  // A wiring click caught nothing: why, for the status bar.
  std::function<void(const std::string& reason)> OnWiringMiss;
  // How far from a free pin, in screen pixels, a wiring click or release still catches it.
  static constexpr int kPinCatchPixels = 6;

  std::function<void(TMouseButton, TShiftState, int x, int y)> OnObjectSelected;
  std::function<void()> OnObjectDeSelected;
  std::function<void(TGraphicObject* selected)> OnObjectDblClick;
  std::function<void()> OnEndDrawing;
  std::function<void(TMouseButton, TShiftState, int x, int y)> OnMouseDown;
  std::function<void(TMouseButton, TShiftState, int x, int y)> OnMouseUp;
  std::function<void(TShiftState, int x, int y)> OnMouseMove;
  std::function<void()> OnDblClick;
  // Undo or redo replaced the objects of the circuit: whatever holds one must let go of it.
  std::function<void()> OnCircuitReplaced;
  // An object is about to be deleted from a level: whoever holds on to it, or to what it holds,
  // lets go.
  std::function<void(const TGraphicObject& object)> OnDeleting;

  TMacro& Root() const { return LevelStack.empty() ? *CurrentMacro : *LevelStack.front(); }
  TSurfaceHost& Host() const { return host_; }
  TGrid& Grid() { return Handles.Grid; }
  TPoint Snap(TPoint p) const { return Handles.Grid.SnapPoint(p); }
  // The part of the surface on screen, in surface coordinates.
  TRect VisibleRect() const;

  // Paints the visible part; the canvas covers it (its view origin is the visible part's corner).
  void Paint(TCanvas& canvas);
  // Paints a part of the surface through the canvas, whose view origin is the caller's: the same
  // pixels there as painting the whole surface gives.
  void PaintPart(TCanvas& canvas, const TRect& part);
  // A new, empty circuit: every open level closes and the root is emptied.
  void Clear();
  // A new circuit, untitled, whose root is the one given (a built circuit): as Clear, then that
  // root in place of the empty one, marked modified as it is not saved anywhere.
  void ShowNewCircuit(std::unique_ptr<TMacro> root);
  void SetModified(bool modified);

  // FileName is the whole circuit's own file (not one a level was saved to).
  bool RootHasOwnFile() const { return !FileName.empty() && !FileNameOfLevel; }
  // The circuit is shown at the root and FileName is its own file, which a plain Save writes
  // without asking for a path.
  bool HasOwnFile() const { return RootHasOwnFile() && !IsInsideMacro(); }

  void OpenMacroLevel(TMacro& macro);
  void CloseMacroLevel();
  bool IsInsideMacro() const { return !LevelStack.empty(); }

  EvalResult StepCircuit();
  void ResetCircuit();
  void ShowMessageAt(int x, int y, const std::string& text, bool keepInView, int style);
  void ShowMessageAtSelection(const std::string& text);
  void HideMessage();

  // Places the object with its origin on the snapped point and files it into the shown level;
  // the caller commits the edit it is part of.
  TGraphicObject* AddObject(std::unique_ptr<TGraphicObject> object, int x, int y, bool redraw);
  // The traced history devices among the shown level's inputs and outputs.
  std::vector<THistoryDevice*> CollectHistoryDevices() const;

  // Circuit files. Failures to read are shown in a message box and leave the circuit as it was;
  // failures to write throw EFileError for the caller's error report.
  // Writes the level shown, or with wholeCircuit the root whatever level is shown.
  void SaveToFile(const std::filesystem::path& path, bool wholeCircuit = false);
  bool LoadFromFile(const std::filesystem::path& path);
  TMacro* InsertMacroFile(const std::filesystem::path& path, int x, int y, bool select);
  // The template file of a macro's outline; a failure to read is shown and changes nothing.
  // Loading unlinks every tag of the macro from its pins, which the template replaces.
  void SaveTemplate(const TMacro& macro, const std::filesystem::path& path);
  bool LoadTemplate(TMacro& macro, const std::filesystem::path& path);

  // Undo and redo. An edit ends by committing the circuit it left as one undo step, at
  // once: the surface commits its own gestures and operations, the window the commands it adds
  // and the devices it places.
  // Undo and Redo do nothing while something is being drawn, and false then or at an end.
  void CommitEdit(const std::string& name);
  // Runs a command made of several edits of the surface (a gate replaced by a wider one is a
  // place and a delete) as one undo step, under the command's name.
  void RunAsOneEdit(const std::string& name, const std::function<void()>& edit);
  bool Undo();
  bool Redo();
  // A new or loaded circuit, or an outline about to be edited: the undo steps start again from it.
  void ResetUndo();
  // The circuit has changed without an edit: run, reset, pressed in interaction mode, or given a
  // flag no edit sets.
  void ChangedWithoutEdit() { unrecorded_ = true; }
  // Called before whatever the user does next: a change without an edit becomes part of the
  // state shown, the one the next edit starts from, so that undoing that edit takes back that
  // edit alone and puts the circuit back as it was just before it, run values and all. Nothing
  // is taken while an edit is under way.
  void SyncUndo();
  // The circuit as an undo step records it.
  TEditorState CaptureState() const;
  // The undo steps gained, lost or moved one: what Undo and Redo offer has changed.
  std::function<void()> OnUndoChanged;

  // Tools. Turning a tool on turns every other off, and turning one off leaves the placing tool;
  // the tool left ends its gesture, undoing what it left half done. Turned on again, every tool
  // but the selector starts afresh. The selection belongs to the selector: turning it off, or
  // another tool on, drops the selection.
  void SetTool(TToolKind kind, bool on);
  void SetSelectMode(bool on);
  void SetInteractMode(bool on);
  void SetProbeMode(bool on);
  void SetWiringMode(bool on);
  void SetPolygonMode(bool on);
  void SetPolylineMode(bool on);
  // While wiring: ends the wire in progress on the pin, as one edit.
  void FinishWireAtPin(TPin& pin);
  void UpdateProbe();
  void ShowProbeCursor();

  // Mouse input in surface coordinates; presses inside the handles go to them.
  void MouseDown(TMouseButton button, TShiftState shift, int x, int y);
  void MouseMove(TShiftState shift, int x, int y);
  void MouseUp(TMouseButton button, TShiftState shift, int x, int y);
  void DblClick(int x, int y);

  // Editing.
  void DeleteSelection();
  bool SelectAll();
  void SelectAllTemplate();
  void BringSelectionToFront();
  void SendSelectionToBack();
  bool HasSelection() const;
  bool HasGroupSelection() const;
  bool HasSingleSelection() const;

  // Every tag of the macro loses the outline pin it was linked to, and its number.
  static void UnlinkTags(TMacro& macro);

  // Deletes an object from its list of the level, forgetting it wherever the surface refers to it.
  void DeleteFromLevel(TMacro& macro, TGraphicObject* object);

  // Connection tidy-up of a level: wire ends onto their pins, and the nets as cNetTidy tidies
  // them, forgetting and repainting what goes.
  void UpdateWireEnds(TMacro& macro);
  void TidyNets(TMacro& macro);
  // Joints of the shown level that join only two wires go.
  void RemoveRedundantJoints();

 private:
  // How far outside its bounds an object may paint, in drawing units.
  static constexpr int PaintReach = 2;
  // TTidyObserver
  void Removing(TGraphicObject& object) override;
  void Changed(const TRect& r, bool erase) override;
  // Drops every reference the surface keeps to an object that is going: the probe, the
  // selection.
  void Forget(const TGraphicObject* object);

  // Puts the tool in force. The one it replaces is left, and kept until the next mouse event:
  // it may be the tool whose own event handler is replacing it.
  void UseTool(std::unique_ptr<TTool> tool);
  // Leaves the wiring, polygon or polyline tool, whichever is in force.
  void LeaveDrawingTools();
  void CancelDrawing() { tool_->CancelDrawing(); }
  void InvalidateErase(const TRect& r) { host_.Invalidate(r, true); }
  void Invalidate(const TRect& r) { host_.Invalidate(r, false); }
  void ReportFault(const EvalResult& result, bool race);
  // Draws what the last step changed where the view shows it; what lies outside is painted from
  // the model when it comes into view.
  void PaintStepState();
  void AfterHandlesGesture();
  void RestackSelection(void (TGraphicList::*restack)(TGraphicObject*));
  void RestoreState(const TEditorState& state);
  // A wire or shape is being drawn, the handles are being dragged, or a command of several
  // edits is running: the circuit holds part of an edit.
  bool EditUnderWay() const;
  TEditorState CaptureOutline() const;
  void RestoreOutline(const TEditorState& state);

  TSurfaceHost& host_;
  std::unique_ptr<TMacro> root_;
  std::unique_ptr<TTool> tool_;                    // never none: the placing tool at least
  std::vector<std::unique_ptr<TTool>> leftTools_;  // left since the last mouse event began
  int editGroupDepth_ = 0;   // inside RunAsOneEdit, the edits wait for the whole command
  bool unrecorded_ = false;  // changed without an edit since the undo steps last took the circuit
  bool handlesCaptured_ = false;
  // Pressed by the selector while running, let go at the release.
  TDevice* flipped_ = nullptr;
  // A press of the selector while running: true when it flipped a device.
  bool SelectorFlips(TMouseButton button, int x, int y);
};

}  // namespace velmora
