// A game whose engine lives in a static (a benchmark, a tool) ends after the lists its
// components joined were made, and so is torn down after them: closing must still be clean.

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "platform/anim/animator.h"
#include "platform/app/engine.h"
#include "platform/audio/audio_source.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/fx/mesh_filter.h"
#include "platform/fx/mesh_renderer.h"
#include "platform/nav/nav_mesh_agent.h"
#include "platform/services/minimap_item.h"
#include "platform/ui/canvas.h"

namespace {

void RunWithAStaticEngineAndExit() {
  static std::unique_ptr<Engine> engine;  // made before any component list
  EngineConfig config;
  config.headless = true;
  engine = std::make_unique<Engine>(config);
  GameObject* thing = engine->world().CreateGameObject("Everything");
  thing->AddComponent<MeshFilter>()->SetPrimitive(PrimitiveType::Cube);
  thing->AddComponent<MeshRenderer>();
  thing->AddComponent<MinimapItem>();
  thing->AddComponent<Canvas>();
  thing->AddComponent<AudioSource>();
  thing->AddComponent<Animator>();
  thing->AddComponent<NavMeshAgent>();
  engine->Tick(0.02f);
  std::exit(0);
}

TEST(StaticTeardown, AnEngineHeldInAStaticClosesCleanlyAfterItsComponentsLists) {
  EXPECT_EXIT(RunWithAStaticEngineAndExit(), ::testing::ExitedWithCode(0), "");
}

}  // namespace
