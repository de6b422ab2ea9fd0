// NavigationSystem: how fast each agent may go this frame, and when it has arrived. An agent
// arrives at its stopping distance, at the edge of those that have arrived round the same goal,
// or stuck near that goal among others going there, so a crowd sent to one point packs round it
// and stops instead of pushing into it.

#include <DetourCrowd.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/nav/crowd_internal.h"
#include "platform/nav/nav_mesh_agent.h"

namespace {

// Within this of its stopping distance an agent has arrived; one that has arrived leaves only when
// pushed (or its goal moved) farther than kLeaveTolerance.
constexpr float kArrivalTolerance = 0.05f;
constexpr float kLeaveTolerance = 0.5f;
// Destinations closer than this are one goal.
constexpr float kSameGoal = 1.0f;
// Agents whose edges are closer than this touch.
constexpr float kTouching = 0.25f;
// An agent that has come no nearer its goal for this long, next to others going there (within
// kCrowded), stops where it is: there is no room left nearer.
constexpr float kPatience = 3.0f;
constexpr float kCrowded = 0.75f;
constexpr float kProgress = 0.1f;

dtCrowdAgentParams ParamsOf(const NavMeshAgent& a, float maxSpeed) {
  dtCrowdAgentParams p{};
  p.radius = std::max(0.01f, a.radius);
  p.height = std::max(0.01f, a.height);
  p.maxAcceleration = std::max(0.0f, a.acceleration);
  p.maxSpeed = std::max(0.0f, maxSpeed);
  // Detour takes at most 32 agents from its grid round each one; a wider look in a dense crowd
  // missed the nearest, and agents walked into each other until they stood on the same spot.
  p.collisionQueryRange = p.radius * 4;
  p.pathOptimizationRange = p.radius * 30;
  p.separationWeight = 2;
  p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;
  // One that may not move (arrived, stopped) has nothing to steer round: the costliest step skipped.
  if (maxSpeed > 0) p.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
  p.obstacleAvoidanceType = 0;
  p.queryFilterType = 0;
  return p;
}

float FlatDistance(const float* a, const Vector3& b) { return std::hypot(a[0] - b.x, a[2] - b.z); }

// Those stopped round `goal`, or nullptr (const or not as the list is).
template <class Packs>
auto PackAt(Packs& packs, const Vector3& goal) -> decltype(&packs.front()) {
  for (auto& p : packs)
    if (glm::length(p.goal - goal) <= kSameGoal) return &p;
  return nullptr;
}

// A disc round the goal that holds the agents stopped there, `looseness` times as loosely as
// discs can pack.
float LooseRadius(const NavMeshAgent& agent, const CrowdPack& pack, float looseness) {
  return agent.stoppingDistance + agent.radius * (2 + looseness * std::sqrt(static_cast<float>(pack.count + 1)));
}

}  // namespace

float NavigationSystem::GapToSettled(const NavMeshAgent& agent, bool& withinPack) const {
  const dtCrowdAgent* ag = crowd_->crowd->getAgent(agent.crowdIndex_);
  const float toGoal = FlatDistance(ag->npos, agent.destination_);
  float gap = std::numeric_limits<float>::infinity();
  // The pack's edge is the ring just outside those already stopped round the goal, and no farther
  // than a disc that holds them loosely packed: farther out, behind others on the way, there is
  // still room nearer the goal, so a column arriving from one side walks on round them.
  const CrowdPack* pack = PackAt(crowd_->packs, agent.destination_);
  withinPack = pack && toGoal <= std::min(pack->reach + 2 * agent.radius + kTouching, LooseRadius(agent, *pack, 1.5f));
  for (int i = 0; i < ag->nneis; ++i) {
    const NavMeshAgent* other = crowd_->slots[static_cast<std::size_t>(ag->neis[i].idx)];
    if (!other || !other->arrived_ || glm::length(other->destination_ - agent.destination_) > kSameGoal) continue;
    const dtCrowdAgent* near = crowd_->crowd->getAgent(other->crowdIndex_);
    if (FlatDistance(near->npos, agent.destination_) >= toGoal) continue;
    const float apart = std::hypot(ag->npos[0] - near->npos[0], ag->npos[2] - near->npos[2]);
    gap = std::min(gap, apart - agent.radius - other->radius);
  }
  return gap;
}

