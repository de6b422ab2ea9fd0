/*
 * Turns queued pointer events and key presses into calls on the handlers of the UI objects they
 * land on. Real pointers, scripted clicks and keyed holds share one path: Down records a press by
 * pointer id, Move updates it, and Up removes it and may click. Each hit test collects the element
 * tree afresh or uses a list collected in the same pass. Presses whose control can no longer be
 * reached are ended after the events and again after Update.
 */
#include "platform/ui/ui_system.h"

#include "platform/core/game_object.h"
#include "platform/ui/button.h"
#include "platform/ui/hold_button.h"
#include "platform/ui/pointer_reach.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_tree.h"

namespace {

// The hit points into the local element list, so only its object pointer may leave this function.
GameObject* HitObject(Vector2 position) {
  const std::vector<UiElement> elements = CollectUiElements();
  const UiElement* hit = HitTest(elements, position);
  return hit ? hit->object : nullptr;
}

}  // namespace

void UiSystem::PointerDown(int pointerId, Vector2 position) { queue_.push_back({EventKind::Down, pointerId, position}); }
void UiSystem::PointerMove(int pointerId, Vector2 position) { queue_.push_back({EventKind::Move, pointerId, position}); }
void UiSystem::PointerUp(int pointerId, Vector2 position) { queue_.push_back({EventKind::Up, pointerId, position}); }
void UiSystem::CancelPointers() { queue_.push_back({EventKind::Cancel, 0, Vector2{0.0f}}); }

void UiSystem::BeginFrame() {
  // Handlers may queue more events (a test's click helper); those wait for the next frame.
  std::vector<QueuedEvent> events;
  // Swapping also keeps the loop below valid, since a handler that queues an event then grows
  // queue_ and not the vector being walked.
  events.swap(queue_);
  for (const QueuedEvent& event : events) Deliver(event);
  // Keys play after the pointer events, so they meet the UI as those events left it. The
  // lost-press check comes last to cover presses from both.
  PlayKeyedControls();
  ReleaseLostPresses();
}

void UiSystem::PlayKeyedControls() {
  Engine* engine = Engine::TryCurrent();
  if (!engine) return;
  const VirtualInput& input = engine->input();
  // A hold ends with its key (a press a dialog took away has ended already).
  for (auto it = keyHolds_.begin(); it != keyHolds_.end();) {
    if (input.GetKey(it->second)) {
      ++it;
      continue;
    }
    // The release happens where the press last was and may click, like a finger lifting in place.
    // The hold is erased even when its press is already gone.
    if (const auto press = presses_.find(it->first); press != presses_.end()) Up(it->first, press->second.lastPosition, true);
    it = keyHolds_.erase(it);
  }
  bool anyKey = false;
  for (int k = 1; k < static_cast<int>(KeyCode::Count) && !anyKey; ++k) anyKey = input.GetKeyDown(static_cast<KeyCode>(k));
  // Leaving here spares frames without a new key press the cost of collecting the elements.
  if (!anyKey) return;
  const std::vector<UiElement> elements = CollectUiElements();
  for (const UiElement& element : elements) {
    for (const Button* button : element.object->GetComponents<Button>()) {
      if (button->key == KeyCode::None || !input.GetKeyDown(button->key) || !LiveHandler(button)) continue;
      const PointerReach reach = ReachByPointer(element.object->path(), elements);
      if (!reach.reached()) continue;
      // Down and Up at one point make a full click within the frame. Up hit-tests again, so a
      // control that gets covered during Down is not clicked.
      Down(kScriptedClickPointer, reach.centre);
      Up(kScriptedClickPointer, reach.centre, true);
    }
    for (const HoldButton* button : element.object->GetComponents<HoldButton>()) {
      if (button->key == KeyCode::None || !input.GetKeyDown(button->key) || !LiveHandler(button)) continue;
      const PointerReach reach = ReachByPointer(element.object->path(), elements);
      if (!reach.reached()) continue;
      const int pointer = FreeScriptedPointer();
      Down(pointer, reach.centre);
      // Down records nothing when the point misses or finds no live handler, so the key is tied to
      // the pointer only if a press exists.
      if (presses_.contains(pointer)) keyHolds_[pointer] = button->key;
    }
  }
}

void UiSystem::AfterUpdate(float) { ReleaseLostPresses(); }

