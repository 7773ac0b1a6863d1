#include "editor/CDDraw.h"

#include <algorithm>

#include "circuit/cTagDevice.h"
#include "persistence/cCircuitFile.h"

namespace velmora {

namespace {

constexpr const char* kBusContentionText = "Bus contention, process halted";
constexpr const char* kRaceConditionText = "Race condition, process halted";
constexpr const char* kBusContentionAboveText = "Bus contention at higher level";
constexpr const char* kRaceConditionAboveText = "Race condition at higher level";
constexpr const char* kTwoOutputsText = "Unable to connect two outputs";
// A press this close to a polygon's first point, on both axes, closes it.
constexpr int kCloseDistance = 4;

TPoint Rounded(TPointF p) {
  return {RoundToInt(p.X), RoundToInt(p.Y)};
}

// The probe's cursor for its state: floating, on or off.
int ProbeCursor(int state) {
  static constexpr int kCursors[] = {crProbeFloat, crProbeOn, crProbeOff};
  return kCursors[state];
}

// Shows the busy cursor for as long as it lives.
class TBusy {
 public:
  explicit TBusy(TSurfaceHost& host) : host_(host) { host_.SetBusy(true); }
  ~TBusy() { host_.SetBusy(false); }
  TBusy(const TBusy&) = delete;
  TBusy& operator=(const TBusy&) = delete;

