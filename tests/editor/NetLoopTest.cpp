#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "EditorTestSupport.h"
#include "devices/cGateDevice.h"
#include "persistence/cCircuitFile.h"

namespace velmora {
namespace {

using namespace test;

// Nets that close a loop, drawn with the wiring tool between an AND gate's output at (130, 100)
// and an inverter's input at (280, 100); a second inverter's input waits at (280, 300).
struct TLoopShape {
  const char* Name;
  std::vector<TPoint> Clicks;  // after the first wire from the gate to the inverter
};

const TLoopShape kLoopShapes[] = {
    // From one point of the wire to another: two wires between the same two joints.
    {"TwoWiresBetweenTwoJoints", {{160, 100}, {240, 100}}},
    // A detour between two joints, then a wire across it: two triangles of joints.
    {"Triangles", {{160, 100}, {160, 200}, {240, 200}, {240, 100}, {200, 200}, {200, 100}}},
    // A branch to the second inverter, then a wire from that branch back onto the first wire.
    {"WireEndedOnItsOwnNet", {{280, 300}, {200, 100}, {240, 200}, {160, 100}}},
};

class NetLoops : public ::testing::TestWithParam<TLoopShape>, public TSurfaceFixture {
 protected:
  void SetUp() override {
    Devices = {Put<T2AndGate>({100, 100}), Put<TNotGate>({300, 100}), Put<TNotGate>({300, 300})};
    Wire(*Devices[0]->Pin(0), *Devices[1]->Pin(1));
    for (TPoint p : GetParam().Clicks)
      Click(p);
    ASSERT_FALSE(Surface.DrawingInProgress());
    Surface.SetSelectMode(true);
  }

  void Delete(TDevice* device) {
    Surface.Handles.Select(device);
    Surface.DeleteSelection();
  }

  // Every wire ends on two different nodes that hold it, every joint holds each of its wires
  // once, and the level saves and reads back.
  void ExpectSound(const std::string& when) {
    SCOPED_TRACE(when);
    for (int i = 0; i < Level().Wires->Count(); ++i) {
      auto* wire = static_cast<TWire*>(Level().Wires->Item(i));
      ASSERT_NE(wire->EndA, nullptr);
      ASSERT_NE(wire->EndB, nullptr);
      EXPECT_NE(wire->EndA, wire->EndB);
      EXPECT_TRUE(wire->EndA->HoldsWire(wire));
      EXPECT_TRUE(wire->EndB->HoldsWire(wire));
    }
    for (int i = 0; i < Level().Solders->Count(); ++i) {
      auto* joint = static_cast<TSolder*>(Level().Solders->Item(i));
      EXPECT_GE(joint->WireCount(), 3);  // fewer would have been tidied away
      EXPECT_NO_THROW(joint->CheckLinks());
    }
    TCircuitFile copy;
    ASSERT_NO_THROW(copy = velmora::ReadCircuit(velmora::WriteCircuit(Level(), "")));
    EXPECT_EQ(copy.Macro->Wires->Count(), Level().Wires->Count());
    EXPECT_EQ(copy.Macro->Solders->Count(), Level().Solders->Count());
  }

  std::vector<TDevice*> Devices;
};

TEST_P(NetLoops, DeletingTheDevicesOneByOneKeepsEveryNetSound) {
  // Every order of deleting the three devices.
  std::vector<int> order{0, 1, 2};
  do {
    TearDown();
    Surface.Clear();
    SetUp();
    ExpectSound("drawn");
    std::string deleted;
    for (int i : order) {
      Delete(Devices[static_cast<std::size_t>(i)]);
      deleted += std::to_string(i);
      ExpectSound("after deleting " + deleted);
    }
    EXPECT_EQ(Level().Devices->Count(), 0);
    // Without a pin, nothing of the net is worth keeping but loops of three-wire joints.
    for (int i = 0; i < Level().Wires->Count(); ++i) {
      auto* wire = static_cast<TWire*>(Level().Wires->Item(i));
      EXPECT_TRUE(wire->EndA->IsJoint() && wire->EndB->IsJoint());
    }
  } while (std::next_permutation(order.begin(), order.end()));
}

INSTANTIATE_TEST_SUITE_P(Shapes, NetLoops, ::testing::ValuesIn(kLoopShapes),
                         [](const auto& shape) { return std::string(shape.param.Name); });

}  // namespace
}  // namespace velmora
