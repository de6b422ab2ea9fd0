#include "core/game_manager.h"

#include <memory>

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

void GameManager::Reset() { GameManagerSlot().reset(); }

void GameManager::ChooseNextLevel() {
  CurrentLevel += 1;
  SessionStatus = 1;
}
