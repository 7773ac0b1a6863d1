#include <gtest/gtest.h>

#include "editor/cSnapGrid.h"

namespace velmora {
namespace {

struct TSnapPointCase {
  int GridSize;
  int Value;
  int Expected;
};

class SnapPointTest : public ::testing::TestWithParam<TSnapPointCase> {};

TEST_P(SnapPointTest, SnapsEachCoordinate) {
  const TSnapPointCase& c = GetParam();
  TGrid grid;
  grid.GridSize = c.GridSize;
  EXPECT_EQ(grid.SnapPoint({c.Value, c.Value}), (TPoint{c.Expected, c.Expected}));
}

INSTANTIATE_TEST_SUITE_P(
    Grid, SnapPointTest,
    ::testing::Values(
        // Remainders below the integer half round down, from it up.
        TSnapPointCase{10, 14, 10}, TSnapPointCase{10, 15, 20}, TSnapPointCase{10, 20, 20},
        // Truncating division: negative coordinates move toward zero.
        TSnapPointCase{10, -7, 0}, TSnapPointCase{10, -13, -10}, TSnapPointCase{10, -16, -10},
        // The half of 5 is 2, so 2 already rounds up.
        TSnapPointCase{5, 2, 5}, TSnapPointCase{5, 1, 0}, TSnapPointCase{5, 7, 10},
        // A step of one keeps every point; a step of none cannot snap.
        TSnapPointCase{1, 7, 7}, TSnapPointCase{0, 7, 7}));

TEST(GridTest, SnapsTheCoordinatesIndependently) {
  TGrid grid;
  EXPECT_EQ(grid.SnapPoint({14, -13}), (TPoint{10, -10}));
}

TEST(GridTest, LeavesPointsAndAnglesWhenSnappingIsOff) {
  TGrid grid;
  grid.SnapToGrid = false;
  EXPECT_EQ(grid.SnapPoint({14, -7}), (TPoint{14, -7}));
  EXPECT_FLOAT_EQ(grid.SnapAngle(7.5f), 7.5f);
}

struct TSnapAngleCase {
  int Step;
  float Angle;
  float Expected;
};

class SnapAngleTest : public ::testing::TestWithParam<TSnapAngleCase> {};

TEST_P(SnapAngleTest, RoundsThenSnapsToTheStep) {
  const TSnapAngleCase& c = GetParam();
  TGrid grid;
  grid.RotationStep = c.Step;
  EXPECT_FLOAT_EQ(grid.SnapAngle(c.Angle), c.Expected);
}

INSTANTIATE_TEST_SUITE_P(
    Grid, SnapAngleTest,
    ::testing::Values(
        // The half of the step is real: for 5, remainder 2 rounds down and 3 up.
        TSnapAngleCase{5, 2.4f, 0}, TSnapAngleCase{5, 2.6f, 5}, TSnapAngleCase{5, 357.4f, 355},
        // The angle is rounded to an integer first, halves to even.
        TSnapAngleCase{5, 7.5f, 10}, TSnapAngleCase{5, 2.5f, 0}, TSnapAngleCase{5, 12.5f, 10},
        TSnapAngleCase{90, 44.6f, 90}, TSnapAngleCase{90, 44.4f, 0},
        TSnapAngleCase{90, 359.7f, 360},
        // No step: nothing to snap to.
        TSnapAngleCase{0, 12.3f, 12.3f}));

}  // namespace
}  // namespace velmora
