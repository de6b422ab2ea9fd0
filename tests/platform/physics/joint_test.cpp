// ConfigurableJoint: anchored to the world where it stands, per-axis motion (locked, limited,
// free), and a trailer attached to and detached from a towing body at run time.

#include <gtest/gtest.h>

#include <cmath>

#include "physics_fixture.h"
#include "platform/physics/configurable_joint.h"

namespace {

// Checks what a ConfigurableJoint holds, what it lets move and what it is tied to. Hung builds a
// box with a body and a joint that has no connected body, which ties it to the world where it
// stands; LockAll then closes all its axes. From there a test opens one axis, or sets, clears and
// restores the connected body, and reads the result from the positions after some 0.02 s steps. A
// change to the joint is followed by a tick before its effect is checked.
class JointTest : public PhysicsTest {
 protected:
  // Returns the joint instead of the body; tests reach the body through GetComponent and set the
  // motions before the first tick.
  ConfigurableJoint* Hung(const std::string& name, const Vector3& position) {
    Rigidbody* body = Box(name, position, {1, 1, 1})->gameObject()->AddComponent<Rigidbody>();
    return body->gameObject()->AddComponent<ConfigurableJoint>();
  }
  static void LockAll(ConfigurableJoint& joint) {
    // The six setters have the same signature, so they can stand in one list of member pointers
    // and be called in turn.
    for (auto set : {&ConfigurableJoint::SetXMotion, &ConfigurableJoint::SetYMotion, &ConfigurableJoint::SetZMotion,
                     &ConfigurableJoint::SetAngularXMotion, &ConfigurableJoint::SetAngularYMotion,
                     &ConfigurableJoint::SetAngularZMotion})
      (joint.*set)(ConfigurableJointMotion::Locked);
  }
};

TEST_F(JointTest, EachAxisMovesAsItsMotionSays) {
  struct Case {
    const char* name;
    ConfigurableJointMotion y;
    float limit;
    float expectedDrop;  // after 1.5 s under gravity
  };
  const Case cases[] = {
      {"locked: it hangs where it was", ConfigurableJointMotion::Locked, 0, 0},
      {"limited: it drops to the limit", ConfigurableJointMotion::Limited, 0.5f, 0.5f},
      {"free: it falls", ConfigurableJointMotion::Free, 0, 0.5f * 9.81f * 1.5f * 1.5f},
  };
  float x = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ConfigurableJoint* joint = Hung(c.name, {x, 50, 0});
    LockAll(*joint);
    joint->SetYMotion(c.y);
    joint->SetLinearLimit({c.limit});
    Tick(75);
    const Vector3 position = joint->transform()->position();
    // The tolerance grows with the drop, since stepped motion does not land exactly on the
    // formula: the free fall of about 11.04 is allowed 0.23, the locked box only 0.01.
    EXPECT_NEAR(50 - position.y, c.expectedDrop, 0.01f + c.expectedDrop * 0.02f);
    EXPECT_NEAR(position.x, x, 1e-3f) << "x stays locked";
    EXPECT_TRUE(joint->isConnected());
    // Earlier boxes stay in the scene, so each case gets its own place, 5 apart.
    x += 5;
  }
}

TEST_F(JointTest, ATrailerFollowsItsTruckWhileAttachedAndStaysWhenDetached) {
  Rigidbody* truck = Box("Truck", {0, 20, 0}, {2, 1, 3})->gameObject()->AddComponent<Rigidbody>();
  truck->SetUseGravity(false);
  truck->SetMass(5000);  // the light trailer hardly slows it
  ConfigurableJoint* hitch = Hung("Trailer", {0, 20, -4});
  hitch->GetComponent<Rigidbody>()->SetUseGravity(false);
  LockAll(*hitch);
  hitch->SetConnectedBody(truck);
  Tick();
  ASSERT_TRUE(hitch->isConnected());

  // Only the truck is given a velocity; whatever the trailer does comes through the joint.
  truck->SetVelocity({0, 0, 3});
  Tick(50);
  const Vector3 trailer = hitch->transform()->position();
  EXPECT_NEAR(trailer.z - truck->transform()->position().z, -4.0f, 0.05f) << "towed at its distance";
  // In 1 s at about 3 m/s the trailer goes from z = -4 to about -1.
  EXPECT_GT(trailer.z, -1.5f) << "it came along";

  // Detached: the joint holds it to the world where it stands; the truck drives on alone.
  hitch->SetConnectedBody(nullptr);
  truck->SetVelocity({0, 0, 3});
  Tick(50);
  EXPECT_NEAR(glm::length(hitch->transform()->position() - trailer), 0.0f, 0.1f);
  // The distance was 4 and the truck alone drives about 3 further, so it is now near 7.
  EXPECT_GT(truck->transform()->position().z - hitch->transform()->position().z, 6.0f);

  // Attached again at run time, from where both now are.
  hitch->SetConnectedBody(truck);
  // Measured when the joint is attached again: it must hold this longer distance and not pull the
  // trailer back to the first 4.
  const float gap = truck->transform()->position().z - hitch->transform()->position().z;
  truck->SetVelocity({0, 0, 3});
  Tick(25);
  EXPECT_NEAR(truck->transform()->position().z - hitch->transform()->position().z, gap, 0.05f);
}

TEST_F(JointTest, AJointWaitsForItsBodiesAndLeavesWithThem) {
  Rigidbody* post = Box("Post", {0, 10, 0}, {1, 1, 1})->gameObject()->AddComponent<Rigidbody>();
  // Being kinematic, the post hangs in the air and can carry the swing.
  post->SetIsKinematic(true);
  ConfigurableJoint* swing = Hung("Swing", {0, 8, 0});
  LockAll(*swing);
  swing->SetConnectedBody(post);
  post->gameObject()->SetActive(false);
  Tick(5);
  EXPECT_FALSE(swing->isConnected()) << "its other body is away";
  // It falls although all motions are locked, since a joint that is not connected holds nothing.
  EXPECT_LT(swing->transform()->position().y, 8.0f) << "so it falls";
  // Back at its height and at rest, so that the joint formed on the post's return has y = 8 to
  // hold and no leftover speed to stop.
  swing->transform()->SetPosition({0, 8, 0});
  swing->GetComponent<Rigidbody>()->SetVelocity({0, 0, 0});
  post->gameObject()->SetActive(true);
  Tick(25);
  EXPECT_TRUE(swing->isConnected());
  EXPECT_NEAR(swing->transform()->position().y, 8.0f, 0.01f);
}

}  // namespace
