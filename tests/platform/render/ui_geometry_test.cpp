// The shapes of filled images and slider bars in their unit square, before any drawing.

#include <gtest/gtest.h>

#include <cmath>

#include "platform/render/ui_geometry.h"

namespace {

// Signed: positive when b turns anticlockwise from a with y up. Its size is twice the area of the
// triangle the two vectors span, so InTriangle uses the sign and Area uses half the size.
float Cross(Vector2 a, Vector2 b) { return a.x * b.y - a.y * b.x; }

// Tells by the side of each edge that p lies on. Only a mix of signs puts p outside, so either
// winding of the corners works, and a point exactly on an edge (a zero) counts as inside.
bool InTriangle(Vector2 p, Vector2 a, Vector2 b, Vector2 c) {
  const float d1 = Cross(b - a, p - a), d2 = Cross(c - b, p - b), d3 = Cross(a - c, p - c);
  const bool negative = d1 < 0 || d2 < 0 || d3 < 0, positive = d1 > 0 || d2 > 0 || d3 > 0;
  return !(negative && positive);
}

// Every triangle of the fan shares fan[0]; corner i pairs with i + 1. Writing the bound as i + 1 <
// size() keeps an empty fan from wrapping the unsigned size, so fewer than three points contain
// nothing.
bool InFan(const std::vector<Vector2>& fan, Vector2 p) {
  for (std::size_t i = 1; i + 1 < fan.size(); ++i)
    if (InTriangle(p, fan[0], fan[i], fan[i + 1])) return true;
  return false;
}

// Adds up the triangles' areas without their signs, so the winding does not matter but triangles
// that overlapped would be counted twice.
float Area(const std::vector<Vector2>& fan) {
  float area = 0;
  for (std::size_t i = 1; i + 1 < fan.size(); ++i) area += std::fabs(Cross(fan[i] - fan[0], fan[i + 1] - fan[0])) * 0.5f;
  return area;
}

// One row of the table: the fill's settings and two points of the unit square, y up, one that the
// fill must cover and one that it must leave out.
struct FillCase {
  const char* name;
  FillMethod method;
  int origin;
  bool clockwise;
  float amount;
  Vector2 shown;
  Vector2 hidden;
};
// googletest finds this through the argument's type and prints the row's name instead of its raw
// bytes when a case fails.
void PrintTo(const FillCase& c, std::ostream* os) { *os << c.name; }

class FilledShapes : public ::testing::TestWithParam<FillCase> {};

TEST_P(FilledShapes, ShowTheirShareFromTheirOrigin) {
  const FillCase& c = GetParam();
  const std::vector<Vector2> fan = FilledShape(ImageType::Filled, c.method, c.origin, c.clockwise, c.amount);
  EXPECT_TRUE(InFan(fan, c.shown)) << "(" << c.shown.x << ", " << c.shown.y << ") should show";
  EXPECT_FALSE(InFan(fan, c.hidden)) << "(" << c.hidden.x << ", " << c.hidden.y << ") should not show";
  // The two points check where the fill lies, the area how much of it there is: a fill of the
  // right size on the wrong side passes here and fails above.
  EXPECT_NEAR(Area(fan), c.amount, 0.01f) << "the fill covers its share of the square";
}

// Example: Radial360ThreeQuarters starts at the bottom and sweeps clockwise over the left, the top
// and the upper right, so the quarter left out is the lower right, where (0.75, 0.25) lies.
// Radial90 at a half splits the square along its diagonal, and the direction decides which half
// shows.
INSTANTIATE_TEST_SUITE_P(
    Table, FilledShapes,
    ::testing::Values(
        FillCase{"HorizontalFromLeft", FillMethod::Horizontal, 0, true, 0.3f, {0.2f, 0.5f}, {0.4f, 0.5f}},
        FillCase{"HorizontalFromRight", FillMethod::Horizontal, 1, true, 0.3f, {0.8f, 0.5f}, {0.6f, 0.5f}},
        FillCase{"VerticalFromBottom", FillMethod::Vertical, 0, true, 0.5f, {0.5f, 0.4f}, {0.5f, 0.6f}},
        FillCase{"VerticalFromTop", FillMethod::Vertical, 1, true, 0.25f, {0.5f, 0.9f}, {0.5f, 0.7f}},
        FillCase{"Radial360FromTopClockwise", FillMethod::Radial360, 2, true, 0.25f, {0.75f, 0.75f}, {0.25f, 0.75f}},
        FillCase{"Radial360FromTopAnticlockwise", FillMethod::Radial360, 2, false, 0.25f, {0.25f, 0.75f}, {0.75f, 0.75f}},
        FillCase{"Radial360ThreeQuarters", FillMethod::Radial360, 0, true, 0.75f, {0.75f, 0.75f}, {0.75f, 0.25f}},
        FillCase{"Radial180FromBottomClockwise", FillMethod::Radial180, 0, true, 0.5f, {0.25f, 0.5f}, {0.75f, 0.5f}},
        FillCase{"Radial90FromBottomLeftClockwise", FillMethod::Radial90, 0, true, 0.5f, {0.3f, 0.9f}, {0.9f, 0.3f}},
        FillCase{"Radial90FromBottomLeftAnticlockwise", FillMethod::Radial90, 0, false, 0.5f, {0.9f, 0.3f}, {0.3f, 0.9f}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FilledShape, SimpleImagesAreWholeAndEmptyFillsShowNothing) {
  EXPECT_NEAR(Area(FilledShape(ImageType::Simple, FillMethod::Radial360, 0, true, 0.1f)), 1.0f, 1e-5f);
  EXPECT_TRUE(FilledShape(ImageType::Filled, FillMethod::Horizontal, 0, true, 0).empty());
  // NaN compares false with everything, so a plain test for amount <= 0 would let it through; it
  // has to give an empty shape like 0 does.
  EXPECT_TRUE(FilledShape(ImageType::Filled, FillMethod::Radial360, 0, true, std::nanf("")).empty());
  EXPECT_NEAR(Area(FilledShape(ImageType::Filled, FillMethod::Radial360, 3, false, 1)), 1.0f, 1e-3f);
  // An amount of 2 counts as 1, and an origin of 7, which Vertical has no side for, must still
  // give the whole square.
  EXPECT_NEAR(Area(FilledShape(ImageType::Filled, FillMethod::Vertical, 7, true, 2)), 1.0f, 1e-5f) << "clamped";
}

TEST(SliderFill, StartsFromTheSideItsDirectionNames) {
  const UiRect bar{{100, 50}, {200, 40}};
  EXPECT_EQ(SliderFill(bar, SliderDirection::LeftToRight, 0.25f), (UiRect{{100, 50}, {50, 40}}));
  // A quarter of 200 is 50 wide, and it ends at the bar's right edge: 100 + 200 - 50 = 250.
  EXPECT_EQ(SliderFill(bar, SliderDirection::RightToLeft, 0.25f), (UiRect{{250, 50}, {50, 40}}));
  EXPECT_EQ(SliderFill(bar, SliderDirection::BottomToTop, 0.5f), (UiRect{{100, 50}, {200, 20}}));
  // y points up, so the top half of a bar 40 high that starts at 50 begins at 50 + 20 = 70.
  EXPECT_EQ(SliderFill(bar, SliderDirection::TopToBottom, 0.5f), (UiRect{{100, 70}, {200, 20}}));
  EXPECT_EQ(SliderFill(bar, SliderDirection::LeftToRight, 3.0f), bar);
}

}  // namespace
