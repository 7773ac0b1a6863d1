// Devices whose class draws them the same way every time share one drawing while they sit
// unturned at whole-unit places; what shows, what is hit and what files hold must be what a
// device with a drawing of its own gives.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "circuit/cConnect.h"
#include "persistence/cCircuitFile.h"
#include "support/CircuitTestSupport.h"
#include "support/RecordingCanvas.h"

namespace velmora {
namespace {

using test::TCanvasCall;
using test::TRecordingCanvas;

constexpr const char* kSharingClasses[] = {
    "TNotGate",  "T2AndGate",  "T3AndGate", "T4NandGate",  "T2OrGate",   "T3NorGate",
    "T2XorGate", "T2XnorGate", "TTriState", "TRSFlipFlop", "TDFlipFlop", "TJKFlipFlop",
};

std::unique_ptr<TDevice> Make(const std::string& className) {
  std::unique_ptr<TSerialize> object = StandardClasses().Create(className);
  auto* device = dynamic_cast<TDevice*>(object.get());
  if (device == nullptr) return nullptr;
  object.release();
  return std::unique_ptr<TDevice>(device);
}

// Where painting draws, as seen on a canvas whose view starts at the origin, whatever view
// origin each call was made with.
std::vector<TCanvasCall> PaintedInModel(const TGraphicObject& object) {
  TRecordingCanvas canvas;
  object.Paint(canvas);
  for (TCanvasCall& call : canvas.Calls) {
    for (TPoint& p : call.Points)
      p = {p.X - call.ViewOrigin.X, p.Y - call.ViewOrigin.Y};
    if (!call.Rect.IsEmpty())
      call.Rect = call.Rect.Shifted({-call.ViewOrigin.X, -call.ViewOrigin.Y});
    call.ViewOrigin = {};
  }
  return canvas.Calls;
}

void ExpectSamePicture(const TDevice& a, const TDevice& b) {
  const std::vector<TCanvasCall> first = PaintedInModel(a);
  const std::vector<TCanvasCall> second = PaintedInModel(b);
  ASSERT_EQ(first.size(), second.size());
  for (std::size_t i = 0; i < first.size(); ++i) {
    EXPECT_EQ(first[i].Op, second[i].Op) << i;
    EXPECT_EQ(first[i].Points, second[i].Points) << first[i].Op << ' ' << i;
    EXPECT_EQ(first[i].Rect, second[i].Rect) << first[i].Op << ' ' << i;
    EXPECT_EQ(first[i].Text, second[i].Text) << i;
  }
}

// The same place, hits and picture as a copy that owns its drawing.
void ExpectLikeOwnDrawing(TDevice& shared) {
  std::unique_ptr<TDevice> own = Make(shared.ClassName());
  own->Scale(1, 1);  // any change but a whole move takes the device off the shared drawing
  own->Move(shared.PosX, shared.PosY);
  own->UpdateVertices();
  ASSERT_FALSE(own->SharesDrawing());

  EXPECT_EQ(shared.GetBounds(), own->GetBounds());
  EXPECT_EQ(shared.GetExtent(), own->GetExtent());
  ExpectSamePicture(shared, *own);
  const TRect bounds = own->GetBounds();
  int hits = 0;
  for (int y = bounds.Top - 2; y <= bounds.Bottom + 2; ++y) {
    for (int x = bounds.Left - 2; x <= bounds.Right + 2; ++x) {
      const bool hit = own->HitTest(x, y);
      ASSERT_EQ(shared.HitTest(x, y), hit) << x << ',' << y;
      hits += hit ? 1 : 0;
    }
  }
  EXPECT_GT(hits, 0);
}

// At even places an own drawing rounds its half-unit points as the shared one does. At odd places
// an own drawing's halves round the other way (to even), so there the shared drawing is checked
// against itself: the same picture, one place further.
TEST(SharedDrawing, DevicesOfAClassShowAndHitLikeOwnDrawings) {
  for (const char* className : kSharingClasses) {
    SCOPED_TRACE(className);
    std::unique_ptr<TDevice> a = Make(className);
    std::unique_ptr<TDevice> b = Make(className);
    ASSERT_NE(a, nullptr);
    a->Move(120, -40);
    a->UpdateVertices();
    b->Move(-3070, 16);
    b->UpdateVertices();
    ASSERT_TRUE(a->SharesDrawing());
    ASSERT_TRUE(b->SharesDrawing());
    EXPECT_EQ(a->Item(0), b->Item(0));
    ExpectLikeOwnDrawing(*a);
    ExpectLikeOwnDrawing(*b);

    std::vector<TCanvasCall> before = PaintedInModel(*a);
    a->Move(1, -1);
    a->UpdateVertices();
    std::vector<TCanvasCall> after = PaintedInModel(*a);
    ASSERT_EQ(before.size(), after.size());
    for (std::size_t i = 0; i < before.size(); ++i) {
      for (TPoint& p : before[i].Points)
        p = {p.X + 1, p.Y - 1};
      EXPECT_EQ(before[i].Points, after[i].Points) << i;
    }
  }
}

TEST(SharedDrawing, SizesOfAGateFamilyHaveTheirOwnDrawings) {
  std::unique_ptr<TDevice> two = Make("T2AndGate");
  std::unique_ptr<TDevice> three = Make("T3AndGate");
  EXPECT_NE(two->Count(), three->Count());
  EXPECT_NE(two->Item(two->Count() - 1), three->Item(three->Count() - 1));
}

TEST(SharedDrawing, TurningOrMovingByAFractionLeavesTheOthersAsTheyWere) {
  std::unique_ptr<TDevice> turned = Make("T2NandGate");
  std::unique_ptr<TDevice> nudged = Make("T2NandGate");
  std::unique_ptr<TDevice> other = Make("T2NandGate");
  other->Move(40, 40);
  other->UpdateVertices();
  const std::vector<TCanvasCall> before = PaintedInModel(*other);

  turned->Move(200, 100);
  turned->Rotate(90);
  turned->UpdateVertices();
  EXPECT_FALSE(turned->SharesDrawing());
  EXPECT_TRUE(turned->StoreDrawing);
  const FloatExtent extent = turned->GetExtent();
  EXPECT_NEAR(extent.MaxY - extent.MinY, 60, 0.01);  // the leads now run up and down

  nudged->Move(10.5F, 0);
  nudged->UpdateVertices();
  EXPECT_FALSE(nudged->SharesDrawing());
  EXPECT_FLOAT_EQ(nudged->GetExtent().MinX, -30 + 10.5F);

  EXPECT_TRUE(other->SharesDrawing());
  const std::vector<TCanvasCall> after = PaintedInModel(*other);
  ASSERT_EQ(before.size(), after.size());
  for (std::size_t i = 0; i < before.size(); ++i)
    EXPECT_EQ(before[i].Points, after[i].Points) << i;
}

TEST(SharedDrawing, JointsShowAndHitLikeJointsWithCirclesOfTheirOwn) {
  for (const TPoint centre : {TPoint{0, 0}, TPoint{120, -40}, TPoint{-3070, 16}}) {
    TSolder shared;
    TSolder own;
    own.Rotate(0);  // any change but a whole move gives the joint its own circle
    for (TSolder* joint : {&shared, &own}) {
      joint->Move(static_cast<float>(centre.X), static_cast<float>(centre.Y));
      joint->UpdateVertices();
    }
    ASSERT_TRUE(shared.SharesCircle());
    ASSERT_FALSE(own.SharesCircle());
    EXPECT_EQ(shared.GetBounds(), own.GetBounds());
    EXPECT_EQ(shared.GetExtent(), own.GetExtent());
    const std::vector<TCanvasCall> sharedCalls = PaintedInModel(shared);
    const std::vector<TCanvasCall> ownCalls = PaintedInModel(own);
    ASSERT_EQ(sharedCalls.size(), 1U);
    ASSERT_EQ(ownCalls.size(), 1U);
    EXPECT_EQ(sharedCalls[0].Points, ownCalls[0].Points);
    EXPECT_EQ(sharedCalls[0].Brush, ownCalls[0].Brush);
    for (int y = centre.Y - 4; y <= centre.Y + 4; ++y) {
      for (int x = centre.X - 4; x <= centre.X + 4; ++x)
        EXPECT_EQ(shared.HitTest(x, y), own.HitTest(x, y)) << x << ',' << y;
    }
    EXPECT_TRUE(shared.HitTest(centre.X, centre.Y));
  }
}

TEST(SharedDrawing, FilesKeepTheOffsetAndReadDevicesShareAgain) {
  auto root = test::Root();
  auto* placed = static_cast<TDevice*>(root->AddObject(Make("TJKFlipFlop")));
  placed->Move(300, 220);
  placed->UpdateVertices();
  auto* turned = static_cast<TDevice*>(root->AddObject(Make("T2OrGate")));
  turned->Move(-60, 80);
  turned->Rotate(-90);
  turned->UpdateVertices();

  TSolder* joint = test::Joint(*root, {40, 50});
  TSolder* nudged = test::Joint(*root, {80, 50});
  nudged->Move(0.5F, 0);
  nudged->UpdateVertices();

  const std::string bytes = WriteCircuit(*root, "shared");
  TCircuitFile file = ReadCircuit(bytes);
  ASSERT_EQ(file.Macro->Solders->Count(), 2);
  auto* readJoint = static_cast<TSolder*>(file.Macro->Solders->Item(0));
  auto* readNudged = static_cast<TSolder*>(file.Macro->Solders->Item(1));
  EXPECT_TRUE(readJoint->SharesCircle());
  EXPECT_FALSE(readNudged->SharesCircle());
  EXPECT_EQ(readJoint->GetBounds(), joint->GetBounds());
  EXPECT_EQ(readNudged->GetExtent(), nudged->GetExtent());

  ASSERT_EQ(file.Macro->Devices->Count(), 2);
  auto* readPlaced = static_cast<TDevice*>(file.Macro->Devices->Item(0));
  auto* readTurned = static_cast<TDevice*>(file.Macro->Devices->Item(1));
  EXPECT_TRUE(readPlaced->SharesDrawing());
  EXPECT_FALSE(readTurned->SharesDrawing());
  ExpectSamePicture(*readPlaced, *placed);
  ExpectSamePicture(*readTurned, *turned);
  ExpectLikeOwnDrawing(*readPlaced);
  EXPECT_EQ(WriteCircuit(*file.Macro, "shared"), bytes);
}

}  // namespace
}  // namespace velmora
