// The unicorn and the aircraft in the shipped gameplay scene, level 1: the robot's buttons bring
// each out with its own controls and the camera on its anchor; a death in either form loses the
// level, and the revive brings that form back alive where it died, answering the stick again.

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "camera/camera_manager.h"
#include "core/game_manager.h"
#include "integration/gameplay_scene.h"
#include "platform/math/conventions.h"
#include "platform/physics/rigidbody.h"
#include "player/air_craft.h"
#include "player/character.h"
#include "player/deer_controllers.h"
#include "player/health.h"
#include "player/set_cam_script.h"

namespace {

struct FlyingForm {
  const char* name;
  const char* form;      // the form's object
  const char* button;    // the robot's button that brings it out
  const char* controls;  // its control group
};
void PrintTo(const FlyingForm& form, std::ostream* out) { *out << form.name; }

class FlyingForms : public GamePlayScene, public ::testing::WithParamInterface<FlyingForm> {
 protected:
  /// Level 1 under way with the robot out and its cool-down run out.
  void PlayAsTheRobot() {
    PlayLevel(1);
    hub = Character::Instance();
    ASSERT_TRUE(hub);
    Click("/HUD/BikeControls/TransformButton");
    Seconds(3.1f);
    ASSERT_TRUE(Active("/Player/Robot"));
  }
  void BecomeTheForm() {
    Click(GetParam().button);
    Seconds(1.7f);
    ASSERT_TRUE(Active(GetParam().form));
  }
  void Stick(float vertical) { engine_->input().SetAxis(InputSource::Script, "Vertical", vertical); }
  Vector3 Where() const { return At(GetParam().form)->transform()->position(); }
  /// Metres the form moves in `seconds` with the stick held forward.
  float Travel(float seconds) {
    const Vector3 from = Where();
    Stick(1);
    Seconds(seconds);
    Stick(0);
    return Math::Distance(Where(), from);
  }

  Character* hub = nullptr;
};

TEST_P(FlyingForms, TheRobotsButtonBringsTheFormOutWithItsControlsAndTheCameraOnItsAnchor) {
  PlayAsTheRobot();
  BecomeTheForm();
  EXPECT_EQ(hub->currentController.get(), At(GetParam().form));
  EXPECT_FALSE(Active("/Player/Robot"));
  EXPECT_TRUE(Active(GetParam().controls));
  EXPECT_FALSE(Active("/HUD/RobotControls"));
  auto* rig = Get<CameraManager>("/CameraRig");
  ASSERT_TRUE(rig && rig->target);
  EXPECT_TRUE(rig->target->GetComponent<SetCamScript>());
  EXPECT_TRUE(rig->target->IsChildOf(*At(GetParam().form)->transform()));
  EXPECT_GT(Travel(1), 3) << "it answers the stick";
}

TEST_P(FlyingForms, ADeathLosesTheLevelAndTheReviveBringsTheFormBackWhereItDied) {
  PlayAsTheRobot();
  BecomeTheForm();
  Travel(0.5f);
  hub->myHealth->TakeDamage(hub->myHealth->CurrentHealth());
  EXPECT_EQ(GameManager::Instance().GameStatus, "Loose");
  Seconds(2.1f);
  ASSERT_EQ(level->levelState, LevelState::Lost);
  const Vector3 diedAt = Where();

  Click("/Dialogs/LevelFailed/ReviveButton");
  Seconds(1.1f);
  ASSERT_EQ(level->levelState, LevelState::Playing);
  EXPECT_FALSE(hub->myHealth->isDead);
  EXPECT_TRUE(Active(GetParam().form));
  EXPECT_EQ(hub->currentController.get(), At(GetParam().form));
  EXPECT_LT(Math::Distance(Where(), diedAt), 3) << "it comes back where it died";
  if (auto* unicorn = Get<DeerControllers>(GetParam().form)) {
    EXPECT_FALSE(unicorn->isDead);
  }
  if (auto* aircraft = Get<AirCraft>(GetParam().form)) {
    EXPECT_TRUE(aircraft->enabled());
  }
  EXPECT_GT(Travel(1), 3) << "alive again, it answers the stick";
}

// The cross-hair belongs to the form that shows it: back to the robot and on to the bike, no form
// keeps one another form left (the aircraft's disable step shows it), and the robot shows it
// while it aims.
TEST_P(FlyingForms, NoFormKeepsTheCrossHairAnotherLeftAndTheRobotShowsItWhileAiming) {
  PlayAsTheRobot();
  GameObject* crossHair = hub->crossHiar->gameObject();
  BecomeTheForm();
  Seconds(1.4f);
  Click(std::string(GetParam().controls) + "/TransformButton");
  Seconds(1.7f);
  ASSERT_TRUE(Active("/Player/Robot"));
  EXPECT_FALSE(crossHair->activeSelf()) << "the robot, not aiming";
  engine_->input().SetButton(InputSource::Script, "Fire2", true);
  Seconds(0.04f);
  engine_->input().SetButton(InputSource::Script, "Fire2", false);
  Seconds(0.1f);
  EXPECT_TRUE(crossHair->activeSelf()) << "the robot, aiming";
  engine_->input().SetButton(InputSource::Script, "Fire2", true);
  Seconds(0.04f);
  engine_->input().SetButton(InputSource::Script, "Fire2", false);
  Seconds(1.4f);
  Click("/HUD/RobotControls/TransformButton");
  Seconds(1.7f);
  ASSERT_TRUE(Active("/Player/Bike"));
  EXPECT_FALSE(crossHair->activeSelf()) << "the bike";
}

INSTANTIATE_TEST_SUITE_P(
    Forms, FlyingForms,
    ::testing::Values(FlyingForm{"Unicorn", "/Player/Unicorn", "/HUD/RobotControls/UnicornButton", "/HUD/UnicornControls"},
                      FlyingForm{"AirCraft", "/Player/AirCraft", "/HUD/RobotControls/AircraftButton", "/HUD/AircraftControls"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
