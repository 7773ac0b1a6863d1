#include "editor/cPinMarks.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace velmora {

namespace {

// The free pins' mark on a screen without a scheme.
constexpr TColor kFreePinColour = RGB(210, 0, 0);
constexpr double kMarkHalfPixels = 2;
// How far outside its device's bounds a pin's centre may lie: a pin is an eight-unit square
// that a device whose pins do not show leaves out of its bounds.
constexpr int kPinsReach = 8;

}  // namespace

std::vector<TDevice*> DevicesWithPins(const TMacro& level) {
  std::vector<TDevice*> devices;
  for (const TGraphicList* list :
       {level.Devices.get(), level.Tags.get(), level.Inputs.get(), level.Outputs.get()}) {
    for (TSerialize* item : *list->Items) {
      if (auto* device = dynamic_cast<TDevice*>(item)) devices.push_back(device);
    }
  }
  return devices;
}

int PinMarkHalfSide(double pixelsPerUnit) {
  return std::max(1, static_cast<int>(std::lround(kMarkHalfPixels / pixelsPerUnit)));
}

void PaintPinMarks(TCanvas& canvas, const TMacro& level) {
  const TScreenOptions& screen = canvas.Screen;
  const TCanvasScheme* scheme = screen.Scheme;
  if (!screen.MarkFreePins && scheme == nullptr) return;
  const int half = PinMarkHalfSide(screen.PixelsPerUnit);
  // The marks of each colour are filled at once.
  std::map<TColor, std::vector<TRect>> marks;
  for (const TDevice* device : DevicesWithPins(level)) {
    TRect reach = device->GetBounds();
    InflateRectBy(reach, half + kPinsReach);
    if (!canvas.Shows(reach)) continue;
    for (int i = 0; i < device->PinCount(); ++i) {
      const TPin* pin = device->Pin(i);
      const TWire* wire = pin->Wire;
      if (wire != nullptr ? scheme == nullptr : !screen.MarkFreePins) continue;
      const TPoint c = RoundPoint(pin->GetCentre());
      const TRect mark{c.X - half, c.Y - half, c.X + half, c.Y + half};
      if (!canvas.Shows(mark)) continue;
      TColor colour = scheme != nullptr ? scheme->FreePin : kFreePinColour;
      if (wire != nullptr) colour = scheme->StateColour(wire->Value, wire->TriStateDriven);
      marks[colour].push_back(mark);
    }
  }
  TPenBrushKeeper keep(canvas);
  canvas.Brush.Style = TBrushStyle::Solid;
  for (const auto& [colour, rects] : marks) {
    canvas.Brush.Color = colour;
    canvas.FillRects(rects);
  }
}

}  // namespace velmora
