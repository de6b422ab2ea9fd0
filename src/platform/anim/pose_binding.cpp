/*
 * Resolves the track paths of a controller's clips to transforms under one root, so that later
 * sampling can work with plain bone indices. Bind gives each distinct path one entry in bones_,
 * and the per-clip index lists and per-layer mask tables both refer to positions in that array. It
 * clears the earlier binding first, so indices from before a rebind no longer apply.
 */
#include "platform/anim/pose_binding.h"

#include "platform/core/game_object.h"
#include "platform/core/log.h"

namespace {

// Depth first: a child's whole subtree is searched before its next sibling, and `from` itself is
// not compared.
Transform* FindNamedDescendant(Transform& from, std::string_view name) {
  for (std::size_t i = 0; i < from.childCount(); ++i) {
    Transform* child = from.GetChild(i);
    if (child->gameObject()->name() == name) return child;
    if (Transform* deeper = FindNamedDescendant(*child, name)) return deeper;
  }
  return nullptr;
}

bool MaskCovers(const std::vector<std::string>& mask, const std::string& key) {
  if (mask.empty()) return true;
  for (const std::string& m : mask) {
    if (key == m) return true;
    // The '/' test keeps whole path parts together: "Hips" covers "Hips/Spine" but not "HipsLeft".
    if (key.size() > m.size() && key.compare(0, m.size(), m) == 0 && key[m.size()] == '/') return true;
  }
  return false;
}

}  // namespace

Transform* FindBone(Transform& root, std::string_view path) {
  if (path.empty()) return &root;
  if (Transform* direct = root.Find(path)) return direct;
  const std::size_t slash = path.find('/');
  Transform* first = FindNamedDescendant(root, path.substr(0, slash));
  if (!first || slash == std::string_view::npos) return first;
  return first->Find(path.substr(slash + 1));
}

void PoseBinding::Clear() {
  controller_ = nullptr;
  bones_.clear();
  trackBones_.clear();
  layerMasks_.clear();
  rootBone_ = -1;
}

void PoseBinding::Bind(Transform& root, const AnimatorController& controller, std::string_view owner) {
  Clear();
  controller_ = &controller;
  std::unordered_map<std::string, int> byKey;
  std::string missing;
  for (const AnimationClip* clip : controller.Clips()) {
    // operator[] creates the entry even for a clip without tracks, so TrackBones gives an empty
    // list for it, not nullptr.
    std::vector<int>& indices = trackBones_[clip];
    for (const BoneTrack& track : clip->tracks) {
      // Clips animating the same path share one bone; the candidate index is the slot push_back
      // fills below.
      auto [it, added] = byKey.try_emplace(track.path, static_cast<int>(bones_.size()));
      if (added) {
        BoundBone bone;
        bone.key = track.path;
        if (Transform* t = FindBone(root, track.path)) {
          bone.transform = t;
          bone.bindPosition = t->localPosition();
          bone.bindRotation = t->localRotation();
        } else {
          missing += (missing.empty() ? "" : ", ") + track.path;
        }
        if (track.path.empty()) rootBone_ = it->second;
        bones_.push_back(std::move(bone));
      }
      BoundBone& bone = bones_[static_cast<std::size_t>(it->second)];
      bone.animatesPosition |= !track.positions.empty();
      bone.animatesRotation |= !track.rotations.empty();
      // One entry per track, -1 included, keeps this list parallel to clip->tracks.
      indices.push_back(bone.transform ? it->second : -1);
    }
  }
  // Masks are built last because they need the final bone count.
  layerMasks_.resize(controller.layers.size());
  for (std::size_t l = 0; l < controller.layers.size(); ++l) {
    layerMasks_[l].resize(bones_.size());
    for (std::size_t b = 0; b < bones_.size(); ++b) layerMasks_[l][b] = MaskCovers(controller.layers[l].mask, bones_[b].key);
  }
  if (!missing.empty())
    Debug::LogError("Animator on " + std::string(owner) + ": controller " + controller.name +
                    " animates transforms that are not there: " + missing);
}

const std::vector<int>* PoseBinding::TrackBones(const AnimationClip* clip) const {
  auto it = trackBones_.find(clip);
  return it == trackBones_.end() ? nullptr : &it->second;
}
