// Two-bone IK for hands and feet, the look-at, and the IK pass calling OnAnimatorIK per layer.

#include "anim_fixture.h"
#include "platform/content/registry.h"
#include "platform/core/script.h"

namespace {

// A clip that holds every bone of the procedural humanoid in its T-pose, so each frame's IK
// starts from the animated pose rather than from last frame's result.
std::string HoldPose() {
  std::string tracks;
  for (int b = 0; b < kHumanBoneCount; ++b) {
    const std::string& path = HumanoidAvatar()->path(static_cast<HumanBodyBones>(b));
    // Not each body bone has a path in the avatar; those without one get no track.
    if (path.empty()) continue;
    // The comma goes in front of every track but the first, which keeps the joined text valid
    // JSON. A single key at time 0 is enough, since a curve holds its last value to the end of the
    // clip.
    tracks += std::string(tracks.empty() ? "" : ",") + R"({"path": ")" + path +
              R"(", "rotation": [{"time": 0, "value": [0, 0, 0]}]})";
  }
  return R"({"length": 1, "loop": true, "tracks": [)" + tracks + "]}";
}

// Layers 0 and 2 have the IK pass on and layer 1 between them does not, so a test can tell layer
// indices from a mere count of passes. Only the base layer has a clip; the others leave the pose
// to it.
std::string IKController() {
  return R"({"layers": [{"name": "Base", "ikPass": true, "states": [{"name": "Hold", "clip": )" + HoldPose() + R"(}]},
                        {"name": "NoIK", "states": [{"name": "Idle"}]},
                        {"name": "AlsoIK", "ikPass": true, "states": [{"name": "Idle"}]}]})";
}

// Holds one humanoid in its T-pose. The skeleton is built in that pose, so tests can measure bones
// before the first tick and use the results as the animated pose.
class IKTest : public AnimTest {
 protected:
  IKTest() {
    animator = MakeHumanoid();
    animator->SetController(ControllerFrom(IKController()));
  }
  Transform* Bone(HumanBodyBones b) const { return animator->GetBoneTransform(b); }
  // The sum of the two segment lengths, which is the greatest distance the end can have from the
  // upper joint. Turning the joints does not change it.
  float LimbReach(HumanBodyBones upper, HumanBodyBones middle, HumanBodyBones end) const {
    return glm::length(Bone(middle)->position() - Bone(upper)->position()) +
           glm::length(Bone(end)->position() - Bone(middle)->position());
  }
  Animator* animator = nullptr;
};

TEST_F(IKTest, HandReachesAReachableTarget) {
  const Vector3 shoulder = Bone(HumanBodyBones::RightUpperArm)->position();
  // The target is sqrt(0.25² + 0.3² + 0.2²), about 0.44, from the shoulder. That is less than the
  // full arm, so the elbow has to bend.
  const Vector3 target = shoulder + Vector3(0.25f, -0.3f, 0.2f);
  animator->SetIKPosition(AvatarIKGoal::RightHand, target);
  animator->SetIKPositionWeight(AvatarIKGoal::RightHand, 1);
  Tick();
  EXPECT_LT(glm::length(Bone(HumanBodyBones::RightHand)->position() - target), 1e-3f);
  // The solver may only turn the bones: the hand arrives while the upper arm's joint stays where
  // it was.
  EXPECT_LT(glm::length(Bone(HumanBodyBones::RightUpperArm)->position() - shoulder), 1e-5f);
  // The elbow bends back, behind the line from shoulder to hand.
  const Vector3 elbow = Bone(HumanBodyBones::RightLowerArm)->position();
  // The elbow projected onto the line from shoulder to target. Comparing z with this point, and
  // not with the shoulder, isolates the bend from the arm's own slant.
  const Vector3 alongLine = shoulder + glm::dot(elbow - shoulder, glm::normalize(target - shoulder)) * glm::normalize(target - shoulder);
  EXPECT_LT(elbow.z, alongLine.z);
}

