// Transform: the axis conventions, local and world poses under rotated and scaled parents,
// re-parenting with and without keeping the world pose, LookAt, and the pose version.
// Expected values are worked out by hand from the conventions (yaw 90 turns forward to +x,
// positive pitch tilts forward down), not from the code under test.

#include <gtest/gtest.h>

#include <vector>

#include "platform/core/engine_fixture.h"
#include "platform/core/log.h"
#include "platform/math/conventions.h"
#include "platform/math/math_expect.h"

namespace {

// Places objects at known local poses, then compares world axes, positions and scales with values
// small enough to check on paper, within this tolerance. MakeAt builds every object from local
// values, so a child's world pose comes from its parent chain. Parents are mostly turned by a yaw
// of 90 and scaled by 2, which makes a missing rotation, a missing scale or a wrong order of the
// two visible in the numbers. Later tests cover refused calls, version counters and hierarchy
// queries.
constexpr float kTolerance = 1e-4f;

class TransformTest : public EngineTest {
 protected:
  // The object is created under its parent before the pose is set, so position, euler and scale
  // are local to that parent. With no parent they are world values as well.
  Transform* MakeAt(const char* name, Vector3 position, Vector3 euler = Vec3::zero, Vector3 scale = Vec3::one,
                    Transform* parent = nullptr) {
    Transform* t = Make(name, parent ? parent->gameObject() : nullptr)->transform();
    t->SetLocalPosition(position);
    t->SetLocalEulerAngles(euler);
    t->SetLocalScale(scale);
    return t;
  }
};

struct AxesCase {
  const char* what;
  // Degrees, with pitch in x and yaw in y.
  Vector3 euler;
  Vector3 forward, right, up;
};

class AxesTest : public TransformTest, public ::testing::WithParamInterface<AxesCase> {};

TEST_P(AxesTest, ForwardRightAndUpFollowTheConventions) {
  const AxesCase& c = GetParam();
  Transform* t = MakeAt("T", Vec3::zero, c.euler);
  ExpectVectorNear(t->forward(), c.forward, kTolerance);
  ExpectVectorNear(t->right(), c.right, kTolerance);
  ExpectVectorNear(t->up(), c.up, kTolerance);
}

// The sine and cosine of 45 degrees.
constexpr float kHalf = 0.70710678f;
// In the combined case, pitch 45 first turns forward from (0, 0, 1) to (0, -0.707, 0.707); yaw 90
// then carries the z part over to +x, giving (0.707, -0.707, 0). Applied the other way round, the
// two turns would give a different forward.
INSTANTIATE_TEST_SUITE_P(
    Rotations, AxesTest,
    ::testing::Values(AxesCase{"none", {0, 0, 0}, {0, 0, 1}, {1, 0, 0}, {0, 1, 0}},
                      AxesCase{"yaw90", {0, 90, 0}, {1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
                      AxesCase{"yawMinus90", {0, -90, 0}, {-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
                      AxesCase{"yaw180", {0, 180, 0}, {0, 0, -1}, {-1, 0, 0}, {0, 1, 0}},
                      AxesCase{"pitch90", {90, 0, 0}, {0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
                      AxesCase{"pitch45ThenYaw90", {45, 90, 0}, {kHalf, -kHalf, 0}, {0, 0, -1}, {kHalf, kHalf, 0}}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(TransformTest, ChildPoseComposesWithARotatedScaledParent) {
  Transform* parent = MakeAt("Parent", {1, 2, 3}, {0, 90, 0}, {2, 2, 2});
  Transform* child = MakeAt("Child", {1, 0, 0}, {0, 90, 0}, {1, 3, 1}, parent);
  Transform* grandchild = MakeAt("Grandchild", {0, 0, 1}, Vec3::zero, Vec3::one, child);

  // The parent's +x (scaled by 2) points along world -z.
  ExpectVectorNear(child->position(), {1, 2, 1}, kTolerance);
  // Two yaws of 90 add up to 180.
  ExpectVectorNear(child->forward(), {0, 0, -1}, kTolerance);
  // Scales multiply per axis: 2 * 1, 2 * 3, 2 * 1.
  ExpectVectorNear(child->lossyScale(), {2, 6, 2}, kTolerance);
  // The grandchild sits one unit along the child's forward, scaled by 2 on the way.
  ExpectVectorNear(grandchild->position(), {1, 2, -1}, kTolerance);
  // A point takes scale, rotation and position: (0, 0, 1) becomes (0, 0, 2), then (2, 0, 0), then
  // (3, 2, 3). A direction takes the rotation only, a vector scale and rotation but no position.
  ExpectVectorNear(parent->TransformPoint({0, 0, 1}), {3, 2, 3}, kTolerance);
  ExpectVectorNear(parent->TransformDirection({0, 0, 1}), {1, 0, 0}, kTolerance);
  ExpectVectorNear(parent->TransformVector({0, 0, 1}), {2, 0, 0}, kTolerance);
}

TEST_F(TransformTest, WorldSettersRoundTripThroughARotatedScaledParent) {
  Transform* parent = MakeAt("Parent", {1, 2, 3}, {0, 90, 0}, {2, 2, 2});
  Transform* child = MakeAt("Child", Vec3::zero, Vec3::zero, Vec3::one, parent);

  // The offset from the parent is (4, 3, 2). Undoing the yaw gives (-2, 3, 4), and dividing by the
  // scale of 2 gives the local position below.
  child->SetPosition({5, 5, 5});
  ExpectVectorNear(child->localPosition(), {-1, 1.5f, 2}, kTolerance);
  ExpectVectorNear(child->position(), {5, 5, 5}, kTolerance);

  // To face world +z under a parent yawed by 90, the child needs a local yaw of -90, which points
  // its local forward along -x.
  child->SetRotation(Quat::identity);
  ExpectVectorNear(child->localRotation() * Vec3::forward, {-1, 0, 0}, kTolerance);
  ExpectVectorNear(child->forward(), Vec3::forward, kTolerance);

  child->SetEulerAngles({0, 30, 0});
  // Read back in world space; the local yaw is -60 here.
  EXPECT_NEAR(child->eulerAngles().y, 30.0f, 1e-3f);

  // Each inverse has to undo its forward call. The points are not unit length, so a direction
  // conversion that normalized its input would fail too.
  for (const Vector3& p : std::vector<Vector3>{{0, 0, 0}, {1, -2, 3}, {-7, 0.5f, 4}}) {
    ExpectVectorNear(child->InverseTransformPoint(child->TransformPoint(p)), p, kTolerance);
    ExpectVectorNear(child->InverseTransformDirection(child->TransformDirection(p)), p, kTolerance);
    ExpectVectorNear(child->InverseTransformVector(child->TransformVector(p)), p, kTolerance);
  }
}

struct ReparentCase {
  bool worldPositionStays;
  Vector3 localPosition, worldPosition, worldForward, localScale;
};
// GoogleTest finds this by argument lookup and prints it for a failing case instead of the raw
// bytes.
void PrintTo(const ReparentCase& c, std::ostream* os) { *os << "worldPositionStays " << c.worldPositionStays; }

class ReparentTest : public TransformTest, public ::testing::WithParamInterface<ReparentCase> {};

TEST_P(ReparentTest, SetParentKeepsTheWorldOrTheLocalPose) {
  const ReparentCase& c = GetParam();
  Transform* parent = MakeAt("Parent", {1, 0, 0}, {0, 90, 0}, {2, 2, 2});
  Transform* object = MakeAt("Object", {5, 0, 0});

  object->SetParent(parent, c.worldPositionStays);
  EXPECT_EQ(object->parent(), parent);
  ExpectVectorNear(object->localPosition(), c.localPosition, kTolerance);
  ExpectVectorNear(object->position(), c.worldPosition, kTolerance);
  ExpectVectorNear(object->forward(), c.worldForward, kTolerance);
  ExpectVectorNear(object->localScale(), c.localScale, kTolerance);

  // Back to the scene root keeping the world pose.
  const Vector3 world = object->position();
  // Leaving the parent keeps whichever world pose the first move produced, so both cases end with
  // the same forward they had under it.
  object->SetParent(nullptr, true);
  EXPECT_EQ(object->parent(), nullptr);
  ExpectVectorNear(object->position(), world, kTolerance);
  ExpectVectorNear(object->forward(), c.worldForward, kTolerance);
}

// Keeping the world pose: the offset (4, 0, 0) becomes (0, 0, 4) without the parent's yaw and (0,
// 0, 2) without its scale, and local scale 0.5 offsets the parent's 2. Keeping the local pose: (5,
// 0, 0) is scaled to 10 and turned onto -z, which puts the object at (1, 0, -10) facing the
// parent's forward.
INSTANTIATE_TEST_SUITE_P(Modes, ReparentTest,
                         ::testing::Values(ReparentCase{true, {0, 0, 2}, {5, 0, 0}, {0, 0, 1}, {0.5f, 0.5f, 0.5f}},
                                           ReparentCase{false, {5, 0, 0}, {1, 0, -10}, {1, 0, 0}, {1, 1, 1}}));

TEST_F(TransformTest, SetParentUnderItsOwnDescendantIsRefused) {
  Transform* root = MakeAt("Root", {1, 0, 0});
  Transform* child = MakeAt("Child", {0, 1, 0}, Vec3::zero, Vec3::one, root);
  LogCapture log;
  // Accepting this would close a loop of parents. The call logs an error and leaves both links and
  // the child's world position as they were.
  root->SetParent(child);
  EXPECT_TRUE(log.ContainsError("descendant"));
  EXPECT_EQ(root->parent(), nullptr);
  EXPECT_EQ(child->parent(), root);
  ExpectVectorNear(child->position(), {1, 1, 0}, kTolerance);
}

TEST_F(TransformTest, LookAtTurnsForwardTowardTheTarget) {
  Transform* eye = MakeAt("Eye", {0, 0, 0});
  eye->LookAt({10, 0, 0});
  ExpectVectorNear(eye->forward(), {1, 0, 0}, kTolerance);
  ExpectVectorNear(eye->up(), {0, 1, 0}, kTolerance);

  // The direction (0, -5, 5) normalizes to (0, -0.707, 0.707).
  eye->LookAt({0, -5, 5});
  ExpectVectorNear(eye->forward(), {0, -kHalf, kHalf}, kTolerance);
  EXPECT_GT(eye->up().y, 0.0f) << "the top stays up when looking down";

  Transform* target = MakeAt("Target", {0, 0, -3});
  eye->LookAt(*target);
  ExpectVectorNear(eye->forward(), {0, 0, -1}, kTolerance);

  eye->LookAt(eye->position());  // nowhere to look: keeps its rotation
  ExpectVectorNear(eye->forward(), {0, 0, -1}, kTolerance);
}

TEST_F(TransformTest, LookAtWorksInWorldSpaceUnderARotatedParent) {
  Transform* parent = MakeAt("Parent", {0, 0, 0}, {0, 90, 0});
  Transform* eye = MakeAt("Eye", Vec3::zero, Vec3::zero, Vec3::one, parent);
  // The target is a world point, so the local rotation has to cancel the parent's yaw of 90.
  eye->LookAt({0, 0, 10});
  ExpectVectorNear(eye->forward(), {0, 0, 1}, kTolerance);
  ExpectVectorNear(eye->localRotation() * Vec3::forward, {-1, 0, 0}, kTolerance);
}

TEST_F(TransformTest, RotateAroundAndTranslateMoveInTheRightSpace) {
  Transform* t = MakeAt("T", {1, 0, 0});
  // The turn applies to position and orientation alike: (1, 0, 0) swings to (0, 0, -1) and forward
  // goes from +z to +x.
  t->RotateAround(Vec3::zero, Vec3::up, 90);
  ExpectVectorNear(t->position(), {0, 0, -1}, kTolerance);
  ExpectVectorNear(t->forward(), {1, 0, 0}, kTolerance);

  t->Translate({0, 0, 2});  // along its own forward
  ExpectVectorNear(t->position(), {2, 0, -1}, kTolerance);
  // In world space the same offset moves along z, from -1 to 1, whatever the object faces.
  t->Translate({0, 0, 2}, Space::World);
  ExpectVectorNear(t->position(), {2, 0, 1}, kTolerance);

  // Adds to the yaw of 90 already there, making 180.
  t->Rotate({0, 90, 0});
  ExpectVectorNear(t->forward(), {0, 0, -1}, kTolerance);
}

TEST_F(TransformTest, MovingAParentMovesTheCachedWorldPoseAndVersionOfEverythingBelow) {
  Transform* parent = MakeAt("Parent", {0, 0, 0});
  Transform* child = MakeAt("Child", {0, 0, 1}, Vec3::zero, Vec3::one, parent);
  Transform* grandchild = MakeAt("Grandchild", {0, 0, 1}, Vec3::zero, Vec3::one, child);
  Transform* sibling = MakeAt("Sibling", {3, 0, 0});
  ExpectVectorNear(grandchild->position(), {0, 0, 2}, kTolerance);  // cached now

  // Only growth is checked against these baselines, not by how much a version rises.
  const auto childVersion = child->version();
  const auto grandchildVersion = grandchild->version();
  const auto parentVersion = parent->version();
  const auto siblingVersion = sibling->version();
  (void)grandchild->position();
  EXPECT_EQ(grandchild->version(), grandchildVersion) << "reading changes nothing";

  // Neither the child nor the grandchild is touched directly, yet both versions must rise and the
  // cached position must not be served again.
  parent->SetLocalPosition({10, 0, 0});
  EXPECT_GT(child->version(), childVersion);
  EXPECT_GT(grandchild->version(), grandchildVersion);
  ExpectVectorNear(grandchild->position(), {10, 0, 2}, kTolerance);

  const auto afterMove = grandchild->version();
  // The grandchild's offset of (0, 0, 2) swings to (2, 0, 0) around the parent at (10, 0, 0).
  parent->SetLocalEulerAngles({0, 90, 0});
  EXPECT_GT(grandchild->version(), afterMove);
  ExpectVectorNear(grandchild->position(), {12, 0, 0}, kTolerance);
  ExpectVectorNear(grandchild->forward(), {1, 0, 0}, kTolerance);

  // Taken afresh because the parent has moved twice since the first baseline.
  const auto parentBefore = parent->version();
  grandchild->SetLocalPosition({0, 1, 0});
  EXPECT_EQ(parent->version(), parentBefore) << "a child moving leaves its parent alone";
  EXPECT_GT(parent->version(), parentVersion);
  EXPECT_EQ(sibling->version(), siblingVersion);
}

TEST_F(TransformTest, HierarchyQueries) {
  Transform* robot = MakeAt("Robot", Vec3::zero);
  Transform* model = MakeAt("Model", Vec3::zero, Vec3::zero, Vec3::one, robot);
  Transform* arm = MakeAt("Arm", Vec3::zero, Vec3::zero, Vec3::one, model);
  Transform* hand = MakeAt("Hand", Vec3::zero, Vec3::zero, Vec3::one, arm);
  Transform* head = MakeAt("Head", Vec3::zero, Vec3::zero, Vec3::one, model);

  EXPECT_EQ(robot->Find("Model/Arm/Hand"), hand);
  EXPECT_EQ(robot->Find("Model/Leg"), nullptr);
  EXPECT_EQ(robot->Find("Hand"), nullptr) << "paths are relative, one level at a time";
  EXPECT_EQ(hand->root(), robot);
  EXPECT_TRUE(hand->IsChildOf(*model));
  EXPECT_FALSE(head->IsChildOf(*arm));
  EXPECT_EQ(model->childCount(), 2u);
  EXPECT_EQ(model->GetChild(1), head);
  {
    // The block ends the capture once the out-of-range call is checked; with two children, index 2
    // is the first invalid one.
    LogCapture log;
    EXPECT_EQ(model->GetChild(2), nullptr);
    EXPECT_TRUE(log.ContainsError("out of range"));
  }
  // Moving Head to the front pushes Arm from index 0 to 1.
  head->SetSiblingIndex(0);
  EXPECT_EQ(model->GetChild(0), head);
  EXPECT_EQ(arm->GetSiblingIndex(), 1u);
  EXPECT_EQ(hand->gameObject()->path(), "/Robot/Model/Arm/Hand");
}

}  // namespace
