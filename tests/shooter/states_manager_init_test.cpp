// The states manager's initialisation: the model copy under the character, the body, the hook,
// both guns under the right hand, the kinematic ragdoll, the shared catalogue and runtime list,
// and the settings without which a character stays inert.

#include "shooter_fixture.h"

namespace shooter_test {
namespace {

TEST_F(ShooterTest, InitBuildsTheCharacterAroundACopyOfTheModel) {
  MTP::StatesManager* sm = Character();
  sm->Init();
  ASSERT_TRUE(sm->initialised());
  ASSERT_TRUE(sm->activeModel);
  // The pointer given before Init was the template, so a different one here shows that the field
  // now refers to the copy.
  EXPECT_NE(sm->activeModel.get(), model);
  EXPECT_EQ(sm->activeModel->transform()->parent(), sm->transform());
  EXPECT_TRUE(sm->animHook);
  ASSERT_TRUE(sm->rigid);
  EXPECT_FLOAT_EQ(sm->rigid->mass(), 20);
  EXPECT_FLOAT_EQ(sm->rigid->drag(), 4);
  EXPECT_FLOAT_EQ(sm->rigid->angularDrag(), 999);
  EXPECT_TRUE(sm->rigid->freezeRotation());
  EXPECT_TRUE(sm->controllerCollider);
  // Every bit is set except bit 9, which is 0xFFFFFDFF; the ground check mask below leaves out no
  // layer at all.
  EXPECT_EQ(sm->ignoreLayers.value, ~(1u << 9));
  EXPECT_EQ(sm->ignoreGroundCheckLayers.value, 0xFFFFFFFFu);
  // The hook's first aim point: one unit ahead, chest high.
  EXPECT_NEAR(glm::length(sm->inp.aimPosition - Vector3(0, 1.4f, 1)), 0, 1e-4f);
  // The model's own animator hands its bone map over and goes.
  EXPECT_EQ(sm->anim->avatar(), HumanoidAvatar());
  // Init only schedules the removal of the model's animator, so its absence can be checked only
  // after an engine frame.
  Tick();
  EXPECT_EQ(sm->activeModel->GetComponent<Animator>(), nullptr);
}

TEST_F(ShooterTest, BothGunsHangUnderTheRightHandAndOnlyTheMainOneIsOut) {
  MTP::StatesManager* sm = Character();
  sm->Init();
  const MTP::WeaponManager& slots = sm->weaponManager;
  ASSERT_TRUE(slots.mainWeapon && slots.secondaryWeapon);
  EXPECT_EQ(slots.curWeapon, slots.mainWeapon);
  EXPECT_TRUE(slots.mainWeapon->modelInstance->activeSelf());
  EXPECT_FALSE(slots.secondaryWeapon->modelInstance->activeSelf());
  // The fixture's weapons set no ammunition, so 30 and 60 are what a weapon gets by default.
  EXPECT_EQ(slots.mainWeapon->curAmmo, 30);
  EXPECT_EQ(slots.mainWeapon->curCarrying, 60);
  // The gun does not hang on the hand directly. A holder object sits between them, turned so that
  // its forward axis runs along the hand's right axis, and the gun follows the holder.
  Transform* hand = sm->anim->GetBoneTransform(HumanBodyBones::RightHand);
  Transform* holder = slots.mainWeapon->modelInstance->transform()->parent();
  ASSERT_NE(holder, nullptr);
  EXPECT_EQ(holder->parent(), hand);
  EXPECT_NEAR(glm::length(holder->forward() - hand->right()), 0, 1e-4f);
  // The left-hand target left the gun for the aim pivot.
  EXPECT_EQ(sm->animHook->lh_target->parent(), sm->animHook->aimPivot.get());
}

TEST_F(ShooterTest, TheRagdollRidesAlongAsKinematicTriggersUntilEnabled) {
  MTP::StatesManager* sm = Character();
  sm->Init();
  // Two entries, although the character also has a body and a capsule of its own: those must stay
  // out of the ragdoll lists, or the character would be turned into a kinematic trigger with the
  // parts.
  ASSERT_EQ(sm->rag_rigids.size(), 2u);
  ASSERT_EQ(sm->rag_cols.size(), 2u);
  for (std::size_t i = 0; i < 2; ++i) {
    EXPECT_TRUE(sm->rag_rigids[i]->isKinematic());
    EXPECT_TRUE(sm->rag_cols[i]->isTrigger());
    // The lists run in parallel: entry i of both belongs to the same body part.
    EXPECT_EQ(sm->rag_cols[i]->gameObject(), sm->rag_rigids[i]->gameObject());
  }
  sm->EnableRagdoll();
  for (std::size_t i = 0; i < 2; ++i) {
    EXPECT_FALSE(sm->rag_rigids[i]->isKinematic());
    EXPECT_FALSE(sm->rag_cols[i]->isTrigger());
  }
}

TEST_F(ShooterTest, CharactersShareTheCatalogueDictionaryAndItsRuntimeList) {
  auto catalogue = Catalogue();
  // The catalogue now holds three entries but two distinct ids. The lookup must keep the first
  // rifle with its rate of 0.1, not this one with 5.
  catalogue->all_Weapons.push_back(Rifle("rifle", 5));  // a later duplicate id is ignored
  MTP::StatesManager* first = Character("First", {0, 0, 0}, catalogue);
  first->Init();
  // One entry for each of the character's two slots, not one for each weapon in the catalogue.
  EXPECT_EQ(catalogue->runTime->runtime_weapons.size(), 2u);
  EXPECT_EQ(catalogue->w_dict.size(), 2u);
  EXPECT_FLOAT_EQ(catalogue->GetWeapon("rifle")->fireRate, 0.1f);
  EXPECT_EQ(catalogue->GetWeapon("shotgun"), nullptr);

  // Three units to the side keeps the two capsules, each 0.3 in radius, from overlapping.
  MTP::StatesManager* second = Character("Second", {3, 0, 0}, catalogue);
  second->Init();
  // The second initialisation cleared the list (the first's guns are no longer in it).
  ASSERT_EQ(catalogue->runTime->runtime_weapons.size(), 2u);
  EXPECT_EQ(catalogue->runTime->runtime_weapons[0], second->weaponManager.mainWeapon);
  // The dictionary maps an id to its position in all_Weapons, and a second Init on the same
  // catalogue leaves that mapping intact.
  EXPECT_EQ(catalogue->w_dict.at("pistol"), 1);

  // The entry leaves the list at once, while the gun's model goes with the next engine frame. The
  // slot still holds the runtime weapon after that, but its modelInstance reads as empty.
  catalogue->runTime->RutimeWeapon(second->weaponManager.secondaryWeapon);
  EXPECT_EQ(catalogue->runTime->runtime_weapons.size(), 1u);
  Tick();
  EXPECT_FALSE(second->weaponManager.secondaryWeapon->modelInstance);
}

TEST_F(ShooterTest, WithoutARuntimeListTheGunsAreStillMadeFullyLoaded) {
  auto catalogue = Catalogue();
  // The runtime list is optional, unlike the settings whose absence makes Init give up.
  catalogue->runTime.reset();
  for (const std::shared_ptr<MTP::Weapon>& w : catalogue->all_Weapons) {
    // 120 differs from the 60 a weapon carries by default, so the check below shows that the
    // reserve is read from the weapon's own maxAmmo.
    w->magazineAmmo = 30;
    w->maxAmmo = 120;
  }
  MTP::StatesManager* sm = Character("Robot", {0, 0, 0}, catalogue);
  sm->Init();
  ASSERT_TRUE(sm->initialised());
  for (const std::shared_ptr<MTP::RunTimeWeapons>& gun : {sm->weaponManager.mainWeapon, sm->weaponManager.secondaryWeapon}) {
    ASSERT_TRUE(gun);
    EXPECT_EQ(gun->curAmmo, 30);
    EXPECT_EQ(gun->curCarrying, 120);
    EXPECT_TRUE(gun->modelInstance);
  }
  EXPECT_EQ(sm->weaponManager.mainWeapon->weaponActual->id, "rifle");
}

// One way to spoil a character: breakIt runs before Init on the character and on its private
// model, and message is a piece of text that the logged error must contain.
struct MissingCase {
  const char* name;
  std::function<void(MTP::StatesManager&, GameObject& model)> breakIt;
  const char* message;
};

TEST_F(ShooterTest, AMissingRequiredSettingLeavesTheCharacterInertWithOneErrorLine) {
  const MissingCase cases[] = {
      {"no model", [](MTP::StatesManager& sm, GameObject&) { sm.activeModel = nullptr; }, "no model"},
      {"no catalogue entry for the main weapon",
       [](MTP::StatesManager& sm, GameObject&) { sm.weaponManager.mainWeaponId = "bazooka"; }, "bazooka"},
      {"no right-hand bone",
       [](MTP::StatesManager&, GameObject& m) {
         // Only the name changes and the transform stays in place, which is enough because the
         // hand is looked up by name.
         m.transform()->Find("Hips/Spine/Chest/RightShoulder/RightUpperArm/RightLowerArm/RightHand")->gameObject()->SetName("Stump");
       },
       "right-hand bone"},
      {"no speed asset", [](MTP::StatesManager& sm, GameObject&) { sm.stats = nullptr; }, "speed asset"},
      {"no catalogue", [](MTP::StatesManager& sm, GameObject&) { sm.r_manager = nullptr; }, "catalogue"},
      {"no animator on the character",
       [this](MTP::StatesManager& sm, GameObject&) { engine.world().DestroyImmediate(sm.GetComponent<Animator>()); },
       "no Animator"},
  };
  for (const MissingCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A new capture for every case, so the count of error lines starts from zero.
    LogCapture log;
    MTP::StatesManager* sm = Character(std::string("Broken ") + c.name);
    // A case may damage the model, so each gets its own; a hand renamed in the shared template
    // would make the later cases fail for the wrong reason.
    GameObject* own = ModelTemplate();
    sm->activeModel = own;
    c.breakIt(*sm, *own);
    // Read after breakIt, so it is null in the case without a model. The check further down
    // compares with it to show that a failed Init leaves the caller's model in the field and not a
    // copy.
    const GameObject* given = sm->activeModel.get();
    sm->Init();
    EXPECT_FALSE(sm->initialised());
    int errors = 0;
    for (const LogLine& line : log.lines()) errors += line.level == Debug::Level::Error;
    EXPECT_EQ(errors, 1);
    EXPECT_TRUE(log.ContainsError(c.message));
    EXPECT_TRUE(log.ContainsError(sm->gameObject()->path()));
    const Vector3 before = sm->transform()->position();
    // These flags would make a working character act, so the ticks below must stop before using
    // them.
    sm->states.isAiming = true;
    sm->states.isShooting = true;
    sm->Tick(0.5f);
    sm->FixedTick(0.02f);
    EXPECT_EQ(sm->transform()->position(), before);
    EXPECT_FLOAT_EQ(sm->attackTimer, 0);
    // Nothing it built stays behind: no body, no hook, no model copy, no aim pivot.
    Tick(25);
    EXPECT_EQ(sm->transform()->position(), before);
    EXPECT_EQ(sm->GetComponent<Rigidbody>(), nullptr);
    EXPECT_FALSE(sm->rigid);
    EXPECT_EQ(sm->GetComponent<MTP::AnimatorHook>(), nullptr);
    EXPECT_EQ(sm->transform()->childCount(), 0u);
    EXPECT_EQ(sm->activeModel.get(), given);
    // Every case stands at the same spot, so this character has to be gone before the next one is
    // made.
    engine.world().DestroyImmediate(sm->gameObject());
  }
}

}  // namespace
}  // namespace shooter_test
