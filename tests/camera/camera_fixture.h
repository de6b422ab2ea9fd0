#pragma once
// A running engine with physics and a gameplay camera rig built in code: rig root -> "Pivot" ->
// "Holder" (6 units behind) -> "Main Camera". Helpers add walls and feed the look input.

#include <gtest/gtest.h>

#include <string>

#include "camera/camera_manager.h"
#include "camera/register_camera_types.h"
#include "platform/app/engine.h"
#include "platform/content/layers_file.h"
#include "platform/core/game_object.h"
#include "platform/core/layers.h"
#include "platform/core/world.h"
#include "platform/fx/camera.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/physics_system.h"

class CameraRigTest : public ::testing::Test {
 protected:
  CameraRigTest() {
    RegisterCameraTypes();
    engine.AddSystem(physics);
  }
  ~CameraRigTest() override { Layers::ResetToBuiltIn(); }

  GameObject* Make(const std::string& name, GameObject* parent = nullptr, const Vector3& local = Vector3(0.0f)) {
    GameObject* object = engine.world().CreateGameObject(name);
    if (parent) object->transform()->SetParent(parent->transform(), false);
    object->transform()->SetLocalPosition(local);
    return object;
  }
  /// The rig with its camera; `setUp` runs on the manager before its first frame.
  template <class SetUp>
  CameraManager* MakeRig(SetUp setUp, float holderZ = -6) {
    GameObject* root = Make("Rig");
    GameObject* pivot = Make("Pivot", root);
    GameObject* holder = Make("Holder", pivot, {0, 0, holderZ});
    GameObject* cam = Make("Main Camera", holder);
    cam->SetTag("MainCamera");
    camera = cam->AddComponent<Camera>();
    camera->fieldOfView = 50;
    CameraManager* rig = root->AddComponent<CameraManager>();
    rig->ignoreLayers = LayerMask::All();
    setUp(*rig);
    return rig;
  }
  CameraManager* MakeRig() {
    return MakeRig([](CameraManager&) {});
  }
  static CameraState State(std::string id, float cameraZ = -4, float fov = 40) {
    CameraState s;
    s.id = std::move(id);
    s.cameraZ = cameraZ;
    s.cameraFov = fov;
    return s;
  }
  BoxCollider* Wall(const std::string& name, const Vector3& position, const Vector3& size) {
    GameObject* object = Make(name);
    object->transform()->SetPosition(position);
    auto* box = object->AddComponent<BoxCollider>();
    box->SetSize(size);
    return box;
  }
  void Look(float mouseX, float mouseY) {
    engine.input().SetAxis(InputSource::Script, "Mouse X", mouseX);
    engine.input().SetAxis(InputSource::Script, "Mouse Y", mouseY);
  }
  void Tick(int frames = 1, float dt = 0.02f) {
    for (int i = 0; i < frames; ++i) engine.Tick(dt);
  }

  Engine engine{EngineConfig{}};
  PhysicsSystem physics;  // after the engine, so it goes first
  Camera* camera = nullptr;
};