TEST_F(IKTest, FootReachesItsTargetWithTheKneeForward) {
  const Vector3 hip = Bone(HumanBodyBones::LeftUpperLeg)->position();
  // Lifting the foot shortens the way from the hip, which forces the knee to bend and makes its
  // direction measurable.
  const Vector3 target = Bone(HumanBodyBones::LeftFoot)->position() + Vector3(0, 0.25f, 0.1f);
  animator->SetIKPosition(AvatarIKGoal::LeftFoot, target);
  animator->SetIKPositionWeight(AvatarIKGoal::LeftFoot, 1);
  Tick();
  EXPECT_LT(glm::length(Bone(HumanBodyBones::LeftFoot)->position() - target), 1e-3f);
  const Vector3 knee = Bone(HumanBodyBones::LeftLowerLeg)->position();
  // Being in front of both ends of the leg shows that the knee bends forward, wherever the line
  // between them runs.
  EXPECT_GT(knee.z, std::max(hip.z, target.z));
  // The other foot is left alone.
  EXPECT_NEAR(Bone(HumanBodyBones::RightFoot)->position().y, 0.06f, 1e-4f);
}

TEST_F(IKTest, UnreachableTargetStretchesTheLimbTowardIt) {
  const Vector3 shoulder = Bone(HumanBodyBones::LeftUpperArm)->position();
  const float reach = LimbReach(HumanBodyBones::LeftUpperArm, HumanBodyBones::LeftLowerArm, HumanBodyBones::LeftHand);
  // About 3.7 away, sqrt(4 + 1 + 9), far beyond the arm's length.
  const Vector3 target = shoulder + Vector3(-2, 1, 3);
  animator->SetIKPosition(AvatarIKGoal::LeftHand, target);
  animator->SetIKPositionWeight(AvatarIKGoal::LeftHand, 1);
  Tick();
  const Vector3 hand = Bone(HumanBodyBones::LeftHand)->position();
  EXPECT_NEAR(glm::length(hand - shoulder), reach, 1e-3f);
  // A cosine of 0.9999 allows less than one degree between the arm and the direction to the
  // target.
  EXPECT_GT(glm::dot(glm::normalize(hand - shoulder), glm::normalize(target - shoulder)), 0.9999f);
}

TEST_F(IKTest, WeightsBlendFromTheAnimatedPose) {
  // Measured once before the loop and valid for all cases, because the clip puts the T-pose back
  // each frame and results do not add up from case to case.
  const Vector3 animated = Bone(HumanBodyBones::RightHand)->position();
  const Vector3 target = animated + Vector3(-0.2f, 0, 0.3f);
  const Quaternion turned = Math::Euler(0, 0, 90);
  const struct {
    float position, rotation;
  } cases[] = {{0, 0}, {0.5f, 0}, {1, 0}, {0, 1}, {1, 0.5f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.position) + " / " + std::to_string(c.rotation));
    // Both goals are set in every case and only the weights differ, so a goal with weight 0 is
    // shown to have no effect.
    animator->SetIKPosition(AvatarIKGoal::RightHand, target);
    animator->SetIKRotation(AvatarIKGoal::RightHand, turned);
    animator->SetIKPositionWeight(AvatarIKGoal::RightHand, c.position);
    animator->SetIKRotationWeight(AvatarIKGoal::RightHand, c.rotation);
    Tick();
    const Transform* hand = Bone(HumanBodyBones::RightHand);
    // At weight 0.5 the hand must be halfway, 0.1 to the side and 0.15 forward of its animated
    // place.
    EXPECT_LT(glm::length(hand->position() - Math::Lerp(animated, target, c.position)), 1e-3f);
    // With no rotation goal the hand keeps the forearm's turn; the goal then takes its share.
    const Quaternion carried = Bone(HumanBodyBones::RightLowerArm)->rotation();
    EXPECT_NEAR(Math::Angle(hand->rotation(), Math::Slerp(carried, turned, c.rotation)), 0, 0.05f);
  }
}

struct LookCase {
  const char* name;
  float weight, body, head, clamp;
  Vector3 target;         // relative to the head
  float headToTarget;     // expected angle between the head's forward and the target, degrees
  float spineTurn;        // expected turn of the spine from its animated pose, degrees (< 0: any above 1)
};

