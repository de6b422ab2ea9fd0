// The street jumps test scene as shipped (content/scenes/test/street_jumps.json): the tabletop,
// the kicker from its mesh file and the ramp each carry a wheel where their shape is, and the
// instances take the tag, layer and added child the scene gives them.

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include "platform/app/engine.h"
#include "platform/content/engine_types.h"
#include "platform/core/game_object.h"
#include "platform/core/layers.h"
#include "platform/core/transform.h"
#include "platform/core/world.h"
#include "platform/physics/mesh_collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/physics_system.h"
#include "platform/physics/register_physics_types.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_manager.h"
#include "support/game_content.h"

namespace {

class StreetJumps : public ::testing::Test {
 protected:
  StreetJumps() {
    RegisterEngineTypes();
    RegisterPhysicsTypes();
    engine = std::make_unique<Engine>(GameContentConfig());
    engine->AddSystem(physics);
    const auto file = std::filesystem::path(TRANSFORMER_SOURCE_CONTENT) / "scenes/test/street_jumps.json";
    LoadErrors errors;
    loaded = engine->scenes().LoadNow(engine->scenes().AddSceneFile(file), errors);
    EXPECT_TRUE(loaded) << errors.ToString();
    engine->Tick(0.02f);
  }
  ~StreetJumps() override { Layers::ResetToBuiltIn(); }

  static GameObject* At(const std::string& path) { return SceneManager::GetActiveScene().FindPath(path); }
  static std::optional<float> GroundAt(float x, float z) {
    RaycastHit hit;
    if (!Physics::Raycast({x, 10, z}, {0, -1, 0}, hit, 20)) return std::nullopt;
    return hit.point.y;
  }

  PhysicsSystem physics;
  std::unique_ptr<Engine> engine;  // after the system, so it goes first
  bool loaded = false;
};

TEST_F(StreetJumps, EachJumpCarriesAWheelWhereItsShapeIs) {
  ASSERT_TRUE(loaded);
  const struct {
    const char* where;
    float x, z;
    float height;
  } cases[] = {
      // The tabletop, 1.2 tall and 16 long from z = 2: up over 4 m, flat for 8 m, down over 4 m.
      {"tabletop, half way up", 0, 4, 0.6f},
      {"tabletop, on the flat top", 2, 10, 1.2f},
      {"tabletop, half way down", -2, 16, 0.6f},
      {"tabletop, past its end", 0, 18.5f, 0},
      // The kicker, 1 tall and 5 long from z = 7.5: height (d / 5)^2 at d metres in.
      {"kicker, half way in", 11, 10, 0.25f},
      {"kicker, near the lip", 9, 11.25f, 0.5625f},
      // The wedge ramp, 1 tall and 6 long from z = 7.
      {"ramp, half way up", -10, 10, 0.5f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.where);
    const std::optional<float> height = GroundAt(c.x, c.z);
    ASSERT_TRUE(height);
    EXPECT_NEAR(*height, c.height, 2e-3f);
  }
}

TEST_F(StreetJumps, InstancesTakeTheTagLayerAndChildTheSceneGives) {
  ASSERT_TRUE(loaded);
  const int ground = *Layers::Find("Ground");
  EXPECT_EQ(At("/Tabletop")->tag(), "Finish");
  EXPECT_EQ(At("/Tabletop")->layer(), ground);
  EXPECT_EQ(At("/Tabletop/Jump")->layer(), ground);
  EXPECT_EQ(At("/Ramp")->layer(), 0) << "the scene's layer replaces the prefab root's";
  const Transform* tabletop = At("/Tabletop")->transform();
  ASSERT_EQ(tabletop->childCount(), 2u);
  EXPECT_EQ(tabletop->GetChild(1)->gameObject()->name(), "TopStripe");
  EXPECT_NEAR(tabletop->GetChild(1)->position().y, 1.2f, 1e-4f) << "on the flat top";
  EXPECT_NE(At("/Kicker/Curve")->GetComponent<MeshCollider>()->sharedMesh(), nullptr);
}

}  // namespace
