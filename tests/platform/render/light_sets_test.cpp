// Surfaces are drawn with exactly the local lights that reach them.

#include <gtest/gtest.h>

#include "platform/render/light_sets.h"

namespace {

// Pins down which lights reach a box and how a draw list is regrouped by the answer.
// LightsReaching returns a bit mask in which bit i stands for lights[i], so 0b101 means the first
// and third. SplitByLights sorts the instances of a batch by that mask inside the list itself and
// returns runs that share one mask. The lists are filled by hand through the helpers, so no window
// or engine is involved.
LocalLight Lamp(Vector3 position, float range) {
  LocalLight light;
  light.position = position;
  light.range = range;
  return light;
}

// A box two units wide at `x` along the x axis; its instance carries x in its colour to be followed.
void AddInstance(SceneDrawList& list, float x) {
  InstanceData instance;
  instance.color = {x, 0, 0, 1};
  list.instances.push_back(instance);
  list.bounds.emplace_back(Vector3(x, 0, 0), Vector3(1));
}

DrawBatch Batch(ShaderKind shader, std::size_t first, std::size_t count) {
  DrawBatch batch;
  batch.shader = shader;
  batch.firstInstance = first;
  batch.instanceCount = count;
  return batch;
}

TEST(LightsReaching, ABoxIsReachedWhenItsNearestPointIsWithinRange) {
  const std::vector<LocalLight> lights = {Lamp({0, 0, 0}, 2), Lamp({10, 0, 0}, 2), Lamp({0, 0, 2.4f}, 2)};
  // Boxes two units wide.
  EXPECT_EQ(LightsReaching(Bounds({0, 0, 0}, Vector3(1)), lights), 0b101u) << "round the first, 1.4 from the third";
  // The box spans x 6.5 to 8.5, so its centre is 2.5 from the lamp at 10, beyond the range of 2,
  // and only the nearest point brings it in.
  EXPECT_EQ(LightsReaching(Bounds({7.5f, 0, 0}, Vector3(1)), lights), 0b010u) << "the box's face is 1.5 away";
  EXPECT_EQ(LightsReaching(Bounds({6.9f, 0, 0}, Vector3(1)), lights), 0u) << "2.1 away";
  EXPECT_EQ(LightsReaching(Bounds({5, 0, 0}, Vector3(1)), {}), 0u);
}

TEST(SplitByLights, ALitBatchIsDrawnInRunsOfOneLightSetKeepingItsOrderWithinEach) {
  SceneDrawList list;
  // The masks come out as 1, 2, 1, 0, 2 in this order, since the boxes at 1 and 21 still contain a
  // lamp's position and the one at 40 is 17 short of any.
  for (float x : {0.0f, 20.0f, 1.0f, 40.0f, 21.0f}) AddInstance(list, x);  // nearest first, as collected
  list.opaque.push_back(Batch(ShaderKind::OpaqueLit, 0, 5));
  const std::vector<LocalLight> lights = {Lamp({0, 0, 0}, 3), Lamp({20, 0, 0}, 3)};

  const std::vector<LitRun> runs = SplitByLights(list, lights);

  ASSERT_EQ(runs.size(), 3u);
  std::size_t next = 0;
  for (const LitRun& run : runs) {
    EXPECT_EQ(run.batch, 0u);
    EXPECT_EQ(run.firstInstance, next) << "runs follow one another without gaps";
    next += run.instanceCount;
    for (std::size_t i = run.firstInstance; i < run.firstInstance + run.instanceCount; ++i) {
      // Instances and bounds are parallel arrays, so a reorder has to move both; the x kept in the
      // colour shows whether they stayed together.
      EXPECT_EQ(LightsReaching(list.bounds[i], lights), run.lights) << "instance " << i;
      EXPECT_FLOAT_EQ(list.instances[i].color.r, list.bounds[i].center.x) << "placement moved with its box";
    }
  }
  EXPECT_EQ(next, 5u);
  std::vector<float> order;
  for (const InstanceData& instance : list.instances) order.push_back(instance.color.r);
  EXPECT_EQ(order, (std::vector<float>{40, 0, 1, 20, 21})) << "unlit first, then by light, nearest first within";
}

TEST(SplitByLights, UnlitBatchesAndSceneswithoutLightsAreOneRunPerBatch) {
  SceneDrawList list;
  for (float x : {0.0f, 20.0f, 1.0f}) AddInstance(list, x);
  list.opaque.push_back(Batch(ShaderKind::Unlit, 0, 2));
  list.opaque.push_back(Batch(ShaderKind::OpaqueLit, 2, 1));

  // The two unlit boxes are reached by different lamps, yet stay in one run because their shader
  // ignores the masks.
  const std::vector<LitRun> lit = SplitByLights(list, {Lamp({0, 0, 0}, 3), Lamp({20, 0, 0}, 3)});
  ASSERT_EQ(lit.size(), 2u);
  EXPECT_EQ(lit[0].instanceCount, 2u);
  EXPECT_EQ(lit[0].lights, 0u) << "an unlit surface takes no light";
  EXPECT_EQ(lit[1].lights, 0b01u);

  const std::vector<LitRun> dark = SplitByLights(list, {});
  ASSERT_EQ(dark.size(), 2u);
  // The index counts from the start of the whole list, not from the start of the batch.
  EXPECT_EQ(dark[1].firstInstance, 2u);
  EXPECT_EQ(dark[1].lights, 0u);
}

}  // namespace
