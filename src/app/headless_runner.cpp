#include "app/headless_runner.h"

#include <cmath>
#include <iostream>

#include "app/game_systems.h"
#include "app/paths.h"
#include "core/game_manager.h"
#include "platform/app/application.h"
#include "platform/app/engine.h"
#include "platform/content/inspector.h"
#include "platform/core/log.h"
#include "platform/input/input_script.h"
#include "platform/scene/scene_manager.h"

namespace {

// A run without --frames or --seconds stops after this much game: enough to see a menu settle.
constexpr double kDefaultSeconds = 10.0;

void PrintErrors(const LoadErrors& errors) {
  for (const LoadError& e : errors.all()) std::cerr << e.ToString() << '\n';
}

std::optional<int> SceneIndex(const SceneLoader& loader, const std::string& scene) {
  if (scene.empty()) return 0;
  int index = loader.buildList().IndexOf(scene);
  if (index >= 0) return index;
  if (!scene.empty() && scene.find_first_not_of("0123456789") == std::string::npos) {
    index = std::stoi(scene);
    if (index < static_cast<int>(loader.buildList().size())) return index;
  }
  return std::nullopt;
}

}  // namespace

int RunGame(const CommandLine& options, const std::filesystem::path& executable) {
  // Dump specs are checked before anything runs, so a typo costs no waiting.
  std::vector<FieldSpec> specs;
  for (const std::string& text : options.dump) {
    std::string error;
    auto spec = FieldSpec::Parse(text, error);
    if (!spec) {
      std::cerr << "transformer: --dump " << text << ": " << error << '\n';
      return 2;
    }
    specs.push_back(std::move(*spec));
  }

  std::optional<InputScript> script;
  if (!options.inputScript.empty()) {
    LoadErrors errors;
    script = InputScript::LoadFile(options.inputScript, errors);
    if (!script) {
      PrintErrors(errors);
      return 1;
    }
  }

  EngineConfig config;
  config.contentDir = FindContentDir(options.contentDir, executable);
  config.dataDir = FindDataDir(options.dataDir);
  config.seed = options.seed;
  config.headless = true;
  GameSystems systems(config);
  Engine engine(config);
  systems.Attach(engine);
  if (!engine.loadErrors().empty()) {
    PrintErrors(engine.loadErrors());
    return 1;
  }

  const std::optional<int> sceneIndex = SceneIndex(engine.scenes(), options.scene);
  if (!sceneIndex) {
    std::cerr << "transformer: no scene \"" << options.scene << "\" in the build list\n";
    return 1;
  }
  // --level N plays that level, as if it had been chosen in level select.
  if (options.level) {
    GameManager::Instance().CurrentLevel = *options.level;
    GameManager::Instance().SessionStatus = 1;
  }
  LoadErrors errors;
  if (!engine.scenes().LoadNow(*sceneIndex, errors)) {
    PrintErrors(errors);
    return 1;
  }
  if (script) engine.SetInputScript(std::move(*script));

  long frames = 0;
  auto frameTime = [] {
    const int fps = Application::targetFrameRate();
    return 1.0f / static_cast<float>(fps > 0 ? fps : 60);
  };
  if (options.frames) {
    frames = *options.frames;
  } else {
    const double seconds = options.seconds.value_or(kDefaultSeconds);
    frames = static_cast<long>(std::ceil(seconds / frameTime() - 1e-9));
  }

  long lastDumped = -1;
  long frame = 0;
  while (frame < frames && !Application::quitRequested()) {
    engine.Tick(frameTime());
    ++frame;
    if (options.dumpEvery > 0 && frame % options.dumpEvery == 0 && !specs.empty()) {
      std::cout << DumpLine(specs).dump() << '\n';
      lastDumped = frame;
    }
  }
  // The run's last state, unless the last periodic line already was it.
  if (!specs.empty() && lastDumped != frame) std::cout << DumpLine(specs).dump() << '\n';
  std::cout.flush();
  return 0;
}
