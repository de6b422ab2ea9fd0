#pragma once
// RandomPosition: a probe for laying out levels. Starting a second after its first frame and then
// every second, it picks a point within `radius` of its object along the world x axis into `pos`
// (drawn by level-design views as a marker and a line from the object); it changes nothing in
// play. Draws come from the game's one seeded generator, so a run repeats.

#include <memory>

#include "platform/core/script.h"
#include "platform/fx/mesh.h"
#include "platform/math/types.h"

template <class T>
class Fields;

class RandomPosition : public Script {
 public:
  float radius = 0;
  /// The last point picked, world space.
  Vector3 pos{0, 0, 0};
  /// Shown by level-design views at the object, ten times its size.
  std::shared_ptr<Mesh> meshDraw;

  void Start() override;
  /// Picks a new `pos`; invoked by name every second.
  void ApplyRandomPosition();

  static void Describe(Fields<RandomPosition>& f);
};
