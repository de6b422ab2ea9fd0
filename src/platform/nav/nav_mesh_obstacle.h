#pragma once
// Marks an object (and everything below it) as not walkable: its static geometry still blocks
// agents, but no navigation mesh is laid on top of it (crates, cars, rooftops the enemies
// should not walk over).

#include "platform/content/registry.h"
#include "platform/core/component.h"

class NavMeshObstacle : public Behaviour {
 public:
  static void Describe(Fields<NavMeshObstacle>&) {}
};
