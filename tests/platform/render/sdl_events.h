#pragma once
// The SDL events a window delivers, built by hand for feeding the desktop input.

#include <SDL.h>

inline SDL_Event KeyEvent(SDL_Scancode scancode, bool down) {
  SDL_Event e{};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.keysym.scancode = scancode;
  return e;
}

inline SDL_Event MouseButtonEvent(Uint8 button, bool down, int x, int y, Uint32 which = 0) {
  SDL_Event e{};
  e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  e.button.button = button;
  e.button.x = x;
  e.button.y = y;
  e.button.which = which;
  return e;
}

/// The mouse at (x, y) in the window, moved by (dx, dy) since the last event.
inline SDL_Event MotionEvent(int x, int y, int dx = 0, int dy = 0) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.x = x;
  e.motion.y = y;
  e.motion.xrel = dx;
  e.motion.yrel = dy;
  return e;
}

inline SDL_Event FingerEvent(Uint32 type, SDL_FingerID finger, float x, float y) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.fingerId = finger;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}

inline SDL_Event PadButtonEvent(SDL_GameControllerButton button, bool down) {
  SDL_Event e{};
  e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
  e.cbutton.button = static_cast<Uint8>(button);
  return e;
}

inline SDL_Event PadAxisEvent(SDL_GameControllerAxis axis, Sint16 value) {
  SDL_Event e{};
  e.type = SDL_CONTROLLERAXISMOTION;
  e.caxis.axis = static_cast<Uint8>(axis);
  e.caxis.value = value;
  return e;
}
