/*
 * Turns SDL events into virtual input and UI pointer events. Handle offers each event to the
 * gamepads first, then routes keys, mouse and fingers to their handlers; EndEvents then adds the
 * stick movement for the frame. State kept between events decides where later ones go: a left
 * press remembers whether the UI or Fire1 took it, and its release follows that choice. ReleaseAll
 * clears this state, so a mouse or finger release arriving afterwards sends the UI nothing.
 */
#include "platform/render/desktop_input.h"

#include <SDL.h>

#include "platform/input/virtual_input.h"
#include "platform/render/key_map.h"
#include "platform/ui/reference_canvas.h"
#include "platform/ui/ui_system.h"

Vector2 DesktopInput::ToReference(float x, float y) const {
  return ReferenceCanvas::FromWindow({x, y}, Vector2(static_cast<float>(windowSize_.width), static_cast<float>(windowSize_.height)));
}

void DesktopInput::Handle(const SDL_Event& event, VirtualInput& input) {
  if (gamepads_.Handle(event, input)) return;
  switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      // Auto-repeat sends further key-downs while a key stays held; only the real press and
      // release count.
      if (event.key.repeat) return;
      Key(event.key.keysym.scancode, event.type == SDL_KEYDOWN, input);
      return;
    case SDL_MOUSEMOTION: {
      if (event.motion.which == SDL_TOUCH_MOUSEID) return;  // fingers come as finger events
      const bool locked = input.lockState() == CursorLockMode::Locked;
      const Vector2 at = ToReference(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y));
      if (!locked) input.SetMousePosition(at);
      if (locked || rightHeld_) {
        const float scale = kMouseLookScale * input.lookSensitivity();
        input.AddAxisDelta(InputSource::Desktop, "Mouse X", static_cast<float>(event.motion.xrel) * scale);
        // SDL's y grows downward, hence the minus. At sensitivity 1, moving the mouse 5 pixels
        // down adds -(5 * 0.1) = -0.5.
        input.AddAxisDelta(InputSource::Desktop, "Mouse Y", -static_cast<float>(event.motion.yrel) * scale);
      }
      // The UI hears of mouse moves only during a press it took, so plain hovering sends nothing.
      if (leftOnUi_) Pointer(PointerPhase::Move, kMousePointer, at);
      return;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (event.button.which == SDL_TOUCH_MOUSEID) return;
      MouseButton(event.button.button, event.type == SDL_MOUSEBUTTONDOWN,
                  ToReference(static_cast<float>(event.button.x), static_cast<float>(event.button.y)), input);
      return;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
      // Finger positions are fractions of the window, with y down.
      Finger(event.tfinger.fingerId, event.type,
             {event.tfinger.x * ReferenceCanvas::kWidth, (1.0f - event.tfinger.y) * ReferenceCanvas::kHeight});
      return;
    default:
      return;
  }
}

void DesktopInput::Key(int scancode, bool down, VirtualInput& input) {
  // Updated before the buttons and axes below are worked out, since those read the set of held
  // keys rather than this one event.
  if (down) heldScancodes_.insert(scancode);
  else heldScancodes_.erase(scancode);
  const KeyCode key = KeyFromScancode(scancode);
  if (key != KeyCode::None) input.SetKey(InputSource::Desktop, key, down);

  auto held = [&](SDL_Scancode a, SDL_Scancode b) { return heldScancodes_.contains(a) || heldScancodes_.contains(b); };
  switch (scancode) {
    case SDL_SCANCODE_LSHIFT:
    case SDL_SCANCODE_RSHIFT:
      input.SetButton(InputSource::Desktop, "Fire3", held(SDL_SCANCODE_LSHIFT, SDL_SCANCODE_RSHIFT));
      return;
    case SDL_SCANCODE_SPACE:
      input.SetButton(InputSource::Desktop, "Jump", down);
      return;
    case SDL_SCANCODE_A: case SDL_SCANCODE_D: case SDL_SCANCODE_LEFT: case SDL_SCANCODE_RIGHT: {
      const float right = held(SDL_SCANCODE_D, SDL_SCANCODE_RIGHT) ? 1.0f : 0.0f;
      const float left = held(SDL_SCANCODE_A, SDL_SCANCODE_LEFT) ? 1.0f : 0.0f;
      // Opposite keys cancel: D with Left held gives 1 - 1 = 0, and letting go of Left then gives
      // 1. With A and Left both down, releasing one keeps -1.
      input.SetAxis(InputSource::Desktop, "Horizontal", right - left);
      return;
    }
    case SDL_SCANCODE_W: case SDL_SCANCODE_S: case SDL_SCANCODE_UP: case SDL_SCANCODE_DOWN: {
      const float up = held(SDL_SCANCODE_W, SDL_SCANCODE_UP) ? 1.0f : 0.0f;
      const float back = held(SDL_SCANCODE_S, SDL_SCANCODE_DOWN) ? 1.0f : 0.0f;
      input.SetAxis(InputSource::Desktop, "Vertical", up - back);
      return;
    }
    default:
      return;
  }
}

