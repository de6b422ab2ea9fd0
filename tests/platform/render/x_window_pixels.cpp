/*
 * Asks SDL for the X11 display and window behind its handle, fetches a one-pixel image of it from
 * the X server and splits the value into colour channels.
 */
#include "x_window_pixels.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

bool ReadXWindowPixel(SDL_Window* window, int x, int y, FramePixels::Rgba& pixel, std::string& error) {
  SDL_SysWMinfo info;
  // SDL reads this version to learn which layout of the struct the caller has, so it must be
  // filled in before the query.
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) {
    error = std::string("not an X11 window: ") + SDL_GetError();
    return false;
  }
  // Waits until the server has handled every request sent so far; otherwise the picture could be
  // older than the last frame.
  XSync(info.info.x11.display, False);
  XImage* image = XGetImage(info.info.x11.display, info.info.x11.window, x, y, 1, 1, AllPlanes, ZPixmap);
  if (!image) {
    error = "the X server gave no picture of the window";
    return false;
  }
  const unsigned long value = XGetPixel(image, 0, 0);
  XDestroyImage(image);
  pixel = {static_cast<int>((value >> 16) & 0xff), static_cast<int>((value >> 8) & 0xff), static_cast<int>(value & 0xff), 255};
  return true;
}
