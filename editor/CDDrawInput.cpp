// The drawing surface: the mouse, the rubber band and the selection handles' gestures.

#include "editor/CDDraw.h"

namespace velmora {

namespace {

// A press this close to a polygon's first point, on both axes, closes it.
constexpr int kCloseDistance = 4;

}  // namespace

// ---------------------------------------------------------------------------------------------
// Mouse

void TDigitalDrawing::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  // Every press starts afresh: the release of the last one may have gone elsewhere, as that of
  // a right press goes to the pop-up menu it opens.
  handlesCaptured_ = Handles.Contains({x, y});
  if (handlesCaptured_) {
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
  bool hit = CurrentMacro->HitTest(x, y);
  if (WiringMode() && left) {
    const bool wasDrawing = DrawingInProgress;
    hit = CatchFreePin(x, y) != nullptr || hit;
    if (hit) conflict = WiringPress(previousAnchor);
    if (!wasDrawing && DrawingInProgress) dragStart_ = TPoint{x, y};
    if (!wasDrawing && !DrawingInProgress) ReportWiringMiss(hit);
  }
  TGraphicObject* hitItem = hit ? CurrentMacro->HitItem : nullptr;
  if (!hit) Handles.ClearSelection();

  if (left) {
    if (InteractMode()) {
      if (auto* device = dynamic_cast<TDevice*>(hitItem);
          device != nullptr && device->Interactive) {
        device->Press();
        ChangedWithoutEdit();
        Invalidate(device->GetBounds());
        SetModified(true);
      }
    }
    if (ProbeMode()) {
      ProbedObject = CurrentMacro->HitPin != nullptr && hit     ? CurrentMacro->HitPin
                     : dynamic_cast<TWire*>(hitItem) != nullptr ? hitItem
                                                                : nullptr;
      UpdateProbe();
    }
    if (PolygonMode() && !DrawingInProgress) {
      PolygonInProgress = std::make_unique<TPolygon>();
      PolygonInProgress->Unfinished = true;
      DrawingInProgress = true;
      AnchorPoint = Snap({x, y});
      SetModified(true);
    }
    if (PolylineMode() && !DrawingInProgress) {
      PolylineInProgress = std::make_unique<TPolyline>();
      DrawingInProgress = true;
      AnchorPoint = Snap({x, y});
      SetModified(true);
    }
    if (DrawingInProgress && !conflict) AddDrawingPoint();
  }

  if (WiringMode()) UpdatePinMark(x, y);  // the pin just wired is free no more

  if (SelectMode()) {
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
  if (WiringMode() && WireInProgress) {
    WireInProgress->AddPoint(AnchorPoint);
    Invalidate(WireInProgress->GetBounds());
  } else if (PolygonMode() && PolygonInProgress) {
    const TPoint first = PolygonInProgress->FirstVertex();
    const TRect near{first.X - kCloseDistance, first.Y - kCloseDistance, first.X + kCloseDistance,
                     first.Y + kCloseDistance};
    if (PolygonInProgress->PointCount() >= 1 && PointStrictlyInRect(near, AnchorPoint)) {
      FinishPolygon(false);
    } else {
      PolygonInProgress->AddPoint(AnchorPoint);
    }
  } else if (PolylineMode() && PolylineInProgress) {
    PolylineInProgress->AddPoint(AnchorPoint);
  }
  SetModified(true);
}

void TDigitalDrawing::MouseMove(TShiftState shift, int x, int y) {
  if (handlesCaptured_ || Handles.Contains({x, y})) {
    Handles.MouseMove(shift, x - Handles.Bounds.Left, y - Handles.Bounds.Top);
    return;
  }
  if (InteractMode()) host_.SetCursor(crHand);
  if (ProbeMode()) {
    ShowProbeCursor();
  }
  if (WiringMode()) {
    HoverActive = false;
    if (CurrentMacro->HitTest(x, y)) {
      HoverActive = dynamic_cast<TWire*>(CurrentMacro->HitItem) != nullptr;
      if (CurrentMacro->HitPin != nullptr) HoverActive = !CurrentMacro->HitPin->HasWire();
    }
    UpdatePinMark(x, y);
    HoverActive = HoverActive || PinMark.has_value();
    host_.SetCursor(HoverActive         ? crWireConnect
                    : DrawingInProgress ? crWireIsWiring
                                        : crWireDefault);
  } else if (InteractMode()) {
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
  if (dragStart_ && button == TMouseButton::Left) {
    ReleaseDraggedWire(x, y);
    UpdatePinMark(x, y);
  }
  if (BandActive) {
    EndBand();
    if (OnObjectSelected) OnObjectSelected(button, shift, x, y);
  }
  if (InteractMode()) {
    auto* device = dynamic_cast<TDevice*>(CurrentMacro->HitItem);
    if (device != nullptr && device->Interactive) {
      device->Release();
      ChangedWithoutEdit();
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
  if (!SelectMode()) return;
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

}  // namespace velmora
