#pragma once
// NavigationSystem: builds the navigation mesh of every scene as it loads (its static colliders,
// with NavMeshObstacle marking what is not walkable, plus any added geometry source) and moves
// the crowd of NavMeshAgents after Update, round the moving obstacles where they are now. The
// crowd takes up to the scene's NavigationSettings::maxAgents agents. The app makes one and adds
// it to the engine:
//   NavigationSystem navigation;  engine.AddSystem(navigation);
// The newest live system is the one agents and NavMesh:: queries use.

#include <memory>
#include <string>
#include <vector>

#include "platform/app/engine.h"
#include "platform/nav/nav_geometry.h"
#include "platform/nav/navigation_mesh.h"

class NavMeshAgent;

class NavigationSystem final : public EngineSystem {
 public:
  NavigationSystem();
  ~NavigationSystem() override;
  NavigationSystem(const NavigationSystem&) = delete;
  NavigationSystem& operator=(const NavigationSystem&) = delete;

  /// The newest live system, or nullptr.
  static NavigationSystem* Current();

  /// Before animation (priority 20): agents move their objects, then animators read them.
  int priority() const override { return 10; }
  void OnSceneLoaded(Scene& scene) override;
  void OnSceneUnloading(Scene& scene) override;
  void AfterUpdate(float dt) override;

  /// Builds the mesh of `scene` with its navigation settings; false with an error line when
  /// nothing is walkable (agents then stay off the mesh).
  bool Build(Scene& scene);
  /// Builds from given geometry (tests, tools).
  bool Build(const NavGeometry& geometry, const NavigationSettings& settings);
  /// Drops the mesh and takes every agent off it.
  void Clear();
  /// Adds geometry that is not a collider (not owned; remove it before it goes).
  void AddSource(NavGeometrySource& source);
  void RemoveSource(NavGeometrySource& source);

  /// The current mesh, or nullptr.
  const NavigationMesh* mesh() const { return mesh_.get(); }
  /// Agents in the crowd now.
  int agentCount() const;
  /// Moving obstacles agents steer round now.
  int movingObstacleCount() const;

 private:
  friend class NavMeshAgent;
  struct Crowd;

  void PlaceWaitingAgents();
  /// Places the agent in the crowd; why it cannot is said once per agent.
  bool Place(NavMeshAgent& agent);
  void Remove(NavMeshAgent& agent);
  bool Request(NavMeshAgent& agent, const Vector3& target);
  void Reset(NavMeshAgent& agent);
  bool Warp(NavMeshAgent& agent, const Vector3& position);
  float RemainingDistance(const NavMeshAgent& agent) const;
  void FollowObject(NavMeshAgent& agent, float dt);
  void UpdateParameters(NavMeshAgent& agent);
  void Settle(NavMeshAgent& agent, float dt);
  /// From the agent's edge to the nearest agent that has stopped nearer the same goal (+infinity
  /// when there is none); `withinPack` when the agent is at the edge of those stopped there.
  float GapToSettled(const NavMeshAgent& agent, bool& withinPack) const;
  /// From the agent's edge to the nearest neighbour going to the same goal.
  float GapToSameGoal(const NavMeshAgent& agent) const;
  /// Where agents have stopped round their goals this frame, for the next.
  void CountPacks();
  void WriteBack(NavMeshAgent& agent, float dt);
  void UpdateMovingObstacles(float dt);

  std::unique_ptr<NavigationMesh> mesh_;
  std::unique_ptr<Crowd> crowd_;
  std::vector<NavGeometrySource*> sources_;
};

/// A point found on the mesh.
struct NavMeshHit {
  Vector3 position{0.0f};
  float distance = std::numeric_limits<float>::infinity();
  bool hit = false;
};

enum class NavMeshPathStatus { PathComplete, PathPartial, PathInvalid };

struct NavMeshPath {
  std::vector<Vector3> corners;
  NavMeshPathStatus status = NavMeshPathStatus::PathInvalid;
};

namespace NavMesh {
/// The point of the current mesh nearest `source` within `maxDistance`; false when none.
bool SamplePosition(const Vector3& source, NavMeshHit& hit, float maxDistance);
/// The path between the mesh points nearest `source` and `target`; false when there is none
/// (a partial path, to the reachable point nearest the target, counts as a path).
bool CalculatePath(const Vector3& source, const Vector3& target, NavMeshPath& path);
}  // namespace NavMesh
