/*
 * Translates between bone values and their names through one table, by index in one direction and
 * by linear search in the other.
 */
#include "platform/anim/human_bones.h"

#include <array>

namespace {
// Entries must keep the enum's order, since a bone's value is its index here; a missing entry
// would leave the last name empty.
constexpr std::array<std::string_view, kHumanBoneCount> kNames = {
    "Hips",          "Spine",         "Chest",         "UpperChest",    "Neck",          "Head",
    "LeftShoulder",  "LeftUpperArm",  "LeftLowerArm",  "LeftHand",      "RightShoulder", "RightUpperArm",
    "RightLowerArm", "RightHand",     "LeftUpperLeg",  "LeftLowerLeg",  "LeftFoot",      "LeftToes",
    "RightUpperLeg", "RightLowerLeg", "RightFoot",     "RightToes",     "LeftEye",       "RightEye",
    "Jaw",
};
}  // namespace

std::string_view HumanBoneName(HumanBodyBones bone) {
  const int index = static_cast<int>(bone);
  // LastBone equals the count, so it gives "None" as well.
  return index >= 0 && index < kHumanBoneCount ? kNames[index] : std::string_view("None");
}

std::optional<HumanBodyBones> HumanBoneFromName(std::string_view name) {
  for (int i = 0; i < kHumanBoneCount; ++i)
    if (kNames[i] == name) return static_cast<HumanBodyBones>(i);
  return std::nullopt;
}