void UiSystem::ReleaseLostPresses() {
  if (presses_.empty()) return;
  const std::vector<UiElement> elements = CollectUiElements();
  // Lost presses are gathered first because Up erases from presses_, which would invalidate the
  // iterator of the loop over it.
  std::vector<std::pair<int, Vector2>> lost;
  for (const auto& [id, press] : presses_) {
    // The test uses the point where the press began, not the last one, so dragging a finger off a
    // stick does not release it.
    const UiElement* hit = HitTest(elements, press.pressPosition);
    const GameObject* object = hit ? hit->object : nullptr;
    bool kept = false;
    // The handler decides whenever there is one; the click target is checked only for presses
    // without a handler.
    if (IPointerHandler* handler = press.handler.get()) {
      const auto* control = dynamic_cast<const Selectable*>(handler);
      kept = NearestLiveHandler<IPointerHandler>(object) == handler && (!control || control->IsInteractable());
    } else if (IPointerClickHandler* target = press.clickTarget.get()) {
      kept = NearestLiveHandler<IPointerClickHandler>(object) == target;
    }
    if (!kept) lost.emplace_back(id, press.lastPosition);
  }
  for (const auto& [id, position] : lost) Up(id, position, false);
}

void UiSystem::OnSceneUnloading(Scene&) {
  // The controls go with the scene and let go of their input in OnDisable.
  presses_.clear();
  keyHolds_.clear();
  // The paths must be copied to the spent set before the map that holds them is cleared.
  for (const auto& [path, pointer] : scriptedHolds_) spentHolds_.insert(path);
  scriptedHolds_.clear();
}

void UiSystem::Deliver(const QueuedEvent& event) {
  switch (event.kind) {
    case EventKind::Down:
      return Down(event.pointerId, event.position);
    case EventKind::Move:
      return Move(event.pointerId, event.position);
    case EventKind::Up:
      return Up(event.pointerId, event.position, true);
    case EventKind::Cancel: {
      // A copy is needed here too, as each Up removes its entry from presses_.
      std::vector<std::pair<int, Vector2>> held;
      for (const auto& [id, press] : presses_) held.emplace_back(id, press.lastPosition);
      for (const auto& [id, position] : held) Up(id, position, false);
      return;
    }
  }
}

void UiSystem::Down(int pointerId, Vector2 position) {
  // A pointer that goes down again without having come up (a lost event) ends its old press first.
  if (auto it = presses_.find(pointerId); it != presses_.end()) Up(pointerId, it->second.lastPosition, false);

  GameObject* hit = HitObject(position);
  if (!hit) return;
  Press press;
  press.handler = NearestLiveHandler<IPointerHandler>(hit);
  press.clickTarget = NearestLiveHandler<IPointerClickHandler>(hit);
  press.pressPosition = position;
  press.lastPosition = position;
  // Without a recorded press, later Move and Up calls for this pointer return early, so a drag
  // that starts on a bare graphic or off the UI never grabs a control it passes over.
  if (!press.handler && !press.clickTarget) return;
  IPointerHandler* handler = press.handler.get();
  // The press is stored before the handler runs, so pressedPointerCount already includes it during
  // OnPointerDown.
  presses_[pointerId] = press;
  if (handler) handler->OnPointerDown(PointerEvent{pointerId, position, position, Vector2{0.0f}});
}

void UiSystem::Move(int pointerId, Vector2 position) {
  auto it = presses_.find(pointerId);
  if (it == presses_.end()) return;
  Press& press = it->second;
  // The delta needs the old lastPosition, so the event is built before that is overwritten: from
  // (100, 80) to (110, 80) gives (10, 0).
  const PointerEvent event{pointerId, position, press.pressPosition, position - press.lastPosition};
  press.lastPosition = position;
  if (IPointerHandler* handler = press.handler.get(); handler && LiveHandler(handler)) handler->OnDrag(event);
}

void UiSystem::Up(int pointerId, Vector2 position, bool mayClick) {
  auto it = presses_.find(pointerId);
  if (it == presses_.end()) return;
  // The press is copied and erased before any callback, so a handler sees the pointer as already
  // up and cannot invalidate the data used below.
  const Press press = it->second;
  presses_.erase(it);
  const PointerEvent event{pointerId, position, press.pressPosition, position - press.lastPosition};
  if (IPointerHandler* handler = press.handler.get(); handler && LiveHandler(handler)) handler->OnPointerUp(event);
  if (!mayClick) return;
  // A click needs the release to land on the control that was pressed.
  IPointerClickHandler* target = press.clickTarget.get();
  // This hit test runs after OnPointerUp and therefore sees what that call changed. Releasing on a
  // child of the target still clicks, because the search climbs to the nearest live handler.
  if (target && LiveHandler(target) && NearestLiveHandler<IPointerClickHandler>(HitObject(position)) == target)
    target->OnPointerClick();
}

std::vector<UiDrawItem> UiSystem::DrawList() const { return BuildDrawList(CollectUiElements()); }

GameObject* UiSystem::RaycastTarget(Vector2 position) const { return HitObject(position); }
