#pragma once
// The navigation agents that are active and enabled, in the order they were enabled. Agents add
// and remove themselves; the NavigationSystem places them in its crowd.

#include <vector>

class NavMeshAgent;

namespace NavAgentList {
void Add(NavMeshAgent* agent);
void Remove(NavMeshAgent* agent);
const std::vector<NavMeshAgent*>& All();
}  // namespace NavAgentList
