/*
 * Keeps the screen palettes as constants and hands out pointers to them, which stay valid for the
 * whole program and are not the caller's to free.
 */
#include "model/cCanvasScheme.h"

namespace velmora {

namespace {

// Designated initialisers must follow the order in which TCanvasScheme declares its fields.
constexpr TCanvasScheme kHighContrast{
    .Paper = clWhite,
    .Ink = RGB(20, 20, 20),
    .GridDots = RGB(150, 150, 150),
    .High = RGB(0, 200, 0),
    .Low = RGB(0, 90, 20),
    .TriState = RGB(0, 90, 230),
    .FreePin = RGB(210, 0, 0),
    .WireWidth = 2,
};

constexpr TCanvasScheme kDark{
    .Paper = RGB(30, 32, 36),
    .Ink = RGB(225, 225, 225),
    .GridDots = RGB(95, 100, 110),
    .High = RGB(70, 240, 70),
    .Low = RGB(20, 120, 40),
    .TriState = RGB(90, 170, 255),
    .FreePin = RGB(255, 100, 90),
    .WireWidth = 2,
};

}  // namespace

const TCanvasScheme* SchemeOf(TSchemeKind kind) {
  switch (kind) {
    case TSchemeKind::HighContrast:
      return &kHighContrast;
    case TSchemeKind::Dark:
      return &kDark;
    // Named without a default label, so compilers can warn when a new kind lacks a case.
    case TSchemeKind::Classic:
      break;
  }
  return nullptr;
}

}  // namespace velmora
