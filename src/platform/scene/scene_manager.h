#pragma once
// Loading scenes by build index or by name. LoadScene replaces the active scene at the start of
// the next frame; LoadSceneAsync builds the scene on a loading thread while the current scene
// keeps running, reports real progress (0 to 0.9 while building, 1 when done) and swaps it in at
// the start of the first frame after it is built (and allowed). A scene that fails to load
// leaves the current one running; the errors are logged and kept on the operation.
// In lockstep (headless runs), an asynchronous load keeps to frames instead of the thread's pace:
// the first frame after the request waits for the build and reports 0.9, the next one swaps it
// in, so a scripted run through a load changes scene on the same frame every time.
// Besides the build list, a run may add one scene file from outside the content folder (the
// player's own file, named by its path); it takes the build index after the list.

#include <atomic>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/content/load_error.h"
#include "platform/scene/build_list.h"

class Scene;
class World;

struct AsyncOperationState {
  std::atomic<float> progress{0.0f};
  std::atomic<bool> isDone{false};
  /// False holds a built scene back (progress stays at 0.9) until set true.
  std::atomic<bool> allowSceneActivation{true};
  std::atomic<bool> failed{false};

  /// The errors of a failed load (read after isDone).
  LoadErrors errors() const;

 private:
  friend class SceneLoader;
  mutable std::mutex mutex_;
  LoadErrors errors_;
};
using AsyncOperation = std::shared_ptr<AsyncOperationState>;

namespace SceneManager {

/// Queues the scene for the start of the next frame; an unknown index or name logs an error and
/// changes nothing. A later request replaces an earlier one not yet started.
void LoadScene(int buildIndex);
void LoadScene(std::string_view name);
AsyncOperation LoadSceneAsync(int buildIndex);
AsyncOperation LoadSceneAsync(std::string_view name);

Scene& GetActiveScene();
int sceneCountInBuildSettings();
/// The build list of the current content folder (empty if it did not load).
const BuildList& buildList();

}  // namespace SceneManager

/// Where the scene of a build index is read from.
struct SceneSource {
  std::string name;
  std::string file;             // a content path, or a file outside the content folder
  bool outsideContent = false;  // the player's own file, named by its path
};

/// The engine's side: the build list, the request queue and the loading thread.
class SceneLoader {
 public:
  SceneLoader(World& world, BuildList buildList);
  ~SceneLoader();
  SceneLoader(const SceneLoader&) = delete;
  SceneLoader& operator=(const SceneLoader&) = delete;

  /// The loader of the running engine, or nullptr. A loader stops being current when destroyed.
  static SceneLoader* Current();
  void MakeCurrent();

  World& world() const { return world_; }
  const BuildList& buildList() const { return buildList_; }

  /// Adds a scene file outside the content folder for this run (one the player names by its path;
  /// its prefabs and assets still come from the content folder) and returns its build index, the
  /// one after the build list. Loading that index, now or by a later LoadScene (a level's Retry
  /// reloads the active scene's index), reads the file again. A second file replaces the first.
  int AddSceneFile(const std::filesystem::path& file);
  /// The build index of a scene name (the listed scenes first, then the added file's name), or -1.
  int IndexOf(std::string_view name) const;

  /// Loads a scene now (the command line's first scene, tests): false with errors if it failed,
  /// and the running scene is kept.
  bool LoadNow(int buildIndex, LoadErrors& errors);

  /// Queues a load for the next FinishPendingLoad. The latest request wins: a queued load or an
  /// asynchronous one still building is dropped (its operation ends failed, "replaced by ...").
  /// An index that names no scene logs an error and changes nothing.
  void Request(int buildIndex);
  /// Starts building on the loading thread; an index that names no scene gives an operation
  /// that is already done and failed.
  AsyncOperation RequestAsync(int buildIndex);

  /// An operation that is already done and failed with `message` (logged), for requests that
  /// name no scene of the build list.
  static AsyncOperation Failed(std::string message);

  /// Frame step 1: runs a queued load, or swaps in a finished asynchronous one.
  void FinishPendingLoad();
  /// True while an asynchronous load is building.
  bool busy() const;
  /// Asynchronous loads keep to frames (see the top of this file). Default off.
  void SetLockstep(bool lockstep) { lockstep_ = lockstep; }

 private:
  struct AsyncJob;
  /// The scene of a build index, or nullopt when no scene has it.
  std::optional<SceneSource> SourceOf(int buildIndex) const;
  /// Why a build index that SourceOf does not know names no scene.
  std::string NoSceneAt(int buildIndex) const;
  void Swap(std::unique_ptr<Scene> scene);
  void AbandonJob(const std::string& reason);
  void JoinFinishedAbandoned(bool wait);
  void FinishJob();
  /// Lockstep: true when the built scene is held this frame, its progress shown as 0.9.
  bool HoldBuiltForOneFrame();

  World& world_;
  BuildList buildList_;
  std::optional<SceneSource> sceneFile_;
  int requested_ = -1;
  bool lockstep_ = false;
  std::unique_ptr<AsyncJob> job_;
  std::vector<std::unique_ptr<AsyncJob>> abandoned_;  // still building; joined once they finish
};
