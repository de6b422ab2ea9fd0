#pragma once
// Registers the navigation folder's components: NavMeshAgent and NavMeshObstacle.

void RegisterNavigationTypes();
