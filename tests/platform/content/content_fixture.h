#pragma once
// A fixture with a temporary content folder, the test types registered, the game's layer names,
// and an engine made on first use (for tests that run what they load).

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "content_test_types.h"
#include "platform/app/engine.h"
#include "platform/content/inspector.h"
#include "platform/content/layers_file.h"
#include "platform/content/scene_builder.h"
#include "platform/core/world.h"
#include "platform/math/conventions.h"
#include "platform/scene/scene.h"
#include "test_content_folder.h"

class ContentFixture : public ::testing::Test {
 protected:
  ContentFixture() {
    RegisterContentTestTypes();
    Recorder::log.clear();
    folder.Write("layers.json", R"({"layers": {"8": "Ragdoll", "10": "Player"}})");
    LoadErrors errors;
    EXPECT_TRUE(LoadLayers(errors)) << errors.ToString();
  }

  /// Writes a scene file and builds it (detached).
  std::unique_ptr<Scene> Build(const std::string& text, LoadErrors& errors,
                               const std::string& path = "scenes/Test.json") {
    folder.Write(path, text);
    return BuildScene(path, "Test", 0, errors);
  }

  /// Builds a scene that must load, makes it the engine's active scene and returns it.
  Scene& Run(const std::string& text) {
    Engine& e = engine();
    LoadErrors errors;
    std::unique_ptr<Scene> scene = Build(text, errors);
    EXPECT_TRUE(errors.empty()) << errors.ToString();
    if (!scene) throw std::runtime_error("scene did not build: " + errors.ToString());
    e.world().ReplaceActiveScene(std::move(scene));
    return e.world().activeScene();
  }

  Engine& engine() {
    if (!engine_) {
      EngineConfig config;
      config.contentDir = folder.root();
      engine_ = std::make_unique<Engine>(config);
    }
    return *engine_;
  }

  /// The inspector's value of "/Path:Type.field"; fails the test when it cannot be read.
  static Json Read(const std::string& spec) {
    std::string error;
    std::optional<FieldSpec> parsed = FieldSpec::Parse(spec, error);
    if (!parsed) {
      ADD_FAILURE() << error;
      return nullptr;
    }
    InspectResult result = Inspect(*parsed);
    if (!result.value) {
      ADD_FAILURE() << result.error;
      return nullptr;
    }
    return *result.value;
  }

  TestContentFolder folder;

 private:
  std::unique_ptr<Engine> engine_;
};

/// Equal JSON, numbers within `tolerance` (floats pass through float precision).
inline bool JsonNear(const Json& a, const Json& b, double tolerance = 1e-4) {
  if (a.is_number() && b.is_number()) return std::abs(a.get<double>() - b.get<double>()) <= tolerance;
  if (a.type() != b.type() || a.size() != b.size()) return false;
  if (a.is_array()) {
    for (std::size_t i = 0; i < a.size(); ++i)
      if (!JsonNear(a[i], b[i], tolerance)) return false;
    return true;
  }
  if (a.is_object()) {
    for (const auto& [key, value] : a.items())
      if (!b.contains(key) || !JsonNear(value, b[key], tolerance)) return false;
    return true;
  }
  return a == b;
}
