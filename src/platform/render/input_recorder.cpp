/*
 * Records play as frame-stamped events that can be saved as JSON and replayed. Pointer events are
 * turned into clicks, hold-button presses and slider drags on UI controls, named by their object's
 * path; AfterUpdate samples the virtual axes, buttons and keys. Clicks and hold-button presses
 * wait in pendingUi_ until AfterUpdate stamps them with the frame. A virtual button held through a
 * recorded control is left out, so the replay does not press it twice. BeginFrame must run after
 * the UI's pointer events and before game code, as it separates the player's slider changes from
 * the game's own.
 */
#include "platform/render/input_recorder.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <system_error>

#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/ui/hold_button.h"
#include "platform/ui/joystick.h"
#include "platform/ui/look_pad.h"
#include "platform/ui/slider.h"
#include "platform/ui/ui_system.h"

// `ui` may be null: axes, buttons and keys are still recorded, but no clicks, hold buttons or
// sliders.
InputRecorder::InputRecorder(const UiSystem* ui) : ui_(ui) {}

// Names add up over scenes and none are dropped, so a control seen in an earlier scene stays
// watched.
void InputRecorder::OnSceneLoaded(Scene&) {
  for (const HoldButton* button : FindObjectsOfType<HoldButton>(true))
    if (!button->virtualButton.empty()) buttons_.insert(button->virtualButton);
  for (const Joystick* stick : FindObjectsOfType<Joystick>(true)) {
    axes_.insert(stick->horizontalAxis);
    axes_.insert(stick->verticalAxis);
  }
  for (const LookPad* pad : FindObjectsOfType<LookPad>(true)) {
    axes_.insert(pad->horizontalAxis);
    axes_.insert(pad->verticalAxis);
  }
}

DesktopInput::PointerObserver InputRecorder::PointerObserver() {
  // The callback captures this recorder, which must outlive whoever holds it.
  return [this](PointerPhase phase, int pointerId, Vector2 position) { ObservePointer(phase, pointerId, position); };
}

// Empty when there is no UI or nothing clickable at the position.
std::string InputRecorder::ClickTargetAt(Vector2 position) const {
  if (!ui_) return {};
  const auto* target = dynamic_cast<const Component*>(NearestLiveHandler<IPointerClickHandler>(ui_->RaycastTarget(position)));
  return target ? target->gameObject()->path() : std::string();
}

void InputRecorder::FollowHoldButtonPressed(int pointerId, Vector2 position) {
  if (!ui_) return;
  const auto* button =
      dynamic_cast<const HoldButton*>(NearestLiveHandler<IPointerHandler>(ui_->RaycastTarget(position)));
  if (!button) return;
  const std::string path = button->gameObject()->path();
  // Several fingers on it are one hold, as the button counts them.
  auto open = std::find_if(controlHolds_.begin(), controlHolds_.end(),
                           [&](const ControlHold& h) { return h.path == path && !h.pointers.empty(); });
  if (open == controlHolds_.end()) {
    // Both frames stay 0, meaning not yet known, until AfterUpdate stamps them. Finished holds
    // remain in the list, since HeldByRecordedControl compares against them later.
    controlHolds_.push_back({.path = path, .button = button->virtualButton, .pointers = {}});
    open = std::prev(controlHolds_.end());
    pendingUi_.emplace_back(InputEvent::Kind::HoldUi, path);
  }
  open->pointers.insert(pointerId);
}

void InputRecorder::EndHoldButtonPress(int pointerId) {
  for (ControlHold& hold : controlHolds_) {
    // The erase does the work in the middle of this test: a hold is passed over if it has ended,
    // if this pointer was not on it, or if other fingers remain. With fingers 1 and 2 down,
    // lifting 1 queues nothing and lifting 2 queues the release.
    if (hold.endFrame != 0 || !hold.pointers.erase(pointerId) || !hold.pointers.empty()) continue;
    pendingUi_.emplace_back(InputEvent::Kind::Release, hold.path);
  }
}

