/*
 * Creates and owns the engine's services and hands them to the engine by reference, so this object
 * must outlive the engine. For a windowed run the order is construction, AddWindow, then Attach.
 */
#include "app/game_systems.h"

#include "platform/anim/animation_system.h"
#include "platform/app/engine.h"
#include "platform/audio/audio_system.h"
#include "platform/fx/fx_system.h"
#include "platform/nav/navigation_system.h"
#include "platform/physics/physics_system.h"
#include "platform/render/render_system.h"
#include "platform/services/ads_service.h"
#include "platform/services/leaderboard_service.h"
#include "platform/ui/ui_system.h"

GameSystems::GameSystems(const EngineConfig& config)
    : physics_(std::make_unique<PhysicsSystem>()),
      navigation_(std::make_unique<NavigationSystem>()),
      animation_(std::make_unique<AnimationSystem>()),
      audio_(std::make_unique<AudioSystem>(AudioSystem::Options{.openDevice = !config.headless})),
      effects_(std::make_unique<FxSystem>()),
      ui_(std::make_unique<UiSystem>()),
      ads_(std::make_unique<AdsService>()),
      leaderboard_(std::make_unique<LeaderboardService>(config.dataDir)) {}

// Defined here because the unique_ptr members need the complete types, which the header only
// declares.
GameSystems::~GameSystems() = default;

void GameSystems::Attach(Engine& engine) {
  engine.AddSystem(*physics_);
  engine.AddSystem(*navigation_);
  engine.AddSystem(*animation_);
  engine.AddSystem(*audio_);
  engine.AddSystem(*effects_);
  engine.AddSystem(*ui_);
  engine.AddSystem(*ads_);
  // Empty unless AddWindow succeeded earlier; a renderer made after Attach would not join the
  // loop.
  if (render_) engine.AddSystem(*render_);
}

std::string GameSystems::AddWindow(Window& window, const RenderSystemOptions& options) {
  std::string error;
  render_ = RenderSystem::Create(window, ui_.get(), options, error);
  return render_ ? std::string() : error;
}
