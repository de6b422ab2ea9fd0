/*
 * Finds which local lights touch each instance's box and regroups the instances so that equal
 * light sets lie side by side. The draw list is changed in place: instances and bounds move
 * together, and only within their own batch. The returned runs index the reordered list, so they
 * hold only until it is next changed.
 */
#include "platform/render/light_sets.h"

#include <algorithm>
#include <numeric>

LightSet LightsReaching(const Bounds& box, const std::vector<LocalLight>& lights) {
  LightSet set = 0;
  // The set has 32 bits, so lights from index 32 on are ignored.
  for (std::size_t i = 0; i < lights.size() && i < 32; ++i) {
    const LocalLight& light = lights[i];
    // The gap runs from the light to the nearest point of the box and is zero when the light is
    // inside. A light 2 units away with range 2 doesn't count, as 4 < 4 fails.
    const Vector3 gap = glm::clamp(light.position, box.min(), box.max()) - light.position;
    if (glm::dot(gap, gap) < light.range * light.range) set |= LightSet{1} << i;
  }
  return set;
}

std::vector<LitRun> SplitByLights(SceneDrawList& list, const std::vector<LocalLight>& lights) {
  std::vector<LitRun> runs;
  std::vector<LightSet> sets;
  std::vector<std::size_t> order;
  std::vector<InstanceData> instances;
  std::vector<Bounds> bounds;
  for (std::size_t b = 0; b < list.opaque.size(); ++b) {
    const DrawBatch& batch = list.opaque[b];
    const std::size_t first = batch.firstInstance;
    if (batch.shader != ShaderKind::OpaqueLit || lights.empty()) {
      runs.push_back({b, first, batch.instanceCount, 0});
      continue;
    }
    sets.resize(batch.instanceCount);
    order.resize(batch.instanceCount);
    for (std::size_t i = 0; i < batch.instanceCount; ++i) sets[i] = LightsReaching(list.bounds[first + i], lights);
    std::iota(order.begin(), order.end(), std::size_t{0});
    // The numeric order of the sets means nothing; sorting just brings equal ones together.
    std::stable_sort(order.begin(), order.end(), [&](std::size_t x, std::size_t y) { return sets[x] < sets[y]; });
    // Copied out first, since reordering in place would overwrite entries still to be read.
    instances.clear();
    bounds.clear();
    for (std::size_t i : order) {
      instances.push_back(list.instances[first + i]);
      bounds.push_back(list.bounds[first + i]);
    }
    std::copy(instances.begin(), instances.end(), list.instances.begin() + static_cast<std::ptrdiff_t>(first));
    std::copy(bounds.begin(), bounds.end(), list.bounds.begin() + static_cast<std::ptrdiff_t>(first));
    for (std::size_t i = 0; i < order.size(); ++i) {
      const LightSet set = sets[order[i]];
      // Sets 1, 0, 1 become a run of one with set 0, then a run of two with set 1. The i > 0 test
      // keeps a batch from extending the previous batch's run.
      if (i > 0 && runs.back().lights == set) ++runs.back().instanceCount;
      else runs.push_back({b, first + i, 1, set});
    }
  }
  return runs;
}
