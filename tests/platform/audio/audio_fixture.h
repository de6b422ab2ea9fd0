#pragma once
// A running engine with a silent AudioSystem (no device), and clips of any length made in code.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/app/engine.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_listener.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/audio/register_audio_types.h"
#include "platform/core/world.h"

/// A mono 440 Hz tone of `seconds` at 8 kHz.
inline std::shared_ptr<AudioClip> ToneClip(double seconds, std::string name = "tone") {
  constexpr int rate = 8000;
  std::vector<std::int16_t> samples(static_cast<std::size_t>(std::lround(seconds * rate)));
  for (std::size_t i = 0; i < samples.size(); ++i)
    samples[i] = static_cast<std::int16_t>(8000 * std::sin(2 * 3.14159265 * 440 * static_cast<double>(i) / rate));
  return AudioClip::FromSamples(std::move(name), std::move(samples), 1, rate);
}

inline EngineConfig AudioTestConfig(bool headless) {
  EngineConfig config;
  config.headless = headless;
  return config;
}

class AudioFixture : public ::testing::Test {
 public:
  explicit AudioFixture(AudioSystem::Options options = {.openDevice = false}, bool headless = true)
      : audio(options), engine(AudioTestConfig(headless)) {
    RegisterAudioTypes();
    engine.AddSystem(audio);
  }

  /// A source on a new object, not playing on enable.
  AudioSource* MakeSource(std::shared_ptr<AudioClip> clip, const std::string& name = "Speaker") {
    GameObject* object = CreateGameObject(name);
    auto* source = object->AddComponent<AudioSource>();
    source->playOnAwake = false;
    source->clip = std::move(clip);
    return source;
  }

  /// Ticks frames of `dt` real seconds until `seconds` have passed.
  void RunFor(double seconds, float dt = 0.02f) {
    const int frames = static_cast<int>(std::lround(seconds / dt));
    for (int i = 0; i < frames; ++i) engine.Tick(dt);
  }

  // Declared first so it outlives the engine.
  AudioSystem audio;
  Engine engine;
};
