// What a shooter carries, as the inspector reads it from its weapon slots: the id of the gun in
// hand, its clip and its carried rounds. They are computed from the equipped gun, so a scene file
// cannot set them.

#include "platform/content/inspector.h"
#include "platform/content/scene_builder.h"
#include "platform/scene/scene.h"

#include "shooter_fixture.h"

namespace shooter_test {
namespace {

class WeaponInHandTest : public ShooterTest {
 protected:
  // Failures come back as JSON strings, from parsing the path or from inspecting it, so a wrong
  // path fails a comparison with its own message in the output instead of dereferencing an empty
  // optional.
  static Json Read(const std::string& text) {
    std::string error;
    auto spec = FieldSpec::Parse(text, error);
    if (!spec) return error;
    InspectResult result = Inspect(*spec);
    return result.value ? *result.value : Json(result.error);
  }
  static Json InHand() {
    return Json::array({Read("/Robot:StatesManager.weaponManager.curWeaponId"),
                        Read("/Robot:StatesManager.weaponManager.curAmmo"),
                        Read("/Robot:StatesManager.weaponManager.curCarrying")});
  }
};

TEST_F(WeaponInHandTest, TheGunInHandItsClipAndItsCarriedRoundsFollowThePlay) {
  MTP::StatesManager* sm = Character();
  // Null here is a value the inspector returned. A path that could not be read would give a string
  // and fail this line.
  EXPECT_EQ(InHand(), Json::parse(R"([null, null, null])")) << "nothing is in hand before Init";

  // These counts differ from the rifle's 30 and 60, so the pistol check below cannot pass on
  // numbers left over from the first gun. They are set before Init.
  sm->r_manager->all_Weapons[1]->magazineAmmo = 12;
  sm->r_manager->all_Weapons[1]->maxAmmo = 36;
  sm->Init();
  EXPECT_EQ(InHand(), Json::parse(R"(["rifle", 30, 60])"));

  sm->states.isShooting = true;
  // Three ticks are expected to fire three shots: 30 - 3 = 27 in the clip, while the 60 carried
  // rounds stay untouched.
  for (int i = 0; i < 3; ++i) sm->Tick(0.11f);
  EXPECT_EQ(InHand(), Json::parse(R"(["rifle", 27, 60])")) << "every shot takes one from the clip";

  sm->EquipRuntimeWeapon(sm->weaponManager.secondaryWeapon);
  EXPECT_EQ(InHand(), Json::parse(R"(["pistol", 12, 36])"));
  // Reading the whole object shows the two configured ids beside the three computed fields.
  EXPECT_EQ(Read("/Robot:StatesManager.weaponManager"),
            Json::parse(R"({"mainWeaponId": "rifle", "secondaryWeaponID": "pistol", "curWeaponId": "pistol",
                            "curAmmo": 12, "curCarrying": 36})"));
}

TEST_F(WeaponInHandTest, ASceneThatSetsTheRoundsInHandIsRefused) {
  content.Write("scenes/Armed.json", R"({"objects": [{"name": "Robot", "components": [
    {"type": "StatesManager", "weaponManager": {"mainWeaponId": "rifle", "curAmmo": 99}}]}]})");
  LoadErrors errors;
  EXPECT_EQ(BuildScene("scenes/Armed.json", "Armed", 0, errors), nullptr);
  // Exactly one error means mainWeaponId was accepted and curAmmo alone was refused. The assert
  // also guards the front() call below.
  ASSERT_EQ(errors.size(), 1u) << errors.ToString();
  EXPECT_EQ(errors.front().ToString(),
            R"(scenes/Armed.json:/objects/0/components/0/weaponManager/curAmmo: "curAmmo" is read-only: )"
            "the game computes it while it runs");
}

}  // namespace
}  // namespace shooter_test
