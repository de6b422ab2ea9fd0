// NavigationSystem: agents and their objects. Before the crowd moves, each agent is brought to
// where its object now is; after, the agent moves its object (or its object's body), or leaves it
// to the game.

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <cmath>

#include "platform/core/game_object.h"
#include "platform/math/conventions.h"
#include "platform/nav/crowd_internal.h"
#include "platform/nav/nav_mesh_agent.h"
#include "platform/physics/rigidbody.h"

namespace {

// Friction takes at most about this much of a body's speed in a frame (per unit of frame time);
// a bigger change than that is a push the agent should feel.
constexpr float kFrictionAllowance = 9.81f;

// An object that moved farther than this in one frame was put somewhere new, not walked there.
bool IsTeleport(const NavMeshAgent& agent, const Vector3& from, const Vector3& to) {
  return glm::length(Horizontal(to - from)) > agent.radius * 4 + 1 || std::abs(to.y - from.y) > agent.height * 2;
}

}  // namespace

Rigidbody* DrivenBody(const NavMeshAgent& agent) {
  if (!agent.updatePosition) return nullptr;
  Rigidbody* body = agent.gameObject()->GetComponent<Rigidbody>();
  return body && !body->isKinematic() ? body : nullptr;
}

void NavigationSystem::FollowObject(NavMeshAgent& agent, float dt) {
  Rigidbody* body = DrivenBody(agent);
  const bool follows = body || !agent.updatePosition;
  const Vector3 now = agent.transform()->position();
  // Compared with where the object was at the end of the last frame, so a new baseOffset is no move.
  const Vector3 moved = now - agent.writtenAt_;
  if (!follows && glm::dot(moved, moved) < 1e-8f) return;
  dtCrowdAgent* ag = crowd_->crowd->getEditableAgent(agent.crowdIndex_);
  const Vector3 feet = body ? now : now - Vector3(0, agent.baseOffset, 0);
  if (follows ? IsTeleport(agent, agent.placedAt_, feet) : IsTeleport(agent, agent.writtenAt_, now)) {
    // Put somewhere new: place the agent again where its object now is, keeping its destination.
    const bool hadPath = agent.hasPath_;
    const Vector3 goal = agent.destination_;
    Remove(agent);
    if (Place(agent) && hadPath) Request(agent, goal);
    if (!agent.isOnNavMesh() && hadPath) {
      agent.destination_ = goal;
      agent.destinationWaiting_ = true;
    }
    return;
  }
  // The crowd's velocity starts from how the object really moves: a body's push is felt (friction
  // alone is not a push), an object the game moves sets the pace.
  if (body) {
    const Vector3 measured = Horizontal(body->velocity());
    if (glm::length(measured - agent.bodyVelocity_) > kFrictionAllowance * dt) dtVcopy(ag->vel, &measured.x);
  } else if (follows && dt > 0) {
    const Vector3 walked = Horizontal(moved) / dt;
    dtVcopy(ag->vel, &walked.x);
  }
  // Slide the agent along the mesh to where its object went.
  const Vector3 to = follows ? feet : agent.placedAt_ + moved;
  ag->corridor.movePosition(&to.x, mesh_->query(), &mesh_->filter());
  dtVcopy(ag->npos, ag->corridor.getPos());
  agent.placedAt_ = ToVector(ag->npos);
  agent.writtenAt_ = now;
}

void NavigationSystem::WriteBack(NavMeshAgent& agent, float dt) {
  const dtCrowdAgent* ag = crowd_->crowd->getAgent(agent.crowdIndex_);
  if (agent.pathPending_ && !IsPending(*ag)) {
    agent.pathPending_ = false;
    if (ag->targetState == DT_CROWDAGENT_TARGET_FAILED) agent.hasPath_ = false;
    // The end of the path found: the reachable point nearest the goal when the goal cannot be reached.
    if (ag->targetState == DT_CROWDAGENT_TARGET_VALID) agent.destination_ = ToVector(ag->corridor.getTarget());
  }
  agent.velocity_ = ToVector(ag->vel);
  agent.desiredVelocity_ = agent.arrived_ ? Vector3(0.0f) : ToVector(ag->nvel);
  agent.remainingKnown_ = false;
  agent.placedAt_ = ToVector(ag->npos);
  Transform& t = *agent.transform();
  if (Rigidbody* body = DrivenBody(agent)) {
    // The body moves the object: it gets the agent's velocity across the ground and keeps its own
    // up and down, so it stands on the ground gravity puts it on.
    agent.bodyVelocity_ = Horizontal(agent.velocity_);
    body->SetVelocity({agent.velocity_.x, body->velocity().y, agent.velocity_.z});
  } else if (agent.updatePosition) {
    t.SetPosition(agent.placedAt_ + Vector3(0, agent.baseOffset, 0));
  }
  agent.writtenAt_ = t.position();
  if (agent.updateRotation) {
    const Vector3 flat = Horizontal(agent.velocity_);
    if (glm::length(flat) > 0.05f) {
      const Quaternion facing = Math::LookRotation(flat, Vec3::up);
      t.SetRotation(Math::RotateTowards(t.rotation(), facing, agent.angularSpeed * dt));
    }
  }
}
