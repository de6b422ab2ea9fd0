#pragma once
// A loaded scene: its root objects (which own everything below them), its name and build index,
// and the settings of its file.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/math/types.h"

/// How the navigation mesh is built from the scene's static geometry (agent size, voxel grid).
struct NavigationSettings {
  float agentRadius = 0.5f;    // units; walkable area keeps this far from walls
  float agentHeight = 2.0f;    // units of headroom
  float agentMaxClimb = 0.4f;  // highest step walked up, units
  float agentMaxSlope = 45.0f; // degrees
  float cellSize = 0.3f;       // horizontal voxel size, units
  float cellHeight = 0.1f;     // vertical voxel size, units
  int maxAgents = 256;         // agents walking at once; more wait for a place [Limit: 1..4096]
};

/// The "settings" block of a scene file.
/// Applied when the scene becomes the active one.
struct SceneSettings {
  Vector3 gravity{0.0f, -9.81f, 0.0f};
  float fixedDeltaTime = 0.02f;
  float timeScale = 1.0f;
  /// Only a file that names "timeScale" sets it on load; otherwise the running value stays.
  bool timeScaleGiven = false;
  NavigationSettings navigation;
};

class Scene {
 public:
  Scene(std::string name, int buildIndex) : name_(std::move(name)), buildIndex_(buildIndex) {}
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  const std::string& name() const { return name_; }
  /// Index in the build list, -1 for a scene that is not in it; a scene file the player named by
  /// its path takes the index after the list (see SceneLoader::AddSceneFile).
  int buildIndex() const { return buildIndex_; }
  /// Content path of the file it came from ("scenes/MainMenu.json"), or the path a scene file
  /// outside the content folder was named by; empty when made in code.
  const std::string& file() const { return file_; }
  void SetFile(std::string file) { file_ = std::move(file); }

  std::size_t rootCount() const { return roots_.size(); }
  GameObject* root(std::size_t index) const { return roots_[index].get(); }
  /// The root object with that name, or nullptr.
  GameObject* FindRoot(std::string_view name) const;
  /// The object at "/A/B/C" (whether active or not), or nullptr; the first match when names repeat.
  GameObject* FindPath(std::string_view path) const;
  /// Number of objects in the scene, all levels.
  std::size_t objectCount() const;

  /// Adds a detached object as a root (before the scene is attached to the world, or by the world).
  GameObject* AddRoot(std::unique_ptr<GameObject> object);

  SceneSettings settings;

 private:
  friend class World;
  friend class Transform;
  std::string name_;
  int buildIndex_;
  std::string file_;
  std::vector<std::unique_ptr<GameObject>> roots_;
  bool attached_ = false;
};