 private:
  TSurfaceHost& host_;
};

template <class T>
T* ItemOf(const TGraphicList& list, int i) {
  return static_cast<T*>(list.Item(i));
}

// The node at the other end of a wire from node.
const TNetNode* FarEnd(const TWire& wire, const TNetNode* node) {
  return wire.EndA == node ? wire.EndB : wire.EndA;
}

}  // namespace

TDigitalDrawing::TDigitalDrawing(TSurfaceHost& host)
    : CurrentMacro(nullptr),
      Handles(host),
      Clipboard(*this),
      host_(host),
      root_(std::make_unique<TMacro>()) {
  root_->Closed = false;
  root_->Current = true;
  CurrentMacro = root_.get();
  MessageBalloon.Visible = false;

  Handles.OnDetach = [this](TGraphicObject* object, int x, int y, bool lost) {
    OnHandlesDetach(object, x, y, lost);
  };
  Handles.OnItemMoving = Handles.OnItemMoved = Handles.OnItemRotating = Handles.OnItemRotated =
      Handles.OnItemSized = [this] { AfterHandlesGesture(); };
  Handles.OnDblClick = [this] {
    TGraphicObject* selected = Handles.Selected();
    if (selected != nullptr && OnObjectDblClick) OnObjectDblClick(selected);
  };
}

TDigitalDrawing::~TDigitalDrawing() {
  WireInProgress.reset();
  PolygonInProgress.reset();
  PolylineInProgress.reset();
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
  canvas.Brush = {BackgroundColor, TBrushStyle::Solid};
  canvas.FillRect(visible);

  const int spacing = Grid().DotSpacing();
  if (Grid().ShowGrid && spacing > 0) {
    // Only the multiples of the spacing that fall inside the visible part.
    const auto first = [spacing](int from) {
      return std::max(0, (from + spacing - 1) / spacing) * spacing;
    };
    for (int x = first(visible.Left); x <= visible.Right; x += spacing) {
      for (int y = first(visible.Top); y <= visible.Bottom; y += spacing) {
        canvas.SetPixel(x, y, clGreen);
      }
    }
  }

  const bool closed = CurrentMacro->Closed;
  CurrentMacro->Closed = OutlineView;
  CurrentMacro->Paint(canvas);
  CurrentMacro->Closed = closed;
  if (WireInProgress) WireInProgress->Paint(canvas);
  if (PolygonInProgress) PolygonInProgress->Paint(canvas);
  if (PolylineInProgress) PolylineInProgress->Paint(canvas);
  MessageBalloon.Paint(canvas);
  Handles.Paint(canvas);
  // Shown by drawing it directly too; a full repaint must not lose it.
  if (BandActive) canvas.DrawFocusRect(BandRect);

  if (DrawingInProgress) {
    TPenBrushKeeper keep(canvas);
    canvas.Pen = TPen{};
    canvas.MoveTo(AnchorPoint.X, AnchorPoint.Y);
    canvas.LineTo(RubberPoint.X, RubberPoint.Y);
  }
}

TRect TDigitalDrawing::RubberLineRect() const {
  TRect r = RectFromPoints(AnchorPoint, RubberPoint);
  InflateRectBy(r, TPen{}.Width);
  return r;
}

// ---------------------------------------------------------------------------------------------
// Surface state

void TDigitalDrawing::Clear() {
  Handles.ClearSelection();
  ProbedObject = nullptr;
  CurrentMacro->Clear();
  host_.InvalidateAll();
  SetModified(false);
  FileName.clear();
  FileNameOfLevel = false;
  Description.clear();
}

void TDigitalDrawing::SetModified(bool modified) {
  Modified = modified;
  HideMessage();
}

void TDigitalDrawing::OpenMacroLevel(TMacro& macro) {
  Handles.ClearSelection();
  HideMessage();
  CurrentMacro->Current = false;
  LevelStack.push_back(CurrentMacro);
  CurrentMacro = &macro;
  macro.Current = true;
  host_.InvalidateAll();
}

void TDigitalDrawing::CloseMacroLevel() {
  SetWiringMode(false);
  SetPolygonMode(false);
  SetPolylineMode(false);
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
  RemoveDanglingWires(*CurrentMacro);
  RemoveRedundantSolders(*CurrentMacro);
}

// ---------------------------------------------------------------------------------------------
// Simulation

EvalResult TDigitalDrawing::StepCircuit() {
  const EvalResult result = Root().Step();
  if (result.BusContention) ReportFault(result, false);
  if (result.RaceCondition) ReportFault(result, true);
  if (!result.BusContention && !result.RaceCondition) {
    host_.DrawDirect([this](TCanvas& canvas) { CurrentMacro->PaintState(canvas); });
    if (MessageBalloon.Visible) Invalidate(MessageBalloon.GetBounds());
  }
  UpdateProbe();
  return result;
}

void TDigitalDrawing::ReportFault(const EvalResult& result, bool race) {
  host_.DrawDirect([this](TCanvas& canvas) { CurrentMacro->PaintState(canvas); });
  ResetCircuit();
  if (result.Source != nullptr) {
    const TPoint centre = Rounded(result.Source->GetCentre());
    ShowMessageAt(centre.X, centre.Y, race ? kRaceConditionText : kBusContentionText, true,
                  msError);
  } else {
    // Above the level shown; or, at the root, somewhere no device of it can be named.
    const TRect visible = VisibleRect();
    const char* text = IsInsideMacro() ? (race ? kRaceConditionAboveText : kBusContentionAboveText)
                                       : (race ? kRaceConditionText : kBusContentionText);
    ShowMessageAt(visible.Left + (visible.Right - visible.Left) / 2,
                  visible.Top + (visible.Bottom - visible.Top) / 2, text, false, msError);
  }
}

void TDigitalDrawing::ShowMessageAt(int x, int y, const std::string& text, bool keepInView,
                                    int style) {
  MessageBalloon.Visible = true;
  MessageBalloon.SetOrientation(4);
  MessageBalloon.MoveAnchorTo({x, y});
  if (style == msError) {
    MessageBalloon.SetFontStyle(TMessageBox::Bold | TMessageBox::Italic);
    MessageBalloon.SetTextColor(clRed);
  } else if (style == msInformation) {
    MessageBalloon.SetFontStyle(0);
    MessageBalloon.SetTextColor(clGreen);
  }
  MessageBalloon.SetText(text);
  if (keepInView) {
    const TPoint scroll = host_.ScrollPosition();
    const TSize client = host_.ClientSize();
    MessageBalloon.PointTowards(client.Width, client.Height, {x - scroll.X, y - scroll.Y});
  }
  Invalidate(MessageBalloon.GetBounds());
}

void TDigitalDrawing::ShowMessageAtSelection(const std::string& text) {
  TGraphicObject* selected = Handles.Selected();
  if (selected == nullptr) return;
  const TPoint centre = Rounded(selected->GetCentre());
  ShowMessageAt(centre.X, centre.Y, text, true, msInformation);
}

void TDigitalDrawing::HideMessage() {
  if (!MessageBalloon.Visible) return;
  MessageBalloon.Visible = false;
  InvalidateErase(MessageBalloon.GetBounds());
}

void TDigitalDrawing::UpdateProbe() {
  if (!ProbeMode) return;
  if (auto* wire = dynamic_cast<TWire*>(ProbedObject)) {
    if (wire->Value > 0) ProbeState = psOn;
    if (wire->Value == 0) ProbeState = psOff;
  } else if (auto* pin = dynamic_cast<TPin*>(ProbedObject)) {
    if (pin->Value > 0) ProbeState = psOn;
    if (pin->Value == 0) ProbeState = psOff;
  } else {
    ProbeState = psFloating;
  }
  host_.SetCursor(ProbeCursor(ProbeState));
}

// ---------------------------------------------------------------------------------------------
// Objects

TGraphicObject* TDigitalDrawing::AddObject(std::unique_ptr<TGraphicObject> object, int x, int y,
                                           bool redraw) {
  const TPoint at = Snap({x, y});
  object->Move(static_cast<float>(at.X), static_cast<float>(at.Y));
  object->UpdateVertices();
  if (dynamic_cast<TInputDevice*>(object.get()) != nullptr) CurrentMacro->Reset();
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
  if (OnDeleting) OnDeleting(*object);
  // The probe must not keep reading an object that is gone, nor a pin of one.
  if (ProbedObject == object) ProbedObject = nullptr;
  if (auto* device = dynamic_cast<TDevice*>(object); device != nullptr && ProbedObject != nullptr) {
    if (device->Pins->Items->IndexOf(ProbedObject) >= 0) ProbedObject = nullptr;
  }
  macro.DeleteItem(object);
}

// ---------------------------------------------------------------------------------------------
// Files

void TDigitalDrawing::SaveToFile(const std::filesystem::path& path) {
  CancelDrawing();
  TBusy busy(host_);
  WriteFileAtomically(path, WriteCircuit(*CurrentMacro, Description));
  FileName = path.string();
  FileNameOfLevel = IsInsideMacro();
  SetModified(false);
}

namespace {

// Shows why a circuit or template file could not be read.
void ShowReadFailure(TSurfaceHost& host, const std::exception_ptr& failure,
                     const char* notThisKindMessage) {
  try {
    std::rethrow_exception(failure);
  } catch (const ELaterVersion&) {
    host.ShowMessage(TMessageKind::Information, kLaterVersionMessage, mbOK);
  } catch (const EInvalidFileType&) {
    host.ShowMessage(TMessageKind::Error, notThisKindMessage, mbOK);
  } catch (const EFileError& e) {
    host.ShowMessage(TMessageKind::Error, e.what(), mbOK);
  } catch (const std::exception& e) {
    host.ShowMessage(TMessageKind::Error, ReadErrorMessage(e.what()), mbOK);
  } catch (...) {
    host.ShowMessage(TMessageKind::Error, kReadErrorMessage, mbOK);
  }
}

}  // namespace

bool TDigitalDrawing::LoadFromFile(const std::filesystem::path& path) {
  CancelDrawing();
  Handles.ClearSelection();
  TBusy busy(host_);
  HideMessage();
  TCircuitFile file;
  try {
    const std::string bytes = ReadFileBytes(path);
    ReadCircuitSummary(bytes);  // refuses another file type or a later version first
    host_.ShowFileStatus("Reading " + path.filename().string() + ", please wait...");
    file = ReadCircuit(bytes, [this](int percent) { host_.FileProgress(percent); });
  } catch (...) {
    host_.HideFileStatus();
    ShowReadFailure(host_, std::current_exception(), kNotACircuitFileMessage);
    return false;
  }
  host_.HideFileStatus();

  SetWiringMode(false);
  SetPolygonMode(false);
  SetPolylineMode(false);
  ProbedObject = nullptr;
  LevelStack.clear();
  root_ = std::move(file.Macro);
  root_->Closed = false;
  root_->Current = true;
  root_->Embedded = false;
  CurrentMacro = root_.get();
  FileName = path.string();
  FileNameOfLevel = false;
  Description = file.Summary.DisplayName;
  host_.InvalidateAll();
  SetModified(false);
  return true;
}

TMacro* TDigitalDrawing::InsertMacroFile(const std::filesystem::path& path, int x, int y,
                                         bool select) {
  CancelDrawing();
  std::unique_ptr<TMacro> macro;
  {
    TBusy busy(host_);
    try {
      macro = ReadCircuit(ReadFileBytes(path)).Macro;
    } catch (...) {
      ShowReadFailure(host_, std::current_exception(), kNotACircuitFileMessage);
      return nullptr;
    }
  }
  PlaceInsertedMacro(*macro, {x, y}, [this](TPoint p) { return Snap(p); });
  TMacro* inserted = macro.get();
  if (select) {
    Handles.ClearSelection();
    Invalidate(inserted->GetBounds());
  }
  CurrentMacro->Devices->Add(std::move(macro));
  if (select) Handles.Select(inserted);
  ResetCircuit();
  SetModified(true);
  return inserted;
}

void TDigitalDrawing::SaveTemplate(const TMacro& macro, const std::filesystem::path& path) {
  WriteFileAtomically(path, WriteTemplate(macro));
}

bool TDigitalDrawing::LoadTemplate(TMacro& macro, const std::filesystem::path& path) {
  try {
    ApplyTemplate(macro, ReadTemplate(ReadFileBytes(path)));
    return true;
  } catch (...) {
    ShowReadFailure(host_, std::current_exception(), kNotATemplateFileMessage);
    return false;
  }
}

// ---------------------------------------------------------------------------------------------
// Tools

void TDigitalDrawing::SwitchToolsOff(bool keepSelect, bool keepInteract, bool keepProbe,
                                     bool keepWiring, bool keepPolygon, bool keepPolyline) {
  if (!keepSelect) SetSelectMode(false);
  if (!keepInteract) SetInteractMode(false);
  if (!keepProbe) SetProbeMode(false);
  if (!keepWiring) SetWiringMode(false);
  if (!keepPolygon) SetPolygonMode(false);
  if (!keepPolyline) SetPolylineMode(false);
}

void TDigitalDrawing::SetSelectMode(bool on) {
  host_.SetCursor(crDefault);
  SelectMode = on;
  if (!on) {
    Handles.ClearSelection();
  } else {
    SwitchToolsOff(true, false, false, false, false, false);
  }
}

void TDigitalDrawing::SetInteractMode(bool on) {
  InteractMode = on;
  host_.SetCursor(crDefault);
  if (on) SwitchToolsOff(false, true, false, false, false, false);
}

void TDigitalDrawing::SetProbeMode(bool on) {
  ProbeMode = on;
  ProbeState = psFloating;
  ProbedObject = nullptr;
  host_.SetCursor(crDefault);
  if (on) SwitchToolsOff(false, false, true, false, false, false);
}

void TDigitalDrawing::SetWiringMode(bool on) {
  WiringMode = on;
  host_.SetCursor(crDefault);
  if (WireInProgress) CancelDrawing();
  if (on) {
    SwitchToolsOff(false, false, false, true, false, false);
    host_.SetCursor(crWireDefault);
  }
}

void TDigitalDrawing::SetPolygonMode(bool on) {
  host_.SetCursor(crDefault);
  PolygonMode = on;
  if (PolygonInProgress) CancelDrawing();
  if (on) SwitchToolsOff(false, false, false, false, true, false);
}

void TDigitalDrawing::SetPolylineMode(bool on) {
  host_.SetCursor(crDefault);
  PolylineMode = on;
  if (PolylineInProgress) CancelDrawing();
  if (on) SwitchToolsOff(false, false, false, false, false, true);
}

void TDigitalDrawing::CancelDrawing() {
  TSegment* drawn = WireInProgress      ? static_cast<TSegment*>(WireInProgress.get())
                    : PolygonInProgress ? static_cast<TSegment*>(PolygonInProgress.get())
                                        : static_cast<TSegment*>(PolylineInProgress.get());
  if (drawn == nullptr) return;
  const bool wasWire = WireInProgress != nullptr;
  DrawingInProgress = false;
  drawn->AddPoint(AnchorPoint);
  const TRect bounds = drawn->GetBounds();
  WireInProgress.reset();
  PolygonInProgress.reset();
  PolylineInProgress.reset();
  InvalidateErase(bounds);
  Invalidate(RubberLineRect());
  // A wire started on another wire made a joint that now joins only two.
  if (wasWire) RemoveRedundantSolders(*CurrentMacro);
}

// ---------------------------------------------------------------------------------------------
// Mouse

void TDigitalDrawing::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  if (Handles.Contains({x, y})) {
    handlesCaptured_ = true;
    Handles.MouseDown(button, shift, x - Handles.Bounds.Left, y - Handles.Bounds.Top);
    return;
  }
  if (OnMouseDown) OnMouseDown(button, shift, x, y);
  HideMessage();
  const bool left = button == TMouseButton::Left;
  const TPoint previousAnchor = AnchorPoint;
  if (left) {
    AnchorPoint = Snap({x, y});
    if (!DrawingInProgress) RubberPoint = AnchorPoint;
  }
  ProbeState = psFloating;
  ProbedObject = nullptr;

