/*
 * Wires the engine's parts together at construction, advances them once per Tick, and takes them
 * down in reverse. One process-wide pointer marks the current engine, and the Input, Cursor and
 * PlayerStore functions at the bottom reach their state through it. UI actions from Click, Hold,
 * Release, Slide and the input script collect in one queue, which ReadInput hands to the systems
 * as a batch. Systems are kept sorted by priority, so each loop over them runs in that order.
 */
#include "platform/app/engine.h"

#include <algorithm>

#include "platform/content/content_folder.h"
#include "platform/content/engine_types.h"
#include "platform/content/layers_file.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/math/random.h"
#include "platform/scene/scene.h"

namespace {
// The slot is a function-local static, so it is set up on first use and does not depend on
// initialization order between source files.
Engine*& CurrentEngine() {
  static Engine* current = nullptr;
  return current;
}

// An empty folder is a request for a memory store and logs nothing; a folder that cannot be opened
// logs an error and falls back to memory, so the run goes on either way.
std::unique_ptr<KeyValueStore> OpenStore(const std::filesystem::path& dataDir) {
  if (dataDir.empty()) return KeyValueStore::InMemory();
  if (auto store = KeyValueStore::Open(dataDir)) return store;
  Debug::LogError("progress cannot be saved in " + dataDir.string() + "; this run keeps it in memory only");
  return KeyValueStore::InMemory();
}
}  // namespace

// The current engine and time are published first, so whatever the later steps call can already
// find them. The content root must be set before the layers and the build list are read. If the
// list fails to load, the loader starts with an empty one and the reasons stay in loadErrors_.
Engine::Engine(EngineConfig config) : config_(std::move(config)) {
  CurrentEngine() = this;
  TimeState::Current() = &time_;
  RegisterEngineTypes();  // prefabs and the engine's own types load in every engine
  Random::InitState(config_.seed);
  store_ = OpenStore(config_.dataDir);

  BuildList buildList;
  if (!config_.contentDir.empty()) {
    Content::SetRoot(config_.contentDir);
    LoadLayers(loadErrors_);
    if (auto loaded = BuildList::Load(loadErrors_)) buildList = std::move(*loaded);
  }
  world_ = std::make_unique<World>();
  scenes_ = std::make_unique<SceneLoader>(*world_, std::move(buildList));
  scenes_->SetLockstep(config_.lockstepLoads);
  scenes_->MakeCurrent();
}

// The current-engine pointer is cleared last, so code that runs while scenes and world are torn
// down can still reach this engine and its store. Both globals are cleared only if they still
// point here, which leaves a newer engine's registration alone.
Engine::~Engine() {
  scenes_.reset();  // joins a loading thread before the world goes
  world_.reset();
  store_.reset();   // saves what is pending
  if (TimeState::Current() == &time_) TimeState::Current() = nullptr;
  if (CurrentEngine() == this) CurrentEngine() = nullptr;
}

// Needs a live engine, as the pointer is dereferenced unchecked; code that may run without one
// uses TryCurrent and tests for null.
Engine& Engine::Current() { return *CurrentEngine(); }
Engine* Engine::TryCurrent() { return CurrentEngine(); }

void Engine::SetInputScript(InputScript script) { script_.emplace(std::move(script)); }
// With no script set this is true, so a caller waiting for the end does not wait forever.
bool Engine::inputScriptFinished() const { return !script_ || script_->finished(); }
void Engine::Click(std::string path) { uiActions_.push_back({.kind = UiAction::Kind::Click, .path = std::move(path)}); }
void Engine::Hold(std::string path) { uiActions_.push_back({.kind = UiAction::Kind::Hold, .path = std::move(path)}); }
void Engine::Release(std::string path) {
  uiActions_.push_back({.kind = UiAction::Kind::Release, .path = std::move(path)});
}
void Engine::Slide(std::string path, float value) {
  uiActions_.push_back({.kind = UiAction::Kind::Slide, .path = std::move(path), .value = value});
}

// Adding the same system twice has no effect. The stable sort keeps systems of equal priority in
// the order they were added. Priority is read only here, so a later change to it shows only after
// another system is added.
void Engine::AddSystem(EngineSystem& system) {
  if (std::find(systems_.begin(), systems_.end(), &system) != systems_.end()) return;
  systems_.push_back(&system);
  std::stable_sort(systems_.begin(), systems_.end(),
                   [](const EngineSystem* a, const EngineSystem* b) { return a->priority() < b->priority(); });
}

void Engine::RemoveSystem(EngineSystem& system) { std::erase(systems_, &system); }

void Engine::NotifySceneLoaded(Scene& scene) {
  for (EngineSystem* s : systems_) s->OnSceneLoaded(scene);
}
void Engine::NotifySceneUnloading(Scene& scene) {
  for (EngineSystem* s : systems_) s->OnSceneUnloading(scene);
}

