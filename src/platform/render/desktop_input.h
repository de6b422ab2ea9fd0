#pragma once
// The desktop's controls turned into the game's virtual input (as the Desktop source) and into
// pointer events for the UI:
//   W A S D and the arrows: "Horizontal", "Vertical"; Shift: "Fire3"; Space: "Jump";
//   every named key as itself (C transforms, Escape is the back key);
//   left mouse button: "Fire1", or a press on the UI when it lands on a widget (never while the
//   pointer is locked); right mouse button: "Fire2", and the mouse looks while it is held;
//   mouse movement with the pointer locked or the right button held: "Mouse X", "Mouse Y";
//   fingers: UI pointers, several at once; gamepads: see gamepads.h.

#include <cstdint>
#include <functional>
#include <map>
#include <set>

#include "platform/math/types.h"
#include "platform/render/gamepads.h"
#include "platform/render/window.h"

union SDL_Event;
class UiSystem;
class VirtualInput;

enum class PointerPhase { Down, Move, Up, Cancel };

class DesktopInput {
 public:
  /// Told of every pointer event sent to the UI (Cancel: all pointers let go without clicks).
  using PointerObserver = std::function<void(PointerPhase phase, int pointerId, Vector2 position)>;

  /// The mouse's UI pointer id; fingers get ids from 1 up.
  static constexpr int kMousePointer = 0;
  /// Look axis units per mouse pixel, before the player's sensitivity (VirtualInput::lookSensitivity).
  static constexpr float kMouseLookScale = 0.1f;
  /// Look axis units per second with a gamepad stick at full tilt, before the sensitivity.
  static constexpr float kStickLookRate = 40.0f;

  /// `ui` receives pointer events (nullptr: none).
  explicit DesktopInput(UiSystem* ui) : ui_(ui) {}

  /// The window's size in window coordinates, for turning the mouse into reference pixels.
  void SetWindowSize(PixelSize size) { windowSize_ = size; }
  void SetPointerObserver(PointerObserver observer) { observer_ = std::move(observer); }

  /// Feeds one window event into `input` and the UI; others are ignored.
  void Handle(const SDL_Event& event, VirtualInput& input);
  /// Once per frame, after the events: the gamepad sticks for `dt` real seconds.
  void EndEvents(float dt, VirtualInput& input);
  /// Lets go of every key, button and pointer (the window lost focus).
  void ReleaseAll(VirtualInput& input);

 private:
  Vector2 ToReference(float x, float y) const;
  void Key(int scancode, bool down, VirtualInput& input);
  void MouseButton(int button, bool down, Vector2 at, VirtualInput& input);
  void Finger(std::int64_t finger, std::uint32_t type, Vector2 at);
  void Pointer(PointerPhase phase, int pointerId, Vector2 at);

  UiSystem* ui_;
  PixelSize windowSize_{1280, 720};
  std::set<int> heldScancodes_;
  bool leftOnUi_ = false;     // the left button's press went to the UI
  bool leftFires_ = false;    // the left button's press holds Fire1
  bool rightHeld_ = false;
  std::map<std::int64_t, int> fingers_;  // SDL finger id -> UI pointer id
  Gamepads gamepads_;
  PointerObserver observer_;
};