  bool conflict = false;
  const bool hit = CurrentMacro->HitTest(x, y);
  TGraphicObject* hitItem = hit ? CurrentMacro->HitItem : nullptr;
  if (!hit) {
    Handles.ClearSelection();
  } else if (WiringMode && left) {
    conflict = WiringPress(previousAnchor);
  }

  if (left) {
    if (InteractMode) {
      if (auto* device = dynamic_cast<TDevice*>(hitItem);
          device != nullptr && device->Interactive) {
        device->Press();
        Invalidate(device->GetBounds());
        SetModified(true);
      }
    }
    if (ProbeMode) {
      ProbedObject = CurrentMacro->HitPin != nullptr && hit     ? CurrentMacro->HitPin
                     : dynamic_cast<TWire*>(hitItem) != nullptr ? hitItem
                                                                : nullptr;
      UpdateProbe();
    }
    if (PolygonMode && !DrawingInProgress) {
      PolygonInProgress = std::make_unique<TPolygon>();
      PolygonInProgress->Unfinished = true;
      DrawingInProgress = true;
      AnchorPoint = Snap({x, y});
      SetModified(true);
    }
    if (PolylineMode && !DrawingInProgress) {
      PolylineInProgress = std::make_unique<TPolyline>();
      DrawingInProgress = true;
      AnchorPoint = Snap({x, y});
      SetModified(true);
    }
    if (DrawingInProgress && !conflict) AddDrawingPoint();
  }

