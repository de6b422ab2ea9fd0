// NavigationSystem: placing agents in the crowd, their orders, and moving their objects.

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/math/conventions.h"
#include "platform/nav/crowd_internal.h"
#include "platform/nav/nav_mesh_agent.h"

namespace {

constexpr int kMaxStraightCorners = 256;
// A new goal closer than this to the one last planned moves the path's end rather than replanning.
constexpr float kReplanDistance = 1.0f;

Vector3 ToVector(const float* v) { return {v[0], v[1], v[2]}; }

// How far an agent looks for the mesh under itself, and round a destination.
Vector3 PlacementExtents(const NavMeshAgent& a) { return {a.radius * 2 + 0.5f, a.height, a.radius * 2 + 0.5f}; }
Vector3 DestinationExtents(const NavMeshAgent& a) {
  return {std::max(4.0f, a.radius * 8), std::max(4.0f, a.height * 2), std::max(4.0f, a.radius * 8)};
}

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

bool Pending(const dtCrowdAgent& ag) {
  return ag.targetState == DT_CROWDAGENT_TARGET_REQUESTING || ag.targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
         ag.targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

// Distance along the corners the crowd keeps ahead of the agent; exact when the last of them
// is the end of the path (`toEnd`), a lower bound otherwise.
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
    // Inside the last polygon: the target itself is the end.
    toEnd = true;
    d = glm::length(ToVector(ag.targetPos) - ToVector(ag.npos));
  }
  return d;
}

}  // namespace

std::unique_ptr<NavigationSystem::Crowd> NavigationSystem::Crowd::Make(const NavigationMesh& mesh, int maxAgents,
                                                                       float agentRadius) {
  auto c = std::make_unique<Crowd>();
  c->crowd.reset(dtAllocCrowd());
  if (!c->crowd || !c->crowd->init(maxAgents, std::max(1.0f, agentRadius * 2), mesh.detour())) return nullptr;
  // Avoidance of middling quality: enough for a chasing crowd at a fraction of the default's cost.
  dtObstacleAvoidanceParams avoidance = *c->crowd->getObstacleAvoidanceParams(0);
  avoidance.velBias = 0.5f;
  avoidance.adaptiveDivs = 5;
  avoidance.adaptiveRings = 2;
  avoidance.adaptiveDepth = 2;
  c->crowd->setObstacleAvoidanceParams(0, &avoidance);
  c->crowd->getEditableFilter(0)->setIncludeFlags(mesh.filter().getIncludeFlags());
  c->slots.assign(static_cast<std::size_t>(maxAgents), nullptr);
  return c;
}

bool NavigationSystem::Place(NavMeshAgent& agent) {
  if (!crowd_ || agent.crowdIndex_ >= 0) return agent.crowdIndex_ >= 0;
  const Vector3 feet = agent.transform()->position() - Vector3(0, agent.baseOffset, 0);
  const std::optional<NavPoint> at = mesh_->Nearest(feet, PlacementExtents(agent));
  if (!at) {
    if (!agent.reportedOffMesh_)
      Debug::LogError("NavMeshAgent on " + agent.gameObject()->path() + " is not close enough to the navigation mesh");
    agent.reportedOffMesh_ = true;
    return false;
  }
  const float pos[3] = {at->position.x, at->position.y, at->position.z};
  const dtCrowdAgentParams params = ParamsOf(agent, agent.isStopped_ ? 0 : agent.speed);
  const int index = crowd_->crowd->addAgent(pos, &params);
  if (index < 0) {
    if (!agent.reportedOffMesh_)
      Debug::LogError("NavMeshAgent on " + agent.gameObject()->path() + ": the crowd is full (" +
                      std::to_string(maxAgents_) + " agents)");
    agent.reportedOffMesh_ = true;
    return false;
  }
  crowd_->slots[static_cast<std::size_t>(index)] = &agent;
  agent.crowdIndex_ = index;
  agent.placedAt_ = at->position;
  agent.velocity_ = agent.desiredVelocity_ = Vector3(0.0f);
  if (agent.updatePosition) agent.transform()->SetPosition(at->position + Vector3(0, agent.baseOffset, 0));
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
  agent.crowdIndex_ = -1;
  agent.hasPath_ = false;
  agent.pathPending_ = false;
  agent.velocity_ = agent.desiredVelocity_ = Vector3(0.0f);
}

