#pragma once
// A running engine with the FxSystem, and helpers to build effect objects in code.

#include <gtest/gtest.h>

#include <cmath>

#include "platform/app/engine.h"
#include "platform/core/world.h"
#include "platform/fx/fx_system.h"
#include "platform/fx/particle_system.h"
#include "platform/fx/register_effects_types.h"

class FxFixture : public ::testing::Test {
 public:
  FxFixture() : engine(EngineConfig{}) {
    RegisterEffectsTypes();
    engine.AddSystem(effects);
  }

  /// A particle system on a new object, not playing on enable, emitting straight ahead from a
  /// point with nothing random about where particles go.
  ParticleSystem* MakeEmitter(const std::string& name = "Sparks", GameObject* parent = nullptr) {
    GameObject* object = CreateGameObject(name);
    if (parent) object->transform()->SetParent(parent->transform(), false);
    object->SetActive(false);
    auto* system = object->AddComponent<ParticleSystem>();
    system->main.playOnAwake = false;
    system->shape.enabled = false;
    object->SetActive(true);
    return system;
  }

  void RunFor(double seconds, float dt = 0.1f) {
    const int frames = static_cast<int>(std::lround(seconds / dt));
    for (int i = 0; i < frames; ++i) engine.Tick(dt);
  }

  FxSystem effects;  // declared first, so it outlives the engine
  Engine engine;
};
