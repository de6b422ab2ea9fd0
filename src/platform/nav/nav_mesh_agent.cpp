#include "platform/nav/nav_mesh_agent.h"

#include "platform/core/enabled_list.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/nav/navigation_system.h"

NavMeshAgent::~NavMeshAgent() {
  EnabledList<NavMeshAgent>::Leave(this);
  if (NavigationSystem* system = NavigationSystem::Current()) system->Remove(*this);
}

void NavMeshAgent::OnEnable() {
  EnabledList<NavMeshAgent>::Join(this);
  reportedOffMesh_ = false;
  NavigationSystem* system = NavigationSystem::Current();
  if (system && system->mesh()) system->Place(*this);
}

void NavMeshAgent::OnDisable() {
  EnabledList<NavMeshAgent>::Leave(this);
  if (NavigationSystem* system = NavigationSystem::Current()) system->Remove(*this);
  destinationWaiting_ = false;
  pathPending_ = false;
}

bool NavMeshAgent::SetDestination(const Vector3& target) {
  NavigationSystem* system = NavigationSystem::Current();
  if (!system || !system->mesh()) {
    // No mesh yet (a scene still loading): the order waits for the agent to be placed.
    if (!isActiveAndEnabled()) return false;
    destination_ = target;
    destinationWaiting_ = true;
    pathPending_ = true;
    return true;
  }
  if (crowdIndex_ < 0 && !system->Place(*this)) {
    Debug::LogError("NavMeshAgent on " + gameObject()->path() + ": SetDestination needs an active agent on the navigation mesh");
    return false;
  }
  return system->Request(*this, target);
}

void NavMeshAgent::SetIsStopped(bool stopped) { isStopped_ = stopped; }

bool NavMeshAgent::Warp(const Vector3& position) {
  NavigationSystem* system = NavigationSystem::Current();
  if (!system || !isActiveAndEnabled()) return false;
  reportedOffMesh_ = false;
  return system->Warp(*this, position);
}

void NavMeshAgent::ResetPath() {
  if (NavigationSystem* system = NavigationSystem::Current()) system->Reset(*this);
  hasPath_ = pathPending_ = destinationWaiting_ = false;
}

float NavMeshAgent::remainingDistance() const {
  if (pathPending_) return std::numeric_limits<float>::infinity();
  if (!hasPath_) return 0;
  if (!remainingKnown_) {
    NavigationSystem* system = NavigationSystem::Current();
    remaining_ = system ? system->RemainingDistance(*this) : 0;
    remainingKnown_ = true;
  }
  return remaining_;
}

void NavMeshAgent::Describe(Fields<NavMeshAgent>& f) {
  f.Field("speed", &NavMeshAgent::speed).Min(0).Unit("units/s");
  f.Field("acceleration", &NavMeshAgent::acceleration).Min(0).Unit("units/s2");
  f.Field("angularSpeed", &NavMeshAgent::angularSpeed).Min(0).Unit("degrees/s");
  f.Field("stoppingDistance", &NavMeshAgent::stoppingDistance).Min(0).Unit("units");
  f.Field("autoBraking", &NavMeshAgent::autoBraking);
  f.Field("radius", &NavMeshAgent::radius).Min(0.01).Unit("units");
  f.Field("height", &NavMeshAgent::height).Min(0.01).Unit("units");
  f.Field("baseOffset", &NavMeshAgent::baseOffset).Unit("units");
  f.Field("updatePosition", &NavMeshAgent::updatePosition);
  f.Field("updateRotation", &NavMeshAgent::updateRotation);
}
