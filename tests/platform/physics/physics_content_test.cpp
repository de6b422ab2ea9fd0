// Physics from content files: bad sizes, radii and masses are load errors naming the field,
// freeze flags and materials read by name, the layer collision matrix of layers.json, and each
// scene's gravity taking over when it loads.

#include <gtest/gtest.h>

#include <optional>

#include "physics_fixture.h"
#include "platform/content/engine_types.h"
#include "platform/content/instantiate.h"
#include "platform/content/scene_builder.h"
#include "platform/content/test_content_folder.h"
#include "platform/physics/configurable_joint.h"
#include "platform/physics/register_physics_types.h"
#include "platform/physics/wheel_collider.h"
#include "platform/scene/scene.h"

namespace {

// Reads physics settings from JSON and checks both the values that arrive and the errors for bad
// ones. The fixture registers the types, so that components can be found by name, and Build turns
// a list of components into a scene without an engine, which is enough for reading fields. Layer
// files are loaded into shared tables, and these are put back after each test of the fixture. The
// later tests step a world to show the effect of layers, of copying a body and of a scene's own
// gravity.
class PhysicsContentTest : public ::testing::Test {
 protected:
  PhysicsContentTest() {
    RegisterEngineTypes();
    RegisterPhysicsTypes();
  }
  // Layer names and the collision matrix are reached through static calls and outlive the fixture,
  // so without these resets one test's layers would show up in the next.
  ~PhysicsContentTest() override {
    LayerCollisions::Reset();
    Layers::ResetToBuiltIn();
  }
  /// Builds a scene of one object "A" carrying the given components.
  std::unique_ptr<Scene> Build(const std::string& components, LoadErrors& errors) {
    // The text goes in as the whole components list of the only object, which is why the expected
    // pointers begin with /objects/0/components/0.
    folder.Write("scenes/Test.json", R"({"objects": [{"name": "A", "components": )" + components + "}]}");
    return BuildScene("scenes/Test.json", "Test", 0, errors);
  }
  TestContentFolder folder;
};

TEST_F(PhysicsContentTest, BadNumbersAreLoadErrorsNamingTheField) {
  struct Case {
    const char* components;
    // The pointer goes down to the single value at fault: /size/1 is the second number of the
    // size, and /constraints/0 the first name in the list.
    const char* pointer;
    const char* message;
  };
  const Case cases[] = {
      {R"([{"type": "SphereCollider", "radius": -1}])", "/objects/0/components/0/radius",
       "expected a number of at least 0.0001, got -1"},
      {R"([{"type": "SphereCollider", "radius": 0}])", "/objects/0/components/0/radius",
       "expected a number of at least 0.0001, got 0"},
      {R"([{"type": "BoxCollider", "size": [1, -2, 1]}])", "/objects/0/components/0/size/1",
       "expected a number of at least 0.0001, got -2"},
      {R"([{"type": "CapsuleCollider", "height": 0}])", "/objects/0/components/0/height",
       "expected a number of at least 0.0001, got 0"},
      {R"([{"type": "CapsuleCollider", "direction": 3}])", "/objects/0/components/0/direction",
       "expected a number from 0 to 2, got 3"},
      {R"([{"type": "Rigidbody", "mass": 0}])", "/objects/0/components/0/mass",
       "expected a number of at least 1e-07, got 0"},
      {R"([{"type": "Rigidbody", "drag": -0.5}])", "/objects/0/components/0/drag",
       "expected a number of at least 0, got -0.5"},
      {R"([{"type": "Rigidbody", "constraints": ["FreezeSideways"]}])", "/objects/0/components/0/constraints/0",
       "expected one of None, FreezePositionX"},
      {R"([{"type": "Rigidbody", "centerOfMass": [0, "low", 0]}])", "/objects/0/components/0/centerOfMass/1",
       "expected a number"},
      {R"([{"type": "WheelCollider", "radius": -0.3}])", "/objects/0/components/0/radius",
       "expected a number of at least 0.0001, got -0.3"},
      {R"([{"type": "SphereCollider", "material": {"bounciness": 2}}])", "/objects/0/components/0/material/bounciness",
       "expected a number from 0 to 1, got 2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.components);
    LoadErrors errors;
    // A single bad field makes the whole build fail; there is no half-built scene with a default
    // in its place.
    EXPECT_FALSE(Build(c.components, errors));
    ASSERT_EQ(errors.size(), 1u) << errors.ToString();
    EXPECT_EQ(errors.front().file, "scenes/Test.json");
    EXPECT_EQ(errors.front().pointer, c.pointer);
    // A part of the message is enough, since the one for an unknown name goes on to list further
    // choices.
    EXPECT_NE(errors.front().message.find(c.message), std::string::npos) << errors.front().message;
  }
}

TEST_F(PhysicsContentTest, SettingsAreReadByName) {
  LoadErrors errors;
  auto scene = Build(R"([
      {"type": "Rigidbody", "mass": 70, "drag": 2, "constraints": ["FreezeRotation", "FreezePositionY"],
       "isKinematic": true, "centerOfMass": [0, -0.4, 0.25]},
      {"type": "CapsuleCollider", "radius": 0.4, "height": 1.8, "direction": 2, "isTrigger": true,
       "material": {"dynamicFriction": 1, "bounciness": 0.25, "frictionCombine": "Maximum"}},
      {"type": "ConfigurableJoint", "xMotion": "Locked", "angularYMotion": "Limited", "angularYLimit": {"limit": 30},
       "enableCollision": true},
      {"type": "WheelCollider", "suspensionSpring": {"spring": 20000, "damper": 2000, "targetPosition": 0.3},
       "sidewaysFriction": {"stiffness": 2}}])",
                     errors);
  ASSERT_TRUE(scene) << errors.ToString();
  GameObject* a = scene->FindRoot("A");
  auto* body = a->GetComponent<Rigidbody>();
  EXPECT_EQ(body->mass(), 70.0f);
  EXPECT_EQ(body->drag(), 2.0f);
  EXPECT_TRUE(body->isKinematic());
  EXPECT_EQ(body->centerOfMass(), Vector3(0, -0.4f, 0.25f));
  // The names in the list are combined into one set of flags, so both freezes hold together.
  EXPECT_EQ(body->constraints(), RigidbodyConstraints::FreezeRotation | RigidbodyConstraints::FreezePositionY);
  auto* capsule = a->GetComponent<CapsuleCollider>();
  EXPECT_EQ(capsule->direction(), 2);
  EXPECT_TRUE(capsule->isTrigger());
  EXPECT_EQ(capsule->material().dynamicFriction, 1.0f);
  EXPECT_EQ(capsule->material().frictionCombine, PhysicMaterialCombine::Maximum);
  auto* joint = a->GetComponent<ConfigurableJoint>();
  EXPECT_EQ(joint->xMotion(), ConfigurableJointMotion::Locked);
  EXPECT_EQ(joint->angularYMotion(), ConfigurableJointMotion::Limited);
  EXPECT_EQ(joint->angularYLimit().limit, 30.0f);
  EXPECT_TRUE(joint->enableCollision());
  auto* wheel = a->GetComponent<WheelCollider>();
  EXPECT_EQ(wheel->suspensionSpring().targetPosition, 0.3f);
  EXPECT_EQ(wheel->sidewaysFriction().stiffness, 2.0f);
  // The file gives only the stiffness of this curve, so a field left out must not be reset to
  // zero.
  EXPECT_EQ(wheel->sidewaysFriction().extremumSlip, 0.2f) << "the rest of the curve keeps its defaults";
}

