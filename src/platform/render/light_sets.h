#pragma once
// Which local lights reach which surfaces. A lit surface's program loops over exactly the lights
// that can touch it, so a batch is drawn in runs of instances sharing one set of lights: every
// vertex is processed once, and every pixel pays only for the lights near its surface.

#include <cstdint>
#include <vector>

#include "platform/render/scene_draw_list.h"
#include "platform/render/scene_lights.h"

/// Bit i stands for SceneLights::local[i].
using LightSet = std::uint32_t;

/// The lights whose range reaches into `box`.
LightSet LightsReaching(const Bounds& box, const std::vector<LocalLight>& lights);

struct LitRun {
  std::size_t batch = 0;  // index in SceneDrawList::opaque
  std::size_t firstInstance = 0;
  std::size_t instanceCount = 0;
  LightSet lights = 0;
};

/// Orders each lit batch's instances by the lights reaching them (keeping the nearest-first order
/// within one set) and returns the runs to draw, batch by batch in the list's order. A batch of
/// unlit surfaces is one run without lights.
std::vector<LitRun> SplitByLights(SceneDrawList& list, const std::vector<LocalLight>& lights);
