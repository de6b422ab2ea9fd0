// NavigationSystem: the crowd, placing agents in it, their orders, and how far they have to go.

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/nav/crowd_internal.h"
#include "platform/nav/nav_mesh_agent.h"

namespace {

constexpr int kMaxStraightCorners = 256;
// A new goal closer than this to the one last planned moves the path's end rather than replanning.
constexpr float kReplanDistance = 1.0f;
// Farthest a destination is taken to the mesh from (each way).
constexpr float kFarthestDestination = 50.0f;

// How far an agent looks for the mesh under itself, and round a destination before it looks
// farther (and says so).
Vector3 PlacementExtents(const NavMeshAgent& a) { return {a.radius * 2 + 0.5f, a.height, a.radius * 2 + 0.5f}; }
Vector3 DestinationExtents(const NavMeshAgent& a) {
  return {std::max(4.0f, a.radius * 8), std::max(4.0f, a.height * 2), std::max(4.0f, a.radius * 8)};
}

std::string Point(const Vector3& p) {
  char text[96];
  std::snprintf(text, sizeof text, "(%.2f, %.2f, %.2f)", static_cast<double>(p.x), static_cast<double>(p.y),
                static_cast<double>(p.z));
  return text;
}

}  // namespace

float CornerDistance(const dtCrowdAgent& ag, bool& toEnd) {
  toEnd = ag.ncorners > 0 && (ag.cornerFlags[ag.ncorners - 1] & DT_STRAIGHTPATH_END);
  float d = 0;
  Vector3 from = ToVector(ag.npos);
  for (int i = 0; i < ag.ncorners; ++i) {
    const Vector3 c = ToVector(&ag.cornerVerts[i * 3]);
    d += glm::length(c - from);
    from = c;
  }
  if (ag.ncorners == 0) {
    // Inside the last polygon: the end of the path is all that is left. On a partial path that
    // is the reachable point nearest the goal, not the goal itself.
    toEnd = true;
    d = glm::length(ToVector(ag.corridor.getTarget()) - ToVector(ag.npos));
  }
  return d;
}

std::unique_ptr<NavigationSystem::Crowd> NavigationSystem::Crowd::Make(const NavigationMesh& mesh, int maxAgents,
                                                                       float agentRadius) {
  auto c = std::make_unique<Crowd>();
  c->maxAgents = std::max(1, maxAgents);
  const int places = c->maxAgents + kObstacleCircles;
  c->crowd.reset(dtAllocCrowd());
  if (!c->crowd || !c->crowd->init(places, std::max(0.1f, agentRadius), mesh.detour())) return nullptr;
  // Avoidance of middling quality: enough for a chasing crowd at a fraction of the default's cost.
  dtObstacleAvoidanceParams avoidance = *c->crowd->getObstacleAvoidanceParams(0);
  avoidance.velBias = 0.5f;
  avoidance.adaptiveDivs = 5;
  avoidance.adaptiveRings = 2;
  avoidance.adaptiveDepth = 2;
  c->crowd->setObstacleAvoidanceParams(0, &avoidance);
  c->crowd->getEditableFilter(0)->setIncludeFlags(mesh.filter().getIncludeFlags());
  c->slots.assign(static_cast<std::size_t>(places), nullptr);
  return c;
}

bool NavigationSystem::Place(NavMeshAgent& agent) {
  if (!crowd_ || agent.crowdIndex_ >= 0) return agent.crowdIndex_ >= 0;
  if (crowd_->agents >= crowd_->maxAgents) {
    if (!agent.reportedCrowdFull_)
      Debug::LogError("NavMeshAgent on " + agent.gameObject()->path() + " waits for a place: the crowd is full (" +
                      std::to_string(crowd_->maxAgents) + " agents, the scene's navigation setting maxAgents)");
    agent.reportedCrowdFull_ = true;
    return false;
  }
  const Vector3 feet = agent.transform()->position() - Vector3(0, agent.baseOffset, 0);
  const std::optional<NavPoint> at = mesh_->Nearest(feet, PlacementExtents(agent));
  if (!at) {
    if (!agent.reportedOffMesh_)
      Debug::LogError("NavMeshAgent on " + agent.gameObject()->path() + " is not close enough to the navigation mesh");
    agent.reportedOffMesh_ = true;
    return false;
  }
  const float pos[3] = {at->position.x, at->position.y, at->position.z};
  dtCrowdAgentParams params{};
  params.radius = std::max(0.01f, agent.radius);
  params.height = std::max(0.01f, agent.height);
  const int index = crowd_->crowd->addAgent(pos, &params);
  if (index < 0) return false;  // cannot happen while agents stay under maxAgents
  crowd_->slots[static_cast<std::size_t>(index)] = &agent;
  ++crowd_->agents;
  agent.crowdIndex_ = index;
  agent.reportedOffMesh_ = agent.reportedCrowdFull_ = false;
  agent.arrived_ = false;
  agent.placedAt_ = at->position;
  agent.velocity_ = agent.desiredVelocity_ = agent.bodyVelocity_ = Vector3(0.0f);
  UpdateParameters(agent);
  if (agent.updatePosition && !DrivenBody(agent))
    agent.transform()->SetPosition(at->position + Vector3(0, agent.baseOffset, 0));
  agent.writtenAt_ = agent.transform()->position();
  if (agent.destinationWaiting_) {
    agent.destinationWaiting_ = false;
    Request(agent, agent.destination_);
  }
  return true;
}

