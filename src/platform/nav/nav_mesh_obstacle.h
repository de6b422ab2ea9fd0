#pragma once
// Marks an object (and everything below it) as something agents keep off.
//   - Standing still (the default, no Rigidbody): its colliders still block agents, but no
//     navigation mesh is laid on top of it (crates, rooftops the enemies should not walk over).
//   - Moving (`moving` set, or a Rigidbody on it or a parent: a car, a loose crate): it is not
//     built into the mesh at all, so the place where it started is no hole. Every frame agents
//     steer round it where it is now, at the velocity it moves with, and are pushed out of its
//     footprint (up to NavigationSystem's obstacle circles; see crowd_internal.h).

#include "platform/content/registry.h"
#include "platform/core/component.h"

class NavMeshObstacle : public Behaviour {
 public:
  ~NavMeshObstacle() override;

  /// Moves while the game runs, though no body moves it (a car driven by a script).
  bool moving = false;

  /// Set, or carried by a body: avoided where it is instead of being built into the mesh.
  bool isMoving() const;

  void OnEnable() override;
  void OnDisable() override;

  static void Describe(Fields<NavMeshObstacle>& f);
};