// Tells whether a sampled button hold is merely the effect of a control press already recorded, by
// matching the button, the start frame and the end frame. An `endFrame` of 0 means the hold was
// still running when the recording stopped.
bool InputRecorder::HeldByRecordedControl(const std::string& button, const OpenHold& hold, long endFrame) const {
  return std::any_of(controlHolds_.begin(), controlHolds_.end(), [&](const ControlHold& h) {
    if (h.button != button || h.startFrame != hold.startFrame) return false;
    if (h.endFrame == 0) return endFrame == 0;  // both still held when the recording ends
    // A press and release within one frame shows as held for that frame and ends on the next.
    const long shownUntil = std::max(h.endFrame, h.startFrame + 1);
    // A tap within frame 10 has start and end 10 but is shown until 11, the frame on which Follow
    // sees it end. If 10 was the last frame recorded, lastFrame_ + 1 gives the same 11.
    return shownUntil == (endFrame == 0 ? lastFrame_ + 1 : endFrame);
  });
}

void InputRecorder::FollowSliderPressed(int pointerId, Vector2 position) {
  if (!ui_) return;
  Slider* slider = dynamic_cast<Slider*>(NearestLiveHandler<IPointerHandler>(ui_->RaycastTarget(position)));
  if (!slider) return;
  auto it = std::find_if(draggedSliders_.begin(), draggedSliders_.end(),
                         [&](const DraggedSlider& d) { return d.slider == slider; });
  if (it == draggedSliders_.end()) {
    // One listener per slider however many fingers drag it, or each change would be recorded
    // twice. The path is captured by value, so the listener does not depend on this call's locals.
    const int listener =
        slider->AddValueListener([this, path = slider->gameObject()->path()](float value) { HeardSlide(path, value); });
    draggedSliders_.push_back({.slider = slider, .pointers = {}, .listener = listener});
    it = std::prev(draggedSliders_.end());
  }
  it->pointers.insert(pointerId);
}

void InputRecorder::HeardSlide(const std::string& path, float value) {
  Engine* engine = Engine::TryCurrent();
  if (!engine) return;
  // The UI delivers pointer events at step 1, before this recorder's BeginFrame; a change after
  // that (a script's Update, a click's call) is game code, which the replay runs by itself.
  const long frame = engine->time().frameCount;
  // After BeginFrame of frame 12, a change heard in frame 13 before that frame's BeginFrame
  // passes, as 13 > 12. One made later in frame 13 is dropped.
  if (frame <= deliveredFrame_) return;
  InputEvent event;
  event.kind = InputEvent::Kind::Slide;
  event.frame = frame;
  event.name = path;
  event.value = value;
  events_.push_back(std::move(event));
}

void InputRecorder::BeginFrame() {
  if (Engine* engine = Engine::TryCurrent()) deliveredFrame_ = engine->time().frameCount;
  // Kept through the frame of the release, so a drag that starts and ends within one frame is heard.
  std::erase_if(draggedSliders_, [](const DraggedSlider& d) {
    if (d.slider && !d.pointers.empty()) return false;
    if (d.slider) d.slider->RemoveValueListener(d.listener);
    return true;
  });
}

InputRecorder::~InputRecorder() {
  // The listeners capture this recorder, so none may remain on a slider that outlives it.
  for (const DraggedSlider& dragged : draggedSliders_)
    if (dragged.slider) dragged.slider->RemoveValueListener(dragged.listener);
}

void InputRecorder::ObservePointer(PointerPhase phase, int pointerId, Vector2 position) {
  switch (phase) {
    case PointerPhase::Down:
      // As the UI does: a pointer that goes down again without coming up let go of its old press.
      for (DraggedSlider& dragged : draggedSliders_) dragged.pointers.erase(pointerId);
      // The old press must end before the new one is followed; the other way round, this would
      // take the pointer out of the hold just opened.
      EndHoldButtonPress(pointerId);
      // Stored even when empty, so that Cancel can find each pointer that is down.
      pressedTargets_[pointerId] = ClickTargetAt(position);
      FollowSliderPressed(pointerId, position);
      FollowHoldButtonPressed(pointerId, position);
      return;
    case PointerPhase::Move:
      return;
    case PointerPhase::Up: {
      for (DraggedSlider& dragged : draggedSliders_) dragged.pointers.erase(pointerId);
      EndHoldButtonPress(pointerId);
      // As the UI decides it: a click needs the release to land on the control that was pressed.
      const auto it = pressedTargets_.find(pointerId);
      if (it == pressedTargets_.end()) return;
      if (!it->second.empty() && ClickTargetAt(position) == it->second)
        pendingUi_.emplace_back(InputEvent::Kind::Click, it->second);
      pressedTargets_.erase(it);
      return;
    }
    case PointerPhase::Cancel:
      // Ends the hold-button presses but queues no click, since nothing was released on a control.
      for (const auto& [pointer, target] : pressedTargets_) EndHoldButtonPress(pointer);
      pressedTargets_.clear();
      for (DraggedSlider& dragged : draggedSliders_) dragged.pointers.clear();
      return;
  }
}

