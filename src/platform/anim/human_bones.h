#pragma once
// The humanoid bones an avatar maps to a model's transforms, and the four IK goals.

#include <optional>
#include <string_view>

enum class HumanBodyBones {
  Hips,
  Spine,
  Chest,
  UpperChest,
  Neck,
  Head,
  LeftShoulder,
  LeftUpperArm,
  LeftLowerArm,
  LeftHand,
  RightShoulder,
  RightUpperArm,
  RightLowerArm,
  RightHand,
  LeftUpperLeg,
  LeftLowerLeg,
  LeftFoot,
  LeftToes,
  RightUpperLeg,
  RightLowerLeg,
  RightFoot,
  RightToes,
  LeftEye,
  RightEye,
  Jaw,
  LastBone,  // the count, not a bone
};

inline constexpr int kHumanBoneCount = static_cast<int>(HumanBodyBones::LastBone);

/// The bone's name ("LeftUpperArm"), also the transform name the procedural humanoid uses.
std::string_view HumanBoneName(HumanBodyBones bone);
/// The bone with that name, or nullopt.
std::optional<HumanBodyBones> HumanBoneFromName(std::string_view name);

/// The end of a limb that two-bone IK places.
enum class AvatarIKGoal { LeftFoot, RightFoot, LeftHand, RightHand };
inline constexpr int kIKGoalCount = 4;
