// NavigationSystem: how fast each agent may go this frame, and when it has arrived. An agent
// arrives at its stopping distance, or against an agent that has arrived nearer the same goal,
// so a crowd sent to one point packs round it and stops instead of pushing into it.

#include <DetourCrowd.h>

#include <algorithm>
#include <cmath>

#include "platform/nav/crowd_internal.h"
#include "platform/nav/nav_mesh_agent.h"

namespace {

// Within this of its stopping distance an agent has arrived.
constexpr float kArrivalTolerance = 0.05f;
// Destinations closer than this are one goal.
constexpr float kSameGoal = 1.0f;
// Agents whose edges are closer than this touch.
constexpr float kTouching = 0.25f;

dtCrowdAgentParams ParamsOf(const NavMeshAgent& a, float maxSpeed) {
  dtCrowdAgentParams p{};
  p.radius = std::max(0.01f, a.radius);
  p.height = std::max(0.01f, a.height);
  p.maxAcceleration = std::max(0.0f, a.acceleration);
  p.maxSpeed = std::max(0.0f, maxSpeed);
  p.collisionQueryRange = p.radius * 12;
  p.pathOptimizationRange = p.radius * 30;
  p.separationWeight = 2;
  p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION |
                  DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;
  p.obstacleAvoidanceType = 0;
  p.queryFilterType = 0;
  return p;
}

float FlatDistance(const float* a, const Vector3& b) { return std::hypot(a[0] - b.x, a[2] - b.z); }

}  // namespace

void NavigationSystem::UpdateParameters(NavMeshAgent& agent) {
  const dtCrowdAgent* ag = crowd_->crowd->getAgent(agent.crowdIndex_);
  float top = agent.isStopped_ || agent.arrived_ ? 0 : agent.speed;
  if (top > 0 && agent.hasPath_ && agent.autoBraking && ag->targetState == DT_CROWDAGENT_TARGET_VALID) {
    bool toEnd = false;
    const float remaining = CornerDistance(*ag, toEnd);
    if (toEnd)
      top = std::min(top, std::sqrt(2 * std::max(agent.acceleration, 0.01f) * std::max(0.0f, remaining - agent.stoppingDistance)));
  }
  const dtCrowdAgentParams params = ParamsOf(agent, top);
  const dtCrowdAgentParams& now = ag->params;
  if (params.maxSpeed != now.maxSpeed || params.maxAcceleration != now.maxAcceleration || params.radius != now.radius ||
      params.height != now.height || params.updateFlags != now.updateFlags)
    crowd_->crowd->updateAgentParameters(agent.crowdIndex_, &params);
}

void NavigationSystem::Settle(NavMeshAgent& agent) {
  const dtCrowdAgent* ag = crowd_->crowd->getAgent(agent.crowdIndex_);
  agent.arrived_ = false;
  if (!agent.hasPath_ || agent.pathPending_ || ag->targetState != DT_CROWDAGENT_TARGET_VALID) return;
  bool toEnd = false;
  const float remaining = CornerDistance(*ag, toEnd);
  if (toEnd && remaining <= agent.stoppingDistance + kArrivalTolerance) {
    agent.arrived_ = true;
    return;
  }
  // Against a neighbour that has stopped nearer the same goal, this one has arrived too.
  const float toGoal = FlatDistance(ag->npos, agent.destination_);
  for (int i = 0; i < ag->nneis; ++i) {
    const NavMeshAgent* other = crowd_->slots[static_cast<std::size_t>(ag->neis[i].idx)];
    if (!other || !other->arrived_ || glm::length(other->destination_ - agent.destination_) > kSameGoal) continue;
    const dtCrowdAgent* near = crowd_->crowd->getAgent(other->crowdIndex_);
    const float apart = std::hypot(ag->npos[0] - near->npos[0], ag->npos[2] - near->npos[2]);
    if (apart > agent.radius + other->radius + kTouching) continue;
    if (FlatDistance(near->npos, agent.destination_) >= toGoal) continue;
    agent.arrived_ = true;
    return;
  }
}
