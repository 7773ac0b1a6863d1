#include <gtest/gtest.h>

#include <cstdlib>

#include "EditorTestSupport.h"
#include "devices/cGateDevice.h"
#include "persistence/cCircuitFile.h"

namespace velmora {
namespace {

using namespace test;

// A ladder of joints from a gate's output to two inverters: two rails of joints with a rung
// between each pair, so that every joint holds three wires and no tidy-up merges any away. The
// writer nests the records of each joint's wires and of the next joint inside its own.
void BuildLadder(TMacro& level, int joints) {
  auto* source = Place<T2AndGate>(level, {100, 100});
  auto* firstSink = Place<TNotGate>(level, {300, 100});
  auto* secondSink = Place<TNotGate>(level, {300, 300});
  auto* thirdSink = Place<TNotGate>(level, {300, 500});
  TNetNode* rails[2] = {source->Pin(0), firstSink->Pin(1)};
  for (int i = 0; i < joints / 2; ++i) {
    TSolder* a = Joint(level, {200 + 20 * (i % 500), 200 + 20 * (i / 500)});
    TSolder* b = Joint(level, {210 + 20 * (i % 500), 210 + 20 * (i / 500)});
    Connect(level, *rails[0], *a);
    Connect(level, *rails[1], *b);
    Connect(level, *a, *b);
    rails[0] = a;
    rails[1] = b;
  }
  Connect(level, *rails[0], *secondSink->Pin(1));
  Connect(level, *rails[1], *thirdSink->Pin(1));
}

int LongNetJoints() {
  const char* joints = std::getenv("VELMORA_LONG_NET_JOINTS");
  return joints != nullptr ? std::atoi(joints) : 40000;
}

TEST(LongNet, SavesLoadsCopiesAndPastes) {
  TSurfaceFixture fixture;
  const int joints = LongNetJoints();
  BuildLadder(fixture.Level(), joints);

  TCircuitFile copy = velmora::ReadCircuit(velmora::WriteCircuit(fixture.Level(), ""));
  EXPECT_EQ(copy.Macro->Solders->Count(), fixture.Level().Solders->Count());
  EXPECT_EQ(copy.Macro->Wires->Count(), fixture.Level().Wires->Count());

  ASSERT_TRUE(fixture.Surface.SelectAll());
  ASSERT_TRUE(fixture.Surface.Clipboard.CopySelection());
  fixture.Surface.Clipboard.PasteClipboard();
  EXPECT_EQ(fixture.Level().Devices->Count(), 8);
  EXPECT_EQ(fixture.Level().Solders->Count(), 2 * copy.Macro->Solders->Count());
}

}  // namespace
}  // namespace velmora
