/*
 * Merges what several input sources write into one state per axis, button and key, and turns held
 * changes into per-frame down and up edges. Writers call the Set methods between frames; each
 * source has its own axis slot or held bit, so one letting go leaves the others' input in place.
 * BeginFrame then publishes the edges and pointer deltas gathered since its last call. Axis values
 * and live holds can be read at once, but edges and deltas wait for that call.
 */
#include "platform/input/virtual_input.h"

#include <algorithm>
#include <cmath>

namespace {

std::uint8_t SourceBit(InputSource source) { return static_cast<std::uint8_t>(1u << static_cast<int>(source)); }

int SourceIndex(InputSource source) { return static_cast<int>(source); }

bool ValidSource(InputSource source) { return SourceIndex(source) < static_cast<int>(InputSource::Count); }

// A NaN from a device or a script would poison every sum it joins.
float Finite(float value) { return std::isfinite(value) ? value : 0.0f; }

// Stops at 255, since wrapping to 0 would make a frame with presses look like one without.
void CountUp(std::uint8_t& counter) {
  if (counter < 255) ++counter;
}

}  // namespace

// --- ButtonState ---

void VirtualInput::ButtonState::Set(InputSource source, bool held) {
  // Only changes of the combined state count: if Script and Desktop both hold, Script letting go
  // is no release, and Desktop letting go afterwards is one.
  const bool before = heldBy != 0;
  if (held) {
    heldBy |= SourceBit(source);
  } else {
    heldBy &= static_cast<std::uint8_t>(~SourceBit(source));
  }
  const bool after = heldBy != 0;
  if (!before && after) CountUp(pressesThisFrame);
  if (before && !after) CountUp(releasesThisFrame);
}

// The old shown state is saved first because the fields are overwritten below. If a shown hold is
// released and pressed again between two calls, down and up are both true while it stays held. A
// tap's release was counted in the frame that showed it, so wasTap still reports up on the next
// frame, even if a new press has begun.
void VirtualInput::ButtonState::BeginFrame() {
  const bool wasShown = shownHeld;
  const bool wasTap = tapShown;
  const bool live = heldBy != 0;
  const bool pressed = pressesThisFrame > 0;

  // A press already released again shows as held for this one frame, then goes up on the next.
  tapShown = pressed && !live && !wasShown;
  shownHeld = live || tapShown;
  down = pressed || (shownHeld && !wasShown);
  // The hold the game saw last frame ended: released since, gone now, or it was a tap.
  up = wasShown && (releasesThisFrame > 0 || !shownHeld || wasTap);

  pressesThisFrame = 0;
  releasesThisFrame = 0;
}

// --- writing ---

bool VirtualInput::IsPointerAxis(std::string_view axis) { return axis == "Mouse X" || axis == "Mouse Y"; }

// Keeps both None and Count out, so a key that passes is a valid index into keys_.
bool VirtualInput::IsKey(KeyCode key) { return key != KeyCode::None && key < KeyCode::Count; }

// Creates the axis at rest on first write; a string is built only then. Reads search the map
// themselves and add nothing.
VirtualInput::AxisState& VirtualInput::AxisNamed(std::string_view name) {
  auto it = axes_.find(name);
  if (it == axes_.end()) it = axes_.emplace(std::string(name), AxisState{}).first;
  return it->second;
}

VirtualInput::ButtonState& VirtualInput::ButtonNamed(std::string_view name) {
  auto it = buttons_.find(name);
  if (it == buttons_.end()) it = buttons_.emplace(std::string(name), ButtonState{}).first;
  return it->second;
}

void VirtualInput::SetAxis(InputSource source, std::string_view axis, float value) {
  if (!ValidSource(source)) return;
  AxisNamed(axis).value[SourceIndex(source)] = Finite(value);
}

// Deltas pile up until BeginFrame: 3 and then 4 read as 7 for the next frame, then as 0.
void VirtualInput::AddAxisDelta(InputSource source, std::string_view axis, float delta) {
  if (!ValidSource(source)) return;
  AxisNamed(axis).delta[SourceIndex(source)] += Finite(delta);
}

