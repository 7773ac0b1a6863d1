/*
 * Checks how a level travels through pins, wires and joints, and how these parts keep their
 * references to each other right when they are split, joined, moved or deleted. SetValue on an
 * output pin starts a walk that sets the value and the driver on the pins it reaches and marks
 * wires and joints as visited. The marks end the walk, so they must be cleared before the same net
 * can be walked or searched again. The macro owns the parts placed in it, while the tests hold
 * plain pointers that are valid only until the part is deleted.
 */
#include <gtest/gtest.h>

#include "support/CircuitTestSupport.h"

namespace velmora {
namespace {

using namespace test;

// Three test gates whose pins meet at one joint: the driver's output and two inputs.
struct TJointNet {
  // Qualified because the member hides the function of the same name. The macro owns everything
  // the pointers below refer to.
  std::unique_ptr<TMacro> Root = test::Root();
  TTestGate* Driver;
  TTestGate* Left;
  TTestGate* Right;
  TSolder* Solder;
  TWire *ToDriver, *ToLeft, *ToRight;

  TJointNet() {
    Driver = Place<TTestGate>(*Root, {0, 0});
    Left = Place<TTestGate>(*Root, {100, -50});
    Right = Place<TTestGate>(*Root, {100, 50});
    Solder = Joint(*Root, {60, 0});
    // Pin 0 of a test gate is its output, 20 right of its centre, and pin 1 its input, 20 to the
    // left.
    ToDriver = Connect(*Root, *Driver->Pin(0), *Solder);
    ToLeft = Connect(*Root, *Solder, *Left->Pin(1));
    ToRight = Connect(*Root, *Solder, *Right->Pin(1));
  }
};

TEST(Net, DrivingAnOutputReachesEveryPinBehindAJoint) {
  TJointNet net;
  // The result tells whether the level changed, here from 0 to 1.
  EXPECT_TRUE(net.Driver->Pin(0)->SetValue(net.Driver, 1));
  for (TTestGate* gate : {net.Left, net.Right}) {
    EXPECT_EQ(gate->Pin(1)->Value, 1);
    EXPECT_EQ(gate->Pin(1)->Driver, net.Driver);
  }
  for (TWire* wire : {net.ToDriver, net.ToLeft, net.ToRight}) {
    EXPECT_EQ(wire->Value, 1);
    EXPECT_TRUE(wire->Visited);
  }
  EXPECT_TRUE(net.Solder->Visited);
}

TEST(Net, DrivingTheValueTheNetHoldsChangesNothingButRecordsTheDriver) {
  TJointNet net;
  net.Driver->Pin(0)->SetValue(net.Driver, 1);
  // Imitates a new pass. With the old marks the walk would stop at the first wire and the new
  // driver would not reach the inputs.
  net.Root->ClearVisited();
  net.Root->ClearDrivers();
  TTestGate other;
  // False because the net already holds 1, yet the walk still has to record who drives it.
  EXPECT_FALSE(net.Driver->Pin(0)->SetValue(&other, 1));
  EXPECT_EQ(net.Left->Pin(1)->Driver, &other);
  EXPECT_EQ(net.Right->Pin(1)->Driver, &other);
}

TEST(Net, AWalkStopsAtVisitedWiresSoASecondDriverOnlySetsItsOwnPin) {
  TJointNet net;
  net.Driver->Pin(0)->SetValue(net.Driver, 1);
  // Same pass, the net is walked: a second push only reaches the pin it is made on.
  TTestGate intruder;
  // True because this pin goes from 1 to 0, although its wire is already visited and nothing
  // behind it hears of the change.
  EXPECT_TRUE(net.Driver->Pin(0)->SetValue(&intruder, 0));
  EXPECT_EQ(net.Right->Pin(1)->Value, 1);
  EXPECT_EQ(net.Right->Pin(1)->Driver, net.Driver);
}

TEST(Net, InputPinsNeverPushIntoTheirWire) {
  TJointNet net;
  // The input takes the value for itself; its wire stays unvisited, so the other gate still reads
  // 0.
  net.Left->Pin(1)->SetValue(net.Left, 1);
  EXPECT_EQ(net.Right->Pin(1)->Value, 0);
  EXPECT_FALSE(net.ToLeft->Visited);
}

TEST(Net, ARingThroughTwoJointsIsWalkedOnce) {
  auto root = Root();
  TTestGate* driver = Place<TTestGate>(*root, {0, 0});
  TTestGate* reader = Place<TTestGate>(*root, {200, 0});
  TSolder* j1 = Joint(*root, {50, 0});
  TSolder* j2 = Joint(*root, {150, 0});
  Connect(*root, *driver->Pin(0), *j1);
  TWire* upper = Connect(*root, *j1, *j2);
  // The joints and these two wires form a loop. Only the visited marks keep the walk from circling
  // in it, and both paths must end up marked.
  TWire* lower = Connect(*root, *j1, *j2);  // two paths between the same joints
  Connect(*root, *j2, *reader->Pin(1));

  EXPECT_TRUE(driver->Pin(0)->SetValue(driver, 1));
  EXPECT_EQ(reader->Pin(1)->Value, 1);
  EXPECT_TRUE(upper->Visited);
  EXPECT_TRUE(lower->Visited);
}

TEST(Net, FindPinOfKindSearchesWholeNetsFromEitherEnd) {
  TJointNet net;
  for (TWire* start : {net.ToDriver, net.ToLeft, net.ToRight}) {
    // A search leaves the same marks as a drive, so each start needs them cleared to cross the
    // joint.
    net.Root->ClearVisited();
    EXPECT_EQ(start->FindPinOfKind(pkOutput), net.Driver->Pin(0));
  }
  net.Root->ClearVisited();
  // A search that finds nothing has to cover the whole net, which the marks below confirm.
  EXPECT_EQ(net.ToLeft->FindPinOfKind(pkTriState), nullptr);
  for (TWire* wire : {net.ToDriver, net.ToLeft, net.ToRight})
    EXPECT_TRUE(wire->Visited);
  EXPECT_TRUE(net.Solder->Visited);
}

TEST(Wire, SplitAtTheHitPointHandsTheEndsToTwoHalves) {
  auto root = Root();
  TTestGate* a = Place<TTestGate>(*root, {0, 0});
  TTestGate* b = Place<TTestGate>(*root, {200, 100});
  auto wire = std::make_unique<TWire>();
  wire->AddPoint({20, 0});
  wire->AddPoint({100, 0});
  wire->AddPoint({180, 100});
  // A wire built by hand needs the link made on both sides: the wire learns its pins here and the
  // pins learn their wire below. The first end attached becomes EndA, the second EndB.
  wire->AttachEnd(a->Pin(0));
  wire->AttachEnd(b->Pin(1));
  a->Pin(0)->AttachWire(wire.get());
  b->Pin(1)->AttachWire(wire.get());
  wire->SetColor(clSilver);

  // Split cuts where the last hit was, so the hit test must come first. (140, 50) is halfway along
  // the segment from (100, 0) to (180, 100), which has index 1.
  ASSERT_TRUE(wire->HitTest(140, 50));
  ASSERT_EQ(wire->HitSegment, 1);
  auto [first, second] = wire->Split();
  // The cut point belongs to both halves, as the last point of one and the first of the other.
  EXPECT_EQ(first->Vertices.Points(), (std::vector<TPoint>{{20, 0}, {100, 0}, {140, 50}}));
  EXPECT_EQ(second->Vertices.Points(), (std::vector<TPoint>{{140, 50}, {180, 100}}));
  EXPECT_EQ(first->EndA, a->Pin(0));
  EXPECT_EQ(second->EndB, b->Pin(1));
  EXPECT_EQ(a->Pin(0)->Wire, first.get());
  EXPECT_EQ(b->Pin(1)->Wire, second.get());
  EXPECT_EQ(first->GetColor(), clSilver);
  wire.reset();  // detaches nothing: the pins hold the halves
  EXPECT_EQ(a->Pin(0)->Wire, first.get());
  EXPECT_EQ(b->Pin(1)->Wire, second.get());
}

TEST(Wire, JoiningTwoWiresThatStartAtTheJointRunsFarEndToFarEnd) {
  auto root = Root();
  TTestGate* a = Place<TTestGate>(*root, {0, 0});
  TTestGate* b = Place<TTestGate>(*root, {200, 0});
  TSolder* joint = Joint(*root, {100, 50});
  TWire* w1 = Connect(*root, *joint, *a->Pin(0));  // runs joint -> a
  TWire* w2 = Connect(*root, *joint, *b->Pin(1));  // runs joint -> b
  w1->SetColor(clSilver);

  auto joined = std::make_unique<TWire>();
  // Both wires start at the joint, so the first has to be taken backwards: (20, 0) to (100, 50),
  // then on to (180, 0). The shared point appears once, and the colour comes from the first wire.
  joined->Join(*w1, *w2);
  EXPECT_EQ(joined->Vertices.Points(), (std::vector<TPoint>{{20, 0}, {100, 50}, {180, 0}}));
  EXPECT_EQ(joined->EndA, a->Pin(0));
  EXPECT_EQ(joined->EndB, b->Pin(1));
  EXPECT_EQ(a->Pin(0)->Wire, joined.get());
  EXPECT_EQ(b->Pin(1)->Wire, joined.get());
  EXPECT_EQ(joined->GetColor(), clSilver);

  // The pins already refer to the joined wire, so deleting the old wires must not clear that
  // reference.
  root->DeleteItem(joint);
  root->DeleteItem(w1);
  root->DeleteItem(w2);
  EXPECT_EQ(a->Pin(0)->Wire, joined.get());
  // Hands ownership to the macro that also owns the gates at both ends.
  root->AddObject(std::move(joined));
}

TEST(Wire, ReverseTurnsPointsAndEnds) {
  auto root = Root();
  TTestGate* a = Place<TTestGate>(*root, {0, 0});
  TTestGate* b = Place<TTestGate>(*root, {200, 0});
  TWire* wire = Connect(*root, *a->Pin(0), *b->Pin(1));
  // Sets a fraction on purpose: UpdateVertices rounds 180.4 to 180, and Reverse then carries the
  // rounded value into the points.
  wire->GetPoint(1).X = 180.4f;
  wire->UpdateVertices();
  wire->Reverse();
  EXPECT_EQ(wire->Vertices.Points(), (std::vector<TPoint>{{180, 0}, {20, 0}}));
  EXPECT_FLOAT_EQ(wire->GetPoint(0).X, 180);  // rounded to the vertex
  EXPECT_EQ(wire->EndA, b->Pin(1));
  EXPECT_EQ(wire->EndB, a->Pin(0));
}

TEST(Wire, FollowEndsMovesOnlyTheEndPointsOfMovedEnds) {
  auto root = Root();
  TTestGate* a = Place<TTestGate>(*root, {0, 0});
  TTestGate* b = Place<TTestGate>(*root, {200, 0});
  TWire* wire = Connect(*root, *a->Pin(0), *b->Pin(1));
  // Makes the straight wire a bent one of three points whose last point lies on the pin of b
  // again, so no end counts as moved yet.
  wire->SetPoint(1, {100, 0});
  wire->AddPoint({180, 0});
  EXPECT_FALSE(wire->FollowEnds());
  EXPECT_EQ(wire->MovedRect, TRect{});

  // Only the last point should follow, from (180, 0) to (180, 30); the bend at (100, 0) and the
  // other end stay.
  b->Move(0, 30);
  b->UpdateVertices();
  EXPECT_TRUE(wire->FollowEnds());
  EXPECT_EQ(wire->Vertices.Points(), (std::vector<TPoint>{{20, 0}, {100, 0}, {180, 30}}));
  // Old and new last segment, grown by twice the pen width.
  EXPECT_EQ(wire->MovedRect, (TRect{98, -2, 182, 32}));
  // The wire has already caught up with its pins, so the macro finds nothing left to move.
  EXPECT_FALSE(root->UpdateWireEnds());
}

// Deletes a gate, a joint and a wire in turn, because each kind has to release its own references.
// The counts show that a wire outlives the loss of an end and keeps the other one.
TEST(Net, DestroyingAnyPartLeavesNoDanglingReference) {
  TJointNet net;
  net.Root->DeleteItem(net.Left);  // its pin goes: the wire loses that end
  EXPECT_EQ(net.ToLeft->EndCount(), 1);
  net.Root->DeleteItem(net.Solder);  // the joint goes: its wires lose an end
  EXPECT_EQ(net.ToDriver->EndCount(), 1);
  EXPECT_EQ(net.ToRight->EndCount(), 1);
  net.Root->DeleteItem(net.ToRight);  // the wire goes: the pin forgets it
  EXPECT_FALSE(net.Right->Pin(1)->HasWire());
  net.Root.reset();  // the rest, in the macro's own order (the sanitizer build checks)
}

TEST(MacroPin, PartnersForgetEachOtherWhenOneGoes) {
  auto a = std::make_unique<TMacroPin>();
  auto b = std::make_unique<TMacroPin>();
  TMacroPin c;
  TMacroPin::Link(*a, *b);
  EXPECT_EQ(a->Partner, b.get());
  // A pin has one partner at most, so the link to b must be undone on both sides before c takes
  // its place.
  TMacroPin::Link(*a, c);  // relinking releases the old partner
  EXPECT_EQ(b->Partner, nullptr);
  EXPECT_EQ(c.Partner, a.get());
  a.reset();
  EXPECT_EQ(c.Partner, nullptr);
}

TEST(Net, NewPinsAndJointsHaveTheirStandardShapes) {
  TPin pin;
  EXPECT_EQ(pin.GetBounds(), (TRect{-5, -5, 6, 6}));
  EXPECT_FALSE(pin.Rotatable);
  // PlaceAt sets the centre, wherever the pin was before.
  pin.PlaceAt({30, 40});
  EXPECT_EQ(CentreOf(pin), (TPoint{30, 40}));

  TSolder joint;
  EXPECT_EQ(joint.GetBounds(), (TRect{-3, -3, 4, 4}));
  EXPECT_EQ(joint.Brush.Color, clBlack);
  joint.Move(7, 8);
  EXPECT_FLOAT_EQ(joint.CentreX, 7);
  EXPECT_FLOAT_EQ(joint.CentreY, 8);
  // The bounds shift by the whole move: -3 + 7 = 4 and -3 + 8 = 5. A move by whole units lets the
  // joint go on sharing its circle.
  EXPECT_EQ(joint.GetBounds(), (TRect{4, 5, 11, 12}));
  EXPECT_TRUE(joint.SharesCircle());
  joint.Move(0.5F, 0);  // off the whole units: the joint takes a circle of its own
  joint.UpdateVertices();
  EXPECT_FALSE(joint.SharesCircle());
  // Once it no longer shares, the joint holds the points of its own circle, and its centre can
  // keep the half unit.
  EXPECT_EQ(joint.PointCount(), 31);
  EXPECT_FLOAT_EQ(joint.GetCentre().X, 7.5F);
}

}  // namespace
}  // namespace velmora
