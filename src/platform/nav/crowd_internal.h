#pragma once
// The Detour crowd behind the NavigationSystem. Included only by the navigation folder's .cpp
// files: nothing outside sees a Detour type.
//
// The crowd's places hold the agents (up to the scene's maxAgents) and, beyond them, the circles
// that stand for moving obstacles: crowd members that do not steer, put where their obstacle is
// every frame with its velocity, so agents see them coming and are pushed out of them.
//
// Which file holds which step: crowd_agents.cpp places agents and takes their orders,
// agent_motion.cpp brings agents to their objects and moves the objects, crowd_arrival.cpp
// settles agents at their goal, moving_obstacles.cpp keeps the obstacle circles.

#include <DetourCrowd.h>

#include <memory>
#include <vector>

#include "platform/nav/navigation_system.h"

class NavMeshObstacle;

/// A goal agents have stopped round: how far from it the farthest stopped agent's edge is, and
/// how many have stopped there.
struct CrowdPack {
  Vector3 goal{0.0f};
  float reach = 0;
  int count = 0;
};

struct NavigationSystem::Crowd {
  /// Circles for moving obstacles, beyond the agents' places [Limit: obstacles past it are left out].
  static constexpr int kObstacleCircles = 64;

  struct Deleter {
    void operator()(dtCrowd* c) const { dtFreeCrowd(c); }
  };
  /// One moving obstacle and the crowd places of its circles.
  struct Obstacle {
    NavMeshObstacle* obstacle = nullptr;
    std::vector<int> circles;
    Vector3 lastPosition{0.0f};
    bool seen = false;  // still enabled this frame
  };

  std::unique_ptr<dtCrowd, Deleter> crowd;
  int maxAgents = 0;
  int agents = 0;
  std::vector<NavMeshAgent*> slots;  // crowd index -> agent (nullptr: free, or an obstacle's circle)
  std::vector<Obstacle> obstacles;
  std::vector<CrowdPack> packs;  // last frame's
  bool reportedObstacleLimit = false;

  /// A crowd on `mesh` for `maxAgents` agents; nullptr when Detour refuses.
  static std::unique_ptr<Crowd> Make(const NavigationMesh& mesh, int maxAgents, float agentRadius);
};

class Rigidbody;

inline Vector3 ToVector(const float* v) { return {v[0], v[1], v[2]}; }
inline Vector3 Horizontal(const Vector3& v) { return {v.x, 0, v.z}; }

inline bool IsPending(const dtCrowdAgent& ag) {
  return ag.targetState == DT_CROWDAGENT_TARGET_REQUESTING || ag.targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
         ag.targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

/// Distance along the corners the crowd keeps ahead of the agent; exact when the last of them is
/// the end of its path (`toEnd`), a lower bound otherwise.
float CornerDistance(const dtCrowdAgent& ag, bool& toEnd);

/// The dynamic body that moves the agent's object when the agent drives it (updatePosition on,
/// not kinematic), or nullptr.
Rigidbody* DrivenBody(const NavMeshAgent& agent);
