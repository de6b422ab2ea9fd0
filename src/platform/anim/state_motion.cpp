/*
 * Turns a state and the current parameter values into weighted clips, and works out the timing
 * that goes with them. StateMotionParts picks the single clip or blends a tree's children in one
 * or two dimensions; its parts are what MotionLength expects. StateLoops and ClipTimeAt then map a
 * state's normalised time to seconds within a clip.
 */
#include "platform/anim/state_motion.h"

#include <algorithm>
#include <cmath>

namespace {

// Keeps pass lengths above zero, so dividing a time step by one stays finite.
constexpr float kShortestPass = 1.0f / 30.0f;

// Needs at least one child, and thresholds in ascending order.
void Blend1D(const BlendTree& tree, float value, std::vector<MotionPart>& out) {
  const auto& c = tree.children;
  auto part = [&](std::size_t i, float w) { out.push_back({c[i].clip.get(), w, c[i].timeScale}); };
  if (value <= c.front().threshold) return part(0, 1);
  if (value >= c.back().threshold) return part(c.size() - 1, 1);
  for (std::size_t i = 0; i + 1 < c.size(); ++i) {
    if (value > c[i + 1].threshold) continue;
    // Here value lies above c[i].threshold and at most at the next one, so the divisor is
    // positive. With thresholds 0, 2 and 6, value 3 gives t = 1/4: weights 0.75 and 0.25.
    const float t = (value - c[i].threshold) / (c[i + 1].threshold - c[i].threshold);
    if (t < 1) part(i, 1 - t);
    if (t > 0) part(i + 1, t);
    return;
  }
}

// Gradient-band interpolation over the children's positions: each child's weight falls off
// toward every other child, so a point on a child gets exactly that child.
void Blend2D(const BlendTree& tree, Vector2 p, std::vector<MotionPart>& out) {
  const auto& c = tree.children;
  const std::size_t first = out.size();
  float total = 0;
  for (std::size_t i = 0; i < c.size(); ++i) {
    float w = 1;
    const Vector2 pi = c[i].position;
    for (std::size_t j = 0; j < c.size() && w > 0; ++j) {
      if (j == i) continue;
      const Vector2 edge = c[j].position - pi;
      const float len2 = glm::dot(edge, edge);
      // Children at the same position have no direction between them, and dividing by len2 would
      // fail.
      if (len2 <= 1e-12f) continue;
      // With children at (0,0) and (2,0) and p at (0.5,0), the first gets 1 - 1/4 = 0.75 and the
      // second 1 - 3/4 = 0.25.
      w = std::min(w, std::clamp(1 - glm::dot(p - pi, edge) / len2, 0.0f, 1.0f));
    }
    if (w > 0) {
      out.push_back({c[i].clip.get(), w, c[i].timeScale});
      total += w;
    }
  }
  if (total <= 0) {
    // Outside every band (cannot happen with a single child): take the nearest child.
    std::size_t nearest = 0;
    for (std::size_t i = 1; i < c.size(); ++i)
      if (glm::length(p - c[i].position) < glm::length(p - c[nearest].position)) nearest = i;
    out.push_back({c[nearest].clip.get(), 1, c[nearest].timeScale});
    return;
  }
  // With three or more children the band weights need not add up to 1.
  for (std::size_t i = first; i < out.size(); ++i) out[i].weight /= total;
}

}  // namespace

void StateMotionParts(const AnimatorState& state, const AnimatorParameters& params, std::vector<MotionPart>& out) {
  out.clear();
  // A clip takes precedence over a blend tree.
  if (state.clip) {
    out.push_back({state.clip.get(), 1, 1});
    return;
  }
  if (!state.blendTree || state.blendTree->children.empty()) return;
  const BlendTree& tree = *state.blendTree;
  if (tree.kind == BlendTreeKind::Simple1D) {
    // A negative parameter index means no parameter; the tree is then evaluated at 0.
    Blend1D(tree, tree.parameterX >= 0 ? params.Number(tree.parameterX) : 0, out);
  } else {
    const Vector2 p(tree.parameterX >= 0 ? params.Number(tree.parameterX) : 0,
                    tree.parameterY >= 0 ? params.Number(tree.parameterY) : 0);
    Blend2D(tree, p, out);
  }
}

float MotionLength(const std::vector<MotionPart>& parts) {
  float length = 0;
  for (const MotionPart& p : parts) {
    const float scale = std::abs(p.timeScale) > 1e-6f ? std::abs(p.timeScale) : 1.0f;
    // Half of a 1 s clip and half of a 3 s clip at time scale 2 give 0.5 + 0.75 = 1.25 s.
    length += p.weight * std::max(p.clip ? p.clip->length : 0.0f, kShortestPass) / scale;
  }
  return std::max(length, kShortestPass);
}

bool StateLoops(const AnimatorState& state) {
  if (state.loop) return *state.loop;
  if (state.clip) return state.clip->loop;
  if (state.blendTree && !state.blendTree->children.empty() && state.blendTree->children.front().clip)
    return state.blendTree->children.front().clip->loop;
  return false;
}

float ClipTimeAt(const AnimationClip& clip, float normalizedTime, bool loops) {
  if (loops) {
    // floor also handles negative times: 2.25 gives 0.25 and -0.25 gives 0.75.
    const float fraction = normalizedTime - std::floor(normalizedTime);
    return fraction * clip.length;
  }
  return std::clamp(normalizedTime, 0.0f, 1.0f) * clip.length;
}