void NavigationSystem::UpdateParameters(NavMeshAgent& agent) {
  const dtCrowdAgent* ag = crowd_->crowd->getAgent(agent.crowdIndex_);
  float top = agent.isStopped_ || agent.arrived_ ? 0 : agent.speed;
  const float braking = 2 * std::max(agent.acceleration, 0.01f);
  if (top > 0 && agent.hasPath_ && ag->targetState == DT_CROWDAGENT_TARGET_VALID) {
    bool toEnd = false;
    const float remaining = CornerDistance(*ag, toEnd);
    if (toEnd && agent.autoBraking) top = std::min(top, std::sqrt(braking * std::max(0.0f, remaining - agent.stoppingDistance)));
    // Slows for the agents that have stopped round the same goal ahead, so as to stop against them.
    bool withinPack = false;
    const float gap = GapToSettled(agent, withinPack);
    if (withinPack) top = std::min(top, std::sqrt(braking * std::max(0.0f, gap)));
  }
  const dtCrowdAgentParams params = ParamsOf(agent, top);
  const dtCrowdAgentParams& now = ag->params;
  if (params.maxSpeed != now.maxSpeed || params.maxAcceleration != now.maxAcceleration || params.radius != now.radius ||
      params.height != now.height || params.updateFlags != now.updateFlags)
    crowd_->crowd->updateAgentParameters(agent.crowdIndex_, &params);
}

void NavigationSystem::Settle(NavMeshAgent& agent, float dt) {
  const dtCrowdAgent* ag = crowd_->crowd->getAgent(agent.crowdIndex_);
  const bool wasArrived = agent.arrived_;
  agent.arrived_ = false;
  if (!agent.hasPath_ || agent.pathPending_ || ag->targetState != DT_CROWDAGENT_TARGET_VALID) return;
  bool toEnd = false;
  const float remaining = CornerDistance(*ag, toEnd);
  // Making way toward the goal, or stuck.
  if (remaining < agent.bestRemaining_ - kProgress) {
    agent.bestRemaining_ = remaining;
    agent.stuckFor_ = 0;
  } else {
    agent.stuckFor_ += dt;
  }
  // At its stopping distance; against a neighbour that has stopped nearer the same goal at the
  // pack's edge; or stuck among others going there, near the goal only (round the pack there, or
  // at the goal itself), not in a queue through a narrow gap on the way.
  bool withinPack = false;
  const CrowdPack* pack = PackAt(crowd_->packs, agent.destination_);
  const float nearGoal = pack ? LooseRadius(agent, *pack, 2.0f) : agent.stoppingDistance + 2 * agent.radius;
  agent.arrived_ = (toEnd && remaining <= agent.stoppingDistance + (wasArrived ? kLeaveTolerance : kArrivalTolerance)) ||
                   (GapToSettled(agent, withinPack) <= kTouching && withinPack) ||
                   (agent.stuckFor_ > kPatience && toEnd && remaining <= nearGoal && GapToSameGoal(agent) <= kCrowded);
}

float NavigationSystem::GapToSameGoal(const NavMeshAgent& agent) const {
  const dtCrowdAgent* ag = crowd_->crowd->getAgent(agent.crowdIndex_);
  float gap = std::numeric_limits<float>::infinity();
  for (int i = 0; i < ag->nneis; ++i) {
    const NavMeshAgent* other = crowd_->slots[static_cast<std::size_t>(ag->neis[i].idx)];
    if (!other || glm::length(other->destination_ - agent.destination_) > kSameGoal) continue;
    const dtCrowdAgent* near = crowd_->crowd->getAgent(other->crowdIndex_);
    gap = std::min(gap, std::hypot(ag->npos[0] - near->npos[0], ag->npos[2] - near->npos[2]) - agent.radius - other->radius);
  }
  return gap;
}

void NavigationSystem::CountPacks() {
  crowd_->packs.clear();
  for (const NavMeshAgent* agent : crowd_->slots) {
    if (!agent || !agent->arrived_) continue;
    const float reach = FlatDistance(crowd_->crowd->getAgent(agent->crowdIndex_)->npos, agent->destination_) + agent->radius;
    if (CrowdPack* pack = PackAt(crowd_->packs, agent->destination_)) {
      pack->reach = std::max(pack->reach, reach);
      ++pack->count;
    } else {
      crowd_->packs.push_back({agent->destination_, reach, 1});
    }
  }
}
