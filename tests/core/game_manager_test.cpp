// The in-memory game state: start values on every launch, one instance per process.

#include <gtest/gtest.h>

#include "core/game_manager.h"

namespace {

// Drives the process-wide game state through Instance() and uses Reset() to stand for a new
// launch. Since the instance outlives a test, each one resets it before use, and those that end
// with changed values reset it again.
TEST(GameManager, EveryLaunchStartsAtLevelOneWithNoLevelChosen) {
  GameManager::Reset();
  GameManager& game = GameManager::Instance();
  EXPECT_EQ(game.CurrentLevel, 1);
  EXPECT_EQ(game.SessionStatus, 0);
  EXPECT_FALSE(game.GameStatus.has_value());
  EXPECT_EQ(game.leaderBoardID, kLeaderBoardID);

  game.CurrentLevel = 3;
  game.SessionStatus = 1;
  game.GameStatus = "Loose";
  EXPECT_EQ(&GameManager::Instance(), &game);
  EXPECT_TRUE(GameManager::Instance().IsLoose());

  GameManager::Reset();  // the next launch
  // Asks for the instance again instead of using the reference taken before the reset.
  EXPECT_EQ(GameManager::Instance().CurrentLevel, 1);
  EXPECT_EQ(GameManager::Instance().SessionStatus, 0);
  EXPECT_FALSE(GameManager::Instance().IsLoose());
}

TEST(GameManager, OnlyTheWordLooseMeansLost) {
  GameManager::Reset();
  GameManager& game = GameManager::Instance();
  // The match is exact: case, spelling and a trailing space all count.
  for (const char* status : {"", "loose", "Lose", "Loose "}) {
    game.GameStatus = status;
    EXPECT_FALSE(game.IsLoose()) << '"' << status << '"';
  }
  game.GameStatus = "Loose";
  EXPECT_TRUE(game.IsLoose());
  GameManager::Reset();
}

TEST(GameManager, ChoosingTheNextLevelCountsUpAndMarksTheLevelChosen) {
  GameManager::Reset();
  GameManager& game = GameManager::Instance();
  game.CurrentLevel = 2;
  game.ChooseNextLevel();
  EXPECT_EQ(game.CurrentLevel, 3);
  EXPECT_EQ(game.SessionStatus, 1);
  game.ChooseNextLevel();
  EXPECT_EQ(game.CurrentLevel, 4);
  // The status is a flag set to 1, not a count of levels chosen.
  EXPECT_EQ(game.SessionStatus, 1);
  GameManager::Reset();
}

}  // namespace
