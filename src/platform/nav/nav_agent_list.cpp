#include "platform/nav/nav_agent_list.h"

#include <algorithm>

namespace {
std::vector<NavMeshAgent*>& List() {
  // Never torn down: components may still leave while the program's statics end (an engine
  // kept in a static goes after this list was made).
  static auto& list = *new std::vector<NavMeshAgent*>();
  return list;
}
}  // namespace

namespace NavAgentList {
void Add(NavMeshAgent* agent) {
  auto& list = List();
  if (std::find(list.begin(), list.end(), agent) == list.end()) list.push_back(agent);
}
void Remove(NavMeshAgent* agent) { std::erase(List(), agent); }
const std::vector<NavMeshAgent*>& All() { return List(); }
}  // namespace NavAgentList
