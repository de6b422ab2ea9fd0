/*
 * Holds a line's points and answers what is needed to draw it: where the points lie in the world,
 * and the width and colour at a fraction of its length. Enabled lines are kept in a shared list.
 */
#include "platform/fx/line_renderer.h"

#include "platform/content/registry.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/enabled_list.h"
#include "platform/math/conventions.h"

// Covers a line destroyed while still enabled, whose pointer would otherwise stay in the list.
LineRenderer::~LineRenderer() { EnabledList<LineRenderer>::Leave(this); }

void LineRenderer::Describe(Fields<LineRenderer>& f) {
  f.Field("positions", &LineRenderer::positions);
  f.Field("useWorldSpace", &LineRenderer::useWorldSpace);
  f.Field("loop", &LineRenderer::loop);
  f.Field("startWidth", &LineRenderer::startWidth).Min(0).Unit("units");
  f.Field("endWidth", &LineRenderer::endWidth).Min(0).Unit("units");
  f.Field("startColor", &LineRenderer::startColor);
  f.Field("endColor", &LineRenderer::endColor);
  f.Field("material", &LineRenderer::material);
}

void LineRenderer::OnEnable() { EnabledList<LineRenderer>::Join(this); }
void LineRenderer::OnDisable() { EnabledList<LineRenderer>::Leave(this); }

// Never lengthens the line; call SetPositionCount first to make room for more points.
void LineRenderer::SetPosition(std::size_t index, const Vector3& position) {
  if (index >= positions.size()) {
    Debug::LogError("LineRenderer on " + gameObject()->path() + ": point " + std::to_string(index) + " of " +
                    std::to_string(positions.size()) + " does not exist");
    return;
  }
  positions[index] = position;
}

Vector3 LineRenderer::GetPosition(std::size_t index) const {
  // Unlike SetPosition, a bad index is not logged, and the origin it gives looks the same as a
  // real point there.
  return index < positions.size() ? positions[index] : Vector3(0.0f);
}

std::vector<Vector3> LineRenderer::WorldPositions() const {
  if (useWorldSpace) return positions;
  std::vector<Vector3> world;
  world.reserve(positions.size());
  // Uses the object's transform as it is now, so a kept result goes stale once the object moves.
  for (const Vector3& p : positions) world.push_back(transform()->TransformPoint(p));
  return world;
}

// `t` is a fraction, not a point index: widths 0.1 and 0.3 give 0.2 at t = 0.5.
float LineRenderer::WidthAt(float t) const { return Math::Lerp(startWidth, endWidth, t); }
Color LineRenderer::ColorAt(float t) const { return Math::Lerp(startColor, endColor, t); }