TEST_F(PhysicsContentTest, TheLayerFileSaysWhichLayersPassThroughEachOther) {
  // The keys are layer numbers, so Ragdoll is 8 and Player 10. Water is not named here: it is
  // built in as layer 4, and pairing it with itself makes things on that layer pass through each
  // other.
  folder.Write("layers.json", R"({"layers": {"8": "Ragdoll", "10": "Player"},
                                  "ignoreCollisions": [["Ragdoll", "Player"], ["Water", "Water"]]})");
  LoadErrors errors;
  ASSERT_TRUE(LoadLayers(errors)) << errors.ToString();
  EXPECT_TRUE(Physics::GetIgnoreLayerCollision(8, 10));
  // The pair was written once, in the other order; the rule has to hold both ways.
  EXPECT_TRUE(Physics::GetIgnoreLayerCollision(10, 8));
  EXPECT_TRUE(Physics::GetIgnoreLayerCollision(4, 4));
  // Ignoring Ragdoll against Player says nothing about Ragdoll against Ragdoll.
  EXPECT_FALSE(Physics::GetIgnoreLayerCollision(8, 8));
  EXPECT_FALSE(Physics::GetIgnoreLayerCollision(0, 10));

  struct Case {
    const char* text;
    const char* pointer;
    const char* message;
  };
  const Case broken[] = {
      {R"({"layers": {"8": "Ragdoll"}, "ignoreCollisions": [["Ragdoll", "Ghost"]]})", "/ignoreCollisions/0/1",
       R"(unknown layer "Ghost")"},
      {R"({"layers": {}, "ignoreCollisions": [["Default"]]})", "/ignoreCollisions/0",
       R"(expected a pair of layer names ["A", "B"], got an array)"},
      {R"({"layers": {}, "ignoreCollisions": {"Default": "UI"}})", "/ignoreCollisions",
       R"(expected a list of layer name pairs [["A", "B"], ...], got an object)"},
  };
  for (const Case& c : broken) {
    SCOPED_TRACE(c.text);
    folder.Write("layers.json", c.text);
    LoadErrors found;
    EXPECT_FALSE(LoadLayers(found));
    ASSERT_EQ(found.size(), 1u) << found.ToString();
    EXPECT_EQ(found.front().pointer, c.pointer);
    // Here the whole message has to match, not just a part of it.
    EXPECT_EQ(found.front().message, c.message);
    // The good file above had set this pair to be ignored, so the failed load must also have
    // cleared the earlier rules.
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(8, 10)) << "a broken file leaves every pair colliding";
  }
}

