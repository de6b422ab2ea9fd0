/*
 * Holds the agent's side of navigation: its orders, its flags and the fields scene files can see,
 * while the NavigationSystem does the placing, planning and moving. An order goes straight to the
 * system when the agent has a place in the crowd, and is otherwise stored in destination_ with
 * destinationWaiting_ set. The system may be absent at any call, so each use checks for it.
 */
#include "platform/nav/nav_mesh_agent.h"

#include "platform/core/enabled_list.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/nav/navigation_system.h"

// Repeats the leaving done in OnDisable, so neither the enabled list nor the system is left
// holding a pointer to a destroyed agent.
NavMeshAgent::~NavMeshAgent() {
  EnabledList<NavMeshAgent>::Leave(this);
  if (NavigationSystem* system = NavigationSystem::Current()) system->Remove(*this);
}

void NavMeshAgent::OnEnable() {
  EnabledList<NavMeshAgent>::Join(this);
  // A newly enabled agent may report these two again; reportedOrder_ is not reset, so that error
  // comes once per agent.
  reportedOffMesh_ = reportedCrowdFull_ = false;
  NavigationSystem* system = NavigationSystem::Current();
  if (system && system->mesh()) system->Place(*this);
}

void NavMeshAgent::OnDisable() {
  EnabledList<NavMeshAgent>::Leave(this);
  if (NavigationSystem* system = NavigationSystem::Current()) system->Remove(*this);
  // A waiting order does not survive disabling.
  destinationWaiting_ = false;
  pathPending_ = false;
}

bool NavMeshAgent::SetDestination(const Vector3& target) {
  if (!isActiveAndEnabled()) {
    if (!reportedOrder_)
      Debug::LogError("NavMeshAgent on " + gameObject()->path() + ": SetDestination needs an active agent");
    reportedOrder_ = true;
    return false;
  }
  NavigationSystem* system = NavigationSystem::Current();
  // Place is tried only when there is a mesh and the agent has no place yet; if it succeeds, the
  // order goes on to Request below.
  if (!system || !system->mesh() || (crowdIndex_ < 0 && !system->Place(*this))) {
    // No mesh yet (a scene still loading), no place in the crowd, or off the mesh: the order
    // waits for the agent to be placed (its reason was said once when it was refused).
    destination_ = target;
    destinationWaiting_ = true;
    // Makes remainingDistance infinite, so a waiting agent is not mistaken for one that has
    // arrived.
    pathPending_ = true;
    return !reportedOffMesh_;
  }
  return system->Request(*this, target);
}

bool NavMeshAgent::SetDestinationToObject(const std::string& objectPath) {
  const GameObject* target = GameObject::Find(objectPath);
  if (!target) {
    Debug::LogError("NavMeshAgent on " + gameObject()->path() + ": SetDestination: no object at " + objectPath);
    return false;
  }
  // The position is read once; the agent does not follow the object if it moves later.
  return SetDestination(target->transform()->position());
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
  // Clearing the waiting flag as well cancels an order that was never handed to the system. From
  // here remainingDistance is 0.
  hasPath_ = pathPending_ = destinationWaiting_ = false;
}

float NavMeshAgent::remainingDistance() const {
  // Pending is tested first, so an older path's length is not returned while a new one is planned.
  if (pathPending_) return std::numeric_limits<float>::infinity();
  if (!hasPath_) return 0;
  // Computed on first request, then cached. Whatever moves the agent or changes its path must
  // clear remainingKnown_, or the old distance is returned.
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
  f.ReadOnly("destination", &NavMeshAgent::destination);
  f.ReadOnly("remainingDistance", &NavMeshAgent::remainingDistance).Unit("units").Help("null while the path is planned");
  f.ReadOnly("pathPending", &NavMeshAgent::pathPending);
  f.ReadOnly("hasPath", &NavMeshAgent::hasPath);
  f.ReadOnly("isStopped", &NavMeshAgent::isStopped);
  f.ReadOnly("isOnNavMesh", &NavMeshAgent::isOnNavMesh);
  f.ReadOnly("velocity", &NavMeshAgent::velocity).Unit("units/s");
  f.ReadOnly("desiredVelocity", &NavMeshAgent::desiredVelocity).Unit("units/s");
  f.ReadOnly("nextPosition", &NavMeshAgent::nextPosition);
  // Bound under the shorter name, this takes an object path, not a point.
  f.Method("SetDestination", &NavMeshAgent::SetDestinationToObject);
  f.Method("SetIsStopped", &NavMeshAgent::SetIsStopped);
  f.Method("ResetPath", &NavMeshAgent::ResetPath);
}
