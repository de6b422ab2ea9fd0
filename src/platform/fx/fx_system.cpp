#include "platform/fx/fx_system.h"

#include "platform/core/enabled_list.h"
#include "platform/core/world.h"
#include "platform/fx/particle_system.h"
#include "platform/scene/scene.h"

void FxSystem::AfterUpdate(float dt) {
  World* world = World::Current();
  const Vector3 gravity = world ? world->activeScene().settings.gravity : SceneSettings{}.gravity;
  // Copied: nothing a step does may change the list, but a copy costs little and keeps it so.
  const std::vector<ParticleSystem*> systems = EnabledList<ParticleSystem>::All();
  for (ParticleSystem* system : systems) system->Simulate(dt, gravity);
}
