// What the screen adds to the drawing of a level: the colours of a scheme, wires, joints and
// pins in the colour of their state, and marks on the pins that hold no wire.

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <vector>

#include "EditorTestSupport.h"
#include "devices/cGateDevice.h"
#include "devices/cOutput.h"
#include "devices/cinput.h"
#include "editor/cPinMarks.h"
#include "support/RecordingCanvas.h"

namespace velmora {
namespace {

using namespace test;

constexpr TRect kPart{0, 0, 500, 400};

// One wire joins the AND gate's output, pin 0, to the inverter's input, pin 1. That leaves pins 1
// and 2 of the gate and pin 0 of the inverter free, so each test has both wired and free pins to
// look at.
class ScreenLook : public ::testing::Test, public TSurfaceFixture {
 public:
  void SetUp() override {
    And = Put<T2AndGate>({100, 100});
    Not = Put<TNotGate>({300, 100});
    Link = Connect(Level(), *And->Pin(0), *Not->Pin(1));
  }
  TRecordingCanvas Painted() {
    TRecordingCanvas canvas;
    // Marks and scheme colours reach the drawing through the canvas's Screen options, not straight
    // from the surface, so they have to be copied here before painting.
    canvas.Screen = Surface.ScreenOptions();
    Surface.PaintPart(canvas, kPart);
    return canvas;
  }
  // The colour of the mark filled at the pin's centre, if there is one.
  static std::optional<TColor> MarkAt(const TRecordingCanvas& canvas, const TPin& pin,
                                      double zoom) {
    const TPoint c = CentreOf(pin);
    const int half = PinMarkHalfSide(zoom);
    // A mark is recognised by its exact rectangle, centred on the pin, which keeps other fills
    // from being taken for one. If several match, the last one painted counts, as it would on
    // screen.
    const TRect mark{c.X - half, c.Y - half, c.X + half, c.Y + half};
    std::optional<TColor> found;
    for (const TCanvasCall& call : canvas.CallsOf("FillRect")) {
      if (call.Rect == mark) found = call.Brush.Color;
    }
    return found;
  }

  T2AndGate* And = nullptr;
  TNotGate* Not = nullptr;
  TWire* Link = nullptr;
};

TEST_F(ScreenLook, PinMarksShowWhatTheOptionsAskFor) {
  const TCanvasScheme& dark = *SchemeOf(TSchemeKind::Dark);
  const TColor classicFree = RGB(210, 0, 0);
  struct Case {
    TSchemeKind Scheme;
    bool MarkFree;
    std::optional<TColor> Free, Wired;
  };
  // Free pins are marked only when MarkFreePins is set, in either scheme. Wired pins are marked by
  // the dark scheme alone, in the colour of their state, which is low here because no step has
  // been run.
  const Case cases[] = {
      {TSchemeKind::Classic, false, std::nullopt, std::nullopt},
      {TSchemeKind::Classic, true, classicFree, std::nullopt},
      {TSchemeKind::Dark, false, std::nullopt, dark.Low},
      {TSchemeKind::Dark, true, dark.FreePin, dark.Low},
  };
  for (const Case& c : cases) {
    // The tens of the traced number give the scheme and the units the MarkFree flag.
    SCOPED_TRACE(static_cast<int>(c.Scheme) * 10 + c.MarkFree);
    Surface.Scheme = c.Scheme;
    Surface.MarkFreePins = c.MarkFree;
    const TRecordingCanvas canvas = Painted();
    for (const TPin* free : {And->Pin(1), And->Pin(2), Not->Pin(0)})
      EXPECT_EQ(MarkAt(canvas, *free, 1.0), c.Free);
    for (const TPin* wired : {And->Pin(0), Not->Pin(1)})
      EXPECT_EQ(MarkAt(canvas, *wired, 1.0), c.Wired);
  }
}

TEST_F(ScreenLook, MarksKeepTheirSizeOnScreenAtEveryZoom) {
  struct Case {
    double Zoom;
    int Half;
  };
  // Half side times zoom stays at 2 on screen up to zoom 2: 0.25 x 8, 0.5 x 4, 1 x 2, 2 x 1. At
  // zoom 4 the half side is held at 1, as 0 would leave an empty rectangle.
  for (const Case c : {Case{0.25, 8}, Case{0.5, 4}, Case{1.0, 2}, Case{2.0, 1}, Case{4.0, 1}}) {
    EXPECT_EQ(PinMarkHalfSide(c.Zoom), c.Half) << c.Zoom;
    Surface.Zoom = c.Zoom;
    Surface.MarkFreePins = true;
    EXPECT_TRUE(MarkAt(Painted(), *And->Pin(1), c.Zoom).has_value()) << c.Zoom;
  }
}

TEST_F(ScreenLook, PrintsAndPicturesGetNoMarksNorSchemeColours) {
  Surface.Scheme = TSchemeKind::Dark;
  Surface.MarkFreePins = true;
  TRecordingCanvas plain;  // as a print or picture paints: no screen options
  Surface.PaintPart(plain, kPart);
  // Both settings are on in the surface, yet nothing shows: a canvas with default Screen options
  // gets the plain drawing.
  EXPECT_FALSE(MarkAt(plain, *And->Pin(1), 1.0).has_value());
  for (const TCanvasCall& call : plain.CallsOf("Polyline")) {
    EXPECT_NE(call.Pen.Color, SchemeOf(TSchemeKind::Dark)->Low);
  }
}

TEST_F(ScreenLook, AWireShowsTheColourOfItsValueNotTheOneItKeeps) {
  const TCanvasScheme& contrast = *SchemeOf(TSchemeKind::HighContrast);
  struct Case {
    const TCanvasScheme* Scheme;
    int Value;
    bool TriState;
    TColor Want;
    int Width;
  };
  // Tri-state goes before the value: with TriStateDriven set, 0 and 1 give the same colour. A null
  // scheme leaves the wire its stored colour and a width of 1, while the contrast scheme draws it
  // 2 wide.
  const Case cases[] = {
      {nullptr, 1, false, clSilver, 1},  // as kept
      {&contrast, 1, false, contrast.High, 2},    {&contrast, 0, false, contrast.Low, 2},
      {&contrast, 1, true, contrast.TriState, 2}, {&contrast, 0, true, contrast.TriState, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Value * 10 + c.TriState);
    Link->SetColor(clSilver);
    // The state is set by hand with no step run, so the colour must be worked out at the moment of
    // painting.
    Link->Value = c.Value;
    Link->TriStateDriven = c.TriState;
    TRecordingCanvas canvas;
    canvas.Screen.Scheme = c.Scheme;
    Link->Paint(canvas);
    const std::vector<TCanvasCall> lines = canvas.CallsOf("Polyline");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].Pen.Color, c.Want);
    EXPECT_EQ(lines[0].Pen.Width, c.Width);
    EXPECT_EQ(Link->GetColor(), clSilver);  // the stored colour stays
  }
}

