#pragma once
// NavMeshAgent: walks its object over the navigation mesh toward a destination, steering round
// other agents and moving obstacles (DetourCrowd behind the NavigationSystem). Every frame after
// Update the system first brings the agent to where its object now is, then moves the crowd, then
// moves the object. Who moves the object:
//   - updatePosition on, no dynamic Rigidbody on the object: the agent sets its position (plus
//     baseOffset) every frame.
//   - updatePosition on and a dynamic (not kinematic) Rigidbody on the object (a patrol robot):
//     the body moves the object. The agent sets the body's horizontal velocity to its own and
//     leaves the vertical part to gravity, so the collider stands on the real ground (baseOffset
//     does not apply). A push (a kick, a crate) changes the body's velocity; the agent takes that
//     velocity over and steers back at its acceleration, so the push is felt and wears off.
//     Freeze the body's rotation: the agent turns the object but does not keep it upright.
//   - updatePosition off (an enemy shooter moving its body from desiredVelocity): the game moves
//     the object and the agent follows it, so its path, nextPosition and remainingDistance are
//     those of where the object is.
// An object moved far at once (a spawn, a teleport) takes its agent along. The heading is turned
// toward where the agent walks at angularSpeed when updateRotation is on.
//
// An agent joins the crowd when enabled on an active object and a mesh exists. One whose object
// is not near the mesh, or that finds the crowd full (NavigationSettings::maxAgents), writes one
// line and waits; it joins as soon as it is near the mesh or a place frees, with the order it was
// given meanwhile.
//
// Braking: with autoBraking on the agent slows so as to stop at stoppingDistance. With it off it
// runs at full speed until it is within stoppingDistance and only then brakes at its
// acceleration, so it comes to rest up to speed^2 / (2 acceleration) closer (1.56 units at speed
// 5 and acceleration 8). That is intended: it is the setting for agents that walk on through
// their points (a patrol hands the next point over before it would brake); keep autoBraking on
// where the stopping point matters.
//
// Agents sent to the same point settle round it: an agent stops once it reaches its stopping
// distance, once it touches the edge of those already stopped round the same destination, or once
// it has come no nearer for three seconds close to the goal among others going there. A crowd
// packs round its goal instead of pushing into it; a queue through a narrow gap on the way walks on.

#include <limits>
#include <string>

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
  /// Slows down so as to stop at the stopping distance; off, see the braking note above.
  bool autoBraking = true;
  float radius = 0.5f;
  float height = 2.0f;
  /// Height of the object's origin above the mesh (not for an object a body moves).
  float baseOffset = 0.0f;
  /// The agent moves its object (directly, or through its dynamic body); off, it follows it.
  bool updatePosition = true;
  bool updateRotation = true;

  // --- orders ---
  /// Plans a path to the point on the mesh nearest `target` (the reachable point nearest it when
  /// it lies somewhere the agent cannot get to). A target more than a few units from the mesh (up
  /// to 50) is taken to the nearest mesh point, and that is said once per agent. An agent not in
  /// the crowd keeps the order for when it joins: true while it waits for a mesh or a place, false
  /// while it is off the mesh. False, with one error line per agent, when nothing of the mesh is
  /// near the target, or the agent is inactive.
  bool SetDestination(const Vector3& target);
  /// SetDestination to the position of the object at `objectPath` ("/Waypoints/Gate"); the bound
  /// call "SetDestination" of scene files. False, with an error line, when there is no such object.
  bool SetDestinationToObject(const std::string& objectPath);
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
  /// Along the path from the agent to the end of the path it has (the reachable point nearest
  /// the goal on a partial path); +infinity while the path is being planned (see pathPending),
  /// 0 without a path.
  float remainingDistance() const;
  /// True from SetDestination until the path to it is known.
  bool pathPending() const { return pathPending_; }
  bool hasPath() const { return hasPath_; }
  /// The velocity the agent wants this frame (toward its path, round other agents); zero once
  /// it has stopped.
  Vector3 desiredVelocity() const { return desiredVelocity_; }
  Vector3 velocity() const { return velocity_; }
  /// The agent's own position on the mesh (its object's feet, kept on the mesh).
  Vector3 nextPosition() const { return placedAt_; }
  bool isOnNavMesh() const { return crowdIndex_ >= 0; }

  void OnEnable() override;
  void OnDisable() override;

  static void Describe(Fields<NavMeshAgent>& f);

 private:
  friend class NavigationSystem;

  int crowdIndex_ = -1;
  bool reportedOffMesh_ = false;
  bool reportedCrowdFull_ = false;
  bool reportedSnap_ = false;
  bool reportedOrder_ = false;
  bool isStopped_ = false;
  bool pathPending_ = false;
  bool hasPath_ = false;
  bool arrived_ = false;             // stopped at its goal, or against agents stopped nearer it
  float bestRemaining_ = std::numeric_limits<float>::infinity();  // nearest it came to its goal
  float stuckFor_ = 0;               // seconds since it last came nearer
  bool destinationWaiting_ = false;  // set before the agent was placed; requested when it is
  Vector3 destination_{0.0f};
  Vector3 plannedGoal_{0.0f};  // the goal of the last full path search
  Vector3 velocity_{0.0f};
  Vector3 desiredVelocity_{0.0f};
  Vector3 placedAt_{0.0f};   // the agent's position on the mesh
  Vector3 writtenAt_{0.0f};  // where the object was when the agent last looked at (or moved) it
  Vector3 bodyVelocity_{0.0f};  // the horizontal velocity last given to the object's body
  mutable float remaining_ = 0;
  mutable bool remainingKnown_ = false;
};
