#pragma once
// Helpers for the stand-in service tests: a fresh temporary folder (a data folder or a content
// folder), and an engine with the service types registered and the application settings reset.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include "platform/app/application.h"
#include "platform/app/engine.h"
#include "platform/core/world.h"
#include "platform/services/register_services_types.h"
#include "support/scratch_dir.h"

class ScratchFolder {
 public:
  void Write(const std::string& relative, const std::string& bytes) const {
    const std::filesystem::path file = dir_.path() / relative;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << bytes;
  }
  const std::filesystem::path& path() const { return dir_.path(); }

 private:
  ScratchDir dir_;
};

class ServicesTest : public ::testing::Test {
 protected:
  ServicesTest() {
    RegisterServicesTypes();
    Application::ResetSettings();
  }
  ~ServicesTest() override { Application::ResetSettings(); }

  void Tick(int frames = 1, float dt = 0.02f) {
    for (int i = 0; i < frames; ++i) engine.Tick(dt);
  }
  GameObject* Make(const std::string& name, GameObject* parent = nullptr) {
    GameObject* object = engine.world().CreateGameObject(name);
    if (parent) object->transform()->SetParent(parent->transform(), false);
    return object;
  }

  Engine engine{EngineConfig{}};
};