TEST_F(IKTest, LookAtFollowsItsWeights) {
  // The target (1, 0, 1) lies 45 degrees off the head's forward, so half weight leaves 22.5. Clamp
  // 1 allows no turn and leaves all 45. The target (1, 0, -1) lies 135 degrees off; clamp 0.5
  // stops the head at 90 and again leaves 45.
  const LookCase cases[] = {
      {"full head", 1, 0, 1, 0, {1, 0, 1}, 0, 0},
      {"no weight", 0, 0, 1, 0, {1, 0, 1}, 45, 0},
      {"body joins in", 1, 1, 1, 0, {1, 0, 1}, 0, -1},
      {"half weight", 0.5f, 0, 1, 0, {1, 0, 1}, 22.5f, 0},
      {"fully clamped", 1, 0, 1, 1, {1, 0, 1}, 45, 0},
      {"clamped to 90 degrees", 1, 0, 1, 0.5f, {1, 0, -1}, 45, 0},
  };
  for (const LookCase& c : cases) {
    SCOPED_TRACE(c.name);
    Tick();  // back to the animated pose
    const Vector3 head = Bone(HumanBodyBones::Head)->position();
    // Taken from the head in its animated pose, so the target stays fixed in the world while the
    // head turns and moves.
    animator->SetLookAtPosition(head + c.target);
    animator->SetLookAtWeight(c.weight, c.body, c.head, 0, c.clamp);
    Tick();
    const Transform* h = Bone(HumanBodyBones::Head);
    // The direction is measured from where the head is now, since a turning spine carries it away
    // from the place the target was set from.
    EXPECT_NEAR(Math::Angle(h->forward(), head + c.target - h->position()), c.headToTarget, 0.5f);
    // The spine faces straight ahead in the T-pose and the root is not turned, so the angle to
    // world forward is the spine's own turn.
    const float spine = Math::Angle(Bone(HumanBodyBones::Spine)->forward(), Vec3::forward);
    if (c.spineTurn < 0) EXPECT_GT(spine, 1.0f);
    else EXPECT_NEAR(spine, c.spineTurn, 1e-3f);
    // Switches the look-at off so that the tick opening the next case gives the plain animated
    // pose.
    animator->SetLookAtWeight(0);
  }
}

// Sets its goal from inside the IK callback, the way a game script would, and notes the layer of
// each call. It looks for the animator on its own object, so it has to be added there.
class IKJournal : public Script {
 public:
  std::vector<int> layers;
  Vector3 target{0.0f};
  void OnAnimatorIK(int layer) override {
    layers.push_back(layer);
    Animator* a = GetComponent<Animator>();
    a->SetIKPosition(AvatarIKGoal::RightFoot, target);
    a->SetIKPositionWeight(AvatarIKGoal::RightFoot, 1);
  }
};

TEST_F(IKTest, IKPassCallsScriptsForEachLayerWithItOn) {
  IKJournal* journal = animator->gameObject()->AddComponent<IKJournal>();
  journal->target = Bone(HumanBodyBones::RightFoot)->position() + Vector3(0, 0.2f, 0);
  Tick(2);
  // Two frames, each calling layer 0 and then layer 2; layer 1 is passed over but keeps its index.
  EXPECT_EQ(journal->layers, (std::vector<int>{0, 2, 0, 2}));
  EXPECT_LT(glm::length(Bone(HumanBodyBones::RightFoot)->position() - journal->target), 1e-3f);
  journal->SetEnabled(false);
  Tick();
  // Still four entries: a disabled script gets no callback although the passes go on.
  EXPECT_EQ(journal->layers.size(), 4u);
}

TEST_F(IKTest, WithoutAnIKLayerNothingIsSolved) {
  // The same held pose, but without "ikPass" on the layer. The goal below has full weight, so only
  // the missing pass can keep the hand in place.
  animator->SetController(ControllerFrom(R"({"layers": [{"states": [{"name": "Hold", "clip": )" + HoldPose() + R"(}]}]})"));
  const Vector3 before = Bone(HumanBodyBones::RightHand)->position();
  animator->SetIKPosition(AvatarIKGoal::RightHand, before + Vector3(0, -0.3f, 0.3f));
  animator->SetIKPositionWeight(AvatarIKGoal::RightHand, 1);
  Tick();
  EXPECT_LT(glm::length(Bone(HumanBodyBones::RightHand)->position() - before), 1e-5f);
}

}  // namespace