void Engine::ReadInput() {
  for (EngineSystem* s : systems_) s->BeginFrame();
  if (script_) {
    // Script actions go behind those queued by Click and the like, so the queued ones play first
    // within the frame.
    for (UiAction& action : script_->Apply(time_.frameCount, time_.unscaledTime, input_))
      uiActions_.push_back(std::move(action));
  }
  // Before the edges are taken, as the window's pointer events are, so a held control's virtual
  // button counts from the frame it went down.
  DeliverUiActions();
  input_.BeginFrame();
}

void Engine::DeliverUiActions() {
  if (uiActions_.empty()) return;
  std::vector<UiAction> actions;
  // Swapping empties the queue before any handler runs, so an action queued by a click handler
  // waits for the next delivery and does not disturb the list being walked.
  actions.swap(uiActions_);
  // The first system to return true takes the whole batch, and later systems are not asked.
  for (EngineSystem* s : systems_)
    if (s->PlayUiActions(actions)) return;
  for (const UiAction& action : actions)
    Debug::LogError(std::string(UiActionName(action.kind)) + " " + action.path + " at frame " +
                    std::to_string(time_.frameCount) + ": no UI system in this run to take it");
}

// Turns frame time into whole fixed steps and carries the rest over. With a step of 0.02 and a
// frame of 0.05, two steps run and 0.01 stays for the next frame.
void Engine::RunFixedSteps(float scaledDt) {
  if (time_.timeScale <= 0) return;
  time_.fixedAccumulator += scaledDt;
  const double step = time_.fixedDeltaTime;
  // A tolerance keeps float frame times from losing a step (0.02 + 0.02 + ... must give one per frame).
  while (time_.fixedAccumulator + 1e-7 >= step) {
    time_.fixedAccumulator -= step;
    // Fixed time moves on before the callbacks, so they see the time at the end of their own step.
    time_.fixedTime += step;
    time_.inFixedStep = true;
    world_->RunFixedUpdate();
    for (EngineSystem* s : systems_) s->FixedStep(time_.fixedDeltaTime);
    time_.inFixedStep = false;
  }
  // The tolerance can let a step run a hair early and leave a tiny negative rest, which is dropped
  // here.
  if (time_.fixedAccumulator < 0) time_.fixedAccumulator = 0;
}

void Engine::Tick(float realDt) {
  realDt = std::max(realDt, 0.0f);
  ++time_.frameCount;
  time_.unscaledDeltaTime = realDt;
  time_.unscaledTime += realDt;
  // The cap applies after scaling and to game time only. With a time scale of 1 and a maximum of
  // 0.1, a frame of 0.5 moves time by 0.1 but unscaledTime by 0.5.
  const float scaled = std::min(realDt * time_.timeScale, time_.maximumDeltaTime);
  time_.deltaTime = scaled;
  time_.time += scaled;

  // 1. scene load, input, UI clicks
  scenes_->FinishPendingLoad();
  ReadInput();
  // 2. Start
  world_->RunStarts();
  // 3. fixed steps
  RunFixedSteps(scaled);
  // 4. Update, then routines and invokes
  world_->RunUpdate();
  world_->scheduler().Tick();
  // 5. systems after Update
  for (EngineSystem* s : systems_) s->AfterUpdate(scaled);
  // 6. LateUpdate
  world_->RunLateUpdate();
  // 7. render
  if (!config_.headless)
    for (EngineSystem* s : systems_) s->Render();
  // 8. deferred destruction
  world_->EndOfFrame();
}

// --- what game code calls ---

namespace Input {
float GetAxis(std::string_view axis) { return Engine::Current().input().GetAxis(axis); }
// Gives the same value as GetAxis.
float GetAxisRaw(std::string_view axis) { return Engine::Current().input().GetAxis(axis); }
Vector2 GetAxisVector(std::string_view horizontal, std::string_view vertical) {
  return Engine::Current().input().GetAxisVector(horizontal, vertical);
}
bool GetButton(std::string_view button) { return Engine::Current().input().GetButton(button); }
bool GetButtonDown(std::string_view button) { return Engine::Current().input().GetButtonDown(button); }
bool GetButtonUp(std::string_view button) { return Engine::Current().input().GetButtonUp(button); }
bool GetKey(KeyCode key) { return Engine::Current().input().GetKey(key); }
bool GetKeyDown(KeyCode key) { return Engine::Current().input().GetKeyDown(key); }
bool GetKeyUp(KeyCode key) { return Engine::Current().input().GetKeyUp(key); }
Vector2 mousePosition() { return Engine::Current().input().mousePosition(); }
}  // namespace Input

namespace Cursor {
CursorLockMode lockState() { return Engine::Current().input().lockState(); }
void SetLockState(CursorLockMode mode) { Engine::Current().input().SetLockState(mode); }
bool visible() { return Engine::Current().input().cursorVisible(); }
void SetVisible(bool visible) { Engine::Current().input().SetCursorVisible(visible); }
}  // namespace Cursor

KeyValueStore& PlayerStore() { return Engine::Current().store(); }
