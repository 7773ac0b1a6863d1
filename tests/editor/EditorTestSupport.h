#pragma once

// EditorTestSupport.h: TSurfaceFixture, a surface driven like a user.
// A drawing surface on a recording host, and mouse gestures as a user makes them.

#include <memory>

#include "editor/CDDraw.h"
#include "support/CircuitTestSupport.h"
#include "support/RecordingHost.h"

namespace velmora::test {

struct TSurfaceFixture {
  TRecordingHost Host;
  TDigitalDrawing Surface{Host};

  TMacro& Level() { return *Surface.CurrentMacro; }

  void Press(TPoint p, TMouseButton button = TMouseButton::Left) {
    Surface.MouseDown(button, {}, p.X, p.Y);
  }
  void Release(TPoint p, TMouseButton button = TMouseButton::Left) {
    Surface.MouseUp(button, {}, p.X, p.Y);
  }
  void Click(TPoint p, TMouseButton button = TMouseButton::Left) {
    Press(p, button);
    Release(p, button);
  }
  void MoveTo(TPoint p) { Surface.MouseMove({}, p.X, p.Y); }
  void Drag(TPoint from, TPoint to) {
    MoveTo(from);
    Press(from);
    MoveTo(to);
    Release(to);
  }

  // Places a device with its origin on the snapped point, as the main window does.
  template <class T, class... Args>
  T* Put(TPoint at, Args&&... args) {
    return static_cast<T*>(
        Surface.AddObject(std::make_unique<T>(std::forward<Args>(args)...), at.X, at.Y, true));
  }

  // A wire drawn with the wiring tool from one pin to another.
  void Wire(const TPin& from, const TPin& to) {
    Surface.SetWiringMode(true);
    Click(CentreOf(from));
    Click(CentreOf(to));
  }
};

}  // namespace velmora::test
