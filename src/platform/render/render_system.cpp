#include "platform/render/render_system.h"

#include <SDL.h>

#include <algorithm>

#include "platform/core/log.h"
#include "platform/fx/camera.h"
#include "platform/render/screenshot.h"
#include "platform/render/ui_overlay.h"
#include "platform/render/window.h"
#include "platform/ui/canvas.h"

std::unique_ptr<RenderSystem> RenderSystem::Create(Window& window, UiSystem* ui, const RenderSystemOptions& options,
                                                   std::string& error) {
  std::unique_ptr<RenderSystem> made(new RenderSystem(window, ui, options));
  made->renderer_ = Renderer::Create(options.renderer, error);
  if (!made->renderer_) return nullptr;
  return made;
}

RenderSystem::RenderSystem(Window& window, UiSystem* ui, const RenderSystemOptions& options)
    : window_(window), ui_(ui), options_(options), desktop_(ui) {
  desktop_.SetWindowSize(window.size());
}

RenderSystem::~RenderSystem() {
  // Back to the reference shape.
  Camera::SetScreenAspect(0);
  Canvas::SetScreenAspect(0);
}

void RenderSystem::BeginFrame() {
  Engine* engine = Engine::TryCurrent();
  VirtualInput* input = engine ? &engine->input() : nullptr;
  SDL_Event event;
  while (Window::PollEvent(event)) Handle(event, input);

  // Before the UI delivers this frame's pointers, so presses land on the layout that is drawn.
  ApplyScreenShape();
  if (!input) return;
  // Stick look turns by the frame's real time, as the engine measured it (a long stall counts as
  // a tenth of a second).
  if (!paused_) desktop_.EndEvents(std::min(engine->time().unscaledDeltaTime, 0.1f), *input);
  ApplyPointerState(*input);
}

void RenderSystem::ApplyScreenShape() {
  const PixelSize screen = window_.drawableSize();
  const float aspect = static_cast<float>(screen.width) / static_cast<float>(std::max(screen.height, 1));
  Camera::SetScreenAspect(aspect);
  Canvas::SetScreenAspect(aspect);
}

void RenderSystem::ApplyPointerState(const VirtualInput& input) {
  // Pointer lock only while the game has the window: a paused game hands the mouse back.
  window_.SetPointerLocked(!paused_ && input.lockState() == CursorLockMode::Locked);
  window_.SetCursorVisible(paused_ || input.cursorVisible());
}

void RenderSystem::Handle(const SDL_Event& event, VirtualInput* input) {
  switch (event.type) {
    case SDL_QUIT:
      closeRequested_ = true;
      return;
    case SDL_WINDOWEVENT:
      switch (event.window.event) {
        case SDL_WINDOWEVENT_FOCUS_LOST:
        case SDL_WINDOWEVENT_MINIMIZED:
          if (!paused_) Debug::Log("window lost focus: the game is paused");
          paused_ = true;
          if (input) desktop_.ReleaseAll(*input);
          if (input) ApplyPointerState(*input);
          return;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
        case SDL_WINDOWEVENT_RESTORED:
          if (paused_) Debug::Log("window has focus again: the game goes on");
          paused_ = false;
          return;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
          desktop_.SetWindowSize(window_.size());
          ApplyScreenShape();  // a redraw while paused lays the UI out for the new shape
          redrawNeeded_ = true;
          return;
        case SDL_WINDOWEVENT_EXPOSED:
          redrawNeeded_ = true;
          return;
        case SDL_WINDOWEVENT_CLOSE:
          closeRequested_ = true;
          return;
        default:
          return;
      }
    case SDL_KEYDOWN:
      if (!event.key.repeat && event.key.keysym.scancode == SDL_SCANCODE_F12) screenshotRequested_ = true;
      if (!event.key.repeat && event.key.keysym.scancode == SDL_SCANCODE_F11) {
        window_.SetFullscreen(!window_.fullscreen());
        fullscreenChanged_ = true;
        desktop_.SetWindowSize(window_.size());
      }
      break;
    default:
      break;
  }
  // SDL announces a gamepad plugged in or pulled out once, so that is taken while paused too.
  const bool plugging = event.type == SDL_CONTROLLERDEVICEADDED || event.type == SDL_CONTROLLERDEVICEREMOVED;
  if (input && (!paused_ || plugging)) desktop_.Handle(event, *input);
}

void RenderSystem::Render() {
  redrawNeeded_ = false;
  const PixelSize pixels = window_.drawableSize();
  // A hidden window's framebuffer holds nothing readable, so its frames are drawn off screen.
  renderer_->DrawFrame(pixels, GatherUiOverlay(ui_), window_.hidden() ? FrameDestination::Offscreen : FrameDestination::Window);
  renderer_->Present(pixels);
  window_.Swap();
  if (!screenshotRequested_) return;
  screenshotRequested_ = false;
  const std::filesystem::path file = NextScreenshotName(PicturesFolder(options_.screenshotFallback));
  std::string error;
  if (SaveScreenshot(file, error)) Debug::Log("screenshot saved: " + file.string());
  else Debug::LogError("screenshot not saved: " + error);
}

void RenderSystem::WaitForEvents(int timeoutMs) {
  Engine* engine = Engine::TryCurrent();
  VirtualInput* input = engine ? &engine->input() : nullptr;
  SDL_Event event;
  if (Window::WaitEvent(event, timeoutMs)) {
    Handle(event, input);
    while (Window::PollEvent(event)) Handle(event, input);
  }
  if (redrawNeeded_) Render();
}

bool RenderSystem::SaveScreenshot(const std::filesystem::path& file, std::string& error) {
  // A frame drawn into the window is gone once swapped: the same frame again, off screen. Nothing
  // has moved since, so it is the picture the player saw.
  if (!window_.hidden()) renderer_->DrawFrame(window_.drawableSize(), GatherUiOverlay(ui_), FrameDestination::Offscreen);
  return WritePng(renderer_->ReadFrame(), file, error);
}
