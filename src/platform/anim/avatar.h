#pragma once
// Avatar: which transform of a model plays each humanoid bone, by path from the animator's object.
// A file ("anim/humanoid.avatar.json"): {"bones": {"Hips": "Hips", "Head": "Hips/Spine/Chest/Neck/Head", ...}}.
// A path that does not exist under the animator is looked for as the ending of a deeper path, so
// an avatar made for a model still works when the model sits one object further down.

#include <array>
#include <memory>
#include <string>

#include "platform/anim/human_bones.h"
#include "platform/content/json.h"
#include "platform/content/load_error.h"

class Avatar {
 public:
  /// The path of a bone, "" when the avatar does not map it.
  const std::string& path(HumanBodyBones bone) const { return paths_[static_cast<int>(bone)]; }
  void SetPath(HumanBodyBones bone, std::string path) { paths_[static_cast<int>(bone)] = std::move(path); }

 private:
  std::array<std::string, kHumanBoneCount> paths_;
};

/// Reads an avatar; nullptr with errors (file and JSON pointer) when it is broken.
std::shared_ptr<Avatar> ParseAvatar(const Json& j, const std::string& file, LoadErrors& errors);
/// Registers the loader of avatar files.
void RegisterAvatarLoader();
