#pragma once
// A running engine with the props registered, and a helper to make objects. Ticks are 0.02 s.

#include <gtest/gtest.h>

#include <string>

#include "platform/app/engine.h"
#include "platform/core/world.h"
#include "props/register_props_types.h"

class PropsTest : public ::testing::Test {
 protected:
  static constexpr float kFrame = 0.02f;

  PropsTest() { RegisterPropsTypes(); }

  void Tick(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine.Tick(kFrame);
  }
  GameObject* Make(const std::string& name, GameObject* parent = nullptr) {
    GameObject* object = engine.world().CreateGameObject(name);
    if (parent) object->transform()->SetParent(parent->transform(), false);
    return object;
  }

  Engine engine{EngineConfig{}};
};
