#include "editor/cPolygonTool.h"

#include "editor/CDDraw.h"

namespace velmora {

namespace {

// A press this close to a polygon's first point, on both axes, closes it.
constexpr int kCloseDistance = 4;

}  // namespace

void TPolygonTool::DblClick(int /*x*/, int /*y*/) {
  if (polygon_) Finish(true);
}

void TPolygonTool::StartShape() {
  polygon_ = std::make_unique<TPolygon>();
  polygon_->Unfinished = true;
}

void TPolygonTool::AddAnchor() {
  const TPoint first = polygon_->FirstVertex();
  const TRect near{first.X - kCloseDistance, first.Y - kCloseDistance, first.X + kCloseDistance,
                   first.Y + kCloseDistance};
  if (polygon_->PointCount() >= 1 && PointStrictlyInRect(near, AnchorPoint())) {
    Finish(false);
  } else {
    polygon_->AddPoint(AnchorPoint());
  }
}

void TPolygonTool::Finish(bool byDoubleClick) {
  std::unique_ptr<TPolygon> polygon = std::move(polygon_);
  // Two points or fewer, ended by a double click, make no polygon.
  if (byDoubleClick && polygon->PointCount() <= 2) {
    InvalidateErase(polygon->GetBounds());
  } else {
    polygon->Unfinished = false;
    Invalidate(polygon->GetBounds());
    Surface().CurrentMacro->Add(std::move(polygon));
  }
  ShapeDone();
}

}  // namespace velmora