TEST_F(PhysicsTest, BodiesOnIgnoredLayersPassThroughEachOther) {
  Layers::SetName(8, "Ragdoll");
  Layers::SetName(10, "Player");
  Physics::IgnoreLayerCollision(8, 10);
  // Only the floor and the limb are put on the two layers; the crate keeps its default layer and
  // shows that the floor still carries others.
  Box("Floor", {0, -0.5f, 0}, {10, 1, 10})->gameObject()->SetLayer(10);
  Rigidbody* limb = Ball("Limb", {0, 0.5f, 0});
  limb->gameObject()->SetLayer(8);
  Rigidbody* crate = Ball("Crate", {3, 0.5f, 0});
  Tick(50);
  // 50 steps are 1 s of free fall, about 4.9 down from 0.5, which ends near -4.4.
  EXPECT_LT(limb->transform()->position().y, -4.0f) << "fell through the floor";
  EXPECT_NEAR(crate->transform()->position().y, 0.5f, 0.02f) << "rests on it";
  // Back on at run time.
  Physics::IgnoreLayerCollision(8, 10, false);
  // The limb is put back at resting height with its falling speed cleared, so that it starts at
  // rest on a floor that now holds it.
  limb->transform()->SetPosition({0, 0.5f, 0});
  limb->SetVelocity({0, 0, 0});
  Tick(25);
  EXPECT_NEAR(limb->transform()->position().y, 0.5f, 0.02f);
}

