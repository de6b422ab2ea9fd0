/*
 * Holds the steps that take a run from parsed options to a loaded first scene, plus the frame
 * arithmetic and dump printing used while it runs. ReadRunInputs comes before the engine exists,
 * RunEngineConfig supplies what it is built from, and StartFirstScene follows once the systems are
 * attached. The steps that can fail print the reason themselves and return an exit status, with
 * nullopt meaning carry on.
 */
#include "app/run_inputs.h"

#include <cmath>
#include <iostream>

#include "app/paths.h"
#include "app/scene_choice.h"
#include "core/game_manager.h"
#include "platform/app/application.h"
#include "platform/app/engine.h"
#include "platform/scene/scene_manager.h"

void PrintErrors(const LoadErrors& errors) {
  for (const LoadError& e : errors.all()) std::cerr << e.ToString() << '\n';
}

std::optional<int> ReadRunInputs(const CommandLine& options, RunInputs& inputs) {
  for (const std::string& text : options.dump) {
    std::string error;
    auto spec = FieldSpec::Parse(text, error);
    if (!spec) {
      std::cerr << "transformer: --dump " << text << ": " << error << '\n';
      // A mistyped spec is a usage error, status 2; an unreadable script below gives 1.
      return 2;
    }
    inputs.specs.push_back(std::move(*spec));
  }
  if (!options.inputScript.empty()) {
    LoadErrors errors;
    inputs.script = InputScript::LoadFile(options.inputScript, errors);
    if (!inputs.script) {
      PrintErrors(errors);
      return 1;
    }
  }
  return std::nullopt;
}

EngineConfig RunEngineConfig(const CommandLine& options, const std::filesystem::path& executable, bool headless) {
  EngineConfig config;
  config.contentDir = FindContentDir(options.contentDir, executable);
  config.dataDir = FindDataDir(options.dataDir);
  config.seed = options.seed;
  config.headless = headless;
  config.lockstepLoads = headless;
  return config;
}

std::optional<int> StartFirstScene(Engine& engine, const CommandLine& options, std::optional<InputScript>& script) {
  if (!engine.loadErrors().empty()) {
    PrintErrors(engine.loadErrors());
    return 1;
  }
  const SceneChoice choice = ChooseScene(engine.scenes().buildList(), options.scene);
  if (!choice.buildIndex && choice.file.empty()) {
    std::cerr << NoSuchScene(options.scene) << '\n';
    return 1;
  }
  // The player's file is read by the loader, which reports a missing or broken one as it does a listed scene.
  const int sceneIndex = choice.buildIndex ? *choice.buildIndex : engine.scenes().AddSceneFile(choice.file);
  if (options.level) {
    // Level and platform are set before LoadNow so that code running during the load already sees
    // them.
    GameManager::Instance().CurrentLevel = *options.level;
    GameManager::Instance().SessionStatus = 1;
  }
  if (options.platform) Application::SetPlatform(*options.platform);
  LoadErrors errors;
  if (!engine.scenes().LoadNow(sceneIndex, errors)) {
    PrintErrors(errors);
    return 1;
  }
  // Moves the script out, so the caller must not use its contents afterwards.
  if (script) engine.SetInputScript(std::move(*script));
  return std::nullopt;
}

float TargetFrameTime() {
  const int fps = Application::targetFrameRate();
  // A target rate of zero or less counts as unset and would otherwise break the division.
  return 1.0f / static_cast<float>(fps > 0 ? fps : 60);
}

// Rounds up, so 0.01 s at 60 a second, 0.6 of a frame, runs 1. The tiny subtraction keeps rounding
// noise just above a whole number from adding a frame.
long FramesFor(double seconds) { return static_cast<long>(std::ceil(seconds / TargetFrameTime() - 1e-9)); }

void DumpPrinter::AfterFrame(long frame) {
  // Recorded even when nothing is printed, because AtEnd compares against it.
  frame_ = frame;
  // The test of every_ comes first, as a remainder by zero is undefined.
  if (every_ <= 0 || dump_.empty() || frame % every_ != 0) return;
  dump_.Print(std::cout);
  lastPrinted_ = frame;
}

void DumpPrinter::AtEnd() {
  // With every 100 and 250 frames, lines appear at 100, 200 and here; with 300 this one is
  // skipped. A run of no frames still prints once, as -1 differs from 0.
  if (!dump_.empty() && lastPrinted_ != frame_) dump_.Print(std::cout);
  std::cout.flush();
}
