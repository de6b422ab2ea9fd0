// The shooter's data assets as files: the game's own catalogue, weapons, hand poses and
// controllers load with the names the code uses, and a damaged weapon file is refused with a
// message naming the file and the field.

#include "platform/anim/animator.h"
#include "platform/anim/animator_controller.h"
#include "platform/content/asset.h"
#include "platform/content/content_folder.h"
#include "platform/content/resources.h"
#include "platform/content/test_content_folder.h"
#include "shooter/camera_hadler.h"
#include "shooter/register_shooter_types.h"
#include "shooter/shooter_assets.h"

#include <gtest/gtest.h>

namespace {

// Each test runs against the source tree's real content. The content root and the asset cache are
// process-wide, so the cache is cleared on both sides of a test: an asset cached under one root
// must not answer a load made under another.
class GameContentTest : public ::testing::Test {
 protected:
  GameContentTest() {
    // This runs again for every test in the process, so registration has to tolerate repeated
    // calls.
    RegisterShooterTypes();
    Content::SetRoot(TRANSFORMER_SOURCE_CONTENT);
    Assets::ClearCache();
  }
  ~GameContentTest() override {
    Assets::ClearCache();
    Content::SetRoot({});
  }
  // A load error is reported as a non-fatal failure and the pointer still comes back, so a caller
  // that dereferences it has to assert on it first.
  template <class T>
  std::shared_ptr<T> Load(const std::string& path) {
    LoadErrors errors;
    auto asset = Assets::Load<T>(path, errors);
    EXPECT_TRUE(errors.empty()) << errors.ToString();
    return asset;
  }
};

TEST_F(GameContentTest, TheCatalogueHoldsTwoGunsWithModelsPosesAndAnEmptyRuntimeList) {
  auto catalogue = Load<MTP::ResourcesManager>("resources/shooter/weapon_catalogue.json");
  ASSERT_TRUE(catalogue);
  ASSERT_EQ(catalogue->all_Weapons.size(), 2u);
  ASSERT_TRUE(catalogue->runTime);
  // Both containers belong to run time, not to the file: Init fills the id dictionary that
  // GetWeapon looks in, and the runtime list gains entries when characters create their guns.
  EXPECT_TRUE(catalogue->runTime->runtime_weapons.empty());
  EXPECT_TRUE(catalogue->w_dict.empty());
  catalogue->Init();
  for (const char* id : {"rifle", "pistol"}) {
    SCOPED_TRACE(id);
    std::shared_ptr<MTP::Weapon> w = catalogue->GetWeapon(id);
    ASSERT_TRUE(w);
    EXPECT_TRUE(w->gunPrefab);
    EXPECT_TRUE(w->m_h_IK && w->o_h_IK);
    EXPECT_GT(w->fireRate, 0);
    EXPECT_GT(w->recoilSpeed, 0);
    EXPECT_FLOAT_EQ(w->recoilZ.Evaluate(w->recoilSpeed), 0);  // the recoil ends back at rest
  }
  // Every character naming the catalogue shares it.
  EXPECT_EQ(Load<MTP::ResourcesManager>("resources/shooter/weapon_catalogue.json"), catalogue);
  EXPECT_TRUE(Load<MTP::ControllerStats>("resources/shooter/robot.speeds.json"));
  EXPECT_TRUE(Load<MTP::CameraValues>("resources/shooter/shooter.camera.json"));
}

TEST_F(GameContentTest, BothControllersHaveEveryParameterAndStateTheShooterUses) {
  // The states manager swaps between these two controllers as the character's state changes, so a
  // name found in just one of them would stop working after a swap.
  for (const char* name : {"TPSAnimatorContoller", "SwimmingAnimator"}) {
    SCOPED_TRACE(name);
    auto controller = Resources::Load<AnimatorController>(name);
    ASSERT_TRUE(controller);
    // FindParameter and FindState give an index, so 0 is a valid hit and only a negative value
    // means the name is absent.
    for (const char* parameter :
         {"sprint", "aim", "crouch", "onAir", "moveAmount", "horizontal", "vertical", "weaponType"})
      EXPECT_GE(controller->FindParameter(Animator::StringToHash(parameter)), 0) << parameter;
    ASSERT_GE(controller->layers.size(), 2u);  // layer 1: the aiming upper body
    for (const char* state : {"Death", "Switch"})
      EXPECT_GE(controller->layers[0].FindState(Animator::StringToHash(state)), 0) << state;
  }
}

// The broken files are written to a temporary folder, so this test stands apart from the fixture
// that points the root at the real content.
TEST(ShooterAssetFiles, ADamagedWeaponFileIsRefusedWithTheFileAndField) {
  RegisterShooterTypes();
  TestContentFolder folder;
  struct Case {
    const char* name;
    const char* text;
    // Where in the document the error must be reported, as a JSON pointer such as /fireRate.
    const char* pointer;
  };
  const Case cases[] = {
      {"a word for a number", R"({"id": "rifle", "fireRate": "fast"})", "/fireRate"},
      {"a negative fire rate", R"({"id": "rifle", "fireRate": -1})", "/fireRate"},
      {"an unknown field", R"({"id": "rifle", "fireRat": 0.1})", "/fireRat"},
      {"a missing hand pose file", R"({"id": "rifle", "m_h_IK": "ik/none.json"})", "/m_h_IK"},
      {"not an object", R"(["rifle"])", ""},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets its own file, broken0.json to broken4.json, so nothing cached for one case
    // can answer the next.
    const std::string path = "weapons/broken" + std::to_string(n++) + ".json";
    folder.Write(path, c.text);
    LoadErrors errors;
    EXPECT_EQ(Assets::Load<MTP::Weapon>(path, errors), nullptr);
    // The assertion guards the indexing below. Only the first error is compared, so later ones
    // would go unnoticed.
    ASSERT_FALSE(errors.empty());
    EXPECT_EQ(errors.all()[0].file, path);
    EXPECT_EQ(errors.all()[0].pointer, c.pointer);
  }
}

}  // namespace
