#pragma once
// Gamepads through SDL's game-controller API: opened as they are plugged in, closed when they
// go, and their buttons and sticks fed into virtual input as the Gamepad source.
//   left stick and d-pad: "Horizontal", "Vertical"; right stick: "Mouse X", "Mouse Y" (look)
//   right trigger or shoulder: "Fire1"; left trigger or shoulder: "Fire2"; B: "Fire3";
//   A: "Jump"; Y: the C key (transform); Start and Back: Escape (the back key)

#include <cstdint>
#include <map>
#include <memory>

#include "platform/math/types.h"

union SDL_Event;
struct _SDL_GameController;  // SDL_GameController
class VirtualInput;

class Gamepads {
 public:
  Gamepads();
  ~Gamepads();
  Gamepads(const Gamepads&) = delete;
  Gamepads& operator=(const Gamepads&) = delete;

  /// Takes gamepad events (plugging, buttons, sticks); false for any other event.
  bool Handle(const SDL_Event& event, VirtualInput& input);
  /// Writes the sticks for a frame of `dt` real seconds; look turns `lookRate` axis units a
  /// second at full tilt.
  void Update(float dt, float lookRate, VirtualInput& input);
  /// Lets go of every button and centres the sticks.
  void ReleaseAll(VirtualInput& input);

 private:
  void SetTrigger(bool right, float value, VirtualInput& input);

  std::map<std::int32_t, _SDL_GameController*> open_;  // by SDL instance id
  Vector2 leftStick_{0.0f};
  Vector2 rightStick_{0.0f};  // y down, as SDL reports
  int dpadX_ = 0;
  int dpadY_ = 0;             // y up
  bool triggerHeld_[2] = {false, false};
  bool shoulderHeld_[2] = {false, false};
};
