/*
 * Builds an animator's pose in the working arrays position_ and rotation_, indexed like the
 * binding's bones, and writes it to the transforms only at the end. Apply fills the arrays with
 * the bound pose, then BlendLayer mixes each weighted layer over the result of the layers below,
 * handing the plain single-clip case to PlaceSingle. Root motion is gathered separately by
 * AccumulateRoot. samples_ and the sum arrays are scratch storage kept between calls to reuse
 * their memory, so one sampler cannot serve two calls at the same time.
 */
#include "platform/anim/pose_sampler.h"

#include <algorithm>

#include "platform/anim/rotation_blend.h"
#include "platform/math/conventions.h"

namespace {

glm::vec4 AsVec(const Quaternion& q) { return {q.x, q.y, q.z, q.w}; }

// The vector holds x, y, z, w while the constructor takes w first.
Quaternion FromSum(const glm::vec4& v) { return Math::Normalized(Quaternion(v.w, v.x, v.y, v.z)); }

// Adds q with weight w to a running sum, on the same hemisphere as `reference`.
void AddRotation(glm::vec4& sum, Quaternion q, const Quaternion& reference, float w) {
  // q and -q are the same rotation, but summed with opposite signs they would cancel out instead
  // of averaging.
  if (glm::dot(q, reference) < 0) q = -q;
  sum += AsVec(q) * w;
}

}  // namespace

void PoseSampler::Apply(const PoseBinding& binding, const std::vector<LayerPlayer>& layers,
                        const AnimatorParameters& params, bool rootMotion, RootMotionDelta& delta) {
  // BlendLayer reads the parameters through this pointer, so it must be set before the layer loop.
  params_ = &params;
  const std::vector<BoundBone>& bones = binding.bones();
  const std::size_t n = bones.size();
  position_.resize(n);
  rotation_.resize(n);
  for (std::size_t b = 0; b < n; ++b) {
    position_[b] = bones[b].bindPosition;
    rotation_[b] = bones[b].bindRotation;
  }

  // Layers, base first; the base layer always counts fully.
  for (std::size_t l = 0; l < layers.size(); ++l) {
    const float weight = l == 0 ? 1.0f : std::clamp(layers[l].weight, 0.0f, 1.0f);
    if (weight > 0) BlendLayer(binding, layers[l], static_cast<int>(l), weight);
  }

  // Root motion comes from the base layer only.
  delta = RootMotionDelta{};
  if (rootMotion && binding.rootBone() >= 0 && !layers.empty()) {
    // samples_ still holds whatever the last blended layer played, so the base layer is sampled
    // again.
    layers[0].Samples(params, samples_);
    glm::vec4 rotationSum(0.0f);
    float rotationWeight = 0;
    for (const ClipSample& s : samples_) AccumulateRoot(s, delta, rotationSum, rotationWeight);
    if (rotationWeight > 0) {
      // Weight without a root rotation counts as no turn: if clips worth 0.25 turn the root,
      // identity fills the other 0.75. Positions need no such filler, since a missing movement
      // adds zero.
      AddRotation(rotationSum, Quat::identity, Quat::identity, std::max(0.0f, 1 - rotationWeight));
      delta.rotation = FromSum(rotationSum);
    }
  }

  // Write the pose.
  for (std::size_t b = 0; b < n; ++b) {
    const BoundBone& bone = bones[b];
    Transform* t = bone.transform.get();
    if (!t) continue;
    // With root motion on, the caller gets this bone's movement through `delta`; writing the pose
    // as well would place the object at the clip's absolute position.
    if (rootMotion && static_cast<int>(b) == binding.rootBone()) continue;
    // Only channels that some clip of the controller animates are written, so a position set
    // elsewhere survives on a bone that has rotation tracks only.
    if (bone.animatesPosition && bone.animatesRotation) t->SetLocalPositionAndRotation(position_[b], rotation_[b]);
    else if (bone.animatesPosition) t->SetLocalPosition(position_[b]);
    else if (bone.animatesRotation) t->SetLocalRotation(rotation_[b]);
  }
}