void NavigationSystem::Remove(NavMeshAgent& agent) {
  if (!crowd_ || agent.crowdIndex_ < 0) {
    agent.crowdIndex_ = -1;
    return;
  }
  crowd_->crowd->removeAgent(agent.crowdIndex_);
  crowd_->slots[static_cast<std::size_t>(agent.crowdIndex_)] = nullptr;
  --crowd_->agents;
  agent.crowdIndex_ = -1;
  agent.hasPath_ = false;
  agent.pathPending_ = false;
  agent.arrived_ = false;
  agent.velocity_ = agent.desiredVelocity_ = Vector3(0.0f);
}

bool NavigationSystem::Request(NavMeshAgent& agent, const Vector3& target) {
  std::optional<NavPoint> goal = mesh_->Nearest(target, DestinationExtents(agent));
  if (!goal) {
    goal = mesh_->Nearest(target, Vector3(kFarthestDestination));
    if (goal && !agent.reportedSnap_) {
      Debug::LogWarning("NavMeshAgent on " + agent.gameObject()->path() + ": the destination " + Point(target) +
                        " is " + std::to_string(static_cast<int>(std::round(glm::length(goal->position - target)))) +
                        " units from the navigation mesh; it goes to the nearest point of the mesh " +
                        Point(goal->position));
      agent.reportedSnap_ = true;
    }
  }
  if (!goal) {
    if (!agent.reportedOrder_)
      Debug::LogError("NavMeshAgent on " + agent.gameObject()->path() + ": no navigation mesh near the destination " +
                      Point(target));
    agent.reportedOrder_ = true;
    return false;
  }
  const dtCrowdAgent* ag = crowd_->crowd->getAgent(agent.crowdIndex_);
  // The same goal again (a chase toward someone standing still) keeps the path it has.
  if (agent.hasPath_ && ag->targetState == DT_CROWDAGENT_TARGET_VALID && ag->targetRef == goal->polygon &&
      glm::length(goal->position - agent.destination_) < 0.01f)
    return true;
  const float pos[3] = {goal->position.x, goal->position.y, goal->position.z};
  // A goal that crept a little from the last planned one (a chase): slide the end of the path
  // after it instead of planning again.
  if (agent.hasPath_ && !agent.pathPending_ && ag->targetState == DT_CROWDAGENT_TARGET_VALID &&
      glm::length(goal->position - agent.plannedGoal_) < kReplanDistance) {
    dtCrowdAgent* editable = crowd_->crowd->getEditableAgent(agent.crowdIndex_);
    if (editable->corridor.moveTargetPosition(pos, mesh_->query(), &mesh_->filter())) {
      dtVcopy(editable->targetPos, editable->corridor.getTarget());
      editable->targetRef = editable->corridor.getLastPoly();
      agent.destination_ = ToVector(editable->corridor.getTarget());
      agent.remainingKnown_ = false;
      return true;
    }
  }
  if (!crowd_->crowd->requestMoveTarget(agent.crowdIndex_, goal->polygon, pos)) return false;
  agent.plannedGoal_ = goal->position;
  agent.destination_ = goal->position;
  agent.pathPending_ = true;
  agent.hasPath_ = true;
  agent.arrived_ = false;
  agent.bestRemaining_ = std::numeric_limits<float>::infinity();
  agent.stuckFor_ = 0;
  agent.remainingKnown_ = false;
  return true;
}

void NavigationSystem::Reset(NavMeshAgent& agent) {
  if (crowd_ && agent.crowdIndex_ >= 0) crowd_->crowd->resetMoveTarget(agent.crowdIndex_);
  agent.hasPath_ = false;
  agent.pathPending_ = false;
  agent.destinationWaiting_ = false;
  agent.arrived_ = false;
  agent.remainingKnown_ = false;
}

bool NavigationSystem::Warp(NavMeshAgent& agent, const Vector3& position) {
  if (!mesh_) return false;
  if (!mesh_->Nearest(position, PlacementExtents(agent))) return false;
  Remove(agent);
  agent.destinationWaiting_ = false;
  agent.transform()->SetPosition(position + Vector3(0, agent.baseOffset, 0));
  return Place(agent);
}

float NavigationSystem::RemainingDistance(const NavMeshAgent& agent) const {
  if (!crowd_ || agent.crowdIndex_ < 0) return 0;
  const dtCrowdAgent* ag = crowd_->crowd->getAgent(agent.crowdIndex_);
  bool toEnd = false;
  const float near = CornerDistance(*ag, toEnd);
  if (toEnd) return near;
  // The end is beyond the corners the crowd keeps: walk the whole corridor.
  const dtPathCorridor& corridor = ag->corridor;
  std::vector<float> points(kMaxStraightCorners * 3);
  int count = 0;
  mesh_->query()->findStraightPath(corridor.getPos(), corridor.getTarget(), corridor.getPath(), corridor.getPathCount(),
                                   points.data(), nullptr, nullptr, &count, kMaxStraightCorners);
  float d = 0;
  for (int i = 1; i < count; ++i) d += glm::length(ToVector(&points[i * 3]) - ToVector(&points[(i - 1) * 3]));
  return std::max(d, near);
}