// Held from 1.0 to a last held frame at 1.2 and found free at 1.3 gives 1.25 - 1.0 = 0.25 s. A
// hold seen on a single frame gives 0, which ButtonEvent records as a plain press.
double InputRecorder::HoldSeconds(const OpenHold& hold, double endTime) {
  if (hold.lastFrame == hold.startFrame) return 0;
  // Released halfway between the last held frame and the first free one, so the replay's
  // clock (the same frame times) lets go on the same frame without a rounding race.
  return (hold.lastTime + endTime) * 0.5 - hold.startTime;
}

InputEvent InputRecorder::ButtonEvent(const std::string& button, const OpenHold& hold, double endTime) {
  InputEvent event;
  event.frame = hold.startFrame;
  event.name = button;
  event.holdFor = HoldSeconds(hold, endTime);
  event.kind = event.holdFor > 0 ? InputEvent::Kind::Hold : InputEvent::Kind::Press;
  return event;
}

InputEvent InputRecorder::KeyEvent(KeyCode key, const OpenHold& hold, double endTime) {
  InputEvent event;
  event.kind = InputEvent::Kind::Key;
  event.frame = hold.startFrame;
  event.key = key;
  event.name = std::string(KeyCodeName(key));
  event.holdFor = HoldSeconds(hold, endTime);
  return event;
}

// Keeps one open hold per target and moves finished ones to `ended`. When a target goes down again
// while still held, the old hold ends and a new one starts on the same frame.
template <class Target>
void InputRecorder::Follow(std::map<Target, OpenHold>& holds, const Target& target, bool held, bool wentDown, long frame,
                           double now, std::vector<std::pair<Target, OpenHold>>& ended) {
  auto open = holds.find(target);
  // A hold ends when it is let go, or when it went down again while still shown held.
  if (open != holds.end() && (!held || wentDown)) {
    ended.emplace_back(target, open->second);
    holds.erase(open);
    open = holds.end();
  }
  if (!held) return;
  if (open == holds.end()) holds[target] = {frame, now, frame, now};
  else open->second.lastFrame = frame, open->second.lastTime = now;
}

void InputRecorder::AfterUpdate(float) {
  Engine* engine = Engine::TryCurrent();
  if (!engine) return;
  const VirtualInput& input = engine->input();
  const long frame = engine->time().frameCount;
  const double now = engine->time().unscaledTime;

  InputEvent axes;
  axes.kind = InputEvent::Kind::Axis;
  axes.frame = frame;
  for (const std::string& axis : axes_) {
    const float value = input.GetAxis(axis);
    const auto last = lastAxis_.find(axis);
    // Only changes are recorded, and an axis not seen before counts as 0: the values 0, 0.5, 0.5,
    // 0 give two events.
    if (last != lastAxis_.end() ? last->second == value : value == 0.0f) continue;
    lastAxis_[axis] = value;
    axes.axes.emplace_back(axis, value);
  }
  if (!axes.axes.empty()) events_.push_back(std::move(axes));

  // The frame's clicks and hold-button presses first: a button hold they replay is left out below.
  for (auto& [kind, path] : pendingUi_) {
    InputEvent event;
    event.kind = kind;
    event.frame = frame;
    event.name = path;
    events_.push_back(std::move(event));
    for (ControlHold& hold : controlHolds_) {
      if (hold.path != path) continue;
      // Frames are stamped only while still 0, so earlier holds of the same control keep theirs.
      // This has to precede the button loop below, which compares against these frames.
      if (kind == InputEvent::Kind::HoldUi && hold.startFrame == 0) hold.startFrame = frame;
      if (kind == InputEvent::Kind::Release && hold.startFrame != 0 && hold.endFrame == 0) hold.endFrame = frame;
    }
  }
  pendingUi_.clear();

  std::vector<std::pair<std::string, OpenHold>> endedButtons;
  for (const std::string& button : buttons_)
    Follow(holds_, button, input.GetButton(button), input.GetButtonDown(button), frame, now, endedButtons);
  for (const auto& [button, hold] : endedButtons)
    if (!HeldByRecordedControl(button, hold, frame)) events_.push_back(ButtonEvent(button, hold, now));

  std::vector<std::pair<KeyCode, OpenHold>> endedKeys;
  for (int k = 1; k < static_cast<int>(KeyCode::Count); ++k) {
    const auto key = static_cast<KeyCode>(k);
    Follow(keyHolds_, key, input.GetKey(key), input.GetKeyDown(key), frame, now, endedKeys);
  }
  for (const auto& [key, hold] : endedKeys) events_.push_back(KeyEvent(key, hold, now));

  lastFrame_ = frame;
  lastTime_ = now;
}

