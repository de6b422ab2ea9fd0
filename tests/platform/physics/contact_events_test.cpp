// Collision and trigger callbacks: enter once, stay while touching, exit on separation, on
// deactivation and on destruction, a new enter after separating, and what a collision reports.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

#include "physics_fixture.h"

namespace {

using ::testing::ElementsAre;

// Brings colliders together and apart and checks which callbacks each side hears, and when. A
// ContactLog on an object writes a line for each callback, made of the event and the other
// object's name, and keeps the Collision reports. Tests change the scene, tick, and read the logs
// of one or both sides, either folded, with a run of equal lines as one, or by count. Where a test
// reads a log without a tick in between, the callback has to come from the change itself and not
// from the next step.
class ContactEventsTest : public PhysicsTest {};

TEST_F(ContactEventsTest, ABodyCrossingATriggerEntersOnceStaysAndExitsOnBothSides) {
  SphereCollider* zone = Sphere("Zone", {0, 0, 0}, 1.0f);
  zone->SetIsTrigger(true);
  auto* zoneLog = zone->gameObject()->AddComponent<ContactLog>();
  Rigidbody* ball = Ball("Ball", {-3, 0, 0}, 0.25f);
  ball->SetUseGravity(false);
  ball->SetVelocity({5, 0, 0});  // through the zone in about half a second
  auto* ballLog = ball->gameObject()->AddComponent<ContactLog>();

  // 75 steps at 5 m/s take the ball from x = -3 to 4.5, well past the end of contact at 1.25, so
  // the logs hold the whole passage.
  Tick(75);
  // Folding makes one entry of the many stays, so the order is checked here and their number
  // separately below.
  EXPECT_THAT(zoneLog->Folded(), ElementsAre("TriggerEnter Ball", "TriggerStay Ball", "TriggerExit Ball"));
  EXPECT_THAT(ballLog->Folded(), ElementsAre("TriggerEnter Zone", "TriggerStay Zone", "TriggerExit Zone"));
  // Inside from x = -1.25 to 1.25 at 0.1 per step: about 25 steps of contact.
  EXPECT_NEAR(zoneLog->Count("TriggerStay Ball"), 24, 2);
  EXPECT_TRUE(ballLog->collisions.empty()) << "a trigger never collides";
  EXPECT_NEAR(ball->velocity().x, 5.0f, 1e-4f) << "nor slows what passes";
}

TEST_F(ContactEventsTest, TwoThingsWithoutABodyNeverReport) {
  SphereCollider* zone = Sphere("Zone", {0, 0, 0}, 1.0f);
  zone->SetIsTrigger(true);
  auto* zoneLog = zone->gameObject()->AddComponent<ContactLog>();
  // The post sits in the middle of the zone, so the two do overlap; the silence comes from neither
  // having a Rigidbody.
  auto* postLog = Box("Post", {0, 0, 0}, {1, 1, 1})->gameObject()->AddComponent<ContactLog>();
  Tick(5);
  EXPECT_TRUE(zoneLog->lines.empty());
  EXPECT_TRUE(postLog->lines.empty());
}

TEST_F(ContactEventsTest, DeactivatingEitherSideExitsAtOnceAndComingBackEntersAgain) {
  struct Case {
    const char* name;
    bool deactivateZone;  // else the body's object
  };
  for (const Case c : {Case{"the body leaves", false}, Case{"the trigger leaves", true}}) {
    SCOPED_TRACE(c.name);
    SphereCollider* zone = Sphere(std::string("Zone ") + c.name, {0, 50, 0}, 2.0f);
    zone->SetIsTrigger(true);
    auto* zoneLog = zone->gameObject()->AddComponent<ContactLog>();
    Rigidbody* ball = Ball("Ball", {0, 50, 0}, 0.25f);
    ball->SetUseGravity(false);
    auto* ballLog = ball->gameObject()->AddComponent<ContactLog>();
    Tick(3);
    ASSERT_EQ(zoneLog->Count("TriggerEnter Ball"), 1);

    // The side that stays active is the one whose log is read, and it must name the side that
    // left.
    GameObject* leaving = c.deactivateZone ? zone->gameObject() : ball->gameObject();
    ContactLog* staying = c.deactivateZone ? ballLog : zoneLog;
    const std::string other = c.deactivateZone ? zone->gameObject()->name() : "Ball";
    leaving->SetActive(false);
    // The exit is delivered within SetActive, so it is already the last line although no tick has
    // run.
    EXPECT_EQ(staying->lines.back(), "TriggerExit " + other) << "before any further step";
    const std::size_t heard = staying->lines.size();
    Tick(3);
    EXPECT_EQ(staying->lines.size(), heard) << "nothing while it is away";
    leaving->SetActive(true);
    // One step is enough to find the overlap again, and it counts as a new contact, not as a stay.
    Tick(1);
    EXPECT_EQ(staying->lines.back(), "TriggerEnter " + other);
    // One enter from the first meeting and one from the return.
    EXPECT_EQ(staying->Count("TriggerEnter " + other), 2);
    // Both objects are switched off because the next case uses the same place, and its zone and
    // ball must meet only each other.
    zone->gameObject()->SetActive(false);
    ball->gameObject()->SetActive(false);
  }
}

TEST_F(ContactEventsTest, DestroyingTheOtherSideExitsAtTheEndOfTheFrame) {
  Ground();
  auto* groundLog = engine.world().activeScene().FindRoot("Ground")->AddComponent<ContactLog>();
  Rigidbody* crate = Ball("Crate", {0, 0.5f, 0});
  Tick(5);
  ASSERT_EQ(groundLog->Count("CollisionEnter Crate"), 1);
  Destroy(crate->gameObject());
  // Destroy takes effect at the end of the frame, so unlike a deactivation this needs a tick
  // before the exit is heard.
  Tick(1);
  EXPECT_EQ(groundLog->lines.back(), "CollisionExit Crate");
  // Further steps must not report the same exit again.
  Tick(2);
  EXPECT_EQ(groundLog->Count("CollisionExit Crate"), 1);
}

TEST_F(ContactEventsTest, ABallThatBouncesOffAndLandsAgainEntersTwice) {
  Ground();
  Rigidbody* ball = Ball("Ball", {0, 0.5f, 0});
  auto* log = ball->gameObject()->AddComponent<ContactLog>();
  Tick(10);
  // The ball has to be resting before it is thrown up, so that the second enter below can only
  // come from the landing.
  ASSERT_THAT(log->Folded(), ElementsAre("CollisionEnter Ground", "CollisionStay Ground"));
  ball->SetVelocity({0, 4, 0});  // up about 0.8 m, back in about 0.8 s
  // 80 steps are 1.6 s, about twice the flight, which leaves time for stays after the second
  // landing.
  Tick(80);
  EXPECT_THAT(log->Folded(), ElementsAre("CollisionEnter Ground", "CollisionStay Ground", "CollisionExit Ground",
                                         "CollisionEnter Ground", "CollisionStay Ground"));
}

TEST_F(ContactEventsTest, AnImpactReportsTheApproachSpeedNormalAndImpulse) {
  BoxCollider* ground = Ground();
  auto* groundLog = ground->gameObject()->AddComponent<ContactLog>();
  Rigidbody* ball = Ball("Ball", {0, 5.5f, 0});
  ball->SetMass(2.0f);
  auto* log = ball->gameObject()->AddComponent<ContactLog>();
  // The 5 m fall takes about 1.01 s, so the impact lies well inside these 1.6 s.
  Tick(80);
  ASSERT_FALSE(log->collisions.empty());
  // The first report is the impact itself; any later one would describe the ball lying on the
  // ground.
  const Collision& impact = log->collisions.front();
  // Dropped 5 m: about sqrt(2 g h), give or take the one step in which it arrives.
  const float speed = std::sqrt(2.0f * 9.81f * 5.0f);
  // The value is the other side's velocity minus the listener's own: 0 - (-9.9) gives about +9.9.
  // A step changes the speed by about 0.2, and the tolerance is two steps.
  EXPECT_NEAR(impact.relativeVelocity.y, speed, 9.81f * 0.02f * 2) << "the ground rises toward the ball";
  EXPECT_NEAR(impact.relativeVelocity.x, 0.0f, 1e-3f);
  EXPECT_EQ(impact.gameObject, ground->gameObject());
  EXPECT_EQ(impact.collider, ground);
  // The ground has no Rigidbody, so only its object and collider identify it.
  EXPECT_EQ(impact.rigidbody, nullptr);
  ASSERT_GE(impact.contactCount(), 1);
  const ContactPoint& contact = impact.GetContact(0);
  EXPECT_NEAR(contact.normal.y, 1.0f, 1e-3f) << "from the ground toward the ball";
  EXPECT_NEAR(contact.point.y, 0.0f, 0.05f);
  // In a contact, thisCollider belongs to the object whose log this is, and otherCollider to the
  // one it hit.
  EXPECT_EQ(contact.thisCollider, ball->GetComponent<SphereCollider>());
  EXPECT_EQ(contact.otherCollider, ground);
  // No bounce: the ground took out the ball's momentum in that step.
  EXPECT_NEAR(impact.impulse.y, 2.0f * speed, 2.0f * 9.81f * 0.02f * 3);

  ASSERT_FALSE(groundLog->collisions.empty());
  // The same impact seen from the other side: velocity and normal change sign, and the body
  // reported is now the ball.
  const Collision& seenByGround = groundLog->collisions.front();
  EXPECT_EQ(seenByGround.rigidbody, ball);
  EXPECT_NEAR(seenByGround.relativeVelocity.y, -impact.relativeVelocity.y, 1e-4f);
  EXPECT_NEAR(seenByGround.GetContact(0).normal.y, -1.0f, 1e-3f);
}

TEST_F(ContactEventsTest, CollidersOnChildObjectsReportToTheBodysObject) {
  Ground();
  GameObject* cart = Make("Cart", {0, 2, 0});
  cart->AddComponent<Rigidbody>();
  auto* cartLog = cart->AddComponent<ContactLog>();
  BoxCollider* wheel = Box("Skid", {0, 1.25f, 0}, {1, 0.5f, 1}, cart);  // 0.75 below the cart's origin
  auto* wheelLog = wheel->gameObject()->AddComponent<ContactLog>();
  Tick(50);
  // The cart has no collider of its own; it hears of the contact because it carries the Rigidbody
  // above the skid.
  EXPECT_EQ(cartLog->Count("CollisionEnter Ground"), 1);
  EXPECT_TRUE(wheelLog->lines.empty());
  ASSERT_FALSE(cartLog->collisions.empty());
  // This is how a listener on the body's object can tell which of its child colliders was touched.
  EXPECT_EQ(cartLog->collisions.front().GetContact(0).thisCollider, wheel);
  // The skid's centre is 0.75 below the origin and its half height is 0.25, so the cart comes to
  // rest at y = 1.
  EXPECT_NEAR(cart->transform()->position().y, 1.0f, 0.02f) << "the skid rests on the ground";
}

TEST_F(ContactEventsTest, AKinematicBodyEntersTriggersButNotStaticColliders) {
  SphereCollider* zone = Sphere("Zone", {0, 0, 0}, 1.0f);
  zone->SetIsTrigger(true);
  auto* zoneLog = zone->gameObject()->AddComponent<ContactLog>();
  auto* wallLog = Box("Wall", {0, 0, 3}, {4, 4, 1})->gameObject()->AddComponent<ContactLog>();
  Rigidbody* lift = Ball("Lift", {0, 0, 0});
  lift->SetIsKinematic(true);
  Tick(2);
  EXPECT_EQ(zoneLog->Count("TriggerEnter Lift"), 1);
  // The zone ends at z = 1 and the wall begins at z = 2.5, so this one move leaves the first and
  // overlaps the second.
  lift->transform()->SetPosition({0, 0, 2.5f});  // into the wall
  Tick(3);
  // The lift is kinematic and the wall has no body, so even a real overlap gives no callback.
  EXPECT_TRUE(wallLog->lines.empty());
  EXPECT_EQ(zoneLog->Count("TriggerExit Lift"), 1);
}

}  // namespace
