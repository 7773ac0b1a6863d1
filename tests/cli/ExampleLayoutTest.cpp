/*
 * Checks how the example circuits are drawn, not how they behave: a wire must not pass over a
 * foreign pin or a device's body. The one test builds the examples and hands each root to
 * FindCrossings, which turns every wire into a row of points and holds them against each device of
 * the same level. It then calls itself on nested macros, adding to the same list of findings, and
 * the test fails if that list is not empty.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "circuit/cMacro.h"
#include "circuit/cTagDevice.h"
#include "examples/cExamples.h"

namespace velmora {
namespace {

// The points a wire passes over, one unit apart.
std::vector<TPoint> PointsAlong(const TWire& wire) {
  std::vector<TPoint> points;
  for (int i = 0; i + 1 < wire.Vertices.Count(); ++i) {
    const TPoint a = wire.GetVertex(i);
    const TPoint b = wire.GetVertex(i + 1);
    // The longer axis sets the number of steps, so slanted segments have no gaps: (0,0) to (10,4)
    // takes 10 steps and passes (5,2) at k=5. Two equal vertices give 0 steps and one point, with
    // t set to 0 to avoid dividing by zero.
    const int steps = std::max(std::abs(b.X - a.X), std::abs(b.Y - a.Y));
    for (int k = 0; k <= steps; ++k) {
      const double t = steps == 0 ? 0 : double(k) / steps;
      points.push_back(RoundPoint({float(a.X + t * (b.X - a.X)), float(a.Y + t * (b.Y - a.Y))}));
    }
  }
  return points;
}

std::vector<const TDevice*> DevicesOf(const TMacro& level) {
  std::vector<const TDevice*> devices;
  for (const TGraphicList* list :
       {level.Devices.get(), level.Tags.get(), level.Inputs.get(), level.Outputs.get()}) {
    for (const TSerialize* item : *list->Items) {
      if (const auto* device = dynamic_cast<const TDevice*>(item)) devices.push_back(device);
    }
  }
  return devices;
}

// Wires that a reader of the drawing could take for connections they are not: a wire over a
// pin it does not end on, or over a device's body.
void FindCrossings(const TMacro& level, const std::string& where, std::vector<std::string>& found) {
  const std::vector<const TDevice*> devices = DevicesOf(level);
  for (const TSerialize* item : *level.Wires->Items) {
    const auto& wire = static_cast<const TWire&>(*item);
    const std::vector<TPoint> along = PointsAlong(wire);
    for (const TDevice* device : devices) {
      TRect body = static_cast<const TGraphicList&>(*device).GetBounds();
      // Shrinking the body by one unit lets a wire run along its edge.
      InflateRectBy(body, -1);
      // A wire's ends sit on pins, which may lie on the body's edge.
      const TPoint first = wire.FirstVertex();
      const TPoint last = wire.LastVertex();
      // Distance is the sum of both axes: a point 3 and 3 away from an end counts as near, one 4
      // and 3 away does not.
      auto nearEnd = [&](TPoint p) {
        return std::abs(p.X - first.X) + std::abs(p.Y - first.Y) <= 6 ||
               std::abs(p.X - last.X) + std::abs(p.Y - last.Y) <= 6;
      };
      bool overBody = false;
      for (TPoint p : along)
        overBody = overBody || (PointStrictlyInRect(body, p) && !nearEnd(p));
      if (overBody) found.push_back(where + ": a wire runs over a " + device->ClassName());
      for (int i = 0; i < device->PinCount(); ++i) {
        const TPin* pin = device->Pin(i);
        if (wire.EndA == pin || wire.EndB == pin) continue;
        const TPoint centre = RoundPoint(pin->GetCentre());
        // The box reaches a little past the centre, so a near miss counts as well. Unlike the body
        // check, wire ends are not exempt here.
        const TRect near{centre.X - 2, centre.Y - 2, centre.X + 3, centre.Y + 3};
        bool overPin = false;
        for (TPoint p : along)
          overPin = overPin || PointStrictlyInRect(near, p);
        if (overPin) {
          found.push_back(where + ": a wire runs over pin " + std::to_string(i) + " of a " +
                          device->ClassName());
        }
      }
    }
  }
  // The path grows by one class name for each level, which tells where a nested crossing lies.
  for (const TDevice* device : devices) {
    if (const auto* macro = dynamic_cast<const TMacro*>(device)) {
      FindCrossings(*macro, where + "/" + device->ClassName(), found);
    }
  }
}

TEST(Examples, NoWireRunsOverAPinItDoesNotConnectOrOverADevice) {
  for (const TExample& example : BuildExamples()) {
    std::vector<std::string> found;
    FindCrossings(*example.Root, example.FileName, found);
    std::string all;
    for (const std::string& crossing : found)
      all += "\n  " + crossing;
    EXPECT_TRUE(found.empty()) << all;
  }
}

}  // namespace
}  // namespace velmora