  if (SelectMode) {
    if (hitItem != nullptr) {
      SelectHit(hitItem);
      if (OnObjectSelected) OnObjectSelected(button, shift, x, y);
    } else if (left) {
      Handles.ClearSelection();
      StartBand(Snap({x, y}));
    }
  }
}

void TDigitalDrawing::AddDrawingPoint() {
  if (WiringMode && WireInProgress) {
    WireInProgress->AddPoint(AnchorPoint);
    Invalidate(WireInProgress->GetBounds());
  } else if (PolygonMode && PolygonInProgress) {
    const TPoint first = PolygonInProgress->FirstVertex();
    const TRect near{first.X - kCloseDistance, first.Y - kCloseDistance, first.X + kCloseDistance,
                     first.Y + kCloseDistance};
    if (PolygonInProgress->PointCount() >= 1 && PointStrictlyInRect(near, AnchorPoint)) {
      FinishPolygon(false);
    } else {
      PolygonInProgress->AddPoint(AnchorPoint);
    }
  } else if (PolylineMode && PolylineInProgress) {
    PolylineInProgress->AddPoint(AnchorPoint);
  }
  SetModified(true);
}

void TDigitalDrawing::MouseMove(TShiftState shift, int x, int y) {
  if (handlesCaptured_ || Handles.Contains({x, y})) {
    Handles.MouseMove(shift, x - Handles.Bounds.Left, y - Handles.Bounds.Top);
    return;
  }
  if (InteractMode) host_.SetCursor(crHand);
  if (ProbeMode) {
    host_.SetCursor(ProbeCursor(ProbeState));
  }
  if (WiringMode) {
    HoverActive = false;
    if (CurrentMacro->HitTest(x, y)) {
      HoverActive = dynamic_cast<TWire*>(CurrentMacro->HitItem) != nullptr;
      if (CurrentMacro->HitPin != nullptr) HoverActive = !CurrentMacro->HitPin->HasWire();
    }
    host_.SetCursor(HoverActive         ? crWireConnect
                    : DrawingInProgress ? crWireIsWiring
                                        : crWireDefault);
  } else if (InteractMode) {
    HoverActive = false;
    if (CurrentMacro->HitTest(x, y)) {
      auto* device = dynamic_cast<TDevice*>(CurrentMacro->HitItem);
      HoverActive = device != nullptr && device->Interactive;
    }
  }
  if (DrawingInProgress) {
    Invalidate(RubberLineRect());
    RubberPoint = Snap({x, y});
    Invalidate(RubberLineRect());
    SetModified(true);
  }
  if (BandActive) {
    DrawBand();
    BandRect = RectFromPoints(BandAnchor, Snap({x, y}));
    DrawBand();
  }
  if (OnMouseMove) OnMouseMove(shift, x, y);
}

