#pragma once
// The UI's part of the frame: pointer events (mouse buttons and fingers, several at once) are
// queued as they arrive and delivered at frame step 1, so button clicks run before Start and
// Update and the on-screen controls' virtual input counts from that frame on. The desktop
// window feeds it from its events, tests feed it directly; both get the same hit-testing.
// Input scripts and Engine::Click act by scene path through scripted pointers of their own
// (negative ids), pressing at the control's centre as a finger would (scripted_pointer.cpp).
// A held control that a panel covers, that is hidden, whose canvas is switched off or that
// stops taking presses lets go on that frame (its axes back to 0, a hold button up), checked
// after the frame's events and again after Update, so a pause panel opened by a tap or by
// game code never leaves fire held or the stick steering under it.
//
//   UiSystem ui;
//   engine.AddSystem(ui);
//   ui.PointerDown(0, {100, 80}); ui.PointerUp(0, {100, 80}); engine.Tick(dt);  // a click

#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/app/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/ref.h"
#include "platform/math/types.h"
#include "platform/ui/draw_list.h"
#include "platform/ui/pointer_events.h"

class GameObject;

/// True when the handler's component takes input now (active and enabled).
template <class Handler>
bool LiveHandler(Handler* handler) {
  const auto* component = dynamic_cast<const Component*>(handler);
  return component && component->isActiveAndEnabled();
}

/// The nearest live handler of that kind on `hit` or above it (a label's press belongs to the
/// button it sits on), as the UI picks where a press goes; nullptr when there is none.
template <class Handler>
Handler* NearestLiveHandler(const GameObject* hit) {
  for (const GameObject* o = hit; o; o = o->parent())
    for (Handler* handler : o->GetComponents<Handler>())
      if (LiveHandler(handler)) return handler;
  return nullptr;
}

class UiSystem : public EngineSystem {
 public:
  UiSystem() = default;
  UiSystem(const UiSystem&) = delete;
  UiSystem& operator=(const UiSystem&) = delete;

  /// After the window's event reader (priority 0), so this frame's events are delivered this frame.
  int priority() const override { return 100; }
  void BeginFrame() override;
  void AfterUpdate(float dt) override;
  void OnSceneUnloading(Scene& scene) override;
  /// Plays clicks, holds, releases and slides by path through the scripted pointers; a control
  /// a finger could not reach there is not pressed, and an error line says why.
  bool PlayUiActions(const std::vector<UiAction>& actions) override;

  /// The scripted pointers' ids: clicks use this one, each held control the next free one below.
  /// The mouse is 0 and fingers count up from 1, so they never meet.
  static constexpr int kScriptedClickPointer = -1;

  /// Pointer positions are reference pixels (1280x720, origin bottom left); see reference_canvas.h.
  void PointerDown(int pointerId, Vector2 position);
  void PointerMove(int pointerId, Vector2 position);
  void PointerUp(int pointerId, Vector2 position);
  /// Lets go of every pointer without clicks (the window lost focus).
  void CancelPointers();

  /// The visible widgets in draw order, for the renderer.
  std::vector<UiDrawItem> DrawList() const;
  /// The object a pointer at `position` would land on, or nullptr when it misses the UI.
  GameObject* RaycastTarget(Vector2 position) const;
  /// Pointers held down now (delivered presses).
  std::size_t pressedPointerCount() const { return presses_.size(); }

 private:
  enum class EventKind { Down, Move, Up, Cancel };
  struct QueuedEvent {
    EventKind kind;
    int pointerId;
    Vector2 position;
  };
  struct Press {
    Ref<IPointerHandler> handler;          // receives moves and the release
    Ref<IPointerClickHandler> clickTarget;  // clicked if the release lands on it again
    Vector2 pressPosition{0.0f};
    Vector2 lastPosition{0.0f};
  };

  void Deliver(const QueuedEvent& event);
  void Down(int pointerId, Vector2 position);
  void Move(int pointerId, Vector2 position);
  void Up(int pointerId, Vector2 position, bool mayClick);
  void Play(const UiAction& action);
  int FreeScriptedPointer() const;
  /// Clicks, through the scripted click pointer, every live button whose key went down this
  /// frame and that a finger could reach at its centre; presses such a hold button with a
  /// scripted pointer of its own until its key comes up.
  void PlayKeyedControls();
  /// Ends, without a click, every press whose control a new press where it began would no
  /// longer reach, or that takes no presses now.
  void ReleaseLostPresses();

  std::vector<QueuedEvent> queue_;
  std::map<int, Press> presses_;
  std::map<std::string, int> scriptedHolds_;  // held control's path -> its scripted pointer
  std::set<std::string> spentHolds_;          // holds reported as not pressed, or ended with their scene
  std::map<int, KeyCode> keyHolds_;           // a hold button's scripted pointer -> the key holding it
};