void PoseSampler::BlendLayer(const PoseBinding& binding, const LayerPlayer& layer, int layerIndex, float weight) {
  layer.Samples(*params_, samples_);
  if (samples_.empty()) return;
  const std::size_t n = binding.bones().size();
  // Layer 0 has no pose to add to except the bound one, so it is treated as an override whatever
  // its blending setting.
  const bool additive = layerIndex > 0 && layer.layer().blending == AnimatorLayerBlending::Additive;
  // The small tolerance lets a weight that rounding left just under 1 still take the short path.
  if (!additive && samples_.size() == 1 && samples_[0].weight >= 1 - 1e-6f) return PlaceSingle(binding, layerIndex, weight);
  sumPosition_.assign(n, Vector3(0.0f));
  sumRotation_.assign(n, glm::vec4(0.0f));
  weightPosition_.assign(n, 0.0f);
  weightRotation_.assign(n, 0.0f);

  for (const ClipSample& s : samples_) {
    const std::vector<int>* trackBones = binding.TrackBones(s.clip);
    if (!trackBones) continue;
    for (std::size_t i = 0; i < s.clip->tracks.size(); ++i) {
      // trackBones runs parallel to the clip's tracks, so i indexes both.
      const int b = (*trackBones)[i];
      if (b < 0 || !binding.InMask(layerIndex, b)) continue;
      const BoneTrack& track = s.clip->tracks[i];
      const auto bi = static_cast<std::size_t>(b);
      if (!track.positions.empty()) {
        Vector3 p = track.SamplePosition(s.time);
        // An additive layer adds its motion relative to the clip's first frame.
        if (additive) p -= track.SamplePosition(0);
        sumPosition_[bi] += p * s.weight;
        weightPosition_[bi] += s.weight;
      }
      if (!track.rotations.empty()) {
        Quaternion q = track.SampleRotation(s.time);
        // The offset from the first frame is a right-hand factor, matching the order in which it
        // is multiplied onto the pose below.
        if (additive) q = Math::Inverse(track.SampleRotation(0)) * q;
        // An override is summed on the side of the pose it will be mixed with, an additive offset
        // on the side of identity.
        AddRotation(sumRotation_[bi], q, additive ? Quat::identity : rotation_[bi], s.weight);
        weightRotation_[bi] += s.weight;
      }
    }
  }

  // What a layer's clips leave unweighted keeps the pose below it (the bound pose on the base).
  for (std::size_t b = 0; b < n; ++b) {
    if (weightPosition_[b] > 0) {
      const float rest = std::max(0.0f, 1 - weightPosition_[b]);
      if (additive) {
        position_[b] += sumPosition_[b] * weight;
      } else {
        // For example, with 10 below and a clip at 20 weighing 0.6, the layer's position is 12 +
        // 10 * 0.4 = 16; a layer weight of 0.5 then gives 13.
        const Vector3 layerPosition = sumPosition_[b] + position_[b] * rest;
        position_[b] = Math::Lerp(position_[b], layerPosition, weight);
      }
    }
    if (weightRotation_[b] > 0) {
      const float rest = std::max(0.0f, 1 - weightRotation_[b]);
      if (additive) {
        glm::vec4 sum = sumRotation_[b];
        AddRotation(sum, Quat::identity, Quat::identity, rest);
        // The layer weight scales the offset by blending from identity towards it; the result is
        // normalised so that repeated products do not drift from unit length.
        rotation_[b] = Math::Normalized(rotation_[b] * BlendRotation(Quat::identity, FromSum(sum), weight));
      } else {
        glm::vec4 sum = sumRotation_[b];
        AddRotation(sum, rotation_[b], rotation_[b], rest);
        rotation_[b] = BlendRotation(rotation_[b], FromSum(sum), weight);
      }
    }
  }
}

void PoseSampler::PlaceSingle(const PoseBinding& binding, int layerIndex, float weight) {
  // One clip at full weight in the layer (the usual case): no sums, each bone takes its sample.
  const ClipSample& s = samples_[0];
  const std::vector<int>* trackBones = binding.TrackBones(s.clip);
  if (!trackBones) return;
  for (std::size_t i = 0; i < s.clip->tracks.size(); ++i) {
    const int b = (*trackBones)[i];
    if (b < 0 || !binding.InMask(layerIndex, b)) continue;
    const BoneTrack& track = s.clip->tracks[i];
    const auto bi = static_cast<std::size_t>(b);
    if (!track.positions.empty()) position_[bi] = Math::Lerp(position_[bi], track.SamplePosition(s.time), weight);
    if (!track.rotations.empty()) {
      const Quaternion q = track.SampleRotation(s.time);
      // At full weight the pose below has no influence, so the blend is skipped.
      rotation_[bi] = weight >= 1 ? q : BlendRotation(rotation_[bi], q, weight);
    }
  }
}

void PoseSampler::AccumulateRoot(const ClipSample& s, RootMotionDelta& delta, glm::vec4& rotationSum,
                                 float& rotationWeight) {
  const BoneTrack* root = s.clip->rootTrack();
  if (!root) return;
  const float end = s.clip->length;
  if (!root->positions.empty()) {
    Vector3 d = root->SamplePosition(s.time) - root->SamplePosition(s.previousTime);
    // When a loop wraps, the plain difference jumps backwards, and each completed pass adds the
    // clip's whole travel. For a clip moving evenly from 0 to 2 over one second, going from 0.9 s
    // to 0.1 s gives 0.2 - 1.8 + 2 = 0.4.
    if (s.wraps > 0) d += static_cast<float>(s.wraps) * (root->SamplePosition(end) - root->SamplePosition(0));
    delta.position += d * s.weight;
  }
  if (!root->rotations.empty()) {
    // The turn is measured from the previous orientation, not as an absolute rotation.
    Quaternion d = Math::Inverse(root->SampleRotation(s.previousTime)) * root->SampleRotation(s.time);
    if (s.wraps > 0)
      d = Math::Inverse(root->SampleRotation(s.previousTime)) * root->SampleRotation(end) *
          Math::Inverse(root->SampleRotation(0)) * root->SampleRotation(s.time);
    AddRotation(rotationSum, d, Quat::identity, s.weight);
    rotationWeight += s.weight;
  }
}