void TDigitalDrawing::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  if (handlesCaptured_) {
    handlesCaptured_ = false;
    Handles.MouseUp(button, shift, x - Handles.Bounds.Left, y - Handles.Bounds.Top);
    return;
  }
  if (OnMouseUp) OnMouseUp(button, shift, x, y);
  if (BandActive) {
    EndBand();
    if (OnObjectSelected) OnObjectSelected(button, shift, x, y);
  }
  if (InteractMode) {
    auto* device = dynamic_cast<TDevice*>(CurrentMacro->HitItem);
    if (device != nullptr && device->Interactive) {
      device->Release();
      Invalidate(device->GetBounds());
    }
  }
}

void TDigitalDrawing::DblClick(int x, int y) {
  if (Handles.Contains({x, y})) {
    Handles.DblClick();
    return;
  }
  if (DrawingInProgress) {
    if (PolygonInProgress) FinishPolygon(true);
    if (PolylineInProgress) FinishPolyline();
  }
  if (OnDblClick) OnDblClick();
}

void TDigitalDrawing::StartBand(TPoint p) {
  BandActive = true;
  BandAnchor = p;
  BandRect = {p.X, p.Y, p.X, p.Y};
  DrawBand();
}

void TDigitalDrawing::DrawBand() const {
  host_.DrawDirect([this](TCanvas& canvas) { canvas.DrawFocusRect(BandRect); });
}

