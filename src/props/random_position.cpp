/*
 * Repeatedly picks a point beside the object and stores it in pos without moving the object.
 */
#include "props/random_position.h"

#include "platform/content/registry.h"
#include "platform/core/game_object.h"
#include "platform/math/random.h"

// The repeat finds its method by this string, so it must match the name bound in Describe.
void RandomPosition::Start() { InvokeRepeating("ApplyRandomPosition", 1, 1); }

void RandomPosition::ApplyRandomPosition() {
  // Only x of a point in the unit disc is used, so u lies within -1 to 1 and favours the middle.
  // With radius 4, u = -0.5 gives an offset of -2.
  const float u = Random::insideUnitCircle().x;
  pos = transform()->position() + Vector3{u * radius, 0, 0};
}

void RandomPosition::Describe(Fields<RandomPosition>& f) {
  f.Field("radius", &RandomPosition::radius).Min(0).Unit("units");
  f.Field("pos", &RandomPosition::pos).Help("the last point picked (world)");
  f.Field("meshDraw", &RandomPosition::meshDraw).Help("shown by level-design views only");
  f.Method("ApplyRandomPosition", &RandomPosition::ApplyRandomPosition);
}
