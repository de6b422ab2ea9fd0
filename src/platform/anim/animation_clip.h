#pragma once
// AnimationClip: keyframed local positions and rotations of transforms (bones) by path from the
// animator's object, plus events that call a method by name at a moment of the clip.
// A file ("anim/walk.clip.json"):
//   {"length": 1.2, "loop": true,
//    "tracks": [{"path": "Hips/LeftUpperLeg", "rotation": [{"time": 0, "value": [20, 0, 0]}, ...],
//                "position": [{"time": 0, "value": [0.1, -0.05, 0]}]}],
//    "events": [{"time": 0.6, "function": "FootStep", "arg": "left"}]}
// Rotations are Euler degrees; positions are local units. The track path "" is the animator's own
// object (root motion). Length defaults to the last key's time.

#include <memory>
#include <string>
#include <vector>

#include "platform/content/json.h"
#include "platform/content/load_error.h"
#include "platform/content/type_description.h"
#include "platform/math/types.h"

struct PositionKey {
  float time = 0;
  Vector3 value{0.0f};
};
struct RotationKey {
  float time = 0;
  Quaternion value{1, 0, 0, 0};
};

struct BoneTrack {
  std::string path;
  std::vector<PositionKey> positions;  // empty: the clip leaves the position alone
  std::vector<RotationKey> rotations;  // empty: the clip leaves the rotation alone

  /// Linear between keys, held before the first and after the last.
  Vector3 SamplePosition(float time) const;
  /// Spherical between keys, held before the first and after the last.
  Quaternion SampleRotation(float time) const;
};

struct AnimationEvent {
  float time = 0;  // seconds into the clip
  std::string function;
  MethodArgument argument;  // none, int, float, bool or string
};

class AnimationClip {
 public:
  std::string name;
  float length = 0;  // seconds
  bool loop = false;
  std::vector<BoneTrack> tracks;
  std::vector<AnimationEvent> events;  // in time order

  /// The track for the animator's own object, or nullptr.
  const BoneTrack* rootTrack() const;
};

/// Reads a clip from its JSON; nullptr with errors (at `file` and JSON pointers) when it is broken.
std::shared_ptr<AnimationClip> ParseAnimationClip(const Json& j, const std::string& file, const std::string& pointer,
                                                  LoadErrors& errors);
/// Registers the loader of clip files.
void RegisterAnimationClipLoader();
