#pragma once
// A running engine with physics and animation and a transformer hub built in code: the player's
// root with its Health and Character, the bike (form 0) and the robot (form 1), each with a
// camera anchor and a form controller that counts its deaths and revivals, a control group per
// form, the transformation model with a 1.5 s clip for each way, the camera rig with its three
// states, a minimap and a cross-hair; and a controller for a robot on TPSController ("TpsRobot"). Frames are 1/64 s, so 192 of them make exactly 3 s.

#include <gtest/gtest.h>

#include <string>

#include "camera/camera_manager.h"
#include "core/game_manager.h"
#include "platform/anim/animation_system.h"
#include "platform/anim/animator.h"
#include "platform/app/engine.h"
#include "platform/content/resources.h"
#include "platform/content/test_content_folder.h"
#include "platform/core/world.h"
#include "platform/fx/camera.h"
#include "platform/math/conventions.h"
#include "platform/physics/physics_system.h"
#include "platform/services/minimap.h"
#include "platform/time/time.h"
#include "player/character.h"
#include "player/health.h"
#include "player/register_player_types.h"
#include "player/set_cam_script.h"

namespace hub_test {

/// A form's controller: counts what happens to it.
class FormLife : public Script, public IKillable, public IRevivable {
 public:
  int deaths = 0;
  int revivals = 0;
  void Die() override { ++deaths; }
  void Revive() override { ++revivals; }
};

class HubTest : public ::testing::Test {
 protected:
  static constexpr float kFrame = 1.0f / 64;

  HubTest() {
    RegisterPlayerTypes();
    GameManager::Reset();
    content.Write("anim/fold.clip.json", R"({"length": 1.5, "loop": false, "tracks": []})");
    content.Write("resources/Transformation.controller.json", R"({"layers": [{"name": "Base",
      "defaultState": "BikeToRobot", "states": [{"name": "BikeToRobot", "clip": "anim/fold.clip.json"},
                                                {"name": "RobotToBike", "clip": "anim/fold.clip.json"}]}]})");
    content.Write("resources/TpsRobot.controller.json", R"({
      "parameters": [{"name": "onGround", "type": "bool"}, {"name": "aiming", "type": "bool"},
                     {"name": "forward", "type": "float"}, {"name": "turn", "type": "float"}],
      "layers": [{"name": "Base", "defaultState": "Locomotion",
                  "states": [{"name": "Locomotion", "clip": "anim/fold.clip.json"},
                             {"name": "Death", "clip": "anim/fold.clip.json"}]}]})");
    engine.AddSystem(physics);
    engine.AddSystem(animation);
    BuildRig();

    player = Make("Player");
    player->SetActive(false);  // its hub wakes once every link is set
    health = player->AddComponent<Health>();
    hub = player->AddComponent<Character>();
    bike = Form("Bike");
    robot = Form("Robot");
    robot->SetActive(false);
    bikeControls = Make("BikeControls");
    robotControls = Make("RobotControls");
    robotControls->SetActive(false);
    model = Make("Model", player);
    model->AddComponent<Animator>();
    model->SetActive(false);
    crossHair = Make("CrossHair");
    map = Make("Minimap")->AddComponent<Minimap>();

    hub->controllers = {bike, robot};
    hub->UITypes = {bikeControls, robotControls};
    hub->CarTransformation = model;
    hub->carAimator = Resources::Load<AnimatorController>("Transformation");
    hub->crossHiar = crossHair->transform();
    hub->map = map;
    hub->Cam = rig;
    bike->transform()->SetPositionAndRotation({2, 0, 5}, Math::Euler(0, 90, 0));
    player->SetActive(true);
    Tick();
  }
  ~HubTest() override {
    Time::SetTimeScale(1);
    GameManager::Reset();
  }

  GameObject* Make(const std::string& name, GameObject* parent = nullptr) {
    GameObject* object = engine.world().CreateGameObject(name);
    if (parent) object->transform()->SetParent(parent->transform(), false);
    return object;
  }
  /// A form under the player with its controller and its camera anchor ("Anchor").
  GameObject* Form(const std::string& name) {
    GameObject* form = Make(name, player);
    form->AddComponent<FormLife>();
    Make("Anchor", form)->AddComponent<SetCamScript>();
    return form;
  }
  /// The rig as the scene lays it out: root -> pivot -> holder -> main camera.
  void BuildRig() {
    GameObject* root = Make("CameraRig");
    GameObject* holder = Make("Holder", Make("Pivot", root));
    holder->transform()->SetLocalPosition({0, 0, -3});
    GameObject* cam = Make("Main Camera", holder);
    cam->SetTag("MainCamera");
    cam->AddComponent<Camera>();
    rig = root->AddComponent<CameraManager>();
    for (const char* id : {"Normal", "Aiming", "Truck"}) {
      CameraState state;
      state.id = id;
      rig->cameraStates.push_back(state);
    }
  }

  void Tick(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine.Tick(kFrame);
  }
  void Seconds(float seconds) { Tick(static_cast<int>(seconds / kFrame + 0.5f)); }
  static Vector3 PositionOf(const GameObject* o) { return o->transform()->position(); }
  FormLife* LifeOf(const GameObject* form) const { return form->GetComponent<FormLife>(); }

  TestContentFolder content;  // before the engine: assets resolve in it
  Engine engine{EngineConfig{}};
  PhysicsSystem physics;
  AnimationSystem animation;
  CameraManager* rig = nullptr;
  GameObject* player = nullptr;
  Health* health = nullptr;
  Character* hub = nullptr;
  GameObject* bike = nullptr;
  GameObject* robot = nullptr;
  GameObject* bikeControls = nullptr;
  GameObject* robotControls = nullptr;
  GameObject* model = nullptr;
  GameObject* crossHair = nullptr;
  Minimap* map = nullptr;
};

}  // namespace hub_test