bool NavigationSystem::Request(NavMeshAgent& agent, const Vector3& target) {
  std::optional<NavPoint> goal = mesh_->Nearest(target, DestinationExtents(agent));
  if (!goal) goal = mesh_->Nearest(target, {50, 50, 50});
  if (!goal) {
    Debug::LogError("NavMeshAgent on " + agent.gameObject()->path() + ": no navigation mesh near the destination (" +
                    std::to_string(target.x) + ", " + std::to_string(target.y) + ", " + std::to_string(target.z) + ")");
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
  agent.remainingKnown_ = false;
  return true;
}

void NavigationSystem::Reset(NavMeshAgent& agent) {
  if (crowd_ && agent.crowdIndex_ >= 0) crowd_->crowd->resetMoveTarget(agent.crowdIndex_);
  agent.hasPath_ = false;
  agent.pathPending_ = false;
  agent.destinationWaiting_ = false;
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

void NavigationSystem::FollowExternalMove(NavMeshAgent& agent) {
  if (!agent.updatePosition) return;
  // Compared with where the agent last put its object, so a new baseOffset is not a move.
  const Vector3 moved = agent.transform()->position() - agent.writtenAt_;
  if (glm::dot(moved, moved) < 1e-8f) return;
  const Vector3 feet = agent.placedAt_ + moved;
  dtCrowdAgent* ag = crowd_->crowd->getEditableAgent(agent.crowdIndex_);
  if (glm::length(moved) > agent.radius * 4 + 1) {
    // A teleport: place the agent again where it now is, keeping its destination.
    const bool hadPath = agent.hasPath_;
    const Vector3 goal = agent.destination_;
    Remove(agent);
    if (Place(agent) && hadPath) Request(agent, goal);
    return;
  }
  // A nudge (physics, a push): slide the agent along the mesh to where its object went.
  const float to[3] = {feet.x, feet.y, feet.z};
  ag->corridor.movePosition(to, mesh_->query(), &mesh_->filter());
  dtVcopy(ag->npos, ag->corridor.getPos());
  agent.placedAt_ = ToVector(ag->npos);
  agent.writtenAt_ = agent.transform()->position();
}

void NavigationSystem::UpdateParameters(NavMeshAgent& agent) {
  const dtCrowdAgent* ag = crowd_->crowd->getAgent(agent.crowdIndex_);
  float top = agent.isStopped_ ? 0 : agent.speed;
  if (agent.hasPath_ && ag->targetState == DT_CROWDAGENT_TARGET_VALID) {
    bool toEnd = false;
    const float remaining = CornerDistance(*ag, toEnd);
    if (toEnd && remaining <= agent.stoppingDistance) top = 0;
    else if (toEnd && agent.autoBraking)
      top = std::min(top, std::sqrt(2 * std::max(agent.acceleration, 0.01f) * (remaining - agent.stoppingDistance)));
  }
  const dtCrowdAgentParams params = ParamsOf(agent, top);
  const dtCrowdAgentParams& now = ag->params;
  if (params.maxSpeed != now.maxSpeed || params.maxAcceleration != now.maxAcceleration || params.radius != now.radius ||
      params.height != now.height)
    crowd_->crowd->updateAgentParameters(agent.crowdIndex_, &params);
}

void NavigationSystem::WriteBack(NavMeshAgent& agent, float dt) {
  const dtCrowdAgent* ag = crowd_->crowd->getAgent(agent.crowdIndex_);
  agent.velocity_ = ToVector(ag->vel);
  agent.desiredVelocity_ = ToVector(ag->nvel);
  agent.remainingKnown_ = false;
  if (agent.pathPending_ && !Pending(*ag)) {
    agent.pathPending_ = false;
    if (ag->targetState == DT_CROWDAGENT_TARGET_FAILED) agent.hasPath_ = false;
    // The end of the path found: the reachable point nearest the goal when the goal cannot be reached.
    if (ag->targetState == DT_CROWDAGENT_TARGET_VALID) agent.destination_ = ToVector(ag->corridor.getTarget());
  }
  agent.placedAt_ = ToVector(ag->npos);
  Transform& t = *agent.transform();
  if (agent.updatePosition) t.SetPosition(agent.placedAt_ + Vector3(0, agent.baseOffset, 0));
  agent.writtenAt_ = t.position();
  if (agent.updateRotation) {
    const Vector3 flat(agent.velocity_.x, 0, agent.velocity_.z);
    if (glm::length(flat) > 0.05f) {
      const Quaternion facing = Math::LookRotation(flat, Vec3::up);
      t.SetRotation(Math::RotateTowards(t.rotation(), facing, agent.angularSpeed * dt));
    }
  }
}
