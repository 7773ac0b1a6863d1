/*
 * Checks the resting state, hit testing, labels and painting of devices, graphic text and message
 * balloons. Many device tests start from Body(), change one thing and compare exact integer
 * rectangles, so the expected numbers include the margin that bounds add around a drawing.
 * Painting goes to a recording canvas, whose calls are then compared by kind, order and font.
 * Expected text sizes are measured at run time or with a second text object instead of being
 * written down. Hit results, label side and font face stay on an object between calls, so the
 * order of the steps inside a test matters.
 */
#include <gtest/gtest.h>

#include "devices/cMessageBox.h"
#include "model/cTextMetrics.h"
#include "support/CircuitTestSupport.h"
#include "support/RecordingCanvas.h"

namespace velmora {
namespace {

using namespace test;

// A text device with a 20 by 20 body about the origin and an input and an output pin.
std::unique_ptr<TTextDevice> Body() {
  auto device = std::make_unique<TTextDevice>();
  auto body = std::make_unique<TPolygon>();
  body->AddPoints({{-10, -10}, {10, -10}, {10, 10}, {-10, 10}});
  body->UpdateVertices();
  device->Add(std::move(body));
  // Pins are numbered in the order they are added, and the tests count on 0 being the input and 1
  // the output.
  device->AddPin(pkInput, {-14, 0});
  device->AddPin(pkOutput, {14, 0});
  return device;
}

TEST(Device, FreshDevicesAreQuietAndForceInputsTouchesOnlyInputs) {
  auto device = Body();
  EvalResult result;
  // Preset to true, so the check below shows that Calculate itself clears the flag.
  result.Changed = true;
  device->Calculate(result);
  EXPECT_FALSE(result.Changed);
  EXPECT_EQ(result.Source, nullptr);
  EXPECT_FALSE(device->Contention);

  // Lends only its address as a driver; it is not connected to the device.
  TTestGate someone;
  device->Pin(1)->Value = 1;
  device->Pin(1)->Driver = &someone;
  device->ForceInputs(1);
  EXPECT_EQ(device->Pin(0)->Value, 1);
  EXPECT_EQ(device->Pin(1)->Value, 1);  // outputs keep theirs
  // The output now differs from the forced level, so an overwrite would show. ForceInputs still
  // drops the driver of the output.
  device->Pin(1)->Value = 0;
  device->ForceInputs(1);
  EXPECT_EQ(device->Pin(1)->Value, 0);
  EXPECT_EQ(device->Pin(1)->Driver, nullptr);

  // Pin 0 still holds the forced 1, so Reset has both a level and a contention mark to clear.
  device->Contention = true;
  device->Reset();
  EXPECT_EQ(device->Pin(0)->Value, 0);
  EXPECT_FALSE(device->Contention);
}

TEST(Device, OffsetAndStoredDrawingFollowTransforms) {
  auto device = Body();
  // Moves add up: 5 - 2 = 3 across and 7 + 0 = 7 down.
  device->Move(5, 7);
  device->Move(-2, 0);
  EXPECT_FLOAT_EQ(device->PosX, 3);
  EXPECT_FLOAT_EQ(device->PosY, 7);

  // A turn by 0 and an even positive scale leave StoreDrawing off. A real turn or a mirroring
  // factor switches it on.
  struct Case {
    const char* what;
    void (*transform)(TDevice&);
    bool stores;
  } cases[] = {
      {"rotate 0", [](TDevice& d) { d.Rotate(0); }, false},
      {"rotate 90", [](TDevice& d) { d.Rotate(90); }, true},
      {"scale 2, 2", [](TDevice& d) { d.Scale(2, 2); }, false},
      {"mirror", [](TDevice& d) { d.Scale(-1, 1); }, true},
  };
  for (const Case& c : cases) {
    // The mark would carry over from an earlier case, so each transform gets its own device.
    auto fresh = Body();
    c.transform(*fresh);
    EXPECT_EQ(fresh->StoreDrawing, c.stores) << c.what;
  }
}

TEST(Device, HiddenPinsAreHitButLeftOutOfTheBounds) {
  auto device = Body();
  device->UpdateVertices();
  ASSERT_FALSE(device->ShowPins);
  EXPECT_TRUE(device->HitTest(14, 0));
  EXPECT_EQ(device->HitPin, device->Pin(1));
  EXPECT_EQ(device->HitPin->Index, 1);
  // The body spans -10 to 10; bounds add 1 on the low side and 2 on the high side.
  EXPECT_EQ(device->GetBounds(), (TRect{-11, -11, 12, 12}));

  device->ShowPins = true;
  // A pin reaches 5 below and 6 above its centre: -14 - 5 = -19 and 14 + 6 = 20. Top and bottom
  // still come from the body.
  EXPECT_EQ(device->GetBounds(), (TRect{-19, -11, 20, 12}));
  // A miss must also clear the HitPin left by the hit above.
  EXPECT_FALSE(device->HitTest(40, 0));
  EXPECT_EQ(device->HitPin, nullptr);
}

TEST(Device, ClickingTheLabelSelectsTheDevice) {
  auto device = Body();
  device->SetLabelText("clock");
  TPoint inLabel = CentreOf(*device->Label);
  ASSERT_TRUE(device->HitTest(inLabel.X, inLabel.Y));
  // The hit names the device and not its label, so a click on the text acts on the whole device.
  EXPECT_EQ(device->HitItem, device.get());
}

TEST(Device, LabelSidesSitAsymmetricallyAroundTheDevice) {
  for (int side = 0; side <= 3; ++side) {
    auto device = Body();
    // The side is chosen first, so the label must take its place when the text arrives.
    device->LabelSide = side;
    device->SetLabelText("AB");
    TRect label = device->Label->GetBounds();
    // A new label is centred on the origin; its bounds give the offsets.
    TGraphicText probe;
    probe.SetText("AB");
    // Both halves below are integer divisions made before the cast. With w = 15, side 0 gives -10
    // - 7 = -17 and side 1 gives 10 + 7 + 2 = 19.
    const int w = probe.GetBounds().Width();
    const int h = probe.GetBounds().Height();
    // The offset from where the new label was made, on the origin.
    const TPointF made = probe.GetCentre();
    const TPointF now = device->Label->GetCentre();
    const TPointF offset{now.X - made.X, now.Y - made.Y};
    switch (side) {
      case 0:
        EXPECT_EQ(offset, (TPointF{float(-10 - w / 2), 0}));
        break;
      case 1:
        EXPECT_EQ(offset, (TPointF{float(10 + w / 2 + 2), 0}));
        break;
      case 2:
        EXPECT_EQ(offset, (TPointF{0, float(-10 - h / 2 + 2)}));
        break;
      case 3:
        EXPECT_EQ(offset, (TPointF{0, float(10 + h / 2)}));
        break;
    }
    EXPECT_EQ(device->GetBounds(), UnionRect(TRect{-11, -11, 12, 12}, label)) << side;
  }
}

TEST(Device, LabelSideWaitsForAText) {
  auto device = Body();
  // Side and overbar are both set before there is any text, and must still apply once it is there.
  device->SetLabelSide(1);
  EXPECT_EQ(device->LabelSide, 1);
  EXPECT_EQ(device->GetBounds(), (TRect{-11, -11, 12, 12}));  // an empty label adds nothing
  device->SetOverbar(true);
  device->SetLabelText("R");
  EXPECT_GT(CentreOf(*device->Label).X, 10);
  EXPECT_TRUE(device->Overbar());
}

TEST(HistoryDevice, HistoryStopsAt1024DigitsAndResetEmptiesIt) {
  THistoryDevice device;
  // Even samples are 0 and odd ones 1, so the history starts with 0101; 76 of the 1100 samples are
  // not held.
  for (int i = 0; i < 1100; ++i)
    device.AddSample(i % 2);
  EXPECT_EQ(device.History.size(), 1024u);
  EXPECT_EQ(device.History.substr(0, 4), "0101");
  device.Reset();
  EXPECT_TRUE(device.History.empty());
}

TEST(GraphicText, AngleIsKeptWithin0To360) {
  TGraphicText text;
  text.SetText("Q");
  // Three turns reach exactly 360, which is kept and not wrapped to 0. The next makes 480 and
  // wraps to 120; then 120 - 200 = -80 becomes 280.
  for (int i = 0; i < 3; ++i)
    text.Rotate(120);
  EXPECT_FLOAT_EQ(text.Angle, 360);
  text.Rotate(120);
  EXPECT_FLOAT_EQ(text.Angle, 120);
  text.Rotate(-200);
  EXPECT_FLOAT_EQ(text.Angle, 280);
}

TEST(GraphicText, LayoutCentresTheMeasuredRectangleAndKeepsTheCentre) {
  TGraphicText text;
  text.SetText("Annotation");
  text.Move(50, 30);
  text.UpdateVertices();
  TFont font = text.Font();
  EXPECT_EQ(font.Height, -9);  // 7 points at 96 dots per inch
  TSize measured = TextMetrics().TextExtent(font, "Annotation");
  EXPECT_EQ(text.GetBounds().Width(), measured.Width + 3);

  text.SetSize(14);
  // 14 * 96 / 72 is 18.67 and rounds to 19, where 7 points gave 9.33 and 9.
  EXPECT_EQ(text.Font().Height, -19);
  EXPECT_EQ(CentreOf(text), (TPoint{50, 30}));
  // The height more than doubles, from 9 to 19, so the width is checked only against a lower limit
  // near twice the old one.
  EXPECT_GT(text.GetBounds().Width(), measured.Width * 2 - 2);

  TGraphicText single;
  single.SetText("W");
  EXPECT_EQ(single.GetVertex(2).X - single.GetVertex(0).X,
            TextMetrics().TextExtent(single.Font(), "W").Width - 1);
}

TEST(GraphicText, OverbarIsDrawnAlongTheTopInTheTextColour) {
  TGraphicText text;
  text.SetText("Q");
  text.SetTextColor(RGB(0, 0, 200));
  text.Overbar = true;
  TRecordingCanvas canvas;
  text.Paint(canvas);
  // The bar comes first and the text second. Vertices 0 and 3 are the two ends of the top edge,
  // and the text starts at vertex 0.
  ASSERT_EQ(canvas.Calls.size(), 2u);
  EXPECT_EQ(canvas.Calls[0].Op, "Polyline");
  EXPECT_EQ(canvas.Calls[0].Points, (std::vector<TPoint>{text.GetVertex(0), text.GetVertex(3)}));
  EXPECT_EQ(canvas.Calls[0].Pen.Color, RGB(0, 0, 200));
  EXPECT_EQ(canvas.Calls[1].Op, "TextOut");
  EXPECT_EQ(canvas.Calls[1].Points[0], text.GetVertex(0));
  EXPECT_EQ(canvas.Calls[1].Font.Color, RGB(0, 0, 200));
  EXPECT_TRUE(canvas.Calls[1].Options.Transparent);

  text.Overbar = false;
  TRecordingCanvas plain;
  text.Paint(plain);
  ASSERT_EQ(plain.Calls.size(), 1u);
  EXPECT_EQ(plain.Calls[0].Op, "TextOut");
  // Switching the overbar off only stops the drawing; its line keeps both points.
  EXPECT_EQ(text.OverbarLine->PointCount(), 2);

  TGraphicText empty;
  TRecordingCanvas none;
  empty.Paint(none);
  EXPECT_TRUE(none.Calls.empty());
}

TEST(GraphicText, OneArrowCharacterUsesTheSymbolFace) {
  struct Case {
    std::string text;
    const char* face;
  } cases[] = {{"\xAD", "Symbol"}, {"\xAF", "Symbol"}, {"\xAD\xAD", "Arial"}, {"A", "Arial"}};
  for (const Case& c : cases) {
    TGraphicText text;
    text.SetText(c.text);
    TRecordingCanvas canvas;
    text.Paint(canvas);
    EXPECT_EQ(canvas.CallsOf("TextOut").at(0).Font.Name, c.face) << c.text;
  }
  // The face follows the current text, so replacing a single arrow must bring back the ordinary
  // font.
  TGraphicText changed;
  changed.SetText("\xAD");
  changed.SetText("up");
  EXPECT_EQ(changed.FontName, "Arial");
}

TEST(MessageBalloon, PointerShapeAndTextRectangle) {
  // The tip is at the origin. A 20 by 20 text area with a margin of 4 all round makes a 28 by 28
  // box, whose near edge is 20 above the tip.
  TGraphicBox box;
  EXPECT_EQ(box.Vertices.Points(),
            (std::vector<TPoint>{
                {-28, -48}, {0, -48}, {0, -20}, {-5, -20}, {0, 0}, {-20, -20}, {-28, -20}}));
  EXPECT_EQ(box.TextRect(), (TRect{-24, -44, -4, -24}));

  box.MoveAnchorTo({100, 100});
  box.SetOrientation(2);  // below right, anchor kept
  EXPECT_EQ(box.Anchor(), (TPoint{100, 100}));
  EXPECT_EQ(box.TextRect(), (TRect{104, 124, 124, 144}));

  box.SetOrientation(4);
  EXPECT_EQ(box.Anchor(), (TPoint{100, 100}));
  // In this orientation the 28 wide box is centred on the anchor: 100 - 14 = 86 and 100 + 14 =
  // 114.
  EXPECT_EQ(box.GetExtent(), (FloatExtent{86, 114, 86, 114}));
}

TEST(MessageBalloon, PointsTowardsTheMiddleOfTheArea) {
  struct Case {
    TPoint at;
    int orientation;
  } cases[] = {{{10, 10}, 2}, {{90, 10}, 3}, {{90, 90}, 0}, {{10, 90}, 1}};
  for (const Case& c : cases) {
    TMessageBox balloon;
    // Starts from an orientation that no case expects, so the result for 0 cannot come from the
    // default.
    balloon.SetOrientation(4);
    balloon.MoveAnchorTo(c.at);
    balloon.PointTowards(100, 100, c.at);
    EXPECT_EQ(balloon.Orientation, c.orientation) << c.at.X << "," << c.at.Y;
    EXPECT_EQ(balloon.Anchor(), c.at);
  }
  TMessageBox outside;
  // x = 150 lies outside the 100 wide area, so the balloon does not turn to 3 as it does at (90,
  // 10).
  outside.PointTowards(100, 100, {150, 10});
  EXPECT_EQ(outside.Orientation, 0);
}

TEST(MessageBalloon, MeasuresItsLinesAndPaintsOnlyWhenVisible) {
  TMessageBox balloon;
  balloon.SetText("Race condition,\nprocess halted");
  ASSERT_EQ(balloon.Lines.size(), 2u);
  TFont font;
  font.Name = "MS Sans Serif";
  font.Height = -11;
  font.Weight = 700;
  font.Italic = true;
  TSize line = TextMetrics().TextExtent(font, "Race condition,");
  // The first line is the wider one and sets the width; the height counts both lines.
  EXPECT_EQ(balloon.BoxWidth, line.Width);
  EXPECT_EQ(balloon.BoxHeight, 2 * line.Height);

  TRecordingCanvas canvas;
  balloon.Paint(canvas);
  ASSERT_EQ(canvas.CallsOf("TextRect").size(), 1u);
  EXPECT_EQ(canvas.CallsOf("TextRect")[0].Text, "Race condition,\nprocess halted");
  EXPECT_EQ(canvas.CallsOf("TextRect")[0].Font.Weight, 700);

  balloon.Visible = false;
  TRecordingCanvas hidden;
  balloon.Paint(hidden);
  EXPECT_TRUE(hidden.Calls.empty());
}

}  // namespace
}  // namespace velmora
