// The procedural humanoid, its avatar, bone lookup, and the sample assets under content/anim/.

#include <filesystem>

#include "anim_fixture.h"
#include "platform/content/content_folder.h"
#include "platform/content/instantiate.h"

namespace {

// Tests the humanoid skeleton built in code together with the avatar that maps body bones to
// transform paths. Most tests build a skeleton under an object, put an animator on it and ask for
// bones by their enum value, checking positions, paths or a null result. Two tests read the sample
// avatar and controller from the content folder; they set the global content root first and clear
// it at their end.
class HumanoidTest : public AnimTest {};

// Counts all descendants by recursion, without the transform itself: a chain of a root, hips and a
// spine gives 2.
int CountBelow(const Transform& t) {
  int n = 0;
  for (std::size_t i = 0; i < t.childCount(); ++i) n += 1 + CountBelow(*t.GetChild(i));
  return n;
}

TEST_F(HumanoidTest, SkeletonHasTheHumanoidBonesStandingOnTheGround) {
  GameObject* root = Make("Robot");
  // Away from the origin, so the positions below also show that the skeleton follows its root: the
  // left hand is compared with x = 5, not 0.
  root->transform()->SetPosition({5, 0, 0});
  int parts = 0;
  GameObject* hips = BuildHumanoidSkeleton(*root, 1.8f, [&](GameObject&, HumanBodyBones, const Vector3&) { ++parts; });
  EXPECT_EQ(hips->name(), "Hips");
  EXPECT_EQ(CountBelow(*root->transform()), kHumanoidSkeletonBones);
  EXPECT_EQ(parts, kHumanoidSkeletonBones);
  Animator* a = root->AddComponent<Animator>();  // no avatar: bones by their standard names
  EXPECT_NEAR(a->GetBoneTransform(HumanBodyBones::LeftToes)->position().y, 0, 1e-5f);
  EXPECT_GT(a->GetBoneTransform(HumanBodyBones::Head)->position().y, 1.4f);
  EXPECT_LT(a->GetBoneTransform(HumanBodyBones::LeftHand)->position().x, 5);  // left is -x
  // The built skeleton has no such bone, and asking for it gives null, so callers have to check
  // the result.
  EXPECT_EQ(a->GetBoneTransform(HumanBodyBones::UpperChest), nullptr);
}

TEST_F(HumanoidTest, AvatarFileInContentMatchesTheBuiltInOne) {
  Content::SetRoot(TRANSFORMER_SOURCE_CONTENT);
  LoadErrors errors;
  auto file = Assets::Load<Avatar>("anim/humanoid.avatar.json", errors);
  ASSERT_TRUE(file) << errors.ToString();
  // Goes through every bone index, so a bone that only one of the two avatars maps also fails the
  // comparison.
  for (int b = 0; b < kHumanBoneCount; ++b)
    EXPECT_EQ(file->path(static_cast<HumanBodyBones>(b)), HumanoidAvatar()->path(static_cast<HumanBodyBones>(b)))
        << HumanBoneName(static_cast<HumanBodyBones>(b));
  Content::SetRoot({});
}

TEST_F(HumanoidTest, SampleControllerLoadsAndAnimatesTheHumanoid) {
  Content::SetRoot(TRANSFORMER_SOURCE_CONTENT);
  LoadErrors errors;
  auto controller = Assets::Load<AnimatorController>("anim/humanoid.controller.json", errors);
  ASSERT_TRUE(controller) << errors.ToString();
  Animator* a = MakeHumanoid();
  a->SetController(controller);
  Tick();
  // The idle pose lowers the arms from the T-pose.
  EXPECT_LT(a->GetBoneTransform(HumanBodyBones::LeftHand)->position().y, 1.0f);
  EXPECT_LT(a->GetBoneTransform(HumanBodyBones::RightHand)->position().y, 1.0f);
  a->SetFloat("forward", 1);
  a->SetBool("aim", true);
  // The weight comes from here and not from the parameters: "aim" drives the state machine, while
  // the layer's share in the pose is set separately.
  a->SetLayerWeight(1, 1);
  // 20 frames of 0.02 s give the layer 0.4 s to finish its move to Aiming.
  Tick(20);
  EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(1).IsName("Aiming"));
  Content::SetRoot({});
}

TEST_F(HumanoidTest, AvatarOfAModelOneLevelDownStillFindsTheBones) {
  // The shooter copies its model's avatar to the animator on the character's own object.
  GameObject* character = Make("Character");
  GameObject* model = Make("Model(Clone)", character);
  BuildHumanoidSkeleton(*model);
  Animator* a = character->AddComponent<Animator>();
  a->SetAvatar(HumanoidAvatar());
  Transform* shoulder = a->GetBoneTransform(HumanBodyBones::RightShoulder);
  ASSERT_TRUE(shoulder);
  // The full path proves that the bone was found below the model, although the animator sits one
  // level higher, on the character.
  EXPECT_EQ(shoulder->gameObject()->path(), "/Character/Model(Clone)/Hips/Spine/Chest/RightShoulder");
}

TEST_F(HumanoidTest, RigComponentBuildsOnceAndCopiesKeepOneSkeleton) {
  GameObject* robot = Make("Robot");
  // The skeleton is there as soon as the component is added, without a tick.
  robot->AddComponent<HumanoidRig>();
  EXPECT_EQ(CountBelow(*robot->transform()), kHumanoidSkeletonBones);
  // The copy takes over bones that already exist as well as the component that builds them. If the
  // component built again, the count below would be too high.
  GameObject* copy = Instantiate(robot);
  ASSERT_TRUE(copy);
  EXPECT_EQ(CountBelow(*copy->transform()), kHumanoidSkeletonBones);
}

TEST_F(HumanoidTest, DestroyedBoneIsNoLongerReturned) {
  Animator* a = MakeHumanoid();
  // This first lookup matters: it makes sure the bone was found and handed out once before it is
  // destroyed.
  Transform* hand = a->GetBoneTransform(HumanBodyBones::LeftHand);
  ASSERT_TRUE(hand);
  Destroy(hand->gameObject());
  // Gives the destruction a frame to take effect before the bone is asked for again.
  Tick();
  EXPECT_EQ(a->GetBoneTransform(HumanBodyBones::LeftHand), nullptr);
}

}  // namespace
