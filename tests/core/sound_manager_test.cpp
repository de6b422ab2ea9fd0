// The shared sound effects: the manager registers itself before its first frame, and a request
// restarts a sound instead of layering copies.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "core/register_core_types.h"
#include "core/sound_manager.h"
#include "platform/app/engine.h"
#include "platform/audio/audio_clip.h"
#include "platform/core/log.h"
#include "platform/core/world.h"

namespace {

class SoundManagerTest : public ::testing::Test {
 protected:
  SoundManagerTest() { RegisterCoreTypes(); }

  AudioSource* MakeSource(const char* name) {
    auto* source = engine.world().CreateGameObject(name)->AddComponent<AudioSource>();
    source->playOnAwake = false;
    // One second of quiet at 8 kHz.
    source->clip = AudioClip::FromSamples(name, std::vector<std::int16_t>(8000, 0), 1, 8000);
    return source;
  }

  Engine engine{EngineConfig{}};
};

TEST_F(SoundManagerTest, TheManagerThatStartedLastIsTheInstance) {
  auto* first = engine.world().CreateGameObject("Sounds A")->AddComponent<SoundManager>();
  EXPECT_NE(SoundManager::Instance(), first);  // not before its first frame
  engine.Tick(0.02f);
  EXPECT_EQ(SoundManager::Instance(), first);

  auto* second = engine.world().CreateGameObject("Sounds B")->AddComponent<SoundManager>();
  engine.Tick(0.02f);
  EXPECT_EQ(SoundManager::Instance(), second);

  Destroy(second->gameObject());
  engine.Tick(0.02f);
  EXPECT_EQ(SoundManager::Instance(), nullptr);  // it never searches
}

TEST_F(SoundManagerTest, RepeatedRequestsRestartTheSoundFromItsStart) {
  AudioSource* fire = MakeSource("Fire");
  SoundManager::PlayEffect(fire);
  SoundManager::PlayEffect(fire);  // twice in one frame: one sound
  EXPECT_TRUE(fire->isPlaying());
  EXPECT_EQ(fire->oneShotCount(), 0u);
  EXPECT_FLOAT_EQ(fire->time(), 0.0f);

  fire->SetTime(0.6f);  // part way through
  SoundManager::PlayEffect(fire);
  EXPECT_TRUE(fire->isPlaying());
  EXPECT_FLOAT_EQ(fire->time(), 0.0f);

  fire->Stop();
  fire->SetTime(0.4f);  // a stopped source set part way starts from the beginning too
  SoundManager::PlayEffect(fire);
  EXPECT_FLOAT_EQ(fire->time(), 0.0f);
}

TEST_F(SoundManagerTest, ASilencedSourceStaysSilentWithoutComplaint) {
  AudioSource* fire = MakeSource("Fire");
  fire->SetEnabled(false);  // as the level's end leaves every source
  LogCapture log;
  SoundManager::PlayEffect(fire);
  EXPECT_FALSE(fire->isPlaying());
  EXPECT_TRUE(log.lines().empty());

  fire->SetEnabled(true);
  SoundManager::PlayEffect(fire);
  EXPECT_TRUE(fire->isPlaying());
}

}  // namespace
