// The transformer hub: the 3 s cool-down counted from each transformation's start, the model's
// clip played 1.6 above where the old form stood (a vehicle form lifted by 1 first), the camera
// on the model and then on the new form's anchor in that form's state, OnTransformed once before
// the new form shows, refusals while dead or to a form that is not there, the aiming camera,
// the revive of the active form, and the transformations reached as bound calls with a number.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "level/level_manager.h"
#include "platform/content/bound_event.h"
#include "platform/core/log.h"
#include "player/hub_fixture.h"

namespace hub_test {
namespace {

bool Near(const Vector3& a, const Vector3& b) { return glm::length(a - b) < 1e-4f; }

TEST_F(HubTest, TransformationsWaitOutACoolDownCountedFromTheirStart) {
  Tick(190);  // 191 frames of 1/64 s since play started: short of 3 s
  hub->ChangeToCarTransfomer(1);
  EXPECT_FALSE(model->activeSelf());
  EXPECT_TRUE(bike->activeSelf());

  Tick();  // the hub's timer now reads exactly 3 s
  EXPECT_TRUE(hub->canTransform);
  hub->ChangeToCarTransfomer(1);
  EXPECT_TRUE(model->activeSelf());
  EXPECT_EQ(hub->transformTimer, 0);

  // The clip ends after 1.5 s, but the next transformation waits 3 s from the start of this one.
  Seconds(2);
  ASSERT_TRUE(robot->activeSelf());
  hub->ChangeToCarTransfomer(0);
  EXPECT_TRUE(robot->activeSelf());
  Seconds(1);
  hub->ChangeToCarTransfomer(0);
  EXPECT_FALSE(robot->activeSelf());
  EXPECT_TRUE(model->activeSelf());
}

TEST_F(HubTest, ToTheRobotAndBackTheModelPlaysWhereTheOldFormStoodAndTheCameraFollows) {
  std::vector<std::string> announced;
  bool robotShownWhenAnnounced = true;
  auto listener = [&](const std::string& id) {
    announced.push_back(id);
    robotShownWhenAnnounced = robot->activeSelf();
  };
  Character::OnTransformed.Add(this, std::function<void(const std::string&)>(listener));
  const Vector3 p{2, 0, 5};
  const Quaternion heading = Math::Euler(0, 90, 0);
  EXPECT_EQ(rig->activeStateID, "Truck");
  EXPECT_EQ(rig->target.get(), bike->transform()->Find("Anchor"));
  EXPECT_EQ(map->target.get(), bike->transform());
  EXPECT_FALSE(crossHair->activeSelf());

  // To the robot: nothing lifts; the model plays 1.6 above the bike, the robot waits there hidden.
  Seconds(3);
  hub->ChangeToCarTransfomer(1);
  EXPECT_FALSE(bike->activeSelf());
  EXPECT_FALSE(robot->activeSelf());
  EXPECT_FALSE(bikeControls->activeSelf());
  EXPECT_TRUE(Near(PositionOf(bike), p));
  EXPECT_TRUE(Near(PositionOf(robot), p));
  EXPECT_TRUE(Near(PositionOf(model), p + Vector3(0, 1.6f, 0)));
  EXPECT_NEAR(glm::dot(model->transform()->rotation(), heading), 1, 1e-4f);
  const float chaseYaw = rig->transform()->eulerAngles().y;
  ASSERT_GT(chaseYaw, 80);  // the vehicle camera turned to the bike's heading (90)
  EXPECT_EQ(rig->target.get(), model->transform());
  EXPECT_EQ(hub->currentController.get(), robot);
  EXPECT_TRUE(hub->change);
  EXPECT_EQ(hub->activeControllerIndex, 1);
  EXPECT_TRUE(model->GetComponent<Animator>()->GetCurrentAnimatorStateInfo(0).IsName("BikeToRobot"));

  Seconds(1.45f);
  EXPECT_TRUE(announced.empty());  // the clip has not run to its end
  Seconds(0.1f);
  EXPECT_EQ(announced, std::vector<std::string>{"T"});
  EXPECT_FALSE(robotShownWhenAnnounced);
  EXPECT_FALSE(model->activeSelf());
  EXPECT_TRUE(robot->activeSelf());
  EXPECT_TRUE(robotControls->activeSelf());
  EXPECT_FALSE(bikeControls->activeSelf());
  EXPECT_EQ(rig->target.get(), robot->transform()->Find("Anchor"));
  EXPECT_EQ(rig->activeStateID, "Normal");
  EXPECT_TRUE(rig->isController);
  EXPECT_FALSE(rig->isSmoothFollow);
  EXPECT_NEAR(rig->transform()->eulerAngles().y, chaseYaw, 1);  // the player's view starts there,
  EXPECT_NEAR(rig->tiltAngle, 10, 0.01f);                         // looking down as the chase did
  EXPECT_EQ(map->target.get(), robot->transform());

  // Back to the bike: the robot lifts by 1 and the bike takes that place; the model still plays
  // 1.6 above where the robot stood when asked.
  Seconds(1.5f);
  hub->ChangeToCarTransfomer(0);
  EXPECT_TRUE(Near(PositionOf(robot), p + Vector3(0, 1, 0)));
  EXPECT_TRUE(Near(PositionOf(bike), p + Vector3(0, 1, 0)));
  EXPECT_TRUE(Near(PositionOf(model), p + Vector3(0, 1.6f, 0)));
  EXPECT_FALSE(hub->change);
  EXPECT_EQ(hub->activeControllerIndex, 0);
  EXPECT_TRUE(model->GetComponent<Animator>()->GetCurrentAnimatorStateInfo(0).IsName("RobotToBike"));
  Seconds(1.6f);
  EXPECT_EQ(announced.size(), 2u);
  EXPECT_TRUE(bike->activeSelf());
  EXPECT_TRUE(bikeControls->activeSelf());
  EXPECT_EQ(rig->target.get(), bike->transform()->Find("Anchor"));
  EXPECT_EQ(rig->activeStateID, "Truck");
  EXPECT_TRUE(rig->isSmoothFollow);
  EXPECT_FALSE(rig->isController);
  Character::OnTransformed.RemoveAll(this);
}

TEST_F(HubTest, RequestsWhileDeadOrForAFormThatIsNotThereChangeNothing) {
  struct Case {
    const char* name;
    bool dead;
    int no;
  };
  const Case cases[] = {
      {"dead", true, 1},
      {"a form past the last", false, 2},
      {"a negative form", false, -1},
  };
  Seconds(3);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    health->isDead = c.dead;
    hub->ChangeToCarTransfomer(c.no);
    hub->ChangeToUniconTransfomer(c.no);
    EXPECT_TRUE(bike->activeSelf());
    EXPECT_TRUE(bikeControls->activeSelf());
    EXPECT_FALSE(model->activeSelf());
    EXPECT_EQ(hub->currentController.get(), bike);
    EXPECT_FALSE(hub->change);
    health->isDead = false;
  }
}

TEST_F(HubTest, AModelThatCannotPlayTheClipEndsAtOnceAndAMissingModelRefuses) {
  Seconds(3);
  LogCapture log;
  hub->ChangeToUniconTransfomer(1);  // no unicorn model in this scene
  EXPECT_TRUE(log.ContainsError("no transformation model"));
  EXPECT_TRUE(bike->activeSelf());

  // A model whose controller has no such state would hide every form for good: it ends at once.
  hub->carAimator = nullptr;
  model->GetComponent<Animator>()->SetController(nullptr);
  hub->ChangeToCarTransfomer(1);
  EXPECT_TRUE(log.ContainsError("has no state \"BikeToRobot\""));
  EXPECT_TRUE(robot->activeSelf());
  EXPECT_FALSE(model->activeSelf());
  EXPECT_EQ(rig->target.get(), robot->transform()->Find("Anchor"));
}

TEST_F(HubTest, WhileTheRobotIsOutItsAimSwitchesTheCameraBetweenAimingAndNormal) {
  // On the bike the aim flag leaves the vehicle camera alone.
  hub->aiming = true;
  Tick();
  EXPECT_EQ(rig->activeStateID, "Truck");
  hub->aiming = false;

  Seconds(3);
  hub->ChangeToCarTransfomer(1);
  Seconds(1.6f);
  struct Step {
    bool aiming;
    const char* state;
    bool controlled;
  };
  for (const Step& step : {Step{true, "Aiming", false}, Step{false, "Normal", true}, Step{true, "Aiming", false}}) {
    hub->aiming = step.aiming;
    Tick();
    EXPECT_EQ(rig->activeStateID, step.state);
    EXPECT_EQ(rig->isController, step.controlled);
    EXPECT_FALSE(rig->isSmoothFollow);
  }
}

TEST_F(HubTest, TheReviveRestoresTheSharedHealthAndBringsTheActiveFormBack) {
  health->TakeDamage(150);
  EXPECT_EQ(LifeOf(bike)->deaths, 1);  // the active form answers the death
  EXPECT_EQ(LifeOf(robot)->deaths, 0);
  LevelManager::OnRevive.Invoke();
  EXPECT_FALSE(health->isDead);
  EXPECT_FLOAT_EQ(health->CurrentHealth(), health->StartingHealth());
  EXPECT_EQ(LifeOf(bike)->revivals, 1);
  EXPECT_EQ(LifeOf(robot)->revivals, 0);
  Seconds(3);
  hub->ChangeToCarTransfomer(1);  // alive again, it transforms
  EXPECT_TRUE(model->activeSelf());
}

TEST_F(HubTest, ButtonsCallTheTransformationsWithTheFormNumber) {
  Seconds(3);
  MethodBinding toRobot{.target = Ref<Component>(hub), .method = "ChangeToCarTransfomer", .argument = 1};
  ASSERT_TRUE(toRobot.Call());
  EXPECT_EQ(hub->currentController.get(), robot);
  Seconds(3);
  MethodBinding toBike{.target = Ref<Component>(hub), .method = "ChangeToUniconTransfomer", .argument = 0};
  hub->UniconTransformation = model;  // the unicorn model is the same object here
  ASSERT_TRUE(toBike.Call());
  EXPECT_EQ(hub->currentController.get(), bike);
}

}  // namespace
}  // namespace hub_test
