#include <algorithm>

#include "platform/input/input_script.h"

namespace {

// Times come from summed float steps, so an event at 2.0 may meet a clock reading 1.9999999.
constexpr double kTimeSlack = 1e-6;

}  // namespace

InputScriptPlayer::InputScriptPlayer(InputScript script)
    : script_(std::move(script)), fired_(script_.events.size(), false) {}

std::vector<UiAction> InputScriptPlayer::Apply(long frame, double unscaledTime, VirtualInput& input) {
  // Release one-frame presses from earlier frames and holds whose time is up. A button or key
  // another running press or hold still holds stays down.
  auto ended = [&](const Held& held) {
    if (held.releaseAtTime >= 0) return unscaledTime + kTimeSlack >= held.releaseAtTime;
    return frame > held.releaseAfterFrame;
  };
  auto sameTarget = [](const Held& a, const Held& b) {
    return a.isKey == b.isKey && (a.isKey ? a.key == b.key : a.button == b.button);
  };
  const auto firstEnded = std::stable_partition(held_.begin(), held_.end(), [&](const Held& h) { return !ended(h); });
  for (auto it = firstEnded; it != held_.end(); ++it) {
    const bool stillHeld = std::any_of(held_.begin(), firstEnded, [&](const Held& h) { return sameTarget(h, *it); });
    if (stillHeld) continue;
    if (it->isKey) {
      input.SetKey(InputSource::Script, it->key, false);
    } else {
      input.SetButton(InputSource::Script, it->button, false);
    }
  }
  held_.erase(firstEnded, held_.end());

  // UI holds whose time is up let go before this frame's events, so a release and a new hold of
  // one control on the same frame come in that order.
  std::vector<UiAction> ui;
  std::erase_if(uiHolds_, [&](const TimedUiHold& hold) {
    if (unscaledTime + kTimeSlack < hold.releaseAtTime) return false;
    ui.push_back({.kind = UiAction::Kind::Release, .path = hold.path});
    return true;
  });

  // Fire what is due, in file order.
  for (std::size_t i = 0; i < script_.events.size(); ++i) {
    const InputEvent& event = script_.events[i];
    const bool due = (event.frame && *event.frame <= frame) || (event.time && *event.time <= unscaledTime + kTimeSlack);
    if (fired_[i] || !due) continue;
    fired_[i] = true;
    switch (event.kind) {
      case InputEvent::Kind::Axis:
        for (const auto& [axis, value] : event.axes) input.SetAxis(InputSource::Script, axis, value);
        break;
      case InputEvent::Kind::Press:
        input.SetButton(InputSource::Script, event.name, true);
        held_.push_back({.button = event.name, .releaseAfterFrame = frame});
        break;
      case InputEvent::Kind::Hold:
        input.SetButton(InputSource::Script, event.name, true);
        held_.push_back({.button = event.name, .releaseAtTime = unscaledTime + event.holdFor});
        break;
      case InputEvent::Kind::Key:
        input.SetKey(InputSource::Script, event.key, true);
        if (event.holdFor > 0)
          held_.push_back({.isKey = true, .button = {}, .key = event.key, .releaseAtTime = unscaledTime + event.holdFor});
        else
          held_.push_back({.isKey = true, .button = {}, .key = event.key, .releaseAfterFrame = frame});
        break;
      case InputEvent::Kind::Click:
        ui.push_back({.kind = UiAction::Kind::Click, .path = event.name});
        break;
      case InputEvent::Kind::HoldUi:
        ui.push_back({.kind = UiAction::Kind::Hold, .path = event.name});
        if (event.holdFor > 0) uiHolds_.push_back({.path = event.name, .releaseAtTime = unscaledTime + event.holdFor});
        break;
      case InputEvent::Kind::Release:
        // Released early: its timed release, if it had one, is spent.
        std::erase_if(uiHolds_, [&](const TimedUiHold& hold) { return hold.path == event.name; });
        ui.push_back({.kind = UiAction::Kind::Release, .path = event.name});
        break;
      case InputEvent::Kind::Slide:
        ui.push_back({.kind = UiAction::Kind::Slide, .path = event.name, .value = event.value});
        break;
    }
  }
  return ui;
}

bool InputScriptPlayer::finished() const {
  return held_.empty() && uiHolds_.empty() &&
         std::all_of(fired_.begin(), fired_.end(), [](bool fired) { return fired; });
}
