/*
 * Switches the active scene, either by building the new one on the calling thread or by building
 * it on a worker and swapping it in later. Requests only record work: a build index in requested_
 * or a running job in job_. FinishPendingLoad, called once per frame, carries it out, and both
 * ways end in Swap. A dropped job moves to abandoned_ until its thread ends, since a running build
 * is not interrupted. The SceneManager functions forward to whichever loader was made current.
 */
#include "platform/scene/scene_manager.h"

#include <algorithm>
#include <optional>
#include <stdexcept>

#include "platform/app/engine.h"
#include "platform/content/scene_builder.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/scene/scene.h"
#include "platform/time/time.h"

namespace {

SceneLoader*& CurrentLoader() {
  static SceneLoader* current = nullptr;
  return current;
}

void LogErrors(const LoadErrors& errors) {
  for (const LoadError& e : errors.all()) Debug::LogError(e.ToString());
}

std::unique_ptr<Scene> Build(const SceneSource& source, int buildIndex, LoadErrors& errors,
                             const BuildProgress& progress = {}) {
  if (source.outsideContent) return BuildSceneFile(source.file, source.name, buildIndex, errors, progress);
  return BuildScene(source.file, source.name, buildIndex, errors, progress);
}

}  // namespace

// One scene being built on the loading thread. The thread writes scene and errors, then sets
// finished; the main thread reads them only after seeing finished (and joins before dropping it).
struct SceneLoader::AsyncJob {
  // A copy, so the thread does not depend on sceneFile_, which AddSceneFile may replace during the
  // build.
  SceneSource source;
  AsyncOperation operation;
  std::thread thread;
  // Stored with release and loaded with acquire, which makes the thread's writes to scene and
  // errors visible to whoever sees true.
  std::atomic<bool> finished{false};
  std::unique_ptr<Scene> scene;
  LoadErrors errors;
  bool held = false;  // lockstep: the built scene was shown at 0.9 for a frame
};

// Returns a copy, because a reference would be read after the lock is gone.
LoadErrors AsyncOperationState::errors() const {
  std::lock_guard lock(mutex_);
  return errors_;
}

SceneLoader::SceneLoader(World& world, BuildList buildList) : world_(world), buildList_(std::move(buildList)) {}

SceneLoader::~SceneLoader() {
  // Cleared only if it still points here, so a loader made current later keeps its place.
  if (CurrentLoader() == this) CurrentLoader() = nullptr;
  if (job_) AbandonJob("the engine shut down before the scene was loaded");
  // Blocks until every build has ended; destroying a std::thread that is still joinable would
  // terminate the program.
  JoinFinishedAbandoned(true);
}

SceneLoader* SceneLoader::Current() { return CurrentLoader(); }
void SceneLoader::MakeCurrent() { CurrentLoader() = this; }

int SceneLoader::AddSceneFile(const std::filesystem::path& file) {
  sceneFile_ = SceneSource{file.stem().string(), file.string(), true};
  // With 3 listed scenes the added file gets index 3, the first one the list does not use.
  return static_cast<int>(buildList_.size());
}

int SceneLoader::IndexOf(std::string_view name) const {
  const int listed = buildList_.IndexOf(name);
  if (listed >= 0 || !sceneFile_ || sceneFile_->name != name) return listed;
  return static_cast<int>(buildList_.size());
}

std::optional<SceneSource> SceneLoader::SourceOf(int buildIndex) const {
  if (buildIndex < 0) return std::nullopt;
  const auto index = static_cast<std::size_t>(buildIndex);
  if (index < buildList_.size()) return SceneSource{buildList_.at(index).name, buildList_.at(index).file, false};
  // Still nullopt when no file was added.
  if (index == buildList_.size()) return sceneFile_;
  return std::nullopt;
}

std::string SceneLoader::NoSceneAt(int buildIndex) const {
  return "no scene with build index " + std::to_string(buildIndex) + " (the build list has " +
         std::to_string(buildList_.size()) + ")";
}

AsyncOperation SceneLoader::Failed(std::string message) {
  auto operation = std::make_shared<AsyncOperationState>();
  Debug::LogError(message);
  {
    std::lock_guard lock(operation->mutex_);
    operation->errors_.Add("", "", std::move(message));
  }
  // The flags are set after the errors, so a reader that sees isDone finds the message in place.
  operation->failed = true;
  operation->isDone = true;
  return operation;
}