void TDigitalDrawing::EndBand() {
  DrawBand();
  BandActive = false;
  TGraphicList found(TListOwnership::Borrowing);
  if (!CurrentMacro->CollectInside(BandRect, found)) return;
  Handles.Select(found.Count() == 1 ? found.Item(0) : &found);
}

void TDigitalDrawing::SelectHit(TGraphicObject* object) {
  Handles.Select(object);
  if (dynamic_cast<TWire*>(object) != nullptr) Handles.SetVertexEditing(true);
}

void TDigitalDrawing::OnHandlesDetach(TGraphicObject* object, int x, int y, bool selectionLost) {
  if (!SelectMode) return;
  if (!selectionLost) {
    SelectHit(object);
  } else if (CurrentMacro->HitTest(x, y)) {
    SelectHit(CurrentMacro->HitItem);
  } else if (OnObjectDeSelected) {
    OnObjectDeSelected();
  }
}

void TDigitalDrawing::AfterHandlesGesture() {
  UpdateWireEnds(*CurrentMacro);
  SetModified(true);
}

// ---------------------------------------------------------------------------------------------
// Wiring

bool TDigitalDrawing::WiringPress(TPoint previousAnchor) {
  TGraphicObject* hit = CurrentMacro->HitItem;
  TPin* pin = CurrentMacro->HitPin;
  if (auto* wire = dynamic_cast<TWire*>(hit)) {
    if (WireInProgress && OutputsConflict(*wire)) {
      ShowConflict(previousAnchor);
      return true;
    }
    SetModified(true);
    SplitWireAtPoint(*wire);
  } else if (pin != nullptr && !pin->HasWire()) {
    if (!WireInProgress) {
      StartWireAtPin(*pin);
      return false;
    }
    CurrentMacro->ClearVisited();
    const bool drivenAlready = WireInProgress->FindPinOfKind(pkOutput) != nullptr;
    WireInProgress->Visited = false;
    if (pin->Kind == pkOutput && drivenAlready) {
      ShowConflict(previousAnchor);
      return true;
    }
    FinishWireAtPin(*pin);
  }
  return false;
}

bool TDigitalDrawing::OutputsConflict(TWire& hit) {
  CurrentMacro->ClearVisited();
  TPin* onHit = hit.FindPinOfKind(pkOutput);
  if (onHit == nullptr) return false;
  CurrentMacro->ClearVisited();
  TPin* onDrawn = WireInProgress->FindPinOfKind(pkOutput);
  WireInProgress->Visited = false;
  return onDrawn != nullptr && onDrawn != onHit;
}

void TDigitalDrawing::ShowConflict(TPoint previousAnchor) {
  ShowMessageAt(AnchorPoint.X, AnchorPoint.Y, kTwoOutputsText, true, msError);
  AnchorPoint = previousAnchor;
  Invalidate(RubberLineRect());
}

