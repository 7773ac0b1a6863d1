#include <gtest/gtest.h>

#include "support/CircuitTestSupport.h"
#include "support/RecordingCanvas.h"

namespace velmora {
namespace {

using namespace test;

// A source feeding a line of k copying gates listed against the signal's direction, so that the
// signal advances one gate per pass: the last change happens in pass k.
struct TDelayLine {
  std::unique_ptr<TMacro> Root = test::Root();
  TPassCounter* Counter;

  explicit TDelayLine(int k) {
    std::vector<TTestGate*> gates(static_cast<std::size_t>(k));
    for (int i = k - 1; i >= 0; --i)
      gates[static_cast<std::size_t>(i)] = Place<TTestGate>(*Root, {60 * i, 0});
    Counter = Place<TPassCounter>(*Root, {0, 200});
    TTestSource* source = Place<TTestSource>(*Root, {-100, 0}, 1);
    Connect(*Root, *source->Pin(0), *gates[0]->Pin(1));
    for (int i = 1; i < k; ++i) {
      Connect(*Root, *gates[static_cast<std::size_t>(i - 1)]->Pin(0),
              *gates[static_cast<std::size_t>(i)]->Pin(1));
    }
    Root->Reset();
  }
};

TEST(MacroLoop, PassCountsAndThePassLimit) {
  struct Case {
    int k;
    int passes;
    bool race;
  } cases[] = {{3, 4, false}, {199, 200, false}, {200, 201, true}};
  for (const Case& c : cases) {
    TDelayLine line(c.k);
    EvalResult result = Step(*line.Root);
    EXPECT_EQ(line.Counter->Calls, c.passes) << c.k;
    EXPECT_EQ(result.RaceCondition, c.race) << c.k;
    EXPECT_FALSE(result.BusContention) << c.k;
    // A race names the last gate to change, although the last pass changed nothing.
    if (c.race) {
      EXPECT_EQ(result.Source, LastChanged()) << c.k;
    }
  }
}

TEST(MacroLoop, AnEmptyMacroSettlesAtOnce) {
  auto root = Root();
  EvalResult result = Step(*root);
  EXPECT_FALSE(result.Changed || result.Stops());
  EXPECT_EQ(result.Source, nullptr);
}

TEST(MacroLoop, ARingOfInvertersIsARaceNamingTheLastToChange) {
  auto root = Root();
  TTestGate* a = Place<TTestGate>(*root, {0, 0}, true);
  TTestGate* b = Place<TTestGate>(*root, {100, 0}, true);
  TTestGate* c = Place<TTestGate>(*root, {200, 0}, true);
  TPassCounter* counter = Place<TPassCounter>(*root, {0, 100});
  Connect(*root, *a->Pin(0), *b->Pin(1));
  Connect(*root, *b->Pin(0), *c->Pin(1));
  Connect(*root, *c->Pin(0), *a->Pin(1));

  EvalResult result = Step(*root);
  EXPECT_EQ(counter->Calls, 201);
  EXPECT_TRUE(result.RaceCondition);
  EXPECT_FALSE(result.BusContention);
  EXPECT_EQ(result.Source, LastChanged());
  EXPECT_EQ(result.Source, c);
}

TEST(MacroLoop, TwoEnabledTriStatesEndInABusContention) {
  auto root = Root();
  TContention fight(*root);
  EvalResult result = Step(*root);
  EXPECT_TRUE(result.BusContention);
  EXPECT_TRUE(result.Changed);
  EXPECT_FALSE(result.RaceCondition);
  EXPECT_EQ(result.Source, fight.First);  // both are marked; the first in Devices is named
  EXPECT_TRUE(fight.First->Contention && fight.Second->Contention);

  root->Reset();
  EXPECT_FALSE(fight.First->Contention || fight.Second->Contention);
}

TEST(MacroLoop, SourceNamesADeviceOfTheShownLevelOrNone) {
  // Contention inside a closed sub-macro while the root is shown: the sub-macro is named. By
  // itself the sub-macro leaves the fight to the root's judgement: its loop ends at the first
  // pass in which only drivers gave way, and it reports that change.
  {
    auto root = Root();
    TSubMacro sub = AddSubMacro(*root, {0, 0}, {});
    TContention fight(*sub.Macro);
    EvalResult inner;
    sub.Macro->ClearDrivers();
    sub.Macro->Calculate(inner);
    EXPECT_TRUE(inner.Changed && inner.Yielded);
    EXPECT_FALSE(inner.BusContention || inner.RaceCondition);

    root->Reset();
    EvalResult result = Step(*root);
    EXPECT_TRUE(result.BusContention);
    EXPECT_EQ(result.Source, sub.Macro);
  }
  // The same while the sub-macro's level is shown: its buffer is named.
  {
    auto root = Root();
    root->Current = false;
    TSubMacro sub = AddSubMacro(*root, {0, 0}, {});
    sub.Macro->Current = true;
    TContention fight(*sub.Macro);
    EvalResult result = Step(*root);
    EXPECT_TRUE(result.BusContention);
    EXPECT_EQ(result.Source, fight.First);
  }
  // Contention at the root while a sub-macro is shown: none ("at higher level").
  {
    auto root = Root();
    root->Current = false;
    TSubMacro sub = AddSubMacro(*root, {500, 0}, {});
    sub.Macro->Current = true;
    TContention fight(*root);
    EvalResult result = Step(*root);
    EXPECT_TRUE(result.BusContention);
    EXPECT_EQ(result.Source, nullptr);
  }
}

TEST(MacroLoop, SourcesInsideASubMacroAdvanceOncePerStep) {
  TDelayLine line(5);  // the root makes six passes in its first step
  TMacro& root = *line.Root;
  TSubMacro sub = AddSubMacro(root, {0, 300}, {});
  TTestSource* clock = Place<TTestSource>(*sub.Macro, {0, 0}, 0, true);
  TSubMacro deeper = AddSubMacro(*sub.Macro, {0, 100}, {});
  TTestSource* inner = Place<TTestSource>(*deeper.Macro, {0, 0}, 0, true);
  root.Reset();
  for (int step = 1; step <= 3; ++step) {
    Step(root);
    EXPECT_EQ(clock->Calls, step);
    EXPECT_EQ(inner->Calls, step);
  }
  EXPECT_EQ(line.Counter->Calls, 6 + 1 + 1);
}

TEST(Tags, InputOutputAndUnassociatedTags) {
  auto root = Root();
  // Outside: a source into outline pin 0; outline pin 1 to a lamp.
  TSubMacro sub = AddSubMacro(*root, {0, 0}, {TTagDevice::tdInput, TTagDevice::tdOutput});
  TTestSource* source = Place<TTestSource>(*root, {-200, 0}, 1);
  TTestLamp* lamp = Place<TTestLamp>(*root, {200, 0});
  Connect(*root, *source->Pin(0), *sub.Outline[0]);
  Connect(*root, *sub.Outline[1], *lamp->Pin(0));
  // Inside: input tag -> inverter -> output tag.
  TTestGate* inverter = Place<TTestGate>(*sub.Macro, {50, 100}, true);
  Connect(*sub.Macro, *sub.TagsInside[0]->GetPin(), *inverter->Pin(1));
  Connect(*sub.Macro, *inverter->Pin(0), *sub.TagsInside[1]->GetPin());
  root->Reset();

  EvalResult result = Step(*root);
  EXPECT_FALSE(result.Stops());
  EXPECT_EQ(inverter->Pin(1)->Value, 1);
  EXPECT_EQ(inverter->Pin(1)->Driver, source);  // the outside driver crosses with the value
  EXPECT_EQ(lamp->Level, 0);
  source->Level = 0;
  source->Toggle = false;
  Step(*root);
  EXPECT_EQ(lamp->Level, 1);

  // An unassociated tag does nothing, whatever its direction.
  for (int direction : {1, 2, 3}) {
    TTagDevice loose;
    loose.Direction = direction;
    loose.GetPin()->Value = 1;
    EvalResult r;
    loose.Calculate(r);
    EXPECT_FALSE(r.Changed);
  }
}

TEST(Tags, OutputTagChangeMakesTheParentPassAgain) {
  auto root = Root();
  TSubMacro sub = AddSubMacro(*root, {0, 0}, {TTagDevice::tdOutput});
  TTestSource* inside = Place<TTestSource>(*sub.Macro, {0, 0}, 1);
  Connect(*sub.Macro, *inside->Pin(0), *sub.TagsInside[0]->GetPin());
  TTestLamp* lamp = Place<TTestLamp>(*root, {200, 0});
  Connect(*root, *sub.Outline[0], *lamp->Pin(0));
  root->Reset();

  EvalResult inner;
  sub.Macro->ClearDrivers();
  sub.Macro->Calculate(inner);
  EXPECT_TRUE(inner.Changed);
  EXPECT_EQ(sub.Outline[0]->Value, 1);
  EXPECT_EQ(sub.Outline[0]->Driver, inside);
}

TEST(Tags, TriStateTagDrivenFromBothSidesIsABusContention) {
  // Gates drive their nets in every pass: one outside on the outline pin's net, one inside on
  // the tag's.
  auto root = Root();
  TTestGate* outside = Place<TTestGate>(*root, {-200, 0});
  TSubMacro sub = AddSubMacro(*root, {0, 0}, {TTagDevice::tdTriState});
  Connect(*root, *outside->Pin(0), *sub.Outline[0]);
  TTestGate* inside = Place<TTestGate>(*sub.Macro, {0, 100});
  Connect(*sub.Macro, *inside->Pin(0), *sub.TagsInside[0]->GetPin());
  root->Reset();

  EvalResult result = Step(*root);
  EXPECT_TRUE(result.BusContention);
  EXPECT_FALSE(result.RaceCondition);
  EXPECT_TRUE(sub.Macro->Contention);
  EXPECT_EQ(result.Source, sub.Macro);
}

TEST(Tags, ATriStateTagCarriesOutwardOnlyWhatWasDrivenInside) {
  auto root = Root();
  TSubMacro sub = AddSubMacro(*root, {0, 0}, {TTagDevice::tdTriState});
  TTriState* buffer = Place<TTriState>(*sub.Macro, {0, 0});
  TTestSource* data = Place<TTestSource>(*sub.Macro, {-100, 0}, 1);
  TTestSource* enable = Place<TTestSource>(*sub.Macro, {-100, 100}, 0);
  Connect(*sub.Macro, *data->Pin(0), *buffer->Pin(0));
  Connect(*sub.Macro, *enable->Pin(0), *buffer->Pin(2));
  Connect(*sub.Macro, *buffer->Pin(1), *sub.TagsInside[0]->GetPin());
  TTestLamp* lamp = Place<TTestLamp>(*root, {200, 0});
  Connect(*root, *sub.Outline[0], *lamp->Pin(0));
  root->Reset();

  EXPECT_FALSE(Step(*root).Stops());
  EXPECT_EQ(lamp->Level, 0);  // disabled inside: nothing crosses
  enable->Level = 1;
  EXPECT_FALSE(Step(*root).Stops());
  EXPECT_EQ(lamp->Level, 1);
  EXPECT_EQ(sub.Outline[0]->Driver, nullptr);  // forgotten once carried
}

TEST(Tags, AnOutlinePinWhoseTagIsGoneIsDrivenNoMore) {
  // Inside, an enabled buffer drives out through a tri-state tag; outside, a buffer that is
  // enabled only once the tag is gone shares the net.
  auto root = Root();
  TSubMacro sub = AddSubMacro(*root, {0, 0}, {TTagDevice::tdTriState});
  TTriState* inside = Place<TTriState>(*sub.Macro, {0, 0});
  Connect(*sub.Macro, *Place<TTestSource>(*sub.Macro, {-100, 0}, 1)->Pin(0), *inside->Pin(0));
  Connect(*sub.Macro, *Place<TTestSource>(*sub.Macro, {-100, 50}, 1)->Pin(0), *inside->Pin(2));
  Connect(*sub.Macro, *inside->Pin(1), *sub.TagsInside[0]->GetPin());
  TTriState* outside = Place<TTriState>(*root, {200, 100});
  TTestSource* enable = Place<TTestSource>(*root, {100, 150}, 0);
  Connect(*root, *Place<TTestSource>(*root, {100, 100}, 0)->Pin(0), *outside->Pin(0));
  Connect(*root, *enable->Pin(0), *outside->Pin(2));
  TSolder* joint = Joint(*root, {200, 0});
  TTestLamp* lamp = Place<TTestLamp>(*root, {300, 0});
  Connect(*root, *sub.Outline[0], *joint);
  Connect(*root, *joint, *outside->Pin(1));
  Connect(*root, *joint, *lamp->Pin(0));
  root->Reset();

  EXPECT_FALSE(Step(*root).Stops());
  EXPECT_EQ(lamp->Level, 1);
  sub.Macro->Tags->DeleteItem(sub.TagsInside[0]);
  enable->Level = 1;
  EXPECT_FALSE(Step(*root).Stops());
  EXPECT_EQ(lamp->Level, 0);
}

TEST(Tags, AValueLeavingTheMacroDoesNotHideAStopFoundInside) {
  // Inside, a ring never settles while an output tag carries a value that changes each step.
  auto root = Root();
  root->Current = false;
  TSubMacro sub = AddSubMacro(*root, {0, 0}, {TTagDevice::tdOutput});
  sub.Macro->Current = true;
  TTestGate* a = Place<TTestGate>(*sub.Macro, {0, 0}, true);
  TTestGate* b = Place<TTestGate>(*sub.Macro, {100, 0}, true);
  TTestGate* c = Place<TTestGate>(*sub.Macro, {200, 0}, true);
  Connect(*sub.Macro, *a->Pin(0), *b->Pin(1));
  Connect(*sub.Macro, *b->Pin(0), *c->Pin(1));
  TSolder* joint = Joint(*sub.Macro, {250, 0});
  Connect(*sub.Macro, *c->Pin(0), *joint);
  Connect(*sub.Macro, *joint, *a->Pin(1));
  Connect(*sub.Macro, *joint, *sub.TagsInside[0]->GetPin());
  root->Reset();

  EvalResult result = Step(*root);
  EXPECT_TRUE(result.RaceCondition);
  EXPECT_EQ(result.Source, c);
}

TEST(Tags, NumberLabelAndPosition) {
  TTagDevice tag;
  EXPECT_EQ(tag.GetNumber(), -1);
  tag.SetNumber(3);
  EXPECT_EQ(tag.GetNumber(), 3);
  tag.SetNumber(-1);
  EXPECT_EQ(tag.GetNumber(), -1);
  EXPECT_EQ(tag.LabelText().Text, "");

  tag.SetNumber(12);
  tag.Move(40, 40);
  tag.UpdateVertices();
  tag.SetLabelPosition(2);
  TPointF pin = tag.GetPin()->GetCentre();
  TPointF label = tag.LabelText().GetCentre();
  EXPECT_NEAR(label.X, pin.X, 0.51);
  EXPECT_NEAR(label.Y, pin.Y - 12, 0.51);
  EXPECT_EQ(tag.HelpTopic, "devicetag.htm");
  EXPECT_TRUE(tag.StoreDrawing);
}

TEST(Macro, ListsFilingHitOrderAndDeletion) {
  auto root = Root();
  TTestGate* gate = Place<TTestGate>(*root, {0, 0});
  TTestSource* source = Place<TTestSource>(*root, {100, 0});
  TTestLamp* lamp = Place<TTestLamp>(*root, {200, 0});
  TSolder* joint = Joint(*root, {0, 0});  // on top of the gate, but joints are tried later
  TWire* wire = Connect(*root, *source->Pin(0), *lamp->Pin(0));
  auto text = std::make_unique<TGraphicText>();
  text->SetText("note");
  TGraphicObject* note = root->AddObject(std::move(text));

  EXPECT_EQ(root->Devices->Count(), 2);
  EXPECT_EQ(root->Inputs->Item(0), source);
  EXPECT_EQ(root->Outputs->Item(0), lamp);
  EXPECT_EQ(root->Solders->Item(0), joint);
  EXPECT_EQ(root->Wires->Item(0), wire);
  EXPECT_EQ(root->Devices->Item(1), note);
  EXPECT_FALSE(root->IsEmpty());

  ASSERT_TRUE(root->HitTest(20, 0));  // the gate's output pin
  EXPECT_EQ(root->HitItem, gate);
  EXPECT_EQ(root->HitPin, gate->Pin(0));
  ASSERT_TRUE(root->HitTest(0, 0));
  EXPECT_EQ(root->HitItem, note);  // devices come before joints; the note is topmost

  root->DeleteItem(lamp);
  EXPECT_EQ(root->Outputs->Count(), 0);
  EXPECT_EQ(wire->EndCount(), 1);

  TGraphicList band(TListOwnership::Borrowing);
  EXPECT_TRUE(root->CollectInside({-50, -50, 50, 50}, band));
  EXPECT_EQ(band.Count(), 3);  // gate, note, joint (the wire reaches outside)
  EXPECT_EQ(band.Item(0), gate);
  EXPECT_EQ(band.Item(2), joint);
  EXPECT_TRUE(root->CollectOutside({-50, -50, 50, 50}, band));
  EXPECT_EQ(band.Count(), 2);  // source, wire
}

TEST(Macro, ClosedMacrosAreTheirOutlineAndPins) {
  auto root = Root();
  TSubMacro sub = AddSubMacro(*root, {0, 0}, {TTagDevice::tdInput});
  TMacro& macro = *sub.Macro;
  ASSERT_TRUE(macro.Closed);
  TPoint pin = CentreOf(*sub.Outline[0]);
  ASSERT_TRUE(macro.HitTest(pin.X, pin.Y));
  EXPECT_EQ(macro.HitItem, sub.Outline[0]);

  test::TRecordingCanvas canvas;
  macro.Paint(canvas);
  EXPECT_EQ(canvas.CallsOf("TextOut").at(0).Text, "macro");
  EXPECT_EQ(canvas.CallsOf("Polygon").size(), 2u);  // outline and the pin

  // Deleting an outline pin in the template takes the number off its tag.
  macro.DeleteItem(sub.Outline[0]);
  EXPECT_EQ(macro.PinCount(), 0);
  EXPECT_EQ(sub.TagsInside[0]->GetNumber(), -1);
  EXPECT_EQ(sub.TagsInside[0]->LinkPin->Partner, nullptr);
}

TEST(Macro, AStepColoursTheWiresAndPaintStateDrawsTheRecolouredOnesAgain) {
  auto root = Root();
  TTestSource* source = Place<TTestSource>(*root, {0, 0}, 1);
  TTestLamp* lamp = Place<TTestLamp>(*root, {100, 0});
  TTestSource* low = Place<TTestSource>(*root, {0, 100}, 0);
  TTestLamp* dark = Place<TTestLamp>(*root, {100, 100});
  TWire* high = Connect(*root, *source->Pin(0), *lamp->Pin(0));
  TWire* quiet = Connect(*root, *low->Pin(0), *dark->Pin(0));
  Step(*root);
  EXPECT_EQ(lamp->Level, 1);
  // The step itself colours the wires, drawn or not.
  EXPECT_EQ(high->GetColor(), clBlack);
  EXPECT_EQ(quiet->GetColor(), clSilver);

  test::TRecordingCanvas canvas;
  root->PaintState(canvas);
  // New wires are black: only the low one changed colour and is drawn again.
  ASSERT_EQ(canvas.CallsOf("Polyline").size(), 1u);
  EXPECT_EQ(canvas.CallsOf("Polyline")[0].Points, quiet->Vertices.Points());
  EXPECT_EQ(canvas.CallsOf("Polyline")[0].Pen.Color, clSilver);

  root->Reset();
  EXPECT_EQ(high->Value, 0);
  EXPECT_EQ(lamp->Pin(0)->Value, 0);
  EXPECT_EQ(source->Calls, 0);
}

// A step's painting draws again only the wires whose colour the step changed, and the joints on
// them; the picture already shows everything else as it is. Painting changes nothing: painting
// the same step twice draws the same, and the colours stay.
TEST(Macro, PaintStateDrawsOnlyWhatChangedColour) {
  auto root = Root();
  TTestSource* source = Place<TTestSource>(*root, {0, 0}, 1, true);  // toggles: 1, 0, 1, ...
  TTestSource* steady = Place<TTestSource>(*root, {0, 200}, 1);
  TTestLamp* a = Place<TTestLamp>(*root, {200, 0});
  TTestLamp* b = Place<TTestLamp>(*root, {200, 100});
  TTestLamp* c = Place<TTestLamp>(*root, {200, 200});
  TSolder* joint = test::Joint(*root, {100, 50});
  TWire* feed = Connect(*root, *source->Pin(0), *joint);
  TWire* toA = Connect(*root, *joint, *a->Pin(0));
  TWire* toB = Connect(*root, *joint, *b->Pin(0));
  TWire* toC = Connect(*root, *steady->Pin(0), *c->Pin(0));
  const auto drawn = [&] {
    test::TRecordingCanvas canvas;
    root->PaintState(canvas);
    std::vector<std::vector<TPoint>> lines;
    for (const test::TCanvasCall& call : canvas.CallsOf("Polyline"))
      lines.push_back(call.Points);
    return std::pair(lines, canvas.CallsOf("Polygon").size());
  };
  const auto shapes = [](std::initializer_list<const TWire*> wires) {
    std::vector<std::vector<TPoint>> lines;
    for (const TWire* wire : wires)
      lines.push_back(wire->Vertices.Points());
    return lines;
  };
  root->Reset();

  Step(*root);  // the net is high: black, as new wires are
  EXPECT_EQ(drawn(), std::pair(shapes({}), std::size_t{0}));
  Step(*root);  // low: the net's three wires and its joint turn silver
  EXPECT_EQ(toA->GetColor(), clSilver);
  EXPECT_EQ(drawn(), std::pair(shapes({feed, toA, toB}), std::size_t{1}));
  EXPECT_EQ(drawn(), std::pair(shapes({feed, toA, toB}), std::size_t{1}));
  EXPECT_EQ(toA->GetColor(), clSilver);
  source->Toggle = false;  // stays low
  Step(*root);
  EXPECT_EQ(drawn(), std::pair(shapes({}), std::size_t{0}));  // nothing changed since
  source->Toggle = true;
  Step(*root);  // low: the toggle counts the steps
  Step(*root);  // high again
  EXPECT_EQ(drawn(), std::pair(shapes({feed, toA, toB}), std::size_t{1}));
  EXPECT_EQ(toC->GetColor(), clBlack);
  EXPECT_EQ(feed->GetColor(), clBlack);
  EXPECT_EQ(joint->WireCount(), 3);
}

}  // namespace
}  // namespace velmora
