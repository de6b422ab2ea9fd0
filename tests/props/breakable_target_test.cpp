// The town's shooting target, built from its prefab: shot to 0 hit points it breaks once: the
// board gives way to loose pieces that the blast throws away from the shooter and that are
// cleared after a while, shots pass where the board was, the blast sounds, and a target that
// counts reports one objective to the level.

#include <gtest/gtest.h>

#include <vector>

#include "core/game_manager.h"
#include "core/register_core_types.h"
#include "level/level_manager.h"
#include "level/register_level_types.h"
#include "platform/content/asset.h"
#include "platform/content/content_folder.h"
#include "platform/content/instantiate.h"
#include "platform/core/log.h"
#include "platform/math/conventions.h"
#include "platform/fx/register_effects_types.h"
#include "platform/physics/physics.h"
#include "platform/physics/register_physics_types.h"
#include "platform/physics/rigidbody.h"
#include "player/gun_fixture.h"
#include "props/breakable_target.h"
#include "props/register_target_types.h"
#include "support/game_content.h"

namespace {


class BreakableTargetTest : public gun_test::GunTest {
 protected:
  BreakableTargetTest() : GunTest(GameContentConfig()) {
    RegisterPhysicsTypes();
    RegisterEffectsTypes();
    RegisterCoreTypes();
    RegisterLevelTypes();
    RegisterTargetTypes();
    GameManager::Reset();
    sounds = Sounds();
    level = Make("LevelManager")->AddComponent<LevelManager>();
    level->Objectives = 3;
  }
  ~BreakableTargetTest() override {
    GameManager::Reset();
    Assets::ClearCache();
    Content::SetRoot({});
  }

  /// The prefab's target at the origin, its board facing a shooter down the -z axis.
  BreakableTarget* Target(bool countsAsObjective) {
    LoadErrors errors;
    auto prefab = Assets::Load<Prefab>("prefabs/props/target.json", errors);
    EXPECT_TRUE(errors.empty()) << errors.ToString();
    GameObject* target = Instantiate(*prefab, Vector3(0.0f), Math::Euler(0, 180, 0));
    auto* breakable = target->GetComponent<BreakableTarget>();
    breakable->countsAsObjective = countsAsObjective;
    Tick(1);  // its Health starts
    return breakable;
  }

  /// What a shot from the shooter's side at the middle of the board hits, on these layers.
  GameObject* ShotAtTheBoard(LayerMask layers) {
    RaycastHit hit;
    return Physics::Raycast({0.2f, 1.9f, -5}, Vec3::forward, hit, 10, layers) ? hit.gameObject() : nullptr;
  }

  SoundManager* sounds = nullptr;
  LevelManager* level = nullptr;
};

TEST_F(BreakableTargetTest, ShotToZeroItBreaksIntoPiecesThrownAwayFromTheShooter) {
  for (bool counts : {true, false}) {
    SCOPED_TRACE(counts ? "counts as an objective" : "does not count");
    level->Objectives = 3;
    BreakableTarget* target = Target(counts);
    GameObject* board = target->intactModel.get();
    auto* health = target->GetComponent<Health>();
    for (LayerMask layers : {Physics::DefaultRaycastLayers(), Physics::GetMask({"Ragdoll"})})
      EXPECT_EQ(ShotAtTheBoard(layers), board) << "the board takes shots on the Ragdoll layer";

    health->TakeDamage(60);
    EXPECT_FALSE(target->broken);
    EXPECT_FALSE(sounds->Blast->isPlaying());
    health->TakeDamage(40);
    ASSERT_TRUE(target->broken);
    EXPECT_FALSE(board->activeSelf());
    GameObject* pieces = target->brokenModel.get();
    EXPECT_TRUE(pieces->activeSelf());
    EXPECT_TRUE(sounds->Blast->isPlaying());
    EXPECT_TRUE(target->breakEffect->isPlaying());
    EXPECT_EQ(level->Objectives, counts ? 2 : 3);
    for (LayerMask layers : {Physics::DefaultRaycastLayers(), Physics::GetMask({"Ragdoll"})})
      EXPECT_EQ(ShotAtTheBoard(layers), nullptr) << "neither the board nor its pieces stop a shot";

    std::vector<Vector3> start;
    const std::vector<Rigidbody*> bodies = pieces->GetComponentsInChildren<Rigidbody>();
    ASSERT_GE(bodies.size(), 4u);
    for (Rigidbody* body : bodies) start.push_back(body->transform()->position());
    Tick(15);  // 0.3 s
    Vector3 meanMove(0.0f);
    for (std::size_t i = 0; i < bodies.size(); ++i) {
      const Vector3 moved = bodies[i]->transform()->position() - start[i];
      EXPECT_GT(glm::length(moved), 0.1f) << bodies[i]->gameObject()->name() << " is thrown";
      meanMove += moved / static_cast<float>(bodies.size());
    }
    EXPECT_GT(meanMove.z, 0.2f) << "the pieces fly away from the shooter's side";

    Tick(static_cast<int>(target->debrisSeconds / 0.02f));
    EXPECT_FALSE(target->brokenModel) << "the pieces are cleared after debrisSeconds";
    Destroy(target->gameObject());
    sounds->Blast->Stop();
    Tick(1);
  }
}

TEST_F(BreakableTargetTest, ItBreaksAndReportsOnlyOnce) {
  BreakableTarget* target = Target(true);
  auto* health = target->GetComponent<Health>();
  health->TakeDamage(100);
  ASSERT_TRUE(target->broken);
  EXPECT_EQ(level->Objectives, 2);

  // Brought back and killed again, or broken by name: still one report.
  health->isDead = false;
  health->TakeDamage(10);
  target->Break();
  EXPECT_EQ(level->Objectives, 2);
}

TEST_F(BreakableTargetTest, WithoutHealthOnItsObjectItSaysNothingCanBreakIt) {
  LogCapture log;
  GameObject* loose = Make("Loose");
  loose->AddComponent<BreakableTarget>();
  EXPECT_TRUE(log.ContainsError("/Loose")) << "names the object";
}

}  // namespace