void TDigitalDrawing::SplitWireAtPoint(TWire& wire) {
  const TPoint joint = Snap(wire.HitPoint);
  wire.HitPoint = joint;
  AnchorPoint = joint;

  const TRect old = wire.GetBounds();
  auto [first, second] = wire.Split();
  TWire* firstHalf = static_cast<TWire*>(CurrentMacro->AddObject(std::move(first)));
  TWire* secondHalf = static_cast<TWire*>(CurrentMacro->AddObject(std::move(second)));
  DeleteFromLevel(*CurrentMacro, &wire);
  InvalidateErase(old);

  auto* solder =
      static_cast<TSolder*>(AddObject(std::make_unique<TSolder>(), joint.X, joint.Y, true));
  for (TWire* half : {firstHalf, secondHalf}) {
    solder->AttachWire(half);
    half->AttachEnd(solder);
  }

  if (WireInProgress) {
    WireInProgress->AddPoint(joint);
    Invalidate(WireInProgress->GetBounds());
    solder->AttachWire(WireInProgress.get());
    WireInProgress->AttachEnd(solder);
    CurrentMacro->AddObject(std::move(WireInProgress));
    DrawingInProgress = false;
    ResolveTagKinds(*CurrentMacro);
  } else {
    WireInProgress = std::make_unique<TWire>();
    WireInProgress->AttachEnd(solder);
    solder->AttachWire(WireInProgress.get());
    DrawingInProgress = true;
  }
}

void TDigitalDrawing::StartWireAtPin(TPin& pin) {
  WireInProgress = std::make_unique<TWire>();
  WireInProgress->AttachEnd(&pin);
  pin.AttachWire(WireInProgress.get());
  DrawingInProgress = true;
  AnchorPoint = Rounded(pin.GetCentre());
  SetModified(true);
}

void TDigitalDrawing::FinishWireAtPin(TPin& pin) {
  if (!WireInProgress) return;
  WireInProgress->AttachEnd(&pin);
  pin.AttachWire(WireInProgress.get());
  WireInProgress->AddPoint(AnchorPoint);
  TGraphicObject* wire = CurrentMacro->AddObject(std::move(WireInProgress));
  if (CurrentMacro->UpdateWireEnds()) {
    CurrentMacro->InvalidateMovedWires([this](const TRect& r) { Invalidate(r); });
  } else {
    Invalidate(wire->GetBounds());
  }
  DrawingInProgress = false;
  ResolveTagKinds(*CurrentMacro);
  SetModified(true);
}

// ---------------------------------------------------------------------------------------------
// Polygons and polylines

void TDigitalDrawing::FinishPolygon(bool byDoubleClick) {
  std::unique_ptr<TPolygon> polygon = std::move(PolygonInProgress);
  if (byDoubleClick && polygon->PointCount() <= 2) {
    InvalidateErase(polygon->GetBounds());
  } else {
    polygon->Unfinished = false;
    Invalidate(polygon->GetBounds());
    CurrentMacro->Add(std::move(polygon));
  }
  DrawingInProgress = false;
  SetPolygonMode(false);
  if (OnEndDrawing) OnEndDrawing();
}

void TDigitalDrawing::FinishPolyline() {
  Invalidate(PolylineInProgress->GetBounds());
  CurrentMacro->Add(std::move(PolylineInProgress));
  DrawingInProgress = false;
  SetPolylineMode(false);
  if (OnEndDrawing) OnEndDrawing();
}

// ---------------------------------------------------------------------------------------------
// Editing operations

void TDigitalDrawing::DeleteSelection() {
  TGraphicObject* selected = Handles.Selected();
  if (selected == nullptr) return;
  TBusy busy(host_);
  const TRect bounds = selected->GetBounds();
  if (Handles.IsGroup()) {
    std::vector<TGraphicObject*> members;
    for (int i = 0; i < Handles.SelectionCount(); ++i)
      members.push_back(Handles.SelectedItem(i));
    Handles.ClearSelection();
    for (TGraphicObject* member : members)
      DeleteFromLevel(*CurrentMacro, member);
    RemoveDanglingWires(*CurrentMacro);
  } else {
    const bool wire = dynamic_cast<TWire*>(selected) != nullptr;
    Handles.ClearSelection();
    DeleteFromLevel(*CurrentMacro, selected);
    if (!wire) RemoveDanglingWires(*CurrentMacro);
  }
  RemoveRedundantSolders(*CurrentMacro);
  ResolveTagKinds(*CurrentMacro);
  SetModified(true);
  InvalidateErase(bounds);
}