// An unknown index returns before anything is dropped. A known one cancels the queued and running
// loads even if its own build then fails.
bool SceneLoader::LoadNow(int buildIndex, LoadErrors& errors) {
  const std::optional<SceneSource> source = SourceOf(buildIndex);
  if (!source) {
    errors.Add("build.json", "", NoSceneAt(buildIndex));
    return false;
  }
  // The latest request wins over anything queued or still building.
  requested_ = -1;
  if (job_) AbandonJob("replaced by a later load of " + source->name);
  std::unique_ptr<Scene> scene = Build(*source, buildIndex, errors);
  if (!scene) return false;
  Swap(std::move(scene));
  return true;
}

void SceneLoader::Request(int buildIndex) {
  const std::optional<SceneSource> source = SourceOf(buildIndex);
  if (!source) {
    Debug::LogError("LoadScene: " + NoSceneAt(buildIndex));
    return;
  }
  if (job_) AbandonJob("replaced by a later load of " + source->name);
  requested_ = buildIndex;
}

AsyncOperation SceneLoader::RequestAsync(int buildIndex) {
  const std::optional<SceneSource> source = SourceOf(buildIndex);
  if (!source) return Failed("LoadSceneAsync: " + NoSceneAt(buildIndex));
  requested_ = -1;
  // The old job is moved out before job_ is assigned; overwriting it would destroy a thread that
  // may still be running.
  if (job_) AbandonJob("replaced by a later load of " + source->name);

  auto operation = std::make_shared<AsyncOperationState>();
  job_ = std::make_unique<AsyncJob>();
  job_->source = *source;
  job_->operation = operation;
  // Abandoning a job moves its owning pointer, not the job itself, so this raw pointer stays good
  // until the thread is joined. The operation is captured by value and lives on even if the game
  // drops its handle.
  AsyncJob* job = job_.get();
  const bool live = !lockstep_;
  job_->thread = std::thread([job, buildIndex, operation, live] {
    // Building reports objects built / total; the last tenth is the swap on the main thread.
    // In lockstep the thread's pace is not shown: the frames decide what the game reads.
    job->scene = Build(job->source, buildIndex, job->errors, [&operation, live](float built) {
      // Half the objects built shows as 0.45; the max keeps the shown value from going backwards.
      if (live) operation->progress.store(std::max(operation->progress.load(), 0.9f * built));
    });
    job->finished.store(true, std::memory_order_release);
  });
  return operation;
}

void SceneLoader::FinishPendingLoad() {
  JoinFinishedAbandoned(false);
  if (requested_ >= 0) {
    const int index = std::exchange(requested_, -1);
    LoadErrors errors;
    // Request returned no operation, so the log is the only place these errors go. LoadNow empties
    // requested_ before it swaps, so a LoadScene made during the swap stays queued for the next
    // call.
    if (!LoadNow(index, errors)) LogErrors(errors);
    return;
  }
  if (!job_) return;
  if (lockstep_ && HoldBuiltForOneFrame()) return;
  if (job_->finished.load(std::memory_order_acquire)) FinishJob();
}

// On the first frame it joins the thread, shows 0.9 and returns true; on the second, held is set,
// so it returns false and the caller goes on to FinishJob. A failed build also returns false, and
// finished is already true after the join.
bool SceneLoader::HoldBuiltForOneFrame() {
  if (job_->held) return false;
  if (job_->thread.joinable()) job_->thread.join();  // the build ends now, whatever the thread's pace
  if (!job_->scene) return false;                      // a failed build is reported at once
  job_->held = true;
  job_->operation->progress = 0.9f;
  return true;
}

// Called only once finished was seen as true, so a null scene here means the build failed, not
// that it is still running.
void SceneLoader::FinishJob() {
  AsyncOperationState& operation = *job_->operation;
  if (!job_->scene) {
    if (job_->thread.joinable()) job_->thread.join();
    LogErrors(job_->errors);
    {
      std::lock_guard lock(operation.mutex_);
      operation.errors_ = job_->errors;
    }
    operation.failed = true;
    operation.isDone = true;
    job_.reset();
    return;
  }
  if (!operation.allowSceneActivation) return;  // held at 0.9 until the game allows it
  if (job_->thread.joinable()) job_->thread.join();
  std::unique_ptr<Scene> scene = std::move(job_->scene);
  AsyncOperation keep = job_->operation;
  // The job is cleared before the swap, so a load requested while the new scene comes in starts
  // its own job and does not mark this one as replaced. The copy in keep holds the operation alive
  // until its last writes.
  job_.reset();
  Swap(std::move(scene));
  keep->progress = 1.0f;
  keep->isDone = true;
}

