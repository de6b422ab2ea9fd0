// The revive: the loss dialog asks for a rewarded video; once it was watched the lost level
// resumes as a fresh one with 120 more seconds, and the player's forms hear OnRevive once.

#include <gtest/gtest.h>

#include "level/level_fixture.h"
#include "platform/services/ads_service.h"

namespace {

class ReviveListener : public Script {
 public:
  int revives = 0;
  void OnEnable() override { LevelManager::OnRevive.Add(this, &ReviveListener::Revived); }
  void OnDisable() override { LevelManager::OnRevive.Remove(this, &ReviveListener::Revived); }
  void Revived() { ++revives; }
};

class Revive : public LevelTest {
 protected:
  Revive() {
    engine.AddSystem(ads);
    ads.SetRewardedVideoSeconds(0.5f);
    listener = Make("Player form")->AddComponent<ReviveListener>();
  }
  ~Revive() override { engine.RemoveSystem(ads); }

  /// A timed level lost by its countdown, on the loss dialog.
  void LoseByTheClock(int objectives = 2) {
    MakeLevelManager({{.objective = objectives, .timed = true, .levelTime = 10}, {}});
    StartPlaying();
    Seconds(12);
    ASSERT_EQ(level->levelState, LevelState::Lost);
    ASSERT_TRUE(levelFailed->activeSelf());
  }
  void WatchTheVideo() {
    level->showRewardedVideo();
    Seconds(0.6f);
  }

  AdsService ads;
  ReviveListener* listener = nullptr;
};

TEST_F(Revive, AWatchedVideoResumesTheLostLevelWithMoreTime) {
  LoseByTheClock();
  LogCapture log;
  WatchTheVideo();
  EXPECT_FALSE(levelFailed->activeSelf());
  EXPECT_EQ(GameManager::Instance().GameStatus, "");
  EXPECT_FALSE(level->isGameEnd);
  EXPECT_EQ(level->levelState, LevelState::Playing);
  EXPECT_EQ(Time::timeScale(), 1.0f);
  EXPECT_EQ(listener->revives, 1);
  EXPECT_EQ(log.Count("Sample: onRewardedVideoAdShown called"), 1);
  // The music and the silenced sources play again.
  EXPECT_TRUE(music->gameObject()->activeSelf());
  EXPECT_TRUE(music->enabled());

  // The countdown runs again from 120 s, no longer red.
  EXPECT_EQ(level->LevelTime, 120);
  Seconds(1);
  EXPECT_EQ(level->LevelTime, 119);
  EXPECT_EQ(timerText->text, "01:59");
  EXPECT_NE(timerText->color, Color::red());
}

TEST_F(Revive, TheTimerShowsTheRestoredTimeAtOnce) {
  LoseByTheClock();
  ASSERT_EQ(timerText->text, "00:00");
  level->showRewardedVideo();
  for (int frame = 0; frame < 100 && level->levelState == LevelState::Lost; ++frame) Tick();
  ASSERT_EQ(level->levelState, LevelState::Playing);
  EXPECT_EQ(timerText->text, "02:00");
  Tick();
  EXPECT_EQ(timerText->text, "02:00");
}

TEST_F(Revive, ARevivedLevelIsDecidedAgainAsAFreshOne) {
  LoseByTheClock(/*objectives=*/1);
  WatchTheVideo();
  ReportObjective();
  EXPECT_TRUE(level->isGameEnd);
  Seconds(2);
  EXPECT_TRUE(levelComplete->activeSelf());
  EXPECT_FALSE(levelFailed->activeSelf());
  EXPECT_EQ(Preferences::Instance().Level(), 2);
}

TEST_F(Revive, ARevivedLevelCanBeLostAndRevivedAgain) {
  LoseByTheClock();
  WatchTheVideo();
  ReportLoss();
  Seconds(2);
  EXPECT_TRUE(levelFailed->activeSelf());
  WatchTheVideo();
  EXPECT_EQ(listener->revives, 2);
  EXPECT_EQ(level->levelState, LevelState::Playing);
}

TEST_F(Revive, ASkippedVideoLeavesTheLevelLost) {
  LoseByTheClock();
  level->showRewardedVideo();
  Seconds(0.1f);
  ads.CloseRewardedVideo();
  Seconds(1);
  EXPECT_TRUE(levelFailed->activeSelf());
  EXPECT_EQ(listener->revives, 0);
  // A second request after the skip still revives.
  WatchTheVideo();
  EXPECT_EQ(listener->revives, 1);
}

TEST_F(Revive, OnlyALostLevelCanBeRevived) {
  MakeLevelManager({{.objective = 1}});
  StartPlaying();
  LogCapture log;
  level->onRewardedVideoAdShown();
  EXPECT_TRUE(log.ContainsError("a revive needs a lost level"));
  EXPECT_EQ(listener->revives, 0);
  EXPECT_EQ(level->LevelTime, 0);
}

TEST_F(Revive, WithoutAnAdsServiceTheRequestIsReported) {
  LoseByTheClock();
  engine.RemoveSystem(ads);
  {
    AdsService other;  // the current service goes when it ends
  }
  LogCapture log;
  level->showRewardedVideo();
  EXPECT_TRUE(log.ContainsError("no ads service"));
  EXPECT_TRUE(levelFailed->activeSelf());
}

}  // namespace
