#include "core/game_manager.h"

#include <memory>

namespace {
std::unique_ptr<GameManager>& Slot() {
  static std::unique_ptr<GameManager> instance;
  return instance;
}
}  // namespace

GameManager& GameManager::Instance() {
  if (!Slot()) Slot().reset(new GameManager());
  return *Slot();
}

void GameManager::Reset() { Slot().reset(); }

void GameManager::ChooseNextLevel() {
  CurrentLevel += 1;
  SessionStatus = 1;
}
