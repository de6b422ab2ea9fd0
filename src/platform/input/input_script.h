#pragma once
// Input scripts: a JSON timeline that drives the virtual input of a headless (or recorded) run.
//   { "events": [ { "t": 0.5, "axis": { "Vertical": 1 } }, { "t": 2.0, "press": "Fire2" },
//                 { "t": 2.5, "hold": "Fire1", "for": 1.5 }, { "frame": 400, "click": "/Canvas/Ok" },
//                 { "t": 6.0, "key": "C" }, { "t": 7.0, "key": "W", "for": 2 },
//                 { "frame": 120, "slide": "/Canvas/Settings/Volume", "value": 0.4 } ] }
// `t` is unscaled seconds since the run started (it runs on while the game is paused), `frame` the
// frame number (the first frame is 1). An axis keeps its value until set again; `press` holds a
// button for one frame, `hold` for `for` seconds, `key` presses a plain key for one frame (or
// holds it for `for` seconds), `click` clicks the UI button at that scene path, `slide` sets the
// UI slider at that scene path to `value` as a drag would (clamped to its range, its change calls
// run). Clicks and slides of one frame reach the UI in file order.

#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/content/load_error.h"
#include "platform/input/virtual_input.h"

struct InputEvent {
  enum class Kind { Axis, Press, Hold, Key, Click, Slide };
  Kind kind = Kind::Axis;
  std::optional<double> time;   // exactly one of time and frame is set
  std::optional<long> frame;
  std::vector<std::pair<std::string, float>> axes;  // Axis
  std::string name;             // button (Press, Hold), key name (Key), UI path (Click, Slide)
  KeyCode key = KeyCode::None;  // Key
  double holdFor = 0;           // Hold, and Key when held (0: one frame); seconds
  float value = 0;              // Slide: the control's new value, in its own units
};

/// What a script does to the UI on a frame: a click on the control at `path`, or, with `value`,
/// setting the value of the control there as the player's drag would.
struct UiAction {
  std::string path;
  std::optional<float> value;

  bool operator==(const UiAction&) const = default;
};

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
  /// Call before VirtualInput::BeginFrame of the same frame. Returns this frame's clicks and
  /// slides, in file order.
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

  InputScript script_;
  std::vector<bool> fired_;
  std::vector<Held> held_;
};
