#pragma once
// The engine services the game runs with, made before the engine and ended after it, so that
// components unloading with the last scene can still leave their services.

#include <memory>
#include <string>

class Engine;
struct EngineConfig;
class PhysicsSystem;
class NavigationSystem;
class AnimationSystem;
class AudioSystem;
class FxSystem;
class UiSystem;
class AdsService;
class LeaderboardService;
class RenderSystem;
class Window;
struct RenderSystemOptions;

class GameSystems {
 public:
  explicit GameSystems(const EngineConfig& config);
  ~GameSystems();
  GameSystems(const GameSystems&) = delete;
  GameSystems& operator=(const GameSystems&) = delete;

  /// Adds every system to the engine's frame loop.
  void Attach(Engine& engine);

  /// Window mode: the renderer and the desktop controls on `window` (which must outlive this),
  /// joined to the frame loop by Attach. "" when they started, else the reason they did not.
  std::string AddWindow(Window& window, const RenderSystemOptions& options);
  /// The window's system, or nullptr when running headless.
  RenderSystem* render() const { return render_.get(); }
  UiSystem* ui() const { return ui_.get(); }

 private:
  std::unique_ptr<PhysicsSystem> physics_;
  std::unique_ptr<NavigationSystem> navigation_;
  std::unique_ptr<AnimationSystem> animation_;
  std::unique_ptr<AudioSystem> audio_;
  std::unique_ptr<FxSystem> effects_;
  std::unique_ptr<UiSystem> ui_;
  std::unique_ptr<AdsService> ads_;
  std::unique_ptr<LeaderboardService> leaderboard_;
  std::unique_ptr<RenderSystem> render_;  // last, so it goes first: it points at the UI
};