bool TDigitalDrawing::SelectAll() {
  SetWiringMode(false);
  SetPolygonMode(false);
  SetPolylineMode(false);
  TGraphicList all(TListOwnership::Borrowing);
  if (!CurrentMacro->CollectInside(CurrentMacro->GetBounds(), all)) return false;
  Handles.ClearSelection();
  Handles.Select(all.Count() == 1 ? all.Item(0) : &all);
  return true;
}

void TDigitalDrawing::SelectAllTemplate() {
  SetWiringMode(false);
  SetPolygonMode(false);
  SetPolylineMode(false);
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
  for (int i = 0; i < Handles.SelectionCount(); ++i) {
    TGraphicObject* item = Handles.SelectedItem(i);
    if (dynamic_cast<TNetNode*>(item) == nullptr && dynamic_cast<TWire*>(item) == nullptr) {
      CurrentMacro->BringToFront(item);
    }
  }
  if (TGraphicObject* selected = Handles.Selected()) Invalidate(selected->GetBounds());
}

void TDigitalDrawing::SendSelectionToBack() {
  for (int i = 0; i < Handles.SelectionCount(); ++i) {
    TGraphicObject* item = Handles.SelectedItem(i);
    if (dynamic_cast<TNetNode*>(item) == nullptr && dynamic_cast<TWire*>(item) == nullptr) {
      CurrentMacro->SendToBack(item);
    }
  }
  if (TGraphicObject* selected = Handles.Selected()) Invalidate(selected->GetBounds());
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
  return dynamic_cast<TWire*>(item) == nullptr && dynamic_cast<TSolder*>(item) == nullptr;
}

// ---------------------------------------------------------------------------------------------
// Tidy-up

void TDigitalDrawing::UpdateWireEnds(TMacro& macro) {
  if (macro.UpdateWireEnds()) {
    macro.InvalidateMovedWires([this](const TRect& r) { Invalidate(r); });
  }
}

void TDigitalDrawing::RemoveDanglingWires(TMacro& macro) {
  for (bool deleted = true; deleted;) {
    deleted = false;
    for (int i = 0; i < macro.Wires->Count(); ++i) {
      auto* wire = ItemOf<TWire>(*macro.Wires, i);
      if (wire->EndCount() == 2) continue;
      InvalidateErase(wire->GetBounds());
      DeleteFromLevel(macro, wire);
      deleted = true;
      break;
    }
  }
}

void TDigitalDrawing::RemoveRedundantSolders(TMacro& macro) {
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
        if (two[0] == two[1] || FarEnd(*two[0], solder) == FarEnd(*two[1], solder)) {
          // Two wires that run from this joint to one other node close a loop; joining them
          // would make a wire that ends twice on that node, so the loop goes instead.
          InvalidateErase(two[0]->GetBounds());
          DeleteFromLevel(macro, two[0]);
          if (two[1] != two[0]) {
            InvalidateErase(two[1]->GetBounds());
            DeleteFromLevel(macro, two[1]);
          }
        } else {
          auto joined = std::make_unique<TWire>();
          joined->Join(*two[0], *two[1]);
          Invalidate(joined->GetBounds());
          macro.AddObject(std::move(joined));
          for (TWire* w : two) {
            InvalidateErase(w->GetBounds());
            DeleteFromLevel(macro, w);
          }
        }
      }
      InvalidateErase(solder->GetBounds());
      DeleteFromLevel(macro, solder);
      if (count < 2) RemoveDanglingWires(macro);
      changed = true;
      break;
    }
  }
}

void TDigitalDrawing::ResolveTagKinds(TMacro& macro) {
  for (int i = 0; i < macro.Tags->Count(); ++i) {
    auto* tag = ItemOf<TTagDevice>(*macro.Tags, i);
    tag->Direction = TTagDevice::tdNone;
    if (tag->GetPin()->HasWire()) {
      static constexpr std::pair<std::int32_t, std::int32_t> kSearch[] = {
          {pkOutput, TTagDevice::tdOutput},
          {pkTriState, TTagDevice::tdTriState},
          {pkInput, TTagDevice::tdInput}};
      for (auto [kind, direction] : kSearch) {
        macro.ClearVisited();
        if (tag->FindPinOfKind(kind) != nullptr) {
          tag->Direction = direction;
          break;
        }
      }
    }
    if (tag->LinkPin->Partner != nullptr) tag->LinkPin->Partner->Kind = tag->Direction;
  }
}

}  // namespace velmora
