/*
 * Checks the indicators, which are the LED, the seven-segment digit and the numeric display, by
 * stepping small circuits and looking at what they paint. Feed drives single pins, a recording
 * canvas keeps the drawing calls, and SaveAndLoad sends a circuit through its file form. Each
 * indicator is tested for its look, its drawing items and what files keep of it, followed by files
 * the reader must refuse. The last test joins them all in TShowingCircuit and compares a run that
 * is painted after each step with one that is never painted.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "devices/cInteractive.h"
#include "devices/cOutput.h"
#include "devices/cinput.h"
#include "support/CircuitTestSupport.h"
#include "support/RecordingCanvas.h"

namespace velmora {
namespace {

using namespace test;

constexpr TColor kGreen = 65280;
// The lamp's fill while it holds a high level that nothing drove in the last step.
constexpr TColor kBrown = 5410020;
// The lamp's fill while nothing is connected to it.
constexpr TColor kPale = 14280441;

const TClassRegistry& Classes() {
  static const TClassRegistry registry = CircuitClassesWith({RegisterOutputClasses});
  return registry;
}

// The version goes to the writer alone. The reader gets nothing but the bytes and the registry, so
// it has to learn the version from the bytes.
std::unique_ptr<TMacro> SaveAndLoad(const TMacro& root, int version = 34) {
  return ReadCircuit(WriteCircuit(root, version), Classes());
}

// A source wired to the pin, driving level.
TTestSource* Feed(TMacro& root, TPin& pin, int level) {
  const TPoint at = CentreOf(pin);
  // Each source already in the circuit moves the next one 20 further up, so several pins of one
  // device can be fed without the sources overlapping.
  TTestSource* source =
      Place<TTestSource>(root, {at.X - 60, at.Y - 60 - 20 * root.Inputs->Count()}, level);
  Connect(root, *source->Pin(0), pin);
  return source;
}

// Every item's and every pin's vertices, in order.
std::vector<std::vector<TPoint>> Geometry(const TDevice& device) {
  std::vector<std::vector<TPoint>> shapes;
  for (int i = 0; i < device.Count(); ++i) {
    // An item that is not a segment still adds an empty entry. The entries thus keep their places,
    // and two devices compare equal only with the same number of items and pins.
    const auto* shape = dynamic_cast<const TSegment*>(device.Item(i));
    shapes.push_back(shape != nullptr ? shape->Vertices.Points() : std::vector<TPoint>{});
  }
  for (int i = 0; i < device.PinCount(); ++i)
    shapes.push_back(device.Pin(i)->Vertices.Points());
  return shapes;
}

// ---------------------------------------------------------------------------------------------
// LED

TEST(LED, LampShowsTheLevelAndWhetherAnythingDroveItThisStep) {
  struct Case {
    const char* circuit;
    std::function<void(TMacro&, TLEDDevice&)> build;  // may step the circuit before the last step
    TColor fill;
  } cases[] = {
      {"unconnected", [](TMacro&, TLEDDevice&) {}, kPale},
      {"driven 0", [](TMacro& root, TLEDDevice& led) { Feed(root, *led.Pin(0), 0); }, clWhite},
      {"driven 1", [](TMacro& root, TLEDDevice& led) { Feed(root, *led.Pin(0), 1); }, kGreen},
      {"held at 1 by a tri-state buffer switched off",
       [](TMacro& root, TLEDDevice& led) {
         auto* buffer = Place<TTriState>(root, {-40, 0});
         Feed(root, *buffer->Pin(0), 1);
         TTestSource* enable = Feed(root, *buffer->Pin(2), 1);
         Connect(root, *buffer->Pin(1), *led.Pin(0));
         // This step, with the buffer switched on, brings the wire to 1. Switching it off
         // afterwards leaves the last step with a level that is held but not driven, which is what
         // the brown fill stands for.
         Step(root);
         enable->Level = 0;
       },
       kBrown},
      {"a negative level after a lit step",
       [](TMacro& root, TLEDDevice& led) {
         TTestSource* source = Feed(root, *led.Pin(0), 1);
         // The lamp is stepped and painted lit before the level turns negative. The step at -1
         // must then leave it green instead of showing it as low or as undriven.
         Step(root);
         TRecordingCanvas canvas;
         root.PaintState(canvas);
         source->Level = -1;
       },
       kGreen},
  };
  for (const Case& c : cases) {
    auto root = Root();
    auto* led = Place<TLEDDevice>(*root, {100, 0});
    led->Color = kGreen;
    c.build(*root, *led);
    // The step whose result is painted; a case may have run one of its own before it.
    Step(*root);
    TRecordingCanvas canvas;
    root->PaintState(canvas);

    // The lamp is taken from the last polygon, as other devices of the circuit may have painted
    // polygons before it.
    const auto lamps = canvas.CallsOf("Polygon");
    ASSERT_FALSE(lamps.empty()) << c.circuit;
    EXPECT_EQ(lamps.back().Brush.Color, c.fill) << c.circuit;
    EXPECT_EQ(lamps.back().Points.size(), 31u) << c.circuit;
  }
}

TEST(LED, RecordsItsLevelEachStepAndForgetsItOnReset) {
  auto root = Root();
  auto* led = Place<TLEDDevice>(*root, {100, 0});
  TTestSource* source = Feed(*root, *led->Pin(0), 1);
  // Each step adds one character to the history, so the levels 1, 0, 1 leave "101".
  for (int level : {1, 0, 1}) {
    source->Level = level;
    Step(*root);
  }
  EXPECT_EQ(led->History, "101");
  TRecordingCanvas canvas;
  root->PaintState(canvas);
  EXPECT_EQ(led->History, "101");  // painting records nothing
  EXPECT_EQ(led->Level, 1);

  root->Reset();
  EXPECT_EQ(led->Level, 0);
  EXPECT_EQ(led->History, "");
}

// ---------------------------------------------------------------------------------------------
// Seven-segment LED

// The letters of the segments a painting filled with the lit colour, from its first seven
// polygons.
std::string LitSegments(const TRecordingCanvas& canvas, TColor lit) {
  const auto polygons = canvas.CallsOf("Polygon");
  std::string letters;
  // The first seven polygons are the segments a to g in order, so polygon 1 filled with the lit
  // colour gives "b". Anything painted after them is ignored, and a painting with fewer polygons
  // just gives fewer letters.
  for (std::size_t i = 0; i < 7 && i < polygons.size(); ++i) {
    if (polygons[i].Brush.Color == lit) letters += static_cast<char>('a' + i);
  }
  return letters;
}

// Paints the digit by itself, without a circuit or a step, so it shows the state the device holds
// at that moment.
std::string LitSegments(const TLEDSegmentDevice& digit) {
  TRecordingCanvas canvas;
  digit.Paint(canvas);
  return LitSegments(canvas, digit.Color);
}

TEST(SevenSegment, ShowsZeroWhenNewAndNothingAfterReset) {
  TLEDSegmentDevice digit;
  EXPECT_TRUE(digit.CommonCathode);
  // A zero lights each segment except g, the bar in the middle.
  EXPECT_EQ(LitSegments(digit), "abcdef");

  digit.Reset();
  EXPECT_EQ(LitSegments(digit), "");
}

TEST(SevenSegment, LightsHighPinsWithACommonCathodeAndLowOnesWithACommonAnode) {
  // A pin with nothing connected counts as low. With a common cathode such a digit stays dark;
  // with a common anode it lights fully, and raising pins 1 and 2 then puts out b and c.
  struct Case {
    bool commonCathode;
    std::vector<int> highPins;
    const char* lit;
  } cases[] = {
      {true, {}, ""},
      {true, {1, 2}, "bc"},
      {false, {}, "abcdefg"},  // an 8
      {false, {1, 2}, "adefg"},
  };
  for (const Case& c : cases) {
    auto root = Root();
    auto* digit = Place<TLEDSegmentDevice>(*root, {200, 0});
    digit->CommonCathode = c.commonCathode;
    for (int pin : c.highPins)
      Feed(*root, *digit->Pin(pin), 1);
    Step(*root);
    TRecordingCanvas canvas;
    root->PaintState(canvas);
    EXPECT_EQ(LitSegments(canvas, digit->Color), c.lit)
        << c.commonCathode << " with " << c.highPins.size() << " pins high";
  }
}

TEST(SevenSegment, SegmentsAreOutlinedWhiteAboveSmallPinsBelowTheFrame) {
  TLEDSegmentDevice digit;
  TRecordingCanvas canvas;
  digit.Paint(canvas);
  for (const TCanvasCall& segment : canvas.CallsOf("Polygon"))
    EXPECT_EQ(segment.Pen.Color, clWhite);
  EXPECT_EQ(canvas.CallsOf("Polygon")[6].Points.size(), 6u);  // g, the middle

  ASSERT_EQ(digit.PinCount(), 7);
  // A square of side 4 around (-15, 50), the point where the first lead checked below ends.
  EXPECT_EQ(digit.Pin(0)->Vertices.Points(),
            (std::vector<TPoint>{{-13, 52}, {-13, 48}, {-17, 48}, {-17, 52}}));
  EXPECT_EQ(CentreOf(*digit.Pin(6)), (TPoint{15, 50}));
  EXPECT_EQ(digit.Pin(3)->Kind, pkInput);

  // Items 0 to 6 are the segments, which makes the frame item 7 and the first lead item 8.
  const auto& frame = dynamic_cast<const TPolyline&>(*digit.Item(7));
  EXPECT_EQ(frame.FirstVertex(), (TPoint{-25, -45}));
  EXPECT_EQ(frame.PointCount(), 5);
  const auto& firstLead = dynamic_cast<const TPolyline&>(*digit.Item(8));
  EXPECT_EQ(firstLead.Vertices.Points(), (std::vector<TPoint>{{-15, 45}, {-15, 50}}));
}

TEST(SevenSegment, CommonAnodeIsKeptByFilesThatStoreItAndVersion20FilesAreCommonCathode) {
  // The digit is saved with a common anode each time. A version 20 file does not bring that
  // setting back, so the digit read from it has a common cathode.
  struct Case {
    int version;
    bool commonCathode;
  } cases[] = {{20, true}, {30, false}, {34, false}};
  for (const Case& c : cases) {
    auto root = Root();
    Place<TLEDSegmentDevice>(*root, {0, 0})->CommonCathode = false;
    auto copy = SaveAndLoad(*root, c.version);
    auto* digit = dynamic_cast<TLEDSegmentDevice*>(copy->Outputs->Item(0));
    ASSERT_NE(digit, nullptr);
    EXPECT_EQ(digit->CommonCathode, c.commonCathode) << "version " << c.version;
  }
}

// ---------------------------------------------------------------------------------------------
// Numeric display

std::vector<std::uint8_t> LinesOf(int value, int lineCount) {
  std::vector<std::uint8_t> lines;
  // Least significant line first, the order of the display's pins: 8 on four lines gives 0, 0, 0,
  // 1.
  for (int i = 0; i < lineCount; ++i)
    lines.push_back(static_cast<std::uint8_t>((value >> i) & 1));
  return lines;
}

TEST(NumericDisplay, TextsPadToTheLineCountAndDimTheLeadingZeros) {
  // A format joins one radix with optional flags. Two's complement changes how the top line
  // counts, and suppressing zeros changes no character, just how many of them are dimmed.
  constexpr int kDecimal = dfDecimal | dfSuppressZeros;
  constexpr int kSigned = kDecimal | dfTwosComplement;
  constexpr int kHex = dfHexadecimal | dfSuppressZeros;
  struct Case {
    int lines;
    int value;
    int format;
    const char* text;
    int dimmed;
  } cases[] = {
      {8, 0x80, kSigned, "0000-128", 4},
      {8, 0x7F, kSigned, "00000127", 5},
      {4, 0xF, kSigned, "00-1", 2},
      {4, 0x8, dfDecimal | dfTwosComplement, "00-8", 0},
      {4, 0x8, kDecimal, "0008", 3},
      {4, 9, kDecimal, "0009", 3},
      {4, 0, kDecimal, "0000", 4},
      {4, 0xF, kHex, "000F", 3},
      {16, 0xBEEF, kHex, "000000000000BEEF", 12},
      {16, 0xFFFF, dfDecimal, "0000000000065535", 0},
      {16, 0x8000, kSigned, "0000000000-32768", 10},
      {4, 5, dfBinary | dfSuppressZeros, "0101", 1},
      {2, 3, 0, "11", 0},  // no radix chosen: binary
  };
  for (const Case& c : cases) {
    const std::string text = NumericText(LinesOf(c.value, c.lines), c.format);
    EXPECT_EQ(text, c.text) << c.value << " on " << c.lines << " lines";
    // Counts the zeros before the first other character, where a minus sign ends the run as a
    // digit does: "00-1" gives 2. Without dfSuppressZeros the count is 0, as for 65535.
    EXPECT_EQ(DimmedCount(text, c.format), c.dimmed) << c.text;
  }
}

TEST(NumericDisplay, PaintsEachCharacterInItsCellInCourierOnTheBackColour) {
  auto root = Root();
  auto* display = Place<TNumericDevice>(*root, {0, 0});
  display->SetLineCount(8);
  // Colours that differ from each other and from the white digits, so that each cell shows which
  // setting it was painted with.
  display->DimColor = kGreen;
  display->BackColor = RGB(0, 0, 64);
  // Just the pin of the highest line is high, which makes 0x80. The format is left as it was
  // created, so the text expected below also shows that a new display reads its lines as signed
  // decimal and dims leading zeros.
  for (int i = 0; i < 8; ++i)
    Feed(*root, *display->Pin(i), i == 7 ? 1 : 0);  // -128
  Step(*root);
  TRecordingCanvas canvas;
  root->PaintState(canvas);

  const auto cells = canvas.CallsOf("TextOut");
  ASSERT_EQ(cells.size(), 8u);
  std::string shown;
  for (std::size_t i = 0; i < cells.size(); ++i) {
    shown += cells[i].Text;
    EXPECT_EQ(cells[i].Font.Name, "Courier New");
    // The four padding zeros take the dim colour; the minus sign and the digits after it take the
    // normal one.
    EXPECT_EQ(cells[i].Font.Color, i < 4 ? kGreen : clWhite) << i;
    EXPECT_FALSE(cells[i].Options.Transparent);
    EXPECT_EQ(cells[i].Options.BackColor, RGB(0, 0, 64));
    // The calls come from left to right although the drawing stores the rightmost cell first, so
    // joining their texts gives the number as it is read.
    if (i > 0) {
      EXPECT_LT(cells[i - 1].Points[0].X, cells[i].Points[0].X);  // left to right
    }
  }
  EXPECT_EQ(shown, "0000-128");
}

TEST(NumericDisplay, LinesRunFromTheRightmostPinAndTheBoxWidensWithThem) {
  TNumericDevice display;
  ASSERT_EQ(display.LineCount, 4);
  // The box, then one cell and one lead for each line.
  EXPECT_EQ(display.Count(), 1 + 4 + 4);
  EXPECT_EQ(CentreOf(*display.Pin(0)), (TPoint{15, -10}));
  EXPECT_EQ(CentreOf(*display.Pin(3)), (TPoint{-15, -10}));

  display.SetLineCount(3);  // not a line count: ignored
  display.SetLineCount(8);
  ASSERT_EQ(display.PinCount(), 8);
  EXPECT_EQ(display.Count(), 1 + 8 + 8);
  EXPECT_EQ(CentreOf(*display.Pin(0)), (TPoint{35, -10}));
  EXPECT_EQ(CentreOf(*display.Pin(7)), (TPoint{-35, -10}));
  const auto& box = dynamic_cast<const TPolygon&>(*display.Item(0));
  // Eight cells of width 10 make the box 80 wide. The first corner is repeated at the end to close
  // the outline.
  EXPECT_EQ(box.Vertices.Points(),
            (std::vector<TPoint>{{-40, -5}, {40, -5}, {40, 10}, {-40, 10}, {-40, -5}}));
  EXPECT_EQ(box.Brush.Color, display.BackColor);
  const auto& rightCell = dynamic_cast<const TGraphicText&>(*display.Item(1));
  EXPECT_NEAR(rightCell.GetCentre().X, 35, 1);
  EXPECT_NEAR(rightCell.GetCentre().Y, 3, 1);
  EXPECT_EQ(rightCell.Size, 10);
  EXPECT_EQ(rightCell.TextColor, clWhite);
  const auto& rightLead = dynamic_cast<const TPolyline&>(*display.Item(9));
  EXPECT_EQ(rightLead.Vertices.Points(), (std::vector<TPoint>{{35, -10}, {35, -5}}));
}

TEST(NumericDisplay, PinsMoveToTheBottomAndBackExactly) {
  TNumericDevice display;
  // Away from the origin, so that moving the pins has to respect where the display stands. Its
  // vertices are updated before they are recorded for the comparison below.
  display.Move(100, 50);
  display.UpdateVertices();
  const auto onTop = Geometry(display);

  display.SetPinsBottom(true);
  // Pin 0 keeps its x of 15 + 100 and goes from y 40 to 65, which is 5 below the bottom of the box
  // at 10 + 50.
  EXPECT_EQ(CentreOf(*display.Pin(0)), (TPoint{115, 65}));
  EXPECT_EQ(dynamic_cast<const TPolyline&>(*display.Item(5)).Vertices.Points(),
            (std::vector<TPoint>{{115, 60}, {115, 65}}));
  display.SetPinsBottom(true);  // unchanged: nothing moves again
  EXPECT_EQ(CentreOf(*display.Pin(0)), (TPoint{115, 65}));

  display.SetPinsBottom(false);
  // Compares each vertex exactly, so switching the side back and forth may not shift anything by
  // even one unit.
  EXPECT_EQ(Geometry(display), onTop);

  display.SetPinsBottom(true);
  // The display has four lines already, yet the call still builds it anew. That drops the bottom
  // pins and also the earlier move, which is why pin 0 is back at (15, -10) and not at (115, 40).
  display.SetLineCount(4);  // rebuilt with its pins on top
  EXPECT_FALSE(display.PinsBottom);
  EXPECT_EQ(CentreOf(*display.Pin(0)), (TPoint{15, -10}));
}

TEST(NumericDisplay, FilesKeepItsDrawingAndSettings) {
  auto root = Root();
  auto* display = Place<TNumericDevice>(*root, {0, 0});
  display->SetLineCount(16);
  // Set after the line count, because building the display for a new count puts the pins back on
  // top.
  display->SetPinsBottom(true);
  display->DisplayFormat = dfHexadecimal;
  display->Color = kGreen;
  display->Move(30, 40);
  display->UpdateVertices();

  auto copy = SaveAndLoad(*root);
  auto* loaded = dynamic_cast<TNumericDevice*>(copy->Outputs->Item(0));
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(loaded->LineCount, 16);
  EXPECT_TRUE(loaded->PinsBottom);
  EXPECT_EQ(loaded->DisplayFormat, dfHexadecimal);
  EXPECT_EQ(loaded->Color, kGreen);
  // Not set above, so this is the colour a new display has, carried through the file with the
  // others.
  EXPECT_EQ(loaded->DimColor, RGB(128, 128, 128));
  EXPECT_EQ(Geometry(*loaded), Geometry(*display));
}

// ---------------------------------------------------------------------------------------------
// Files that do not hold what an indicator paints and calculates

TEST(Indicators, FilesLackingPinsOrDrawingItemsAreRefused) {
  // Each case places a sound device and then spoils it in one respect before it is saved. The
  // error expected is the reader's, raised when the bytes are turned back into a circuit.
  struct Case {
    const char* what;
    std::function<void(TMacro&)> place;
  } cases[] = {
      {"an LED with an output pin",
       [](TMacro& root) {
         Place<TLEDDevice>(root, {0, 0})->Pin(0)->Kind = pkOutput;
       }},
      {"an LED without its lamp",
       [](TMacro& root) {
         auto* led = Place<TLEDDevice>(root, {0, 0});
         led->DeleteItem(led->Item(0));
         // Has the file carry the drawing as it now is, so that the missing lamp reaches the
         // reader.
         led->StoreDrawing = true;
       }},
      {"a 7-segment LED with six pins",
       [](TMacro& root) {
         auto* digit = Place<TLEDSegmentDevice>(root, {0, 0});
         (void)digit->Pins->Items->Extract(digit->Pin(6));
       }},
      {"a 7-segment LED without its first segment",
       [](TMacro& root) {
         auto* digit = Place<TLEDSegmentDevice>(root, {0, 0});
         digit->DeleteItem(digit->Item(0));
         digit->StoreDrawing = true;
       }},
      {"a numeric display of 3 lines",
       [](TMacro& root) {
         // Assigns the field directly. SetLineCount would ignore 3, and for the 8 of the next case
         // it would build matching pins, so neither mismatch could be made through it.
         Place<TNumericDevice>(root, {0, 0})->LineCount = 3;
       }},
      {"a numeric display of 8 lines with 4 pins",
       [](TMacro& root) {
         Place<TNumericDevice>(root, {0, 0})->LineCount = 8;
       }},
      {"a numeric display without a digit cell",
       [](TMacro& root) {
         auto* display = Place<TNumericDevice>(root, {0, 0});
         display->DeleteItem(display->Item(1));
       }},
  };
  for (const Case& c : cases) {
    auto root = Root();
    c.place(*root);
    EXPECT_THROW(SaveAndLoad(*root), EReadError) << c.what;
  }
}

// ---------------------------------------------------------------------------------------------
// The step and the view

// Every kind of device that keeps a history or shows a state, at the root and inside a
// sub-macro: at the root a clock lighting an LED, a seven-segment digit and a numeric display
// through joints, and an interactive input on the display and the sub-macro's input; inside,
// the input lighting an LED, and a clock of its own lighting another through a joint.
struct TShowingCircuit {
  std::unique_ptr<TMacro> Root = test::Root();
  TMacro* Inside = nullptr;
  TInteractiveInput* Input = nullptr;
  TWire* InsideInputWire = nullptr;
  // The order of this list is the order of the histories, and the expected values of the test
  // below are written to match it.
  std::vector<THistoryDevice*> Traced;

  TShowingCircuit() {
    auto* clock = Place<TClockDevice>(*Root, {0, 0});
    auto* led = Place<TLEDDevice>(*Root, {200, 0});
    auto* digit = Place<TLEDSegmentDevice>(*Root, {300, 100});
    auto* display = Place<TNumericDevice>(*Root, {300, 300});
    display->SetLineCount(2);
    TSolder* clockJoint = Joint(*Root, {100, 0});
    TSolder* branch = Joint(*Root, {100, 100});  // a joint holds three wires
    Connect(*Root, *clock->Pin(0), *clockJoint);
    Connect(*Root, *clockJoint, *led->Pin(0));
    Connect(*Root, *clockJoint, *branch);
    Connect(*Root, *branch, *digit->Pin(0));
    Connect(*Root, *branch, *display->Pin(0));

    Input = Place<TInteractiveInput>(*Root, {0, 200});
    const TSubMacro sub = AddSubMacro(*Root, {500, 200}, {TTagDevice::tdInput});
    Inside = sub.Macro;
    TSolder* inputJoint = Joint(*Root, {100, 200});
    Connect(*Root, *Input->Pin(0), *inputJoint);
    Connect(*Root, *inputJoint, *display->Pin(1));
    // The input enters the sub-macro through its outline pin and comes out inside at the tag wired
    // to the LED below.
    Connect(*Root, *inputJoint, *sub.Outline[0]);

    auto* insideLed = Place<TLEDDevice>(*Inside, {200, 0});
    // Kept so that the test can ask for the colour of a wire inside the sub-macro, a level that is
    // not painted unless it is opened.
    InsideInputWire = Connect(*Inside, *sub.TagsInside[0]->GetPin(), *insideLed->Pin(0));
    auto* insideClock = Place<TClockDevice>(*Inside, {0, 200});
    auto* insideClockLed = Place<TLEDDevice>(*Inside, {200, 200});
    TSolder* insideJoint = Joint(*Inside, {100, 200});
    Connect(*Inside, *insideClock->Pin(0), *insideJoint);
    Connect(*Inside, *insideJoint, *insideClockLed->Pin(0));

    Traced = {clock, Input, led, digit, display, insideLed, insideClock, insideClockLed};
    for (THistoryDevice* device : Traced)
      device->Traced = true;
  }

  // The sub-macro as the level shown, as opening it makes it.
  void OpenInside() {
    Root->Current = false;
    Inside->Closed = false;
    Inside->Current = true;
  }

  std::vector<std::string> Histories() const {
    std::vector<std::string> histories;
    for (const THistoryDevice* device : Traced)
      histories.push_back(device->History);
    return histories;
  }
};

// A run with no view at all records the same Logic History and saves the same file as the same
// run painted after every step, whichever level the view shows: the step samples and colours
// every level, shown or not, and painting changes nothing.
TEST(StepAndView, ARunWithoutAViewRecordsAndSavesWhatAPaintedRunDoes) {
  // The clock is low in the first step and changes with each one after it.
  const std::string clock = "010101010101";
  // A press flips the input: three steps low, five high from the 4th to the 8th, and four low from
  // the 9th to the 12th.
  const std::string input = "000111110000";  // pressed before the 4th step and the 9th
  // In the order of Traced: clock, input, LED, digit, display, the LED inside, the clock inside
  // and its LED. The digit and the display are traced too but record nothing.
  const std::vector<std::string> expected = {clock, input, clock, "", "", input, clock, clock};
  for (bool insideShown : {false, true}) {
    SCOPED_TRACE(insideShown ? "the sub-macro shown" : "the root shown");
    TShowingCircuit headless;
    TShowingCircuit painted;
    TMacro* shown = painted.Root.get();
    // Both circuits are opened, so that painting remains the one difference between the runs and
    // the saved files can be compared byte for byte.
    if (insideShown) {
      headless.OpenInside();
      painted.OpenInside();
      shown = painted.Inside;
    }
    headless.Root->Reset();
    painted.Root->Reset();
    TRecordingCanvas canvas;
    for (int step = 1; step <= 12; ++step) {
      for (TShowingCircuit* circuit : {&headless, &painted}) {
        // Both circuits are pressed before the same step; otherwise their histories would differ
        // for a reason other than painting.
        if (step == 4 || step == 9) circuit->Input->Press();
        EXPECT_FALSE(Step(*circuit->Root).Stops()) << step;
      }
      // Only this circuit is painted, and only at the level shown.
      shown->PaintState(canvas);
    }
    // Makes sure the painted run really drew something, without which the comparison would prove
    // nothing.
    EXPECT_FALSE(canvas.CallsOf("Polyline").empty());  // the view drew recoloured wires

    EXPECT_EQ(headless.Histories(), expected);
    EXPECT_EQ(painted.Histories(), expected);
    // Low after the last step, on the level shown or not.
    EXPECT_EQ(headless.InsideInputWire->GetColor(), clSilver);
    EXPECT_EQ(WriteCircuit(*headless.Root), WriteCircuit(*painted.Root));
  }
}

}  // namespace
}  // namespace velmora