TEST_F(ScreenLook, AJointShowsTheStateOfItsWires) {
  auto* joint = Put<TSolder>({200, 200});
  TWire* branch = Connect(Level(), *joint, *And->Pin(1));
  // Only this wire meets the joint, so its value of 1 alone decides the joint's colour.
  branch->Value = 1;
  const TCanvasScheme& dark = *SchemeOf(TSchemeKind::Dark);
  TRecordingCanvas canvas;
  canvas.Screen.Scheme = &dark;
  joint->Paint(canvas);
  const std::vector<TCanvasCall> shapes = canvas.CallsOf("Polygon");
  ASSERT_EQ(shapes.size(), 1u);
  EXPECT_EQ(shapes[0].Pen.Color, dark.High);
  EXPECT_EQ(shapes[0].Brush.Color, dark.High);
  TRecordingCanvas classic;
  // Without a scheme the joint falls back on its own pen colour, whatever its wires carry.
  joint->Paint(classic);
  EXPECT_EQ(classic.CallsOf("Polygon").at(0).Pen.Color, joint->Pen.Color);
}

TEST_F(ScreenLook, ANetDrivenByAnEnabledTriStateIsMarkedAfterAStep) {
  // Pin 0 of the buffer takes the data, pin 2 the enable and pin 1 drives the bus.
  auto* buffer = Put<TTriState>({200, 300});
  auto* high = Put<TSupply>({100, 300});
  auto* enable = Put<TSupply>({100, 350});
  auto* lamp = Put<TLEDDevice>({300, 300});
  Connect(Level(), *high->Pin(0), *buffer->Pin(0));
  TWire* enableWire = Connect(Level(), *enable->Pin(0), *buffer->Pin(2));
  TWire* bus = Connect(Level(), *buffer->Pin(1), *lamp->Pin(0));
  Surface.StepCircuit();
  EXPECT_TRUE(bus->TriStateDriven);
  // A supply drives this wire and a gate drives Link, so the mark must stay on the buffer's output
  // net and not spread to its inputs.
  EXPECT_FALSE(enableWire->TriStateDriven);
  EXPECT_FALSE(Link->TriStateDriven);

  // Disabled, the buffer drives nothing: the bus is an ordinary low net again.
  Surface.DeleteFromLevel(Level(), enable);
  auto* low = Put<TGround>({100, 350});
  Connect(Level(), *low->Pin(0), *buffer->Pin(2));
  // The mark is worked out again in each step, so the one left by the step before has to go.
  Surface.StepCircuit();
  EXPECT_FALSE(bus->TriStateDriven);
}

TEST_F(ScreenLook, TheGridDotsTakeTheSchemesColour) {
  const auto dotColours = [this] {
    std::vector<TColor> colours;
    for (const TCanvasCall& call : Painted().CallsOf("SetPixel"))
      colours.push_back(call.Color);
    // std::unique removes only neighbouring duplicates, so the colours are sorted first. One entry
    // left means that all the dots share a colour.
    std::sort(colours.begin(), colours.end());
    colours.erase(std::unique(colours.begin(), colours.end()), colours.end());
    return colours;
  };
  EXPECT_EQ(dotColours(), (std::vector<TColor>{clGreen}));
  Surface.Scheme = TSchemeKind::Dark;
  EXPECT_EQ(dotColours(), (std::vector<TColor>{SchemeOf(TSchemeKind::Dark)->GridDots}));
}

}  // namespace
}  // namespace velmora
