// A death on the bike loses the level: the hub's Health hands it to the vehicle form's tow hook,
// which reports the loss to the level manager, and the loss dialog follows two seconds later.

#include <gtest/gtest.h>

#include "level/level_fixture.h"
#include "player/health.h"
#include "player/hook.h"

namespace {

using HookLevel = LevelTest;

TEST_F(HookLevel, ADeathOnTheBikeLosesTheLevelThroughTheHook) {
  MakeLevelManager({{}});
  StartPlaying();
  GameObject* hub = Make("Hub");
  auto* health = hub->AddComponent<Health>();
  Make("Bike", hub)->AddComponent<Hook>();
  Tick();
  health->TakeDamage(100);
  EXPECT_TRUE(health->isDead);
  EXPECT_EQ(GameManager::Instance().GameStatus, "Loose");
  EXPECT_EQ(level->levelState, LevelState::Ending);
  Seconds(2);
  EXPECT_EQ(level->levelState, LevelState::Lost);
  EXPECT_TRUE(levelFailed->activeSelf());
}

}  // namespace
