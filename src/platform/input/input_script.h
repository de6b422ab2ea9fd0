#pragma once
// Input scripts: a JSON timeline that drives the virtual input of a headless (or recorded) run.
//   { "events": [ { "t": 0.5, "axis": { "Vertical": 1 } }, { "t": 2.0, "press": "Fire2" },
//                 { "t": 2.5, "hold": "Fire1", "for": 1.5 }, { "frame": 400, "click": "/Canvas/Ok" },
//                 { "t": 6.0, "key": "C" }, { "t": 7.0, "key": "W", "for": 2 },
//                 { "t": 8.0, "hold": "/HUD/FireButton" }, { "t": 9.5, "release": "/HUD/FireButton" },
//                 { "frame": 120, "slide": "/Canvas/Settings/Volume", "value": 0.4 } ] }
// `t` is unscaled seconds since the run started (it runs on while the game is paused), `frame` the
// frame number (the first frame is 1). Axes and buttons are the game's virtual ones (kVirtualAxes,
// kVirtualButtons); any other name is an error. An axis keeps its value until set again; `press` holds a
// virtual button for one frame, `hold` on a button name for `for` seconds, `key` presses a plain
// key for one frame (or holds it for `for` seconds).
// The UI forms name a scene path and act as a finger would, at the centre of that control's
// screen rectangle: `click` presses and lifts there, `hold` on a path presses there until a
// `release` of the same path (or for `for` seconds when given), `slide` sets the slider there to
// `value` as a drag would (clamped to its range, its change calls run). A control that is hidden
// there (inactive, under a disabled canvas, off the screen) or covered (something else is the
// top-most pointer target at its centre; its own label does not count) is not pressed, and the
// run logs an error naming the path, what covers it or why, and the frame. UI actions of one
// frame reach the UI in file order.
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/content/load_error.h"
#include "platform/input/virtual_input.h"

struct InputEvent {
  enum class Kind { Axis, Press, Hold, Key, Click, HoldUi, Release, Slide };
  Kind kind = Kind::Axis;
  std::optional<double> time;   // exactly one of time and frame is set
  std::optional<long> frame;
  std::vector<std::pair<std::string, float>> axes;  // Axis
  std::string name;             // button (Press, Hold), key name (Key), UI path (the rest)
  KeyCode key = KeyCode::None;  // Key
  double holdFor = 0;           // Hold; Key and HoldUi when given (0: one frame, or until released); seconds
  float value = 0;              // Slide: the control's new value, in its own units
};

/// What a script does to the UI on a frame, through the pointer at the centre of the control at
/// `path`: a click, a press held down, the release of that press, or (Slide) setting its value to
/// `value` as the player's drag would.
struct UiAction {
  enum class Kind { Click, Hold, Release, Slide };
  Kind kind = Kind::Click;
  std::string path;
  float value = 0;

  bool operator==(const UiAction&) const = default;
};

/// "click", "hold", "release" or "slide", as scripts and reports name the action.
std::string_view UiActionName(UiAction::Kind kind);

struct InputScript {
  std::vector<InputEvent> events;

  /// Parses a script; errors name the file and the JSON pointer of the bad value.
  static std::optional<InputScript> Parse(const std::string& text, const std::string& fileName, LoadErrors& errors);
  static std::optional<InputScript> LoadFile(const std::string& path, LoadErrors& errors);
};

/// Plays a script into a VirtualInput, one frame at a time.
class InputScriptPlayer {
 public:
  explicit InputScriptPlayer(InputScript script);

  /// Applies every event due at this frame (frame number from 1, unscaled seconds since the run
  /// started) to `input` as the Script source, and releases presses and holds that have ended.
  /// Call before VirtualInput::BeginFrame of the same frame. Returns this frame's UI actions: the
  /// releases of timed UI holds that ended first, then the events due, in file order.
  std::vector<UiAction> Apply(long frame, double unscaledTime, VirtualInput& input);

  /// True when every event has fired and no hold is still running.
  bool finished() const;

 private:
  struct Held {
    bool isKey = false;
    std::string button;
    KeyCode key = KeyCode::None;
    long releaseAfterFrame = 0;       // one-frame presses: released on the next frame
    double releaseAtTime = -1;        // holds: released at this unscaled time
  };

  /// A UI hold given "for" seconds, released then unless the script released it first.
  struct TimedUiHold {
    std::string path;
    double releaseAtTime = 0;
  };

  InputScript script_;
  std::vector<bool> fired_;
  std::vector<Held> held_;
  std::vector<TimedUiHold> uiHolds_;
};
