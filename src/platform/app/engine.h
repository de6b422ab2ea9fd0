#pragma once
// The engine: owns the world, time, input, the saved store and the scene loader, and runs one
// frame per Tick in this order:
//   1. finish a pending scene load; read input (window events, or the input script); deliver UI
//      pointer events (button clicks and slider drags run here), then the UI actions by path
//      (the script's and Engine::Click's), which the UI plays through a pointer of its own, so
//      they are hit-tested as a finger is; then the frame's input edges are taken;
//   2. Start for components that have not started;
//   3. fixed steps: the accumulator grows by realDt x timeScale (capped by maximumDeltaTime); per
//      step of fixedDeltaTime: FixedUpdate, then each system's physics step and callbacks; none
//      while the time scale is 0;
//   4. Update; then routines waiting for the next frame or for game time, and due invokes;
//   5. systems after Update (navigation, animation, particles);
//   6. LateUpdate; 7. render (systems); 8. end of frame: deferred destruction.
// Services that need more than this (physics, animation, audio, rendering, UI) plug in as
// EngineSystems. Headless tests drive Tick with a fixed realDt and are fully reproducible.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/content/load_error.h"
#include "platform/input/input_script.h"
#include "platform/input/virtual_input.h"
#include "platform/scene/scene_manager.h"
#include "platform/store/key_value_store.h"
#include "platform/time/time.h"

class World;
class Scene;

/// A service the frame loop calls at its moments. Systems run in ascending priority within a step.
class EngineSystem {
 public:
  virtual ~EngineSystem() = default;
  virtual int priority() const { return 0; }
  /// A scene became the active one (its objects are attached and awake).
  virtual void OnSceneLoaded(Scene& /*scene*/) {}
  /// The active scene is about to be unloaded.
  virtual void OnSceneUnloading(Scene& /*scene*/) {}
  /// Step 1: read window events into input; deliver pointer events.
  virtual void BeginFrame() {}
  /// Step 1, after every BeginFrame: the frame's UI actions by path, in order. The UI system plays
  /// them through the pointer and returns true; when no system takes them the engine reports each
  /// one as lost. (The UI builds on the engine, so the engine hands them over here.)
  virtual bool PlayUiActions(const std::vector<UiAction>& /*actions*/) { return false; }
  /// Step 3, once per fixed step after FixedUpdate (dt is the fixed step).
  virtual void FixedStep(float /*dt*/) {}
  /// Step 5 (dt is the scaled frame time).
  virtual void AfterUpdate(float /*dt*/) {}
  /// Step 7, window mode only.
  virtual void Render() {}
};

struct EngineConfig {
  std::filesystem::path contentDir;  // empty: no content folder (tests that build scenes in code)
  /// Where the saved store lives; empty: an in-memory store.
  std::filesystem::path dataDir;
  std::uint64_t seed = 0;
  bool headless = true;
  /// Asynchronous scene loads keep to frames, so a run through one repeats exactly (see
  /// scene_manager.h); the headless game sets it, tests that need it do.
  bool lockstepLoads = false;
};

class Engine {
 public:
  /// Makes this the current engine (there is one at a time). Errors of the content folder's
  /// build list are in loadErrors().
  explicit Engine(EngineConfig config);
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  static Engine& Current();
  static Engine* TryCurrent();

  /// One frame of `realDt` real seconds (see the order above).
  void Tick(float realDt);

  World& world() { return *world_; }
  SceneLoader& scenes() { return *scenes_; }
  TimeState& time() { return time_; }
  VirtualInput& input() { return input_; }
  KeyValueStore& store() { return *store_; }
  const EngineConfig& config() const { return config_; }
  const LoadErrors& loadErrors() const { return loadErrors_; }

  /// Plays an input script from the next frame on (replacing any previous one).
  void SetInputScript(InputScript script);
  bool inputScriptFinished() const;
  /// Queues a UI click at the centre of the object at that scene path, played through the pointer
  /// at step 1 of the next frame as a script's click is (a covered button is not pressed).
  void Click(std::string path);
  /// Queues a pointer press held on the control at that path, and its release.
  void Hold(std::string path);
  void Release(std::string path);
  /// Queues setting the value of the control at that scene path as a drag would, delivered with
  /// the clicks (in the order queued).
  void Slide(std::string path, float value);

  /// Adds a service to the loop (not owned); it must outlive the engine or be removed first.
  void AddSystem(EngineSystem& system);
  void RemoveSystem(EngineSystem& system);
  void NotifySceneLoaded(Scene& scene);
  void NotifySceneUnloading(Scene& scene);

 private:
  void ReadInput();
  void DeliverUiActions();
  void RunFixedSteps(float scaledDt);

  EngineConfig config_;
  TimeState time_;
  VirtualInput input_;
  std::unique_ptr<KeyValueStore> store_;
  std::unique_ptr<World> world_;
  std::unique_ptr<SceneLoader> scenes_;
  std::optional<InputScriptPlayer> script_;
  std::vector<UiAction> uiActions_;
  std::vector<EngineSystem*> systems_;
  LoadErrors loadErrors_;
};

// What game code calls for input and the store.
namespace Input {
float GetAxis(std::string_view axis);
float GetAxisRaw(std::string_view axis);
/// The move vector of two axes, at most 1 long (see virtual_input.h).
Vector2 GetAxisVector(std::string_view horizontal, std::string_view vertical);
bool GetButton(std::string_view button);
bool GetButtonDown(std::string_view button);
bool GetButtonUp(std::string_view button);
bool GetKey(KeyCode key);
bool GetKeyDown(KeyCode key);
bool GetKeyUp(KeyCode key);
Vector2 mousePosition();
}  // namespace Input

namespace Cursor {
CursorLockMode lockState();
void SetLockState(CursorLockMode mode);
bool visible();
void SetVisible(bool visible);
}  // namespace Cursor

/// The engine's saved store (progress); always available while an engine exists.
KeyValueStore& PlayerStore();
