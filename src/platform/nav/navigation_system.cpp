// NavigationSystem: the mesh of the loaded scene and the crowd that walks on it.

#include "platform/nav/navigation_system.h"

#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <chrono>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/nav/crowd_internal.h"
#include "platform/core/enabled_list.h"
#include "platform/nav/nav_mesh_agent.h"
#include "platform/nav/scene_collider_source.h"
#include "platform/scene/scene.h"

namespace {
NavigationSystem*& CurrentSystem() {
  static NavigationSystem* current = nullptr;
  return current;
}
}  // namespace

NavigationSystem::NavigationSystem() { CurrentSystem() = this; }

NavigationSystem::~NavigationSystem() {
  Clear();
  if (CurrentSystem() == this) CurrentSystem() = nullptr;
}

NavigationSystem* NavigationSystem::Current() { return CurrentSystem(); }

void NavigationSystem::OnSceneLoaded(Scene& scene) { Build(scene); }

void NavigationSystem::OnSceneUnloading(Scene&) { Clear(); }

bool NavigationSystem::Build(Scene& scene) {
  const auto started = std::chrono::steady_clock::now();
  NavGeometry geometry;
  SceneColliderSource colliders;
  colliders.Collect(scene, geometry);
  for (NavGeometrySource* source : sources_) source->Collect(scene, geometry);
  if (geometry.empty()) {
    // A scene without static colliders (a menu) simply has no mesh.
    Clear();
    return false;
  }
  const bool built = Build(geometry, scene.settings.navigation);
  if (built) {
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started).count();
    Debug::LogDebug("navigation mesh of " + scene.name() + ": " + std::to_string(mesh_->polygonCount()) + " polygons in " +
               std::to_string(mesh_->tileCount()) + " tiles, " + std::to_string(ms) + " ms");
  }
  return built;
}

bool NavigationSystem::Build(const NavGeometry& geometry, const NavigationSettings& settings) {
  Clear();
  std::string error;
  mesh_ = NavigationMesh::Build(geometry, settings, error);
  if (!mesh_) {
    Debug::LogError("navigation mesh: " + error);
    return false;
  }
  if (mesh_->failedTileCount() > 0) Debug::LogError("navigation mesh: " + mesh_->tileFailures());
  crowd_ = Crowd::Make(*mesh_, settings.maxAgents, settings.agentRadius);
  if (!crowd_) {
    Debug::LogError("navigation mesh: Detour could not make the crowd");
    mesh_.reset();
    return false;
  }
  PlaceWaitingAgents();
  return true;
}

void NavigationSystem::Clear() {
  if (crowd_)
    for (NavMeshAgent* agent : crowd_->slots)
      if (agent) agent->crowdIndex_ = -1;
  crowd_.reset();
  mesh_.reset();
  for (NavMeshAgent* agent : EnabledList<NavMeshAgent>::All()) {
    agent->reportedOffMesh_ = agent->reportedCrowdFull_ = false;
    agent->hasPath_ = false;
    agent->arrived_ = false;
    agent->velocity_ = agent->desiredVelocity_ = Vector3(0.0f);
  }
}

void NavigationSystem::AddSource(NavGeometrySource& source) {
  if (std::find(sources_.begin(), sources_.end(), &source) == sources_.end()) sources_.push_back(&source);
}

void NavigationSystem::RemoveSource(NavGeometrySource& source) { std::erase(sources_, &source); }

int NavigationSystem::agentCount() const { return crowd_ ? crowd_->agents : 0; }

void NavigationSystem::PlaceWaitingAgents() {
  if (!crowd_) return;
  // Agents off the mesh try again every frame (a body may be back on it); agents refused for
  // want of a place try when one is free.
  for (NavMeshAgent* agent : EnabledList<NavMeshAgent>::All())
    if (agent->crowdIndex_ < 0 && (crowd_->agents < crowd_->maxAgents || !agent->reportedCrowdFull_)) Place(*agent);
}

void NavigationSystem::AfterUpdate(float dt) {
  if (!crowd_) return;
  PlaceWaitingAgents();
  if (dt <= 0) return;  // paused: agents hold still
  // Step by step: agents come to where their objects now are (moves made by game code and
  // physics), take this frame's speed limits, and moving obstacles are put where they are; then
  // the crowd moves, agents that reached their goal settle, and objects are moved.
  for (NavMeshAgent* agent : crowd_->slots)
    if (agent) FollowObject(*agent, dt);
  for (NavMeshAgent* agent : crowd_->slots)
    if (agent) UpdateParameters(*agent);
  UpdateMovingObstacles(dt);
  crowd_->crowd->update(dt, nullptr);
  for (NavMeshAgent* agent : crowd_->slots)
    if (agent) Settle(*agent, dt);
  CountPacks();
  for (NavMeshAgent* agent : crowd_->slots)
    if (agent) WriteBack(*agent, dt);
}
