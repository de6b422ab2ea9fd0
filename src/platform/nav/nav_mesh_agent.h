#pragma once
// NavMeshAgent: walks its object over the navigation mesh toward a destination, steering round
// other agents (DetourCrowd behind the NavigationSystem). Every frame after Update the system
// moves the crowd and then the agent's object: its position (plus baseOffset) and its heading,
// turned toward where it walks at angularSpeed. An agent joins the crowd when enabled on an
// active object and a mesh exists (or as soon as one is built), and leaves it when disabled or
// destroyed. An agent whose object is not near the mesh writes one error line and stays out.

#include <limits>

#include "platform/content/registry.h"
#include "platform/core/component.h"
#include "platform/math/types.h"

class NavigationSystem;

class NavMeshAgent : public Behaviour {
 public:
  ~NavMeshAgent() override;

  // --- settings (units, seconds, degrees) ---
  float speed = 3.5f;          // top speed, units per second
  float acceleration = 8.0f;   // units per second squared
  float angularSpeed = 120.0f; // degrees per second
  /// The agent stops this far from its destination.
  float stoppingDistance = 0.0f;
  /// Slows down so as to stop at the destination; off, it runs at full speed up to it.
  bool autoBraking = true;
  float radius = 0.5f;
  float height = 2.0f;
  /// Height of the object's origin above the mesh.
  float baseOffset = 0.0f;
  bool updatePosition = true;
  bool updateRotation = true;

  // --- orders ---
  /// Plans a path to the point on the mesh nearest `target` (the reachable point nearest it when
  /// it lies somewhere the agent cannot get to). False, with an error line, when the agent is not
  /// on the mesh or nothing of the mesh is near the target.
  bool SetDestination(const Vector3& target);
  /// Where the agent is going: the point on the mesh it was sent to, once the path is known the
  /// end of that path.
  Vector3 destination() const { return destination_; }
  /// Stops in place (braking at its acceleration) and keeps its path, until set false again.
  bool isStopped() const { return isStopped_; }
  void SetIsStopped(bool stopped);
  /// Moves the agent to `position` at once (its path is dropped); false when no mesh is near it.
  bool Warp(const Vector3& position);
  /// Drops the path; the agent brakes to a stop.
  void ResetPath();

  // --- state ---
  /// Along the path from the agent to its destination; +infinity while the path is being planned
  /// (see pathPending), 0 without a path.
  float remainingDistance() const;
  /// True from SetDestination until the path to it is known.
  bool pathPending() const { return pathPending_; }
  bool hasPath() const { return hasPath_; }
  /// The velocity the agent wants this frame (toward its path, round other agents).
  Vector3 desiredVelocity() const { return desiredVelocity_; }
  Vector3 velocity() const { return velocity_; }
  bool isOnNavMesh() const { return crowdIndex_ >= 0; }

  void OnEnable() override;
  void OnDisable() override;

  static void Describe(Fields<NavMeshAgent>& f);

 private:
  friend class NavigationSystem;

  int crowdIndex_ = -1;
  bool reportedOffMesh_ = false;
  bool isStopped_ = false;
  bool pathPending_ = false;
  bool hasPath_ = false;
  bool destinationWaiting_ = false;  // set before the agent was placed; requested when it is
  Vector3 destination_{0.0f};
  Vector3 plannedGoal_{0.0f};  // the goal of the last full path search
  Vector3 velocity_{0.0f};
  Vector3 desiredVelocity_{0.0f};
  Vector3 placedAt_{0.0f};   // the agent's position on the mesh
  Vector3 writtenAt_{0.0f};  // where the agent last put its object
  mutable float remaining_ = 0;
  mutable bool remainingKnown_ = false;
};
