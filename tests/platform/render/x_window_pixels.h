#pragma once
// What the X server shows of a window: the pixels a player sees, read back past the renderer.
// (Xlib's names clash with the engine's, so it stays inside the .cpp.)

#include <string>

#include "platform/render/frame_target.h"

struct SDL_Window;

/// The window's pixel at (x, y) from its top left, after everything sent to the server has landed;
/// false with the reason in `error`.
bool ReadXWindowPixel(SDL_Window* window, int x, int y, FramePixels::Rgba& pixel, std::string& error);
