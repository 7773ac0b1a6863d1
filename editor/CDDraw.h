#pragma once

// The drawing surface: shows one level of a circuit, turns mouse input into edits by the active
// tool, tidies connections after every edit, and drives the simulation one step at a time.

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "circuit/cMacro.h"
#include "devices/cMessageBox.h"
#include "editor/CDigitalHandle.h"
#include "editor/cClipboard.h"
#include "editor/cSurfaceHost.h"

namespace velmora {

class TDigitalDrawing {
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

  // Tools: at most one is on; with none on, the main window's device tool places devices.
  bool WiringMode = false;
  bool PolygonMode = false;
  bool PolylineMode = false;
  bool SelectMode = false;
  bool InteractMode = false;
  bool ProbeMode = false;

  // Drawing state.
  bool DrawingInProgress = false;
  TPoint AnchorPoint;
  TPoint RubberPoint;
  std::unique_ptr<TWire> WireInProgress;
  std::unique_ptr<TPolygon> PolygonInProgress;
  std::unique_ptr<TPolyline> PolylineInProgress;
  bool BandActive = false;
  TPoint BandAnchor;
  TRect BandRect;
  int ProbeState = psFloating;
  TGraphicObject* ProbedObject = nullptr;
  bool HoverActive = false;

  std::function<void(TMouseButton, TShiftState, int x, int y)> OnObjectSelected;
  std::function<void()> OnObjectDeSelected;
  std::function<void(TGraphicObject* selected)> OnObjectDblClick;
  std::function<void()> OnEndDrawing;
  std::function<void(TMouseButton, TShiftState, int x, int y)> OnMouseDown;
  std::function<void(TMouseButton, TShiftState, int x, int y)> OnMouseUp;
  std::function<void(TShiftState, int x, int y)> OnMouseMove;
  std::function<void()> OnDblClick;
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
  void Clear();
  void SetModified(bool modified);

  // The circuit is shown at the root and FileName is its own file, which a plain Save writes
  // without asking for a path.
  bool HasOwnFile() const { return !FileName.empty() && !FileNameOfLevel && !IsInsideMacro(); }

  void OpenMacroLevel(TMacro& macro);
  void CloseMacroLevel();
  bool IsInsideMacro() const { return !LevelStack.empty(); }

  EvalResult StepCircuit();
  void ResetCircuit() { Root().Reset(); }
  void ShowMessageAt(int x, int y, const std::string& text, bool keepInView, int style);
  void ShowMessageAtSelection(const std::string& text);
  void HideMessage();

  // Places the object with its origin on the snapped point and files it into the shown level.
  TGraphicObject* AddObject(std::unique_ptr<TGraphicObject> object, int x, int y, bool redraw);
  // The traced history devices among the shown level's inputs and outputs.
  std::vector<THistoryDevice*> CollectHistoryDevices() const;

  // Circuit files. Failures to read are shown in a message box and leave the circuit as it was;
  // failures to write throw EFileError for the caller's error report.
  void SaveToFile(const std::filesystem::path& path);
  bool LoadFromFile(const std::filesystem::path& path);
  TMacro* InsertMacroFile(const std::filesystem::path& path, int x, int y, bool select);
  // The template file of a macro's outline; a failure to read is shown and changes nothing.
  void SaveTemplate(const TMacro& macro, const std::filesystem::path& path);
  bool LoadTemplate(TMacro& macro, const std::filesystem::path& path);

  // Tools.
  void SetSelectMode(bool on);
  void SetInteractMode(bool on);
  void SetProbeMode(bool on);
  void SetWiringMode(bool on);
  void SetPolygonMode(bool on);
  void SetPolylineMode(bool on);
  void FinishWireAtPin(TPin& pin);
  void UpdateProbe();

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

  // Deletes an object from its list of the level, forgetting it wherever the surface refers to it.
  void DeleteFromLevel(TMacro& macro, TGraphicObject* object);

  // Connection tidy-up of a level.
  void UpdateWireEnds(TMacro& macro);
  void RemoveDanglingWires(TMacro& macro);
  void RemoveRedundantSolders(TMacro& macro);
  void ResolveTagKinds(TMacro& macro);

 private:
  void SwitchToolsOff(bool keepSelect, bool keepInteract, bool keepProbe, bool keepWiring,
                      bool keepPolygon, bool keepPolyline);
  void CancelDrawing();
  TRect RubberLineRect() const;
  void InvalidateErase(const TRect& r) { host_.Invalidate(r, true); }
  void Invalidate(const TRect& r) { host_.Invalidate(r, false); }
  void ReportFault(const EvalResult& result, bool race);

  bool WiringPress(TPoint previousAnchor);
  bool OutputsConflict(TWire& hit);
  void SplitWireAtPoint(TWire& wire);
  void StartWireAtPin(TPin& pin);
  void ShowConflict(TPoint previousAnchor);
  void AddDrawingPoint();
  void FinishPolygon(bool byDoubleClick);
  void FinishPolyline();
  void StartBand(TPoint p);
  void DrawBand() const;
  void EndBand();
  void SelectHit(TGraphicObject* object);
  void OnHandlesDetach(TGraphicObject* object, int x, int y, bool selectionLost);
  void AfterHandlesGesture();

  TSurfaceHost& host_;
  std::unique_ptr<TMacro> root_;
  bool handlesCaptured_ = false;
};

}  // namespace velmora
