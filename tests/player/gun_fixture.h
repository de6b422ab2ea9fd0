#pragma once
// A running engine with physics, the "Ragdoll" layer named as in the game (8), the gun types
// registered and the generator seeded; helpers build objects, static boxes with hit points and a
// shared fire sound, and tick frames of a given length.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/sound_manager.h"
#include "platform/app/engine.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/core/game_object.h"
#include "platform/core/layers.h"
#include "platform/core/world.h"
#include "platform/fx/particle_system.h"
#include "platform/math/random.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/physics_system.h"
#include "player/health.h"
#include "player/health_registration.h"
#include "player/register_gun_types.h"

namespace gun_test {

inline constexpr int kRagdoll = 8;

class GunTest : public ::testing::Test {
 protected:
  GunTest() {
    RegisterHealthTypes();
    RegisterGunTypes();
    Layers::SetName(kRagdoll, "Ragdoll");
    Random::InitState(7);
    engine.AddSystem(physics);
  }
  ~GunTest() override { Layers::ResetToBuiltIn(); }

  GameObject* Make(const std::string& name, const Vector3& at = Vector3(0.0f), GameObject* parent = nullptr) {
    GameObject* object = engine.world().CreateGameObject(name);
    if (parent) object->transform()->SetParent(parent->transform(), false);
    object->transform()->SetPosition(at);
    return object;
  }

  /// A static box of `size` centred at `at`, on `layer`, with `hitPoints` (none when 0).
  GameObject* Box(const std::string& name, const Vector3& at, const Vector3& size, int layer = kRagdoll,
                  float hitPoints = 1000) {
    GameObject* box = Make(name, at);
    box->SetLayer(layer);
    box->AddComponent<BoxCollider>()->SetSize(size);
    if (hitPoints != 0) box->AddComponent<Health>()->startingHealth = hitPoints;
    return box;
  }

  /// A one-shot particle system on a new child of `parent`, not playing.
  ParticleSystem* StillEffect(const std::string& name, GameObject* parent) {
    auto* effect = Make(name, Vector3(0.0f), parent)->AddComponent<ParticleSystem>();
    effect->main.playOnAwake = false;
    effect->main.looping = false;
    effect->Stop(true, ParticleStopBehavior::StopEmittingAndClear);  // it started when it was added
    return effect;
  }

  /// A sound manager whose fireSound is a second of quiet (registered at the next frame).
  AudioSource* FireSound() {
    GameObject* sounds = Make("Sounds");
    auto* fire = Make("Fire", Vector3(0.0f), sounds)->AddComponent<AudioSource>();
    fire->playOnAwake = false;
    fire->clip = AudioClip::FromSamples("fire", std::vector<std::int16_t>(8000, 0), 1, 8000);
    sounds->AddComponent<SoundManager>()->fireSound = fire;
    return fire;
  }

  void Tick(int frames = 1, float dt = 0.02f) {
    for (int i = 0; i < frames; ++i) engine.Tick(dt);
  }

  Engine engine{EngineConfig{}};
  PhysicsSystem physics;
};

}  // namespace gun_test
