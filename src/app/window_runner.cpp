#include "app/window_runner.h"

#include <algorithm>
#include <cstdio>
#include <iostream>
#include <optional>

#include "app/frame_timings.h"
#include "app/game_systems.h"
#include "app/log_stamp.h"
#include "app/run_inputs.h"
#include "app/settings_file.h"
#include "platform/app/application.h"
#include "platform/app/engine.h"
#include "platform/audio/audio_listener.h"
#include "platform/content/inspector.h"
#include "platform/core/log.h"
#include "platform/input/input_script.h"
#include "platform/render/frame_pacer.h"
#include "platform/render/input_recorder.h"
#include "platform/render/render_system.h"
#include "platform/render/renderer.h"
#include "platform/render/window.h"
#include "platform/scene/scene_manager.h"

namespace {

// --screenshot without --frames: enough frames for a menu to lay itself out and settle.
constexpr long kScreenshotFrames = 30;
// The longest frame the game clock takes in one step (a stall or a dragged window).
constexpr float kLongestFrame = 0.25f;

// The game's target rate, held to the player's frame cap.
int PacedRate(int frameCap) {
  const int target = Application::targetFrameRate();
  if (frameCap <= 0) return target;
  return target > 0 ? std::min(target, frameCap) : frameCap;
}

// What the player changed about the window this run, kept for the next.
GameSettings SettingsAtExit(GameSettings settings, const Window& window, const RenderSystem& render, PixelSize opened) {
  if (render.fullscreenChanged()) settings.fullscreen = window.fullscreen();
  if (!window.fullscreen() && window.size() != opened) {
    settings.windowWidth = std::clamp(window.size().width, GameSettings::kMinWidth, GameSettings::kMaxSide);
    settings.windowHeight = std::clamp(window.size().height, GameSettings::kMinHeight, GameSettings::kMaxSide);
  }
  return settings;
}

// The --stats line of what the renderer drew in the last frame and its own share of the CPU.
std::string RenderSummary(const FrameStats& last, double ownMs, long frames) {
  char line[240];
  std::snprintf(line, sizeof line,
                "render: last frame %d draw calls (%d scene, %d shadow, %d depth, %d UI), %d triangles, %d objects; "
                "renderer's own CPU mean %.2f ms per frame",
                last.drawCalls, last.sceneDrawCalls, last.shadowDrawCalls, last.depthDrawCalls, last.uiDrawCalls, last.triangles,
                last.instances + last.transparentItems, frames > 0 ? ownMs / static_cast<double>(frames) : 0.0);
  return line;
}

}  // namespace

int RunWindowed(const CommandLine& options, const std::filesystem::path& executable) {
  const ScopedLogStamp stamp;  // first, so every line of the run is stamped, the engine's ending too
  RunInputs inputs;
  if (std::optional<int> status = ReadRunInputs(options, inputs)) return *status;
  std::vector<FieldSpec>& specs = inputs.specs;
  std::optional<InputScript>& script = inputs.script;

  // 1. The player's settings, then the window (the command line wins for this run).
  const std::filesystem::path settingsFile = SettingsFile();
  const SettingsRead read = ReadSettings(settingsFile);
  const GameSettings& settings = read.settings;
  WindowConfig windowConfig;
  windowConfig.width = options.size ? options.size->first : settings.windowWidth;
  windowConfig.height = options.size ? options.size->second : settings.windowHeight;
  windowConfig.fullscreen = options.fullscreen || settings.fullscreen;
  std::string error;
  std::unique_ptr<Window> window = Window::Open(windowConfig, error);
  if (!window) {
    std::cerr << "transformer: " << error << '\n';
    return 1;
  }
  const PixelSize openedSize = window->size();

  // 2. The game's systems with the renderer, then the engine. The recorder is made before the
  // systems so that it outlives the desktop controls that report pointers to it.
  std::optional<InputRecorder> recorder;
  const EngineConfig config = RunEngineConfig(options, executable, /*headless=*/false);
  GameSystems systems(config);
  RenderSystemOptions renderOptions;
  renderOptions.screenshotFallback = config.dataDir / "screenshots";
  error = systems.AddWindow(*window, renderOptions);
  if (!error.empty()) {
    std::cerr << "transformer: " << error << '\n';
    return 1;
  }
  RenderSystem& render = *systems.render();
  if (!options.record.empty()) {
    recorder.emplace(systems.ui());
    render.desktopInput().SetPointerObserver(recorder->PointerObserver());
  }
  Engine engine(config);
  systems.Attach(engine);
  if (recorder) engine.AddSystem(*recorder);
  AudioListener::SetVolume(settings.masterVolume);
  engine.input().SetLookSensitivity(settings.lookSensitivity);
  // 3. The first scene, as a headless run starts it.
  if (const std::optional<int> failed = StartFirstScene(engine, options, script)) return *failed;

  // 4. The frame loop. A run with a set length or a recording steps the game clock by whole
  // frames of the target rate, as a headless run does, so it can be repeated exactly.
  std::optional<long> frameLimit = options.frames;
  if (!frameLimit && options.seconds) frameLimit = FramesFor(*options.seconds);
  if (!frameLimit && !options.screenshot.empty()) frameLimit = kScreenshotFrames;
  const bool wholeFrames = frameLimit.has_value() || recorder.has_value();
  DumpPrinter dump(specs, options.dumpEvery);
  std::optional<FrameTimings> timings;
  if (options.stats) timings.emplace();
  double rendererOwnMs = 0;
  long frames = 0;
  FramePacer pacer;
  float realDt = TargetFrameTime();
  for (long frame = 1; !frameLimit || frame <= *frameLimit; ++frame) {
    if (render.paused()) {
      const bool wasPaused = AudioListener::pause();
      AudioListener::SetPause(true);
      while (render.paused() && !render.closeRequested()) render.WaitForEvents(100);
      AudioListener::SetPause(wasPaused);
      pacer.Restart();
      realDt = TargetFrameTime();
    }
    if (render.closeRequested() || Application::quitRequested()) break;
    if (timings) timings->BeginFrame();
    engine.Tick(wholeFrames ? TargetFrameTime() : std::min(realDt, kLongestFrame));
    if (timings) {
      timings->EndFrame();
      rendererOwnMs += render.renderer().stats().prepareMs;
      ++frames;
    }
    dump.AfterFrame(frame);
    realDt = static_cast<float>(pacer.Wait(PacedRate(settings.frameCap)));
  }

  // 5. What the run leaves behind: the screenshot, the recording, the settings, the dump.
  int status = 0;
  if (!options.screenshot.empty()) {
    if (render.SaveScreenshot(options.screenshot, error)) {
      std::cout << "screenshot saved: " << options.screenshot << '\n';
    } else {
      std::cerr << "transformer: " << error << '\n';
      status = 1;
    }
  }
  if (recorder) {
    if (recorder->Save(options.record, error)) {
      std::cout << "input of " << recorder->recordedFrames() << " frames recorded in " << options.record << '\n';
    } else {
      std::cerr << "transformer: " << error << '\n';
      status = 1;
    }
  }
  const GameSettings atExit = SettingsAtExit(settings, *window, render, openedSize);
  if (read.writable && (!read.existed || atExit != settings)) {
    if (!WriteSettings(atExit, settingsFile, error)) Debug::LogError("settings not saved: " + error);
  }
  dump.AtEnd();
  if (timings) {
    std::cout << timings->Summary() << '\n';
    std::cout << RenderSummary(render.renderer().stats(), rendererOwnMs, frames) << '\n';
  }
  return status;
}
