/*
 * Tests a list of shapes with small boxes whose results can be worked out by hand. A test fills a
 * list, mostly through AddBox, then hits, moves, collects, deletes or paints its items and checks
 * the outcome. List order ties these together: the last item is the topmost, so it wins a hit and
 * is painted over those before it. The pointers that the tests compare with are valid while the
 * owning list keeps the item.
 */
#include <gtest/gtest.h>

#include <climits>

#include "model/CImage.h"
#include "model/Csegment.h"
#include "support/RecordingCanvas.h"

namespace velmora {
namespace {

// The corners start at the top left and go by way of the right side, so vertex 2 is the bottom
// right one. UpdateVertices must follow AddPoints, as it rounds the exact points into the integer
// vertices.
std::unique_ptr<TPolygon> Box(float left, float top, float right, float bottom) {
  auto p = std::make_unique<TPolygon>();
  p->AddPoints({{left, top}, {right, top}, {right, bottom}, {left, bottom}});
  p->UpdateVertices();
  return p;
}

// Adds a shape to a list and returns it for later checks.
TPolygon* AddBox(TGraphicList& list, float left, float top, float right, float bottom) {
  auto box = Box(left, top, right, bottom);
  // Taken before the move, which leaves box null. The list owns the shape from then on, so the
  // pointer must not be used once the item is deleted or the list is gone.
  TPolygon* raw = box.get();
  list.Add(std::move(box));
  return raw;
}

TEST(GraphicList, HitTestFindsTheTopmostAndFollowsZOrderChanges) {
  TGraphicList list;
  TPolygon* lower = AddBox(list, 0, 0, 20, 20);
  TPolygon* upper = AddBox(list, 10, 10, 30, 30);

  ASSERT_TRUE(list.HitTest(15, 15));
  EXPECT_EQ(list.HitItem, upper);
  list.SendToBack(upper);
  ASSERT_TRUE(list.HitTest(15, 15));
  EXPECT_EQ(list.HitItem, lower);

  list.BringToFront(upper);
  EXPECT_EQ(list.Item(1), upper);
  list.BringToFront(upper);  // already last: nothing moves
  EXPECT_EQ(list.Item(0), lower);
  EXPECT_EQ(list.Item(1), upper);

  EXPECT_FALSE(list.HitTest(100, 100));
  EXPECT_EQ(list.HitItem, nullptr);
}

TEST(GraphicList, BoundsOfEmptyListsAndEmptyItems) {
  TGraphicList empty;
  // With no items the right and bottom lie before the left and top, so the result is no ordinary
  // rectangle and differs from the zero one below.
  EXPECT_EQ(empty.GetBounds(), (TRect{INT_MAX, INT_MAX, 0, 0}));

  TGraphicList ofEmptyItems;
  ofEmptyItems.Add(std::make_unique<TPolyline>());
  ofEmptyItems.Add(std::make_unique<TGraphicList>());
  EXPECT_EQ(ofEmptyItems.GetBounds(), (TRect{}));

  TGraphicList two;
  AddBox(two, 0, 0, 10, 10);
  AddBox(two, 20, 5, 30, 8);
  EXPECT_EQ(two.GetBounds(), (TRect{-1, -1, 32, 12}));
}

TEST(GraphicList, ExtentOfAnEmptyListAddsNothing) {
  TGraphicList list;
  AddBox(list, 0, 0, 10, 10);
  list.Add(std::make_unique<TGraphicList>());
  EXPECT_EQ(list.GetExtent(), (FloatExtent{0, 10, 0, 10}));
}

TEST(GraphicList, MoveCentreToPlacesTheCentreOnThePoint) {
  TGraphicList list;
  AddBox(list, 0, 0, 20, 4);
  AddBox(list, 5, 6, 8, 10);
  // The extent, 0 to 20 across and 0 to 10 down, has its centre at (10, 5), so the items move by
  // (90, 95). FirstVertex is read below with no call of UpdateVertices, so MoveCentreTo must
  // itself leave the vertices current.
  list.MoveCentreTo({100, 100});
  EXPECT_EQ(list.GetExtent(), (FloatExtent{90, 110, 95, 105}));
  EXPECT_EQ(static_cast<TSegment*>(list.Item(0))->FirstVertex(), (TPoint{90, 95}));
}

TEST(GraphicList, TransformsReachEveryItem) {
  TGraphicList list;
  TPolygon* a = AddBox(list, 0, 0, 10, 10);
  auto inner = std::make_unique<TGraphicList>();
  TPolygon* b = AddBox(*inner, 20, 0, 30, 10);
  list.Add(std::move(inner));

  // The order counts: the corner (10, 10) of a is scaled to (20, 10), then moved to (21, 11),
  // where moving first would give (22, 11). The nested b goes from (30, 10) to (61, 11).
  list.Scale(2, 1);
  list.Move(1, 1);
  list.UpdateVertices();
  EXPECT_EQ(a->GetVertex(2), (TPoint{21, 11}));
  EXPECT_EQ(b->GetVertex(2), (TPoint{61, 11}));
}

TEST(GraphicList, CollectInsideTakesItemsWhoseBoundsFitEdgesIncluded) {
  TGraphicList list;
  TPolygon* box = AddBox(list, 10, 10, 20, 20);  // bounds (9, 9, 22, 22)
  TPolygon* far = AddBox(list, 100, 100, 110, 110);
  const TRect exact = box->GetBounds();

  TGraphicList inside(TListOwnership::Borrowing);
  EXPECT_TRUE(list.CollectInside(exact, inside));
  ASSERT_EQ(inside.Count(), 1);
  EXPECT_EQ(inside.Item(0), box);

  TGraphicList smaller(TListOwnership::Borrowing);
  // The area now starts at 10 while the box's bounds start at 9, so one column sticks out and the
  // box is not taken.
  EXPECT_FALSE(list.CollectInside({exact.Left + 1, exact.Top, exact.Right, exact.Bottom}, smaller));
  EXPECT_EQ(smaller.Count(), 0);

  TGraphicList outside(TListOwnership::Borrowing);
  EXPECT_TRUE(list.CollectOutside(exact, outside));
  ASSERT_EQ(outside.Count(), 1);
  EXPECT_EQ(outside.Item(0), far);
  EXPECT_EQ(list.Count(), 2);  // the items stay where they were
}

TEST(GraphicList, BorrowingListsNeverDestroyTheirItems) {
  TGraphicList owner;
  TPolygon* box = AddBox(owner, 0, 0, 5, 5);
  {
    TGraphicList borrower(TListOwnership::Borrowing);
    borrower.Borrow(box);
    borrower.Items->FreeAll();  // only empties a borrowing list
    // Borrowed again so that the destructor, too, meets a list with an item in it.
    borrower.Borrow(box);
  }
  EXPECT_TRUE(owner.HitTest(1, 1));  // still alive (the sanitizer build checks)
  EXPECT_EQ(owner.HitItem, box);
}

TEST(GraphicList, DeleteItemDestroysTheItemAndForgetsTheHit) {
  TGraphicList list;
  TPolygon* box = AddBox(list, 0, 0, 5, 5);
  AddBox(list, 10, 0, 15, 5);
  ASSERT_TRUE(list.HitTest(1, 1));
  // HitItem points at this box after the hit above, and would dangle if it outlived the item.
  list.DeleteItem(box);
  EXPECT_EQ(list.Count(), 1);
  EXPECT_EQ(list.HitItem, nullptr);
  list.DeleteItem(nullptr);
  EXPECT_EQ(list.Count(), 1);
}

TEST(GraphicList, PaintsItemsInListOrder) {
  TGraphicList list;
  AddBox(list, 0, 0, 5, 5);
  auto line = std::make_unique<TPolyline>();
  line->AddPoint({1, 1});
  line->AddPoint({9, 9});
  list.Add(std::move(line));
  test::TRecordingCanvas canvas;
  list.Paint(canvas);
  ASSERT_EQ(canvas.Calls.size(), 2u);
  EXPECT_EQ(canvas.Calls[0].Op, "Polygon");
  EXPECT_EQ(canvas.Calls[1].Op, "Polyline");
}

// Only what may show in the canvas's paint area is painted. A box from 0 to 10 has bounds from
// -1 to 12, the right and bottom edges excluded (a pixel of margin, two past the far side).
TEST(GraphicList, PaintLeavesOutItemsWhollyOutsideThePaintArea) {
  struct TCase {
    const char* Where;
    TRect Area;
    bool Painted;
  };
  // Areas leave out their right and bottom edges as bounds do: one starting at 12 misses bounds
  // that end at 12, while one ending at 0 still takes in row -1.
  const TCase cases[] = {
      {"inside", {-50, -50, 50, 50}, true},
      {"overlapping its bounds' last column", {11, 0, 40, 40}, true},
      {"just past its bounds on the right", {12, 0, 40, 40}, false},
      {"just past its bounds below", {0, 12, 40, 40}, false},
      {"just before its bounds on the left", {-40, 0, -1, 40}, false},
      {"overlapping its bounds' first row", {0, -40, 40, 0}, true},
      {"everywhere, as a canvas starts", TCanvas::Everywhere(), true},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Where);
    TGraphicList list;
    AddBox(list, 0, 0, 10, 10);
    list.Add(std::make_unique<TPolyline>());  // no points, no bounds: always asked to paint
    test::TRecordingCanvas canvas;
    canvas.PaintArea = c.Area;
    list.Paint(canvas);
    EXPECT_EQ(canvas.CallsOf("Polygon").size(), c.Painted ? 1u : 0u);
  }
}

}  // namespace
}  // namespace velmora
