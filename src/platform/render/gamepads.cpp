/*
 * Feeds game controllers into virtual input by two routes. Buttons and triggers go out from Handle
 * the moment their event arrives, while sticks and d-pad are only remembered there and written
 * once a frame by Update. The remembered state is one set shared by all open pads, not one per
 * pad. ReleaseAll clears that state together with the virtual input's gamepad source, so neither
 * can bring back what the other let go.
 */
#include "platform/render/gamepads.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "platform/core/log.h"
#include "platform/input/virtual_input.h"

namespace {

constexpr float kStickDeadZone = 0.2f;
constexpr float kTriggerPress = 0.35f;

// A radial dead zone, the rest rescaled so the stick still reaches 1.
Vector2 WithoutDeadZone(Vector2 stick) {
  // The tilt is measured as a length, not per axis, so the direction survives. A length of 0.6
  // becomes (0.6 - 0.2) / 0.8 = 0.5.
  const float length = glm::length(stick);
  // Also keeps a centred stick from being divided by its zero length below.
  if (length <= kStickDeadZone) return Vector2(0.0f);
  const float scaled = std::min((length - kStickDeadZone) / (1 - kStickDeadZone), 1.0f);
  return stick / length * scaled;
}

// Sint16 reaches -32768, which would come out slightly below -1 without the clamp.
float AxisValue(Sint16 raw) { return std::max(static_cast<float>(raw) / 32767.0f, -1.0f); }

}  // namespace

Gamepads::Gamepads() = default;

Gamepads::~Gamepads() {
  for (auto& [id, controller] : open_) SDL_GameControllerClose(controller);
}

bool Gamepads::Handle(const SDL_Event& event, VirtualInput& input) {
  switch (event.type) {
    case SDL_CONTROLLERDEVICEADDED: {
      // In an added event `which` is a device index, but in a removed event it is the instance id,
      // so the map is keyed by the id asked for here.
      SDL_GameController* controller = SDL_GameControllerOpen(event.cdevice.which);
      if (!controller) {
        Debug::LogError(std::string("gamepad cannot be opened: ") + SDL_GetError());
        return true;
      }
      const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
      if (open_.contains(id)) {
        SDL_GameControllerClose(controller);  // already open: SDL announces pads present at start twice
        return true;
      }
      open_[id] = controller;
      const char* name = SDL_GameControllerName(controller);
      Debug::Log(std::string("gamepad connected: ") + (name ? name : "unnamed"));
      return true;
    }
    case SDL_CONTROLLERDEVICEREMOVED: {
      const auto it = open_.find(event.cdevice.which);
      if (it != open_.end()) {
        SDL_GameControllerClose(it->second);
        open_.erase(it);
      }
      // With one state for all pads, unplugging one lets go of whatever another holds too.
      ReleaseAll(input);
      return true;
    }
    case SDL_CONTROLLERAXISMOTION: {
      const float value = AxisValue(event.caxis.value);
      switch (event.caxis.axis) {
        case SDL_CONTROLLER_AXIS_LEFTX: leftStick_.x = value; break;
        case SDL_CONTROLLER_AXIS_LEFTY: leftStick_.y = value; break;
        case SDL_CONTROLLER_AXIS_RIGHTX: rightStick_.x = value; break;
        case SDL_CONTROLLER_AXIS_RIGHTY: rightStick_.y = value; break;
        case SDL_CONTROLLER_AXIS_TRIGGERLEFT: SetTrigger(false, value, input); break;
        case SDL_CONTROLLER_AXIS_TRIGGERRIGHT: SetTrigger(true, value, input); break;
        default: break;
      }
      return true;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
      const bool down = event.type == SDL_CONTROLLERBUTTONDOWN;
      switch (event.cbutton.button) {
        case SDL_CONTROLLER_BUTTON_A: input.SetButton(InputSource::Gamepad, "Jump", down); break;
        case SDL_CONTROLLER_BUTTON_B: input.SetButton(InputSource::Gamepad, "Fire3", down); break;
        case SDL_CONTROLLER_BUTTON_Y: input.SetKey(InputSource::Gamepad, KeyCode::T, down); break;
        case SDL_CONTROLLER_BUTTON_X: input.SetKey(InputSource::Gamepad, KeyCode::C, down); break;
        case SDL_CONTROLLER_BUTTON_START:
        case SDL_CONTROLLER_BUTTON_BACK: input.SetKey(InputSource::Gamepad, KeyCode::Escape, down); break;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
          shoulderHeld_[1] = down;
          // Shoulder and trigger share one virtual button: letting go of the shoulder keeps it
          // down while the trigger is still held.
          input.SetButton(InputSource::Gamepad, "Fire1", down || triggerHeld_[1]);
          break;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
          shoulderHeld_[0] = down;
          input.SetButton(InputSource::Gamepad, "Fire2", down || triggerHeld_[0]);
          break;
        // A release clears the axis only if its own direction is still in force. Left down, right
        // down, left up leaves 1.
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: dpadX_ = down ? -1 : (dpadX_ == -1 ? 0 : dpadX_); break;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: dpadX_ = down ? 1 : (dpadX_ == 1 ? 0 : dpadX_); break;
        case SDL_CONTROLLER_BUTTON_DPAD_UP: dpadY_ = down ? 1 : (dpadY_ == 1 ? 0 : dpadY_); break;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: dpadY_ = down ? -1 : (dpadY_ == -1 ? 0 : dpadY_); break;
        default: break;
      }
      return true;
    }
    default:
      return false;
  }
}

void Gamepads::SetTrigger(bool right, float value, VirtualInput& input) {
  const int side = right ? 1 : 0;
  const bool held = value >= kTriggerPress;
  // Axis events arrive for each small movement, but only a crossing of the threshold is passed on:
  // 0.2, 0.5, 0.9 sends a single press.
  if (held == triggerHeld_[side]) return;
  triggerHeld_[side] = held;
  input.SetButton(InputSource::Gamepad, right ? "Fire1" : "Fire2", held || shoulderHeld_[side]);
}

void Gamepads::Update(float dt, float lookRate, VirtualInput& input) {
  const Vector2 move = WithoutDeadZone(leftStick_);
  // Stick and d-pad add up, so 0.5 with the d-pad held right is cut back from 1.5 to 1.
  input.SetAxis(InputSource::Gamepad, "Horizontal", std::clamp(move.x + static_cast<float>(dpadX_), -1.0f, 1.0f));
  input.SetAxis(InputSource::Gamepad, "Vertical", std::clamp(-move.y + static_cast<float>(dpadY_), -1.0f, 1.0f));
  const Vector2 look = WithoutDeadZone(rightStick_);
  // Scaled by dt because this is added as a movement, not set as a position: full tilt at a rate
  // of 10 over 0.02 s adds 0.2.
  if (look.x != 0) input.AddAxisDelta(InputSource::Gamepad, "Mouse X", look.x * lookRate * dt);
  if (look.y != 0) input.AddAxisDelta(InputSource::Gamepad, "Mouse Y", -look.y * lookRate * dt);
}

void Gamepads::ReleaseAll(VirtualInput& input) {
  // Without this the next Update would write the old tilt again.
  leftStick_ = rightStick_ = Vector2(0.0f);
  dpadX_ = dpadY_ = 0;
  triggerHeld_[0] = triggerHeld_[1] = shoulderHeld_[0] = shoulderHeld_[1] = false;
  input.ReleaseAll(InputSource::Gamepad);
}
