/*
 * Enters the agent and obstacle component types in the global registry, each under its class name.
 */
#include "platform/nav/register_navigation_types.h"

#include "platform/content/registry.h"
#include "platform/nav/nav_mesh_agent.h"
#include "platform/nav/nav_mesh_obstacle.h"

void RegisterNavigationTypes() {
  Registry& r = Registry::Global();
  r.Component<NavMeshAgent>("NavMeshAgent");
  r.Component<NavMeshObstacle>("NavMeshObstacle");
}