TEST_F(PhysicsTest, AnInstantiatedBodyKeepsItsCentreOfMassWorkedOutOrSet) {
  RegisterEngineTypes();
  RegisterPhysicsTypes();
  const struct {
    const char* name;
    // Without a value the body works out its centre of mass from its colliders.
    std::optional<Vector3> set;
    Vector3 expectedAfterMove;  // once the copy's box has moved from z = 1 to z = -1
  } cases[] = {
      {"worked out", std::nullopt, {0, 0, -1}},
      {"set", Vector3(0, -0.5f, 0), {0, -0.5f, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject* original = Make("Cart", {0, 20, 0});
    auto* body = original->AddComponent<Rigidbody>();
    body->SetUseGravity(false);
    if (c.set) body->SetCenterOfMass(*c.set);
    Box("Box", {0, 20, 1}, {1, 1, 1}, original);
    // The original works out its centre now, at z = 1. If a copy took that over as a fixed value,
    // it would still read 1 after its box moves.
    Tick();
    GameObject* copy = Instantiate(original);
    // Only the copy's box moves. A centre that is worked out must follow it to z = -1, and one
    // that was set must stay where it was.
    copy->transform()->Find("Box")->SetLocalPosition({0, 0, -1});
    Tick();
    const Vector3 centre = copy->GetComponent<Rigidbody>()->centerOfMass();
    EXPECT_LT(glm::length(centre - c.expectedAfterMove), 1e-4f) << centre.x << " " << centre.y << " " << centre.z;
    Destroy(original);
    Destroy(copy);
    // The tick completes both destructions before the next case builds its cart in the same place.
    Tick();
  }
}

TEST(PhysicsSceneTest, EachLoadedSceneBringsItsGravityAndAFreshWorld) {
  RegisterEngineTypes();
  RegisterPhysicsTypes();
  TestContentFolder folder;
  folder.Write("build.json", R"({"scenes": ["scenes/Moon.json", "scenes/Earth.json"]})");
  folder.Write("scenes/Moon.json", R"({"settings": {"gravity": [0, -1.62, 0]}, "objects": [
      {"name": "Rock", "position": [0, 50, 0], "components": [{"type": "SphereCollider"}, {"type": "Rigidbody"}]}]})");
  // This scene has no settings, so it must come up with the default gravity of -9.81 and not keep
  // the moon's.
  folder.Write("scenes/Earth.json", R"({"objects": [
      {"name": "Rock", "position": [0, 50, 0], "components": [{"type": "SphereCollider"}, {"type": "Rigidbody"}]}]})");
  EngineConfig config;
  config.contentDir = folder.root();
  Engine engine(config);
  PhysicsSystem physics;
  engine.AddSystem(physics);
  LoadErrors errors;
  ASSERT_TRUE(engine.scenes().LoadNow(0, errors)) << errors.ToString();
  // 50 ticks of 0.02 s make 1 s, so the falling rock's speed equals the scene's gravity in number.
  for (int i = 0; i < 50; ++i) engine.Tick(0.02f);
  // The rock is looked up on each call, because loading the second scene replaces the first one's
  // objects and a kept pointer would be stale.
  auto rock = [&] { return engine.world().activeScene().FindRoot("Rock")->GetComponent<Rigidbody>(); };
  EXPECT_NEAR(rock()->velocity().y, -1.62f, 1e-3f);
  EXPECT_EQ(Physics::gravity(), Vector3(0, -1.62f, 0));

  ASSERT_TRUE(engine.scenes().LoadNow(1, errors)) << errors.ToString();
  for (int i = 0; i < 50; ++i) engine.Tick(0.02f);
  EXPECT_NEAR(rock()->velocity().y, -9.81f, 1e-3f);
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 100, 0}, {0, -1, 0}, hit));
  EXPECT_EQ(hit.rigidbody, rock()) << "only the new scene's rock is in the world";
  // Both scenes drop their rock on the same vertical line, so a body left over from the first one
  // would be a second hit.
  EXPECT_EQ(Physics::RaycastAll({0, 100, 0}, {0, -1, 0}).size(), 1u);
}

}  // namespace