void VirtualInput::SetButton(InputSource source, std::string_view button, bool held) {
  if (!ValidSource(source)) return;
  ButtonNamed(button).Set(source, held);
}

void VirtualInput::SetKey(InputSource source, KeyCode key, bool held) {
  if (!ValidSource(source) || !IsKey(key)) return;
  keys_[static_cast<int>(key)].Set(source, held);
}

// Buttons and keys go through Set so that the release is counted and up follows at the next
// BeginFrame, unless another source still holds them.
void VirtualInput::ReleaseAll(InputSource source) {
  if (!ValidSource(source)) return;
  const int s = SourceIndex(source);
  for (auto& [name, axis] : axes_) {
    axis.value[s] = 0;
    axis.delta[s] = 0;
    axis.frameDelta[s] = 0;
  }
  for (auto& [name, button] : buttons_) button.Set(source, false);
  for (ButtonState& key : keys_) key.Set(source, false);
}

void VirtualInput::BeginFrame() {
  for (auto& [name, axis] : axes_) {
    // Copy before clearing, or the pending movement would be lost.
    std::copy(std::begin(axis.delta), std::end(axis.delta), std::begin(axis.frameDelta));
    std::fill(std::begin(axis.delta), std::end(axis.delta), 0.0f);
  }
  for (auto& [name, button] : buttons_) button.BeginFrame();
  for (ButtonState& key : keys_) key.BeginFrame();
}

// Unlike ReleaseAll, this drops the states outright, so nothing held before it reports an up edge.
void VirtualInput::Reset() {
  axes_.clear();
  buttons_.clear();
  std::fill(std::begin(keys_), std::end(keys_), ButtonState{});
  lockState_ = CursorLockMode::None;
  cursorVisible_ = true;
  mousePosition_ = Vector2{0.0f};
}

void VirtualInput::SetLookSensitivity(float sensitivity) {
  lookSensitivity_ = std::isfinite(sensitivity) && sensitivity > 0 ? sensitivity : 1.0f;
}

// --- reading ---

float VirtualInput::GetAxis(std::string_view axis) const {
  const auto it = axes_.find(axis);
  if (it == axes_.end()) return 0.0f;
  float sum = 0.0f;
  for (int s = 0; s < kSources; ++s) sum += it->second.value[s] + it->second.frameDelta[s];
  // Clamped after summing, so sources can cancel: 1, 1 and -1 give 1, while 1 and -1 give 0.
  return IsPointerAxis(axis) ? sum : std::clamp(sum, -1.0f, 1.0f);
}

Vector2 VirtualInput::GetAxisVector(std::string_view horizontal, std::string_view vertical) const {
  const Vector2 v{GetAxis(horizontal), GetAxis(vertical)};
  const float length = std::hypot(v.x, v.y);
  // A push of (1, 1) has length about 1.414 and becomes about (0.707, 0.707); a zero vector is
  // never divided.
  return length > 1.0f ? v / length : v;
}

const VirtualInput::ButtonState* VirtualInput::FindButton(std::string_view name) const {
  const auto it = buttons_.find(name);
  return it == buttons_.end() ? nullptr : &it->second;
}

bool VirtualInput::GetButton(std::string_view button) const {
  const ButtonState* state = FindButton(button);
  return state != nullptr && state->held();
}

bool VirtualInput::GetButtonDown(std::string_view button) const {
  const ButtonState* state = FindButton(button);
  return state != nullptr && state->down;
}

bool VirtualInput::GetButtonUp(std::string_view button) const {
  const ButtonState* state = FindButton(button);
  return state != nullptr && state->up;
}

bool VirtualInput::GetKey(KeyCode key) const { return IsKey(key) && keys_[static_cast<int>(key)].held(); }

bool VirtualInput::GetKeyDown(KeyCode key) const { return IsKey(key) && keys_[static_cast<int>(key)].down; }

bool VirtualInput::GetKeyUp(KeyCode key) const { return IsKey(key) && keys_[static_cast<int>(key)].up; }
