#pragma once

// CDigitalHandle.h: TDigitalHandles, the selection and its handles.
// The selection of a drawing surface and the handles that move, size and rotate it or drag the
// vertices of a segment. A windowless child of the surface: it lies over the selection's bounding
// box and receives the mouse input that falls inside it, in its own coordinates.

#include <functional>

#include "editor/cSnapGrid.h"
#include "editor/cSurfaceHost.h"
#include "model/CImage.h"
#include "model/Csegment.h"

namespace velmora {

class TDigitalHandles {
 public:
  enum TDragKind { dkMove, dkSize, dkRotate };

  explicit TDigitalHandles(TSurfaceHost& host);
  TDigitalHandles(const TDigitalHandles&) = delete;
  TDigitalHandles& operator=(const TDigitalHandles&) = delete;

  int HandleSize = 6;
  int MinimumSize = 14;
  TGrid Grid;

  // The control: bounds in surface coordinates; shown and enabled while something is selected.
  TRect Bounds{0, 0, 32, 32};
  bool Visible = false;
  bool Enabled = false;
  bool Contains(TPoint p) const;  // a surface point inside the shown, enabled control

  // The object, or each member of a plain graphic list standing for a group.
  void Select(TGraphicObject* object);
  void ClearSelection();
  // None, the one object, or the group view refilled with the members.
  TGraphicObject* Selected();
  bool IsSingle() const;
  bool IsGroup() const;
  int SelectionCount() const;
  TGraphicObject* SelectedItem(int index) const;
  // Whether the object is selected, alone or in the group.
  bool Holds(const TGraphicObject* object) const;
  void SetVertexEditing(bool on);
  bool VertexEditing() const { return vertexEditing_; }
  // Moves the selection by whole units, without snapping.
  void Nudge(int dx, int dy);
  // Gives the selection up to the surface through OnDetach; x, y in the control's coordinates.
  void Detach(int x, int y, bool selectionLost);
  // Set on the first release after a gesture that changed anything; never cleared.
  bool Changed() const { return changedLatch_; }
  // A drag of the selection, its size, its turn or a vertex is under way.
  bool Gesturing() const { return dragging_ || vertexDrag_; }

  // Mouse input in the control's own coordinates.
  void MouseDown(TMouseButton button, TShiftState shift, int x, int y);
  void MouseMove(TShiftState shift, int x, int y);
  void MouseUp(TMouseButton button, TShiftState shift, int x, int y);
  void DblClick();
  // Paints the corner squares and the rotate knob, in surface coordinates.
  void Paint(TCanvas& canvas) const;

  std::function<void()> OnSetItem;
  std::function<void()> OnItemMoving, OnItemSizing, OnItemRotating;
  std::function<void()> OnItemMoved, OnItemSized, OnItemRotated;
  // The object or group given up, the point in surface coordinates, and whether it was lost.
  std::function<void(TGraphicObject* object, int x, int y, bool selectionLost)> OnDetach;
  std::function<void()> OnDblClick;
  // A right-button press: show the pop-up menu at the point (surface coordinates), when one is set.
  std::function<void(int x, int y)> OnPopup;

 private:
  // The object whose flags decide the handles offered: the one selected, else the group view.
  const TGraphicObject& Offered() const;
  TSegment& EditedSegment() const;
  TPoint ToSurface(int x, int y) const { return {x + Bounds.Left, y + Bounds.Top}; }

  void InvalidateAround(TRect bounds, bool erase);
  template <class TChange>
  void ChangeGeometry(TGraphicObject& object, TChange change);
  void MoveControl(const TRect& r);
  void SetShown(bool shown);
  void EnforceMinimum(int& start, int& size) const;
  void PlaceControl(const TRect& requested);
  void PlaceOverSelection();
  void PlaceAround(TRect bounds);
  void EndVertexEditing();

  void Hover(int x, int y);
  void StartGesture(TGraphicObject& selected, int x, int y, TPoint p);
  void GrabVertex(TPoint p);
  void Drag(int x, int y);
  void DragMove(TPoint pointer);
  void DragSize(TPoint pointer);
  void DragRotate(int x, int y);
  void MoveInVertexEditing(TPoint pointer);
  int SnapCoordinate(int v) const { return Grid.SnapPoint({v, v}).X; }
  int SizeLowSide(int p, int opposite, float extentOpposite) const;
  int SizeHighSide(int p, int opposite, float extentOpposite, float size) const;
  void SizeAxis(bool grabsLow, int p, int& boxLow, int& boxHigh, float& low, float& high,
                float size) const;

  TSurfaceHost& host_;
  TGraphicList selection_{TListOwnership::Borrowing};
  TGraphicList groupView_{TListOwnership::Borrowing};
  bool vertexEditing_ = false;
  bool changedLatch_ = false;

  // Set by hovering, used by the next press.
  TDragKind dragKind_ = dkMove;
  int corner_ = 0;  // 0 top-left, 1 top-right, 2 bottom-right, 3 bottom-left
  int cursor_ = crDefault;

  // The gesture in progress.
  bool dragging_ = false;
  bool vertexDrag_ = false;
  bool moved_ = false;
  bool sized_ = false;
  bool rotated_ = false;
  bool vertexMoved_ = false;
  TPoint pressOffset_;
  TRect handlesRect_;
  TPoint lastPoint_;
  float angle_ = 360;
  TPointF centre_;
  TPointF objectSize_;
  int vertexIndex_ = 0;
};

}  // namespace velmora
