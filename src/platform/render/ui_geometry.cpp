/*
 * Computes which part of a filled image or slider bar shows. Straight fills are plain rectangles
 * in the unit square; radial ones choose a hub, a start angle and a signed sweep, which Pie turns
 * into a fan by sending rays to the square's edge. Angles run anticlockwise with y up. SliderFill
 * works in the bar's own coordinates instead. In both, a NaN amount counts as 0.
 */
#include "platform/render/ui_geometry.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/math/conventions.h"

namespace {

// Where a ray from `hub` (inside or on the unit square) leaves the square.
Vector2 ExitPoint(Vector2 hub, float angle) {
  // The nearest side the ray heads for decides the reach. From (0.5, 0.5) at 45 degrees both sides
  // give about 0.707, so it leaves at (1, 1). The 1e-6 tolerance matters for hubs on an edge: a
  // ray along that edge can have a tiny stray component, which would otherwise end it at reach 0.
  const Vector2 d(std::cos(angle), std::sin(angle));
  float reach = std::numeric_limits<float>::max();
  if (d.x > 1e-6f) reach = std::min(reach, (1 - hub.x) / d.x);
  if (d.x < -1e-6f) reach = std::min(reach, -hub.x / d.x);
  if (d.y > 1e-6f) reach = std::min(reach, (1 - hub.y) / d.y);
  if (d.y < -1e-6f) reach = std::min(reach, -hub.y / d.y);
  return glm::clamp(hub + d * reach, Vector2(0.0f), Vector2(1.0f));
}

std::vector<Vector2> Pie(Vector2 hub, float startDegrees, float sweepDegrees) {
  const float start = startDegrees * Math::Deg2Rad;
  const float sweep = sweepDegrees * Math::Deg2Rad;
  // Angles along the sweep: even steps, plus the corners so the square's edges stay straight.
  std::vector<float> steps;
  // Steps are at most 6 degrees apart: a 90 degree sweep gets 16 points. At least two keep the
  // division by count - 1 valid.
  const int count = std::max(2, static_cast<int>(std::ceil(std::fabs(sweepDegrees) / 6.0f)) + 1);
  for (int i = 0; i < count; ++i) steps.push_back(static_cast<float>(i) / static_cast<float>(count - 1));
  for (Vector2 corner : {Vector2(0, 0), Vector2(1, 0), Vector2(1, 1), Vector2(0, 1)}) {
    const Vector2 to = corner - hub;
    // A Radial90 hub is itself a corner and has no direction from itself.
    if (glm::length(to) < 1e-6f) continue;
    float delta = std::atan2(to.y, to.x) - start;
    // The corner's place along the sweep, 0..1, going round the sweep's way.
    const float turn = 2 * Math::PI;
    delta = std::fmod(delta, turn);
    // Gives delta the sign of the sweep, so t comes out positive. With start 90 and sweep -90
    // degrees about (0, 0), the corner (1, 1) lies at 45: delta is -45 and t is 0.5.
    if (sweep < 0) delta = delta > 0 ? delta - turn : delta;
    else delta = delta < 0 ? delta + turn : delta;
    const float t = delta / sweep;
    if (t > 0 && t < 1) steps.push_back(t);
  }
  std::sort(steps.begin(), steps.end());
  std::vector<Vector2> fan{hub};
  for (float t : steps) fan.push_back(ExitPoint(hub, start + sweep * t));
  return fan;
}

}  // namespace

std::vector<Vector2> FilledShape(ImageType type, FillMethod method, int origin, bool clockwise, float amount) {
  if (type == ImageType::Simple) return {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  const float a = Math::Clamp01(std::isnan(amount) ? 0.0f : amount);
  if (a <= 0) return {};
  // The radial cases index arrays of four with it.
  origin = Math::Clamp(origin, 0, 3);
  switch (method) {
    case FillMethod::Horizontal:
      if (origin == 1) return {{1 - a, 0}, {1, 0}, {1, 1}, {1 - a, 1}};
      return {{0, 0}, {a, 0}, {a, 1}, {0, 1}};
    case FillMethod::Vertical:
      if (origin == 1) return {{0, 1 - a}, {1, 1 - a}, {1, 1}, {0, 1}};
      return {{0, 0}, {1, 0}, {1, a}, {0, a}};
    case FillMethod::Radial90: {
      const Vector2 corners[] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
      const float inward[] = {45, 135, 225, 315};  // the diagonal into the square
      // 45 degrees off the diagonal is an edge of the square: origin 0 clockwise starts at 90, up
      // the left edge, and a full amount ends at 0, along the bottom.
      const float start = inward[origin] + (clockwise ? 45.0f : -45.0f);
      return Pie(corners[origin], start, (clockwise ? -90.0f : 90.0f) * a);
    }
    case FillMethod::Radial180: {
      const Vector2 middles[] = {{0.5f, 0}, {1, 0.5f}, {0.5f, 1}, {0, 0.5f}};
      const float inward[] = {90, 180, 270, 0};
      const float start = inward[origin] + (clockwise ? 90.0f : -90.0f);
      return Pie(middles[origin], start, (clockwise ? -180.0f : 180.0f) * a);
    }
    case FillMethod::Radial360: {
      const float toward[] = {270, 0, 90, 180};
      return Pie({0.5f, 0.5f}, toward[origin], (clockwise ? -360.0f : 360.0f) * a);
    }
  }
  return {};
}

UiRect SliderFill(const UiRect& bar, SliderDirection direction, float fraction) {
  const float f = Math::Clamp01(std::isnan(fraction) ? 0.0f : fraction);
  UiRect fill = bar;
  switch (direction) {
    case SliderDirection::LeftToRight:
      fill.size.x = bar.size.x * f;
      break;
    case SliderDirection::RightToLeft:
      fill.size.x = bar.size.x * f;
      // Keeps the right end fixed: a bar from x 100, 200 wide, at 0.25 gives a fill 50 wide from x
      // 250.
      fill.min.x = bar.max().x - fill.size.x;
      break;
    case SliderDirection::BottomToTop:
      fill.size.y = bar.size.y * f;
      break;
    case SliderDirection::TopToBottom:
      fill.size.y = bar.size.y * f;
      fill.min.y = bar.max().y - fill.size.y;
      break;
  }
  return fill;
}
