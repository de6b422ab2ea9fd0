// UiSystem's scripted pointers: the input script's and Engine::Click's UI actions, played by
// path as a finger would play them. Each goes down at the centre of the control it names,
// through the same delivery as the window's pointers, so the same hit-testing, the same nearest
// live handler and the same press-and-release rule for clicks apply. A slide does not press: it
// sets the value of the control the pointer reaches there, as the drag that made it did (a press
// would first jump the value to the slider's middle).

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/ui/pointer_reach.h"
#include "platform/ui/ui_system.h"

bool UiSystem::PlayUiActions(const std::vector<UiAction>& actions) {
  for (const UiAction& action : actions) Play(action);
  return true;
}

int UiSystem::FreeScriptedPointer() const {
  int id = kScriptedClickPointer - 1;
  for (bool taken = true; taken;) {
    taken = false;
    for (const auto& [path, pointer] : scriptedHolds_)
      if (pointer == id) taken = true;
    if (keyHolds_.contains(id)) taken = true;
    if (taken) --id;
  }
  return id;
}

void UiSystem::Play(const UiAction& action) {
  Engine* engine = Engine::TryCurrent();
  const long frame = engine ? engine->time().frameCount : 0;
  auto report = [&](const std::string& why) {
    Debug::LogError(std::string(UiActionName(action.kind)) + " " + action.path + " at frame " + std::to_string(frame) +
                    ": " + why);
  };

  if (action.kind == UiAction::Kind::Release) {
    const auto held = scriptedHolds_.find(action.path);
    if (held == scriptedHolds_.end()) {
      // A hold that never pressed was reported when it failed.
      if (!spentHolds_.erase(action.path)) report("nothing holds it");
      return;
    }
    const int pointer = held->second;
    scriptedHolds_.erase(held);
    if (const auto press = presses_.find(pointer); press != presses_.end())
      Up(pointer, press->second.lastPosition, true);
    return;
  }
  if (action.kind == UiAction::Kind::Hold && scriptedHolds_.contains(action.path)) {
    report("it is held already");
    return;
  }

  const PointerReach reach = ReachByPointer(action.path, CollectUiElements());
  if (!reach.reached()) {
    report(reach.blocked);
    if (action.kind == UiAction::Kind::Hold) spentHolds_.insert(action.path);
    return;
  }
  switch (action.kind) {
    case UiAction::Kind::Click: {
      if (!NearestLiveHandler<IPointerClickHandler>(reach.hit) && !NearestLiveHandler<IPointerHandler>(reach.hit)) {
        report("nothing there can be clicked");
        return;
      }
      Down(kScriptedClickPointer, reach.centre);
      Up(kScriptedClickPointer, reach.centre, true);
      return;
    }
    case UiAction::Kind::Hold: {
      const int pointer = FreeScriptedPointer();
      Down(pointer, reach.centre);
      if (!presses_.contains(pointer)) {
        report("nothing there takes a press");
        spentHolds_.insert(action.path);
        return;
      }
      spentHolds_.erase(action.path);
      scriptedHolds_[action.path] = pointer;
      return;
    }
    case UiAction::Kind::Slide:
      if (IValueControl* control = NearestLiveHandler<IValueControl>(reach.hit))
        control->SetValueFromInput(action.value);
      else
        report("no control there takes a value");
      return;
    case UiAction::Kind::Release:
      return;  // handled above
  }
}
