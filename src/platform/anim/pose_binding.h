#pragma once
// Which transform each track of a controller's clips drives on one animator's model, with the
// pose those transforms had when bound (the pose a bone returns to when no clip animates it).

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/anim/animator_controller.h"
#include "platform/core/ref.h"
#include "platform/core/transform.h"

struct BoundBone {
  std::string key;  // the track path
  Ref<Transform> transform;
  Vector3 bindPosition{0.0f};
  Quaternion bindRotation{1, 0, 0, 0};
  bool animatesPosition = false;
  bool animatesRotation = false;
};

/// A transform below `root` by path ("Hips/Spine"); when the path does not start at `root`, the
/// first descendant (depth first) named like its first part and holding the rest. "" is root.
Transform* FindBone(Transform& root, std::string_view path);

class PoseBinding {
 public:
  /// Binds every track of the controller's clips under `root`. Tracks without a transform are
  /// reported once, as one error line naming `owner`.
  void Bind(Transform& root, const AnimatorController& controller, std::string_view owner);
  void Clear();
  bool boundTo(const AnimatorController* controller) const { return controller && controller == controller_; }

  const std::vector<BoundBone>& bones() const { return bones_; }
  /// For each track of the clip, its bone index (-1 when the bone is missing); nullptr for a clip
  /// the controller does not play.
  const std::vector<int>* TrackBones(const AnimationClip* clip) const;
  /// Whether layer `layer` may animate bone `bone` (its mask).
  bool InMask(int layer, int bone) const { return layerMasks_[static_cast<std::size_t>(layer)][static_cast<std::size_t>(bone)] != 0; }
  /// The bone of the animator's own object (track path ""), or -1.
  int rootBone() const { return rootBone_; }

 private:
  const AnimatorController* controller_ = nullptr;
  std::vector<BoundBone> bones_;
  std::unordered_map<const AnimationClip*, std::vector<int>> trackBones_;
  std::vector<std::vector<char>> layerMasks_;
  int rootBone_ = -1;
};