// Works on a copy and closes running holds only there, so it can be called in the middle of a
// recording.
InputScript InputRecorder::script() const {
  InputScript script;
  script.events = events_;
  // Holds still running end one frame time after the last recorded frame.
  const double frameTime = lastFrame_ > 1 ? lastTime_ / static_cast<double>(lastFrame_) : 1.0 / 60.0;
  for (const auto& [button, hold] : holds_)
    if (!HeldByRecordedControl(button, hold, 0))
      script.events.push_back(ButtonEvent(button, hold, lastTime_ + frameTime));
  for (const auto& [key, hold] : keyHolds_) script.events.push_back(KeyEvent(key, hold, lastTime_ + frameTime));
  // A hold is added when it ends but carries its start frame, so one from 5 to 40 comes after a
  // click at 20 until sorted. Stability keeps the recorded order within a frame. Each event made
  // here has its frame set, so the dereference holds.
  std::stable_sort(script.events.begin(), script.events.end(),
                   [](const InputEvent& a, const InputEvent& b) { return *a.frame < *b.frame; });
  return script;
}

std::string InputRecorder::ToJsonText() const {
  nlohmann::json events = nlohmann::json::array();
  for (const InputEvent& e : script().events) {
    nlohmann::json event = {{"frame", *e.frame}};
    switch (e.kind) {
      case InputEvent::Kind::Axis: {
        nlohmann::json values = nlohmann::json::object();
        for (const auto& [axis, value] : e.axes) values[axis] = value;
        event["axis"] = values;
        break;
      }
      case InputEvent::Kind::Press: event["press"] = e.name; break;
      case InputEvent::Kind::Hold:
        event["hold"] = e.name;
        event["for"] = e.holdFor;
        break;
      case InputEvent::Kind::Key:
        event["key"] = e.name;
        // A key tapped for one frame has no duration, and the field is left out.
        if (e.holdFor > 0) event["for"] = e.holdFor;
        break;
      case InputEvent::Kind::Click: event["click"] = e.name; break;
      // Shares "hold" with a virtual button's hold but has no "for"; a later "release" ends it.
      case InputEvent::Kind::HoldUi: event["hold"] = e.name; break;
      case InputEvent::Kind::Release: event["release"] = e.name; break;
      case InputEvent::Kind::Slide:
        event["slide"] = e.name;
        event["value"] = e.value;
        break;
    }
    events.push_back(std::move(event));
  }
  // One event a line: long recordings stay readable and diff well.
  std::string text = "{\"events\": [\n";
  for (std::size_t i = 0; i < events.size(); ++i) text += "  " + events[i].dump() + (i + 1 < events.size() ? ",\n" : "\n");
  return text + "]}\n";
}

bool InputRecorder::Save(const std::filesystem::path& file, std::string& error) const {
  std::error_code ec;
  // The error code is not looked at, because a missing directory makes the write below fail
  // anyway.
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
  std::ofstream out(file, std::ios::trunc);
  out << ToJsonText();
  // Closing flushes the last of the text, so a full disk shows up in the check that follows.
  out.close();
  if (!out) {
    error = "cannot write the input recording " + file.string();
    return false;
  }
  return true;
}
