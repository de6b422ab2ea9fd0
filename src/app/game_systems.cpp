#include "app/game_systems.h"

#include "platform/app/engine.h"
#include "platform/services/ads_service.h"
#include "platform/services/leaderboard_service.h"
#include "platform/ui/ui_system.h"

GameSystems::GameSystems(const std::filesystem::path& dataDir)
    : ui_(std::make_unique<UiSystem>()),
      ads_(std::make_unique<AdsService>()),
      leaderboard_(std::make_unique<LeaderboardService>(dataDir)) {}

GameSystems::~GameSystems() = default;

void GameSystems::Attach(Engine& engine) {
  engine.AddSystem(*ui_);
  engine.AddSystem(*ads_);
}
