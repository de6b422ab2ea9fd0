#pragma once
// The window's part of the frame loop. At step 1 it reads the window's events: the desktop
// controls into virtual input and the UI, window events into its own state (close, focus,
// size), F12 for a screenshot and F11 for full screen. At step 7 it draws the frame and shows
// it. Losing focus lets go of every control and reports paused() until focus comes back; the
// app stops running frames meanwhile (WaitForEvents keeps the window answering).
//
//   auto render = RenderSystem::Create(*window, &ui, options, error);
//   engine.AddSystem(*render);   // must outlive the engine or be removed first

#include <filesystem>
#include <memory>
#include <string>

#include "platform/app/engine.h"
#include "platform/render/desktop_input.h"
#include "platform/render/renderer.h"

union SDL_Event;
class UiSystem;
class Window;

struct RenderSystemOptions {
  RendererOptions renderer;
  /// Where F12 screenshots go when the desktop names no pictures folder.
  std::filesystem::path screenshotFallback;
};

class RenderSystem : public EngineSystem {
 public:
  /// nullptr with a one-line reason when the renderer cannot start (a shader that does not compile).
  static std::unique_ptr<RenderSystem> Create(Window& window, UiSystem* ui, const RenderSystemOptions& options,
                                              std::string& error);
  ~RenderSystem() override;

  /// Before the UI (100), so pointer events read here are delivered in the same frame.
  int priority() const override { return 10; }
  void BeginFrame() override;
  void Render() override;

  /// Handles window events without running a frame (while paused), sleeping up to `timeoutMs`
  /// for the first; redraws the last state when the window needs it.
  void WaitForEvents(int timeoutMs);
  /// The window lost focus and has not had it back.
  bool paused() const { return paused_; }
  /// The player closed the window.
  bool closeRequested() const { return closeRequested_; }
  /// The player switched full screen on or off this run.
  bool fullscreenChanged() const { return fullscreenChanged_; }
  /// Saves the last frame as a PNG; false with a reason in `error`.
  bool SaveScreenshot(const std::filesystem::path& file, std::string& error);

  Renderer& renderer() { return *renderer_; }
  DesktopInput& desktopInput() { return desktop_; }
  Window& window() { return window_; }

 private:
  RenderSystem(Window& window, UiSystem* ui, const RenderSystemOptions& options);
  /// The window's shape to the cameras and the canvases.
  void ApplyScreenShape();
  /// Takes one event; `input` is null while no engine runs (events still reach the window).
  void Handle(const SDL_Event& event, VirtualInput* input);
  void ApplyPointerState(const VirtualInput& input);

  Window& window_;
  UiSystem* ui_;
  RenderSystemOptions options_;
  std::unique_ptr<Renderer> renderer_;
  DesktopInput desktop_;
  bool paused_ = false;
  bool closeRequested_ = false;
  bool fullscreenChanged_ = false;
  bool screenshotRequested_ = false;
  bool redrawNeeded_ = false;
};
