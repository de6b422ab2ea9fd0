#pragma once
// The game's procedural humanoid: a skeleton of 21 bones named like HumanBodyBones (Hips, Spine,
// Chest, Neck, Head, shoulders, arms and hands, legs, feet and toes), standing in a T-pose facing
// +z with the feet on the parent's origin, plus the avatar that maps it. Models are rigid parts
// parented to its bones.

#include <functional>
#include <memory>

#include "platform/anim/avatar.h"
#include "platform/content/registry.h"
#include "platform/core/component.h"

class GameObject;

/// Called for each bone made: the bone's object, which bone it is, and the local offset to the
/// next bone down the chain (zero at a hand, the head and the toes), for attaching a visible part.
using HumanoidPartMaker = std::function<void(GameObject& bone, HumanBodyBones which, const Vector3& extent)>;

/// Builds the skeleton under `parent` (an object in a running scene), `height` units tall
/// (1.8 by default); returns the Hips object.
GameObject* BuildHumanoidSkeleton(GameObject& parent, float height = 1.8f, const HumanoidPartMaker& makePart = {});
/// The avatar of that skeleton (bone paths from the parent), shared.
std::shared_ptr<const Avatar> HumanoidAvatar();
/// Number of bones BuildHumanoidSkeleton makes.
inline constexpr int kHumanoidSkeletonBones = 21;

/// Builds the skeleton below its object on Awake when the object has no "Hips" child yet, so a
/// scene or prefab can place a humanoid without listing its bones.
class HumanoidRig : public Behaviour {
 public:
  float height = 1.8f;
  void Awake() override;
  static void Describe(Fields<HumanoidRig>& f) { f.Field("height", &HumanoidRig::height).Min(0.1).Unit("units"); }
};
