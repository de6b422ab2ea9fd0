// The exact capsule-box contacts: standing, lying, across an edge, sunk in, and out of reach.

#include <gtest/gtest.h>

#include <cmath>

#include "physics_fixture.h"
#include "platform/physics/capsule_box_contact.h"

namespace {

TEST(CapsuleBoxContactTest, ContactsFollowTheCapsulesPose) {
  const Vector3 slab{5, 0.5f, 5};  // top face at y = 0.5
  struct Case {
    const char* name;
    Vector3 a, b;
    int count;
    float distance;  // of the first contact
    Vector3 normal;  // of the first contact
  };
  const Case cases[] = {
      {"standing on the top face", {0, 1.0f, 0}, {0, 2.0f, 0}, 1, 0.1f, {0, 1, 0}},
      {"lying on it: both ends", {-1, 0.9f, 0}, {1, 0.9f, 0}, 2, 0.0f, {0, 1, 0}},
      {"sunk in at its foot", {0, 0.6f, 0}, {0, 1.6f, 0}, 1, -0.3f, {0, 1, 0}},
      {"against a side face", {5.3f, 0, 0}, {5.3f, 0, 1}, 2, -0.1f, {1, 0, 0}},
      {"out of reach", {0, 3, 0}, {0, 4, 0}, 0, 0, {0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const BoxContacts contacts = CapsuleBoxContacts(c.a, c.b, 0.4f, slab, 0.2f);
    ASSERT_EQ(contacts.count, c.count);
    if (c.count == 0) continue;
    EXPECT_NEAR(contacts.items[0].distance, c.distance, 1e-5f);
    EXPECT_NEAR(glm::length(contacts.items[0].normal - c.normal), 0.0f, 1e-5f);
  }
}

TEST(CapsuleBoxContactTest, ACapsuleAcrossAnEdgeTouchesItInTheMiddle) {
  // Slanting past the top edge at x = 5 (along x + y = 6), both ends well clear of the box.
  const BoxContacts contacts = CapsuleBoxContacts({3, 3, 0}, {7, -1, 0}, 0.3f, {5, 0.5f, 5}, 0.1f);
  ASSERT_EQ(contacts.count, 1);
  const BoxContact& edge = contacts.items[0];
  EXPECT_NEAR(edge.pointOnBox.x, 5.0f, 1e-4f);
  EXPECT_NEAR(edge.pointOnBox.y, 0.5f, 1e-4f);
  // The core passes 0.5 / sqrt(2) from the edge.
  EXPECT_NEAR(edge.distance, 0.5f / std::sqrt(2.0f) - 0.3f, 1e-4f);
  EXPECT_NEAR(glm::length(edge.normal - glm::normalize(Vector3(1, 1, 0))), 0.0f, 1e-4f);
}

TEST_F(PhysicsTest, CapsulesStandAndLieOnBoxesWithoutSinking) {
  Box("Floor", {0, -0.5f, 0}, {20, 1, 20});
  auto makeCapsule = [&](const std::string& name, const Vector3& at, int direction) {
    auto* capsule = Make(name, at)->AddComponent<CapsuleCollider>();
    capsule->SetRadius(0.4f);
    capsule->SetHeight(1.8f);
    capsule->SetDirection(direction);
    auto* body = capsule->gameObject()->AddComponent<Rigidbody>();
    body->SetConstraints(RigidbodyConstraints::FreezeRotation);
    return body;
  };
  Rigidbody* standing = makeCapsule("Standing", {0, 1.5f, 0}, 1);
  Rigidbody* lying = makeCapsule("Lying", {3, 1.0f, 0}, 0);
  Tick(100);
  EXPECT_NEAR(standing->transform()->position().y, 0.9f, 0.01f);
  EXPECT_NEAR(lying->transform()->position().y, 0.4f, 0.01f);
  EXPECT_LT(glm::length(standing->velocity()), 0.01f);
}

}  // namespace
