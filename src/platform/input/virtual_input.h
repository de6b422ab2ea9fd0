#pragma once
// Virtual input: named axes and buttons that every control feeds (on-screen controls, the desktop
// keyboard/mouse/gamepad mapping, input scripts), plus plain keys, the back key and pointer lock.
// Edges (down/up) are computed once per frame in BeginFrame, so GetButtonDown is true for exactly
// one frame per press, whoever reads it.
//
// Moving: the game's movement controllers read the move stick as one vector,
// GetAxisVector("Horizontal", "Vertical"), whose length is at most 1, so a keyboard diagonal is
// no faster than the on-screen stick's or a gamepad's; GetAxis reads one axis on its own (steering
// alone, a throttle), each clamped to [-1, 1] but not the pair.
//
// Looking: the player's look sensitivity multiplies every look source alike (the mouse, a
// gamepad stick, the on-screen look pad), so the one setting in the settings file turns them all.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/math/types.h"

/// The game's virtual axes and buttons: what the desktop mapping, gamepads and on-screen controls
/// feed and the game reads, so the only names an input script may set.
inline constexpr std::string_view kVirtualAxes[] = {"Horizontal", "Vertical", "Mouse X", "Mouse Y"};
inline constexpr std::string_view kVirtualButtons[] = {"Fire1", "Fire2", "Fire3", "Jump"};

/// Plain keys the game and the desktop mapping use. Escape is the back key.
enum class KeyCode : std::uint16_t {
  None,
  A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
  Space, Return, Escape, Tab, Backspace, LeftShift, RightShift, LeftControl, RightControl, LeftAlt, RightAlt,
  UpArrow, DownArrow, LeftArrow, RightArrow, F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
  Count
};

/// "A", "Space", "Escape", "UpArrow", "Alpha1", ... and back; None for an unknown name.
KeyCode KeyCodeFromName(std::string_view name);
std::string_view KeyCodeName(KeyCode key);

/// Who is feeding a value. Axis values of all sources add up (clamped to [-1, 1] except the
/// pointer axes "Mouse X" and "Mouse Y"); a button is held while any source holds it.
enum class InputSource : std::uint8_t { Script, Desktop, Gamepad, OnScreen, Count };

enum class CursorLockMode { None, Locked, Confined };

class VirtualInput {
 public:
  // --- written by controls ---
  void SetAxis(InputSource source, std::string_view axis, float value);
  /// Adds to a pointer axis for this frame only (mouse or look-pad deltas).
  void AddAxisDelta(InputSource source, std::string_view axis, float delta);
  void SetButton(InputSource source, std::string_view button, bool held);
  void SetKey(InputSource source, KeyCode key, bool held);
  /// Clears everything one source holds (a control disabled, focus lost, a script ended).
  void ReleaseAll(InputSource source);

  /// Starts a frame: computes down/up edges from the changes since the last BeginFrame and
  /// clears the per-frame deltas of the previous frame.
  void BeginFrame();

  // --- read by the game ---
  /// Sum of every source, clamped to [-1, 1]; the pointer axes are unclamped. Unknown axes read 0.
  float GetAxis(std::string_view axis) const;
  /// Two axes as one vector (GetAxis of each), scaled down to length 1 when longer: the move
  /// vector, with a diagonal as long as a straight push.
  Vector2 GetAxisVector(std::string_view horizontal, std::string_view vertical) const;
  /// Held by any source right now, or tapped (pressed and released) before this frame began.
  bool GetButton(std::string_view button) const;
  bool GetButtonDown(std::string_view button) const;
  bool GetButtonUp(std::string_view button) const;
  bool GetKey(KeyCode key) const;
  bool GetKeyDown(KeyCode key) const;
  bool GetKeyUp(KeyCode key) const;
  /// The back key (Escape on the desktop, the system back button on a phone) went down this frame.
  bool BackPressed() const { return GetKeyDown(KeyCode::Escape); }

  // --- pointer ---
  CursorLockMode lockState() const { return lockState_; }
  void SetLockState(CursorLockMode mode) { lockState_ = mode; }
  bool cursorVisible() const { return cursorVisible_; }
  void SetCursorVisible(bool visible) { cursorVisible_ = visible; }
  /// Pointer position in reference-canvas pixels (1280x720, origin bottom left).
  Vector2 mousePosition() const { return mousePosition_; }
  void SetMousePosition(Vector2 position) { mousePosition_ = position; }

  /// The player's look sensitivity, multiplying mouse, gamepad-stick and look-pad look; more than
  /// 0 (anything else is taken as 1). A setting, so Reset keeps it.
  void SetLookSensitivity(float sensitivity);
  float lookSensitivity() const { return lookSensitivity_; }

  /// Everything back to rest (a new engine, a scene-independent reset in tests).
  void Reset();

 private:
  static constexpr int kSources = static_cast<int>(InputSource::Count);

  // One button or key. The game sees one held state per frame: a press that was released again
  // before BeginFrame shows as held for that one frame, so a tap is never lost.
  struct ButtonState {
    std::uint8_t heldBy = 0;            // one bit per InputSource, live
    std::uint8_t pressesThisFrame = 0;  // not held -> held changes since the last BeginFrame
    std::uint8_t releasesThisFrame = 0; // held -> not held changes since the last BeginFrame
    bool tapShown = false;              // a tap is showing as held this frame
    bool shownHeld = false;             // what the game saw as held this frame
    bool down = false;
    bool up = false;

    void Set(InputSource source, bool held);
    void BeginFrame();
    bool held() const { return heldBy != 0 || tapShown; }
  };
  struct AxisState {
    float value[kSources] = {};
    float delta[kSources] = {};       // pending, shown from the next BeginFrame on
    float frameDelta[kSources] = {};  // shown this frame
  };
  // Lets the maps be searched with a string_view without building a string.
  struct NameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
  };
  template <typename T>
  using NameMap = std::unordered_map<std::string, T, NameHash, std::equal_to<>>;

  static bool IsPointerAxis(std::string_view axis);
  static bool IsKey(KeyCode key);
  const ButtonState* FindButton(std::string_view name) const;
  AxisState& AxisNamed(std::string_view name);
  ButtonState& ButtonNamed(std::string_view name);

  NameMap<AxisState> axes_;
  NameMap<ButtonState> buttons_;
  ButtonState keys_[static_cast<int>(KeyCode::Count)] = {};
  CursorLockMode lockState_ = CursorLockMode::None;
  bool cursorVisible_ = true;
  Vector2 mousePosition_{0.0f};
  float lookSensitivity_ = 1.0f;
};
