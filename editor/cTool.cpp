/*
 * Forwards a tool's default hit test to the current macro and its repaint requests to the
 * surface's host.
 */
#include "editor/cTool.h"

#include "editor/CDDraw.h"

namespace velmora {

bool TTool::HitTest(TMouseButton /*button*/, int x, int y) {
  return surface_.CurrentMacro->HitTest(x, y);
}

void TTool::Invalidate(const TRect& r) const {
  surface_.Host().Invalidate(r, false);
}

void TTool::InvalidateErase(const TRect& r) const {
  surface_.Host().Invalidate(r, true);
}

}  // namespace velmora