// Also false for a built scene that waits for allowSceneActivation, though job_ is still set.
bool SceneLoader::busy() const { return job_ && !job_->finished.load(std::memory_order_acquire); }

void SceneLoader::Swap(std::unique_ptr<Scene> scene) {
  // May be null, in which case the swap runs without the notifications.
  Engine* engine = Engine::TryCurrent();
  if (engine) engine->NotifySceneUnloading(world_.activeScene());
  // Settings first, so the new scene's Awake already sees its own fixed step.
  Time::SetFixedDeltaTime(scene->settings.fixedDeltaTime);
  if (scene->settings.timeScaleGiven) Time::SetTimeScale(scene->settings.timeScale);
  world_.ReplaceActiveScene(std::move(scene));
  // The scene pointer was moved from above, so the new scene is asked from the world.
  if (engine) engine->NotifySceneLoaded(world_.activeScene());
}

// Needs a job and leaves job_ empty. The reason goes on the operation, not into the job's own
// errors, which the thread may still be writing.
void SceneLoader::AbandonJob(const std::string& reason) {
  AsyncOperationState& operation = *job_->operation;
  {
    std::lock_guard lock(operation.mutex_);
    operation.errors_.Add(job_->source.file, "", reason);
  }
  operation.failed = true;
  operation.isDone = true;
  abandoned_.push_back(std::move(job_));
}

void SceneLoader::JoinFinishedAbandoned(bool wait) {
  // A dropped scene is destroyed here, on the main thread, once its thread is done with it.
  std::erase_if(abandoned_, [wait](const std::unique_ptr<AsyncJob>& job) {
    // The per-frame call passes false and skips unfinished builds, so the join below does not
    // stall the game.
    if (!wait && !job->finished.load(std::memory_order_acquire)) return false;
    if (job->thread.joinable()) job->thread.join();
    return true;
  });
}

namespace SceneManager {

namespace {

SceneLoader* Loader(std::string_view what) {
  SceneLoader* loader = SceneLoader::Current();
  if (!loader) Debug::LogError(std::string(what) + ": no scene loader is running");
  return loader;
}

}  // namespace

void LoadScene(int buildIndex) {
  if (SceneLoader* loader = Loader("LoadScene")) loader->Request(buildIndex);
}

void LoadScene(std::string_view name) {
  SceneLoader* loader = Loader("LoadScene");
  if (!loader) return;
  const int index = loader->IndexOf(name);
  if (index < 0) return Debug::LogError("LoadScene: no scene named \"" + std::string(name) + "\" in the build list");
  loader->Request(index);
}

AsyncOperation LoadSceneAsync(int buildIndex) {
  SceneLoader* loader = SceneLoader::Current();
  // The caller gets an operation even without a loader, so code that polls isDone needs no null
  // check and does not wait forever.
  if (!loader) return SceneLoader::Failed("LoadSceneAsync: no scene loader is running");
  return loader->RequestAsync(buildIndex);
}

AsyncOperation LoadSceneAsync(std::string_view name) {
  SceneLoader* loader = SceneLoader::Current();
  if (!loader) return SceneLoader::Failed("LoadSceneAsync: no scene loader is running");
  const int index = loader->IndexOf(name);
  if (index < 0) return SceneLoader::Failed("LoadSceneAsync: no scene named \"" + std::string(name) + "\" in the build list");
  return loader->RequestAsync(index);
}

Scene& GetActiveScene() {
  if (SceneLoader* loader = SceneLoader::Current()) return loader->world().activeScene();
  if (World* world = World::Current()) return world->activeScene();
  throw std::logic_error("GetActiveScene: no world is running");
}

int sceneCountInBuildSettings() {
  SceneLoader* loader = SceneLoader::Current();
  // An added scene file is not counted: with 3 listed scenes this gives 3, though index 3 may load
  // too.
  return loader ? static_cast<int>(loader->buildList().size()) : 0;
}

const BuildList& buildList() {
  // Static, so the reference returned without a loader stays valid; otherwise it refers to the
  // loader's own list and lasts only as long as that loader.
  static const BuildList empty;
  SceneLoader* loader = SceneLoader::Current();
  return loader ? loader->buildList() : empty;
}

}  // namespace SceneManager
