/*
 * Keeps the one GameManager in a function-local static slot, which Instance() fills whenever it
 * finds it empty.
 */
#include "core/game_manager.h"

#include <memory>

#include "platform/content/registry.h"

namespace {
std::unique_ptr<GameManager>& GameManagerSlot() {
  static std::unique_ptr<GameManager> instance;
  return instance;
}
}  // namespace

GameManager& GameManager::Instance() {
  if (!GameManagerSlot()) GameManagerSlot().reset(new GameManager());
  return *GameManagerSlot();
}

// Destroys the object, so a reference kept from an earlier Instance() call dangles; the next call
// builds a new one with the start values.
void GameManager::Reset() { GameManagerSlot().reset(); }

void GameManager::ChooseNextLevel() {
  CurrentLevel += 1;
  SessionStatus = 1;
}

void GameManager::Describe(Fields<GameManager>& f) {
  f.Field("CurrentLevel", &GameManager::CurrentLevel).Help("1-based level the gameplay scene plays");
  f.Field("SessionStatus", &GameManager::SessionStatus).Help("1 once a level was chosen during this run");
  f.Field("GameStatus", &GameManager::GameStatus).Help("null at level start, \"\" after a revive, \"Loose\" once lost");
  f.Field("leaderBoardID", &GameManager::leaderBoardID);
}
