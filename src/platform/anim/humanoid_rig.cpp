/*
 * Builds a humanoid as a hierarchy of game objects and makes the avatar that maps bones to paths
 * in it. Both walk the same table and take names from HumanBoneName, which keeps object names and
 * avatar paths in agreement. HumanoidRig starts the build from Awake.
 */
#include "platform/anim/humanoid_rig.h"

#include <string>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/world.h"

namespace {

struct BoneSpec {
  HumanBodyBones bone;
  int parent;      // index in the table, -1 for the rig's object
  Vector3 offset;  // local position at a height of 1.8
};

// Parents come before children; offsets are for an 1.8-unit figure and scale with the height.
const std::vector<BoneSpec>& Skeleton() {
  using B = HumanBodyBones;
  // Parents are row numbers, so inserting a row means renumbering the references to rows after it.
  // The leg offsets bring the toes to the ground: 0.95 - 0.05 - 0.42 - 0.42 - 0.06 = 0.
  static const std::vector<BoneSpec> bones = {
      {B::Hips, -1, {0, 0.95f, 0}},
      {B::Spine, 0, {0, 0.1f, 0}},
      {B::Chest, 1, {0, 0.15f, 0}},
      {B::Neck, 2, {0, 0.2f, 0}},
      {B::Head, 3, {0, 0.1f, 0}},
      {B::LeftShoulder, 2, {-0.05f, 0.15f, 0}},
      {B::LeftUpperArm, 5, {-0.12f, 0, 0}},
      {B::LeftLowerArm, 6, {-0.28f, 0, 0}},
      {B::LeftHand, 7, {-0.25f, 0, 0}},
      {B::RightShoulder, 2, {0.05f, 0.15f, 0}},
      {B::RightUpperArm, 9, {0.12f, 0, 0}},
      {B::RightLowerArm, 10, {0.28f, 0, 0}},
      {B::RightHand, 11, {0.25f, 0, 0}},
      {B::LeftUpperLeg, 0, {-0.1f, -0.05f, 0}},
      {B::LeftLowerLeg, 13, {0, -0.42f, 0}},
      {B::LeftFoot, 14, {0, -0.42f, 0}},
      {B::LeftToes, 15, {0, -0.06f, 0.12f}},
      {B::RightUpperLeg, 0, {0.1f, -0.05f, 0}},
      {B::RightLowerLeg, 17, {0, -0.42f, 0}},
      {B::RightFoot, 18, {0, -0.42f, 0}},
      {B::RightToes, 19, {0, -0.06f, 0.12f}},
  };
  return bones;
}

}  // namespace

GameObject* BuildHumanoidSkeleton(GameObject& parent, float height, const HumanoidPartMaker& makePart) {
  // A height of 0.9 gives 0.5, which puts the hips at 0.475.
  const float scale = height / 1.8f;
  const auto& specs = Skeleton();
  std::vector<GameObject*> made;
  made.reserve(specs.size());
  World& world = *World::Current();
  for (const BoneSpec& spec : specs) {
    GameObject* bone = world.CreateGameObject(std::string(HumanBoneName(spec.bone)));
    // Reads an object made earlier in this loop, which is why a parent's row has to precede its
    // children.
    GameObject* under = spec.parent < 0 ? &parent : made[static_cast<std::size_t>(spec.parent)];
    bone->SetLayer(parent.layer());
    bone->transform()->SetParent(under->transform(), false);
    bone->transform()->SetLocalPositionAndRotation(spec.offset * scale, Quat::identity);
    made.push_back(bone);
  }
  // A second pass, so that the callback runs when the whole skeleton exists.
  if (makePart) {
    for (std::size_t i = 0; i < specs.size(); ++i) {
      // The extent of a bone is the offset of its first child along the limb.
      Vector3 extent(0.0f);
      // The first child listed wins: the chest has three and takes the neck. A bone without
      // children keeps a zero extent.
      for (std::size_t c = i + 1; c < specs.size(); ++c)
        if (specs[c].parent == static_cast<int>(i)) {
          extent = specs[c].offset * scale;
          break;
        }
      makePart(*made[i], specs[i].bone, extent);
    }
  }
  return made.front();
}

std::shared_ptr<const Avatar> HumanoidAvatar() {
  // Built on the first call, then shared by all callers.
  static const std::shared_ptr<const Avatar> avatar = [] {
    auto made = std::make_shared<Avatar>();
    const auto& specs = Skeleton();
    std::vector<std::string> paths(specs.size());
    for (std::size_t i = 0; i < specs.size(); ++i) {
      const std::string name(HumanBoneName(specs[i].bone));
      // The parent's path is already filled in, so row 2 becomes "Hips/Spine/Chest".
      paths[i] = specs[i].parent < 0 ? name : paths[static_cast<std::size_t>(specs[i].parent)] + "/" + name;
      made->SetPath(specs[i].bone, paths[i]);
    }
    return made;
  }();
  return avatar;
}

void HumanoidRig::Awake() {
  // Existing bones are kept as they are, and height then has no effect.
  if (gameObject()->FindChild("Hips")) return;
  BuildHumanoidSkeleton(*gameObject(), height);
}
