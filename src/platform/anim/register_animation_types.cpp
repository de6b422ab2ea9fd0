/*
 * Makes the animation assets, enums and components known to the content system and the type
 * registry, in one call that takes no input.
 */
#include "platform/anim/register_animation_types.h"

#include <string>

#include "platform/anim/animation_clip.h"
#include "platform/anim/animation_curve.h"
#include "platform/anim/animator_controller.h"
#include "platform/anim/animator.h"
#include "platform/anim/avatar.h"
#include "platform/anim/humanoid_rig.h"
#include "platform/content/content_kinds.h"
#include "platform/content/registry.h"

// Each of the four asset types appears in three places here: its loader, its file suffix and the
// reserved suffix list. A new asset type has to be added to all of them to be treated like the
// others.
void RegisterAnimationTypes() {
  RegisterAnimationCurveLoader();
  RegisterAnimationClipLoader();
  RegisterAvatarLoader();
  RegisterAnimatorControllerLoader();
  // Controllers and clips are also looked up by name under resources/, so these kinds hold anywhere.
  ContentKinds::AddAsset<AnimationCurve>("", ".curve.json");
  ContentKinds::AddAsset<AnimationClip>("", ".clip.json");
  ContentKinds::AddAsset<Avatar>("", ".avatar.json");
  ContentKinds::AddAsset<AnimatorController>("", ".controller.json");
  ContentKinds::Reserve("anim", {".avatar.json", ".clip.json", ".controller.json", ".curve.json"});

  Registry& r = Registry::Global();
  std::vector<std::pair<std::string, HumanBodyBones>> bones;
  // The cast relies on the bone values running without gaps from 0 to kHumanBoneCount - 1. Taking
  // the names from HumanBoneName keeps the registered enum in step with that function.
  for (int b = 0; b < kHumanBoneCount; ++b) {
    const auto bone = static_cast<HumanBodyBones>(b);
    bones.emplace_back(std::string(HumanBoneName(bone)), bone);
  }
  r.Enum<HumanBodyBones>("HumanBodyBones", std::move(bones));
  r.Enum<AvatarIKGoal>("AvatarIKGoal", {{"LeftFoot", AvatarIKGoal::LeftFoot},
                                        {"RightFoot", AvatarIKGoal::RightFoot},
                                        {"LeftHand", AvatarIKGoal::LeftHand},
                                        {"RightHand", AvatarIKGoal::RightHand}});
  r.Component<Animator>("Animator");
  r.Component<HumanoidRig>("HumanoidRig");
}
