#include "platform/render/window.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <string>

#include "platform/core/log.h"
#include "platform/render/sanitizer_support.h"

namespace {

std::string SdlError() {
  const char* text = SDL_GetError();
  return text && *text ? text : "no reason given";
}

const char* const kNoDisplay = "no display to open the game window on";
const char* const kHeadlessHint = "; --headless runs the game without one";

// SDL falls back on drivers that draw nowhere when no display answers; a player asking for a
// window wants a real one (unless SDL_VIDEODRIVER names such a driver on purpose).
bool DrawsNowhere(const char* driver) {
  const std::string name = driver ? driver : "";
  const char* asked = SDL_getenv("SDL_VIDEODRIVER");
  return (name == "offscreen" || name == "dummy" || name == "evdev") && !(asked && name == asked);
}

// One window needs video; gamepads are optional and join when the subsystem starts.
bool StartSdl(std::string& error) {
  // Without either variable no desktop is there to ask (SDL_VIDEODRIVER still picks one by hand).
  if (!SDL_getenv("DISPLAY") && !SDL_getenv("WAYLAND_DISPLAY") && !SDL_getenv("SDL_VIDEODRIVER")) {
    error = std::string(kNoDisplay) + " (neither DISPLAY nor WAYLAND_DISPLAY is set)" + kHeadlessHint;
    return false;
  }
  // Mesa's drivers then run the GL commands on a thread of their own and the game's thread only
  // queues them; with the software renderer that thread would otherwise do all vertex work. Set
  // before the driver loads; a value the player set stays, and other drivers ignore it.
  SDL_setenv("mesa_glthread", "true", 0);
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    error = std::string(kNoDisplay) + " (" + SdlError() + ")" + kHeadlessHint;
    return false;
  }
  if (DrawsNowhere(SDL_GetCurrentVideoDriver())) {
    error = std::string(kNoDisplay) + " (neither DISPLAY nor WAYLAND_DISPLAY leads to one)" + kHeadlessHint;
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    return false;
  }
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
    Debug::LogWarning("gamepads are not available: " + SdlError());
  return true;
}

void StopSdl() {
  if (SDL_WasInit(SDL_INIT_GAMECONTROLLER)) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

void AskForCoreContext() {
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, SDL_GL_CONTEXT_FORWARD_COMPATIBLE_FLAG);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  // A shown window's frame is drawn straight into it (a hidden one's off screen).
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
}

}  // namespace

std::unique_ptr<Window> Window::Open(const WindowConfig& config, std::string& error) {
  if (!StartSdl(error)) return nullptr;
  std::unique_ptr<Window> window(new Window());

  AskForCoreContext();
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  flags |= config.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
  if (config.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  window->window_ = SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                     config.width, config.height, flags);
  if (!window->window_) {
    error = "the game window cannot be opened (" + SdlError() + ")";
    return nullptr;  // the destructor stops SDL again
  }
  window->context_ = SDL_GL_CreateContext(window->window_);
  if (!window->context_) {
    error = "OpenGL 3.3 core is not available on this display (" + SdlError() + ")";
    return nullptr;
  }
  if (epoxy_gl_version() < 33) {
    error = "OpenGL 3.3 core is not available on this display (the driver offers " +
            std::to_string(epoxy_gl_version() / 10) + "." + std::to_string(epoxy_gl_version() % 10) + ")";
    return nullptr;
  }
  KeepGraphicsDriverLoaded();
  window->SetVsync(config.vsync);
  Debug::Log(std::string("window: ") + SDL_GetCurrentVideoDriver() + ", " + window->rendererName() + ", OpenGL " + reinterpret_cast<const char*>(glGetString(GL_VERSION)));
  return window;
}

Window::~Window() {
  KeepGraphicsDriverLoaded();  // and what was loaded since (sound back ends)
  if (pointerLocked_) SDL_SetRelativeMouseMode(SDL_FALSE);
  if (context_) SDL_GL_DeleteContext(context_);
  if (window_) SDL_DestroyWindow(window_);
  StopSdl();
}

PixelSize Window::size() const {
  PixelSize s;
  SDL_GetWindowSize(window_, &s.width, &s.height);
  return s;
}

PixelSize Window::drawableSize() const {
  PixelSize s;
  SDL_GL_GetDrawableSize(window_, &s.width, &s.height);
  return s;
}

bool Window::fullscreen() const { return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0; }

void Window::SetFullscreen(bool on) {
  if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
    Debug::LogError("window: cannot switch full screen " + std::string(on ? "on" : "off") + ": " + SdlError());
}

void Window::SetVsync(bool on) {
  if (!on) {
    SDL_GL_SetSwapInterval(0);
    return;
  }
  // Adaptive sync lets a late frame show at once instead of waiting a whole refresh.
  if (SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);
}

void Window::SetPointerLocked(bool locked) {
  if (locked == pointerLocked_) return;
  if (SDL_SetRelativeMouseMode(locked ? SDL_TRUE : SDL_FALSE) != 0) {
    Debug::LogError("window: the pointer cannot be locked: " + SdlError());
    return;
  }
  pointerLocked_ = locked;
}

void Window::SetCursorVisible(bool visible) {
  if (visible == cursorVisible_) return;
  SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
  cursorVisible_ = visible;
}

void Window::Swap() { SDL_GL_SwapWindow(window_); }

bool Window::hidden() const { return (SDL_GetWindowFlags(window_) & SDL_WINDOW_HIDDEN) != 0; }

std::uint32_t Window::id() const { return SDL_GetWindowID(window_); }

std::string Window::rendererName() const {
  const GLubyte* name = glGetString(GL_RENDERER);
  return name ? reinterpret_cast<const char*>(name) : "unknown renderer";
}

bool Window::PollEvent(SDL_Event& event) { return SDL_PollEvent(&event) == 1; }

bool Window::WaitEvent(SDL_Event& event, int timeoutMs) { return SDL_WaitEventTimeout(&event, timeoutMs) == 1; }
