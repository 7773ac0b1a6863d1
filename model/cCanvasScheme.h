#pragma once

// cCanvasScheme.h: TCanvasScheme, the colours in which the screen shows a circuit, and
// TScreenOptions, what a screen canvas adds to the drawing that files, prints and pictures get.
// A scheme is only how the screen draws: the stored colours of wires and shapes stay as they are.

#include "model/cUtils.h"

namespace velmora {

enum class TSchemeKind { Classic = 0, HighContrast = 1, Dark = 2 };

struct TCanvasScheme {
  TColor Paper;     // shown for white: the canvas and white fills
  TColor Ink;       // shown for black: outlines, text, the rubber line
  TColor GridDots;  // the grid's dots
  TColor High;      // a wire, pin or joint whose value is high
  TColor Low;       // ... low
  TColor TriState;  // a net that an enabled tri-state output drives
  TColor FreePin;   // the mark of a pin that holds no wire
  // Wires are drawn this many units wide, at least: two screen pixels at 100%, scaled with the
  // zoom.
  int WireWidth;

  // The colour the screen shows for a stored one.
  TColor Shown(TColor stored) const {
    if (stored == clWhite) return Paper;
    if (stored == clBlack) return Ink;
    return stored;
  }
  // The colour of a net's state.
  TColor StateColour(int value, bool triStateDriven) const {
    if (triStateDriven) return TriState;
    return value > 0 ? High : Low;
  }
};

// The scheme of a kind; none for Classic, which draws every stored colour as it is.
const TCanvasScheme* SchemeOf(TSchemeKind kind);

struct TScreenOptions {
  const TCanvasScheme* Scheme = nullptr;
  // Shapes with points between whole units (circles, arcs, bubbles) are drawn through their
  // exact points instead of the whole-unit vertices, so that they stay round when zoomed in.
  bool ExactCurves = false;
  // Every pin that holds no wire shows a mark.
  bool MarkFreePins = false;
  // Screen pixels per drawing unit: marks keep their size on screen at every zoom.
  double PixelsPerUnit = 1.0;
};

}  // namespace velmora
