#pragma once
// The Detour crowd behind the NavigationSystem. Included only by the navigation folder's .cpp
// files: nothing outside sees a Detour type.

#include <DetourCrowd.h>

#include <memory>
#include <vector>

#include "platform/nav/navigation_system.h"

struct NavigationSystem::Crowd {
  struct Deleter {
    void operator()(dtCrowd* c) const { dtFreeCrowd(c); }
  };
  std::unique_ptr<dtCrowd, Deleter> crowd;
  std::vector<NavMeshAgent*> slots;  // crowd index -> agent (nullptr: free)

  /// A crowd on `mesh`; nullptr when Detour refuses.
  static std::unique_ptr<Crowd> Make(const NavigationMesh& mesh, int maxAgents, float agentRadius);
};
