#pragma once
// Samples what every layer of an animator plays, blends the layers (override or additive, by
// weight and bone mask) and writes the result into the bound transforms. Bones that some clip of
// the controller animates but none of the playing states does go back to their bound pose.

#include <vector>

#include "platform/anim/layer_player.h"
#include "platform/anim/pose_binding.h"

/// The motion of the animator's own object over the last step, in its own (local) frame.
struct RootMotionDelta {
  Vector3 position{0.0f};
  Quaternion rotation{1, 0, 0, 0};
};

class PoseSampler {
 public:
  /// Writes the blended pose. With `rootMotion` the root track (path "") is not written; its
  /// movement over the last step comes back in `delta` instead.
  void Apply(const PoseBinding& binding, const std::vector<LayerPlayer>& layers, const AnimatorParameters& params,
             bool rootMotion, RootMotionDelta& delta);

 private:
  void BlendLayer(const PoseBinding& binding, const LayerPlayer& layer, int layerIndex, float weight);
  void PlaceSingle(const PoseBinding& binding, int layerIndex, float weight);
  void AccumulateRoot(const ClipSample& sample, RootMotionDelta& delta, glm::vec4& rotationSum, float& rotationWeight);

  std::vector<Vector3> position_;
  std::vector<Quaternion> rotation_;
  std::vector<Vector3> sumPosition_;
  std::vector<glm::vec4> sumRotation_;
  std::vector<float> weightPosition_, weightRotation_;
  std::vector<ClipSample> samples_;
  const AnimatorParameters* params_ = nullptr;
};