void DesktopInput::MouseButton(int button, bool down, Vector2 at, VirtualInput& input) {
  const bool locked = input.lockState() == CursorLockMode::Locked;
  if (button == SDL_BUTTON_LEFT) {
    if (down) {
      if (!locked && ui_ && ui_->RaycastTarget(at)) {
        leftOnUi_ = true;
        Pointer(PointerPhase::Down, kMousePointer, at);
      } else {
        leftFires_ = true;
        input.SetButton(InputSource::Desktop, "Fire1", true);
      }
    } else {
      // The release follows the press, not the cursor: a press begun on a widget ends with Up
      // wherever the mouse is now, and one that began Fire1 ends it even above a widget.
      if (leftOnUi_) Pointer(PointerPhase::Up, kMousePointer, at);
      if (leftFires_) input.SetButton(InputSource::Desktop, "Fire1", false);
      leftOnUi_ = leftFires_ = false;
    }
  } else if (button == SDL_BUTTON_RIGHT) {
    rightHeld_ = down;
    input.SetButton(InputSource::Desktop, "Fire2", down);
  }
}

void DesktopInput::Finger(std::int64_t finger, std::uint32_t type, Vector2 at) {
  if (!ui_) return;
  if (type == SDL_FINGERDOWN) {
    // The lowest id no other finger holds, so ids stay small however long the game runs.
    int id = 1;
    // Rescans from the start after each clash, since an entry already passed may hold the next id.
    // With ids 1 and 3 in use, 1 clashes, 2 is free and the new finger gets 2.
    for (bool taken = true; taken; ) {
      taken = false;
      for (const auto& [other, otherId] : fingers_)
        if (otherId == id) { taken = true; ++id; break; }
    }
    fingers_[finger] = id;
    Pointer(PointerPhase::Down, id, at);
    return;
  }
  const auto it = fingers_.find(finger);
  // No entry means the press was not recorded or ReleaseAll dropped it, so later moves and the
  // release are ignored.
  if (it == fingers_.end()) return;
  if (type == SDL_FINGERMOTION) {
    Pointer(PointerPhase::Move, it->second, at);
  } else {
    Pointer(PointerPhase::Up, it->second, at);
    fingers_.erase(it);
  }
}

void DesktopInput::EndEvents(float dt, VirtualInput& input) {
  gamepads_.Update(dt, kStickLookRate * input.lookSensitivity(), input);
}

void DesktopInput::ReleaseAll(VirtualInput& input) {
  heldScancodes_.clear();
  fingers_.clear();
  leftOnUi_ = leftFires_ = rightHeld_ = false;
  input.ReleaseAll(InputSource::Desktop);
  gamepads_.ReleaseAll(input);
  Pointer(PointerPhase::Cancel, 0, Vector2(0.0f));
}

void DesktopInput::Pointer(PointerPhase phase, int pointerId, Vector2 at) {
  if (!ui_) return;
  switch (phase) {
    case PointerPhase::Down: ui_->PointerDown(pointerId, at); break;
    case PointerPhase::Move: ui_->PointerMove(pointerId, at); break;
    case PointerPhase::Up: ui_->PointerUp(pointerId, at); break;
    case PointerPhase::Cancel: ui_->CancelPointers(); break;
  }
  // Runs after the UI has handled the event, and not at all without a UI.
  if (observer_) observer_(phase, pointerId, at);
}
