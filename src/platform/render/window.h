#pragma once
// The game window: an SDL2 window with an OpenGL 3.3 core context made current on the calling
// thread, resizable, high-DPI aware, windowed or full-screen on the desktop's resolution. Sizes
// are window coordinates (what pointer events use); drawableSize() is the pixels drawn.

#include <cstdint>
#include <memory>
#include <string>

struct SDL_Window;
union SDL_Event;

struct WindowConfig {
  std::string title = "Transformer";
  /// Window coordinates; ignored in full screen.
  int width = 1280;
  int height = 720;
  bool fullscreen = false;
  bool vsync = true;
  /// Never shown (tests and benchmarks draw off screen).
  bool hidden = false;
};

struct PixelSize {
  int width = 0;
  int height = 0;
  friend bool operator==(const PixelSize&, const PixelSize&) = default;
};

class Window {
 public:
  /// Opens the window; nullptr and a one-line reason in `error` when there is no display, no
  /// OpenGL 3.3 core context or no window could be made.
  static std::unique_ptr<Window> Open(const WindowConfig& config, std::string& error);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  /// Window coordinates (pointer events are in these).
  PixelSize size() const;
  /// Pixels of the drawing surface (larger than size() on a high-DPI screen).
  PixelSize drawableSize() const;
  bool fullscreen() const;
  /// Opened hidden (tests): its framebuffer's pixels are not kept.
  bool hidden() const;
  void SetFullscreen(bool on);
  /// Waits for the display's refresh when swapping (adaptive where the driver has it).
  void SetVsync(bool on);
  /// Pointer lock: the cursor is hidden and held, motion arrives as relative moves.
  void SetPointerLocked(bool locked);
  void SetCursorVisible(bool visible);
  /// Shows the frame drawn into the default framebuffer.
  void Swap();
  /// SDL's id of the window, as carried by its events.
  std::uint32_t id() const;
  /// "llvmpipe (LLVM 15.0.6, 256 bits)", for the log.
  std::string rendererName() const;

  /// Takes the next queued event of any window; false when none is waiting.
  static bool PollEvent(SDL_Event& event);
  /// Sleeps until an event arrives or `timeoutMs` pass (no busy wait); false on timeout.
  static bool WaitEvent(SDL_Event& event, int timeoutMs);

 private:
  Window() = default;

  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;  // SDL_GLContext
  bool pointerLocked_ = false;
  bool cursorVisible_ = true;
};
