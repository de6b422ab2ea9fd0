/*
 * Turns a JSON script of timed input events into an InputScript, or reports what is wrong with it.
 * LoadFile reads the text and passes it to Parse, which gives each array element to an
 * EventReader; that checks the keys, then the moment, then the action with its extra values. Once
 * all events have read without error, CheckReleases looks across them for releases with no hold to
 * end. Problems go to the shared LoadErrors with a JSON pointer to the spot, and a single one
 * means no script is returned.
 */
#include "platform/input/input_script.h"

#include "platform/content/json.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string_view>

#include <nlohmann/json.hpp>

namespace {

using Json = nlohmann::json;

// Every key an event may have. The action keys below must appear here too, or CheckKeys would
// reject them.
constexpr std::string_view kEventKeys[] = {"t",   "frame", "axis",  "press", "hold", "release",
                                            "for", "key",   "click", "slide", "value"};
// A new action also needs its own branch in ReadAction, where whatever is not matched earlier ends
// up as a slide.
constexpr std::string_view kActionKeys[] = {"axis", "press", "hold", "release", "key", "click", "slide"};

// A key that only some actions take, and that one action cannot do without.
struct CompanionKey {
  // `neededBy` names the action that can't do without the key, and `goesWith` all the actions that
  // may have it. ReadCompanion applies both rules.
  std::string_view key;
  std::string_view neededBy;
  std::string_view meaning;  // said when it is missing
  std::vector<std::string_view> goesWith;
};
// "for" is optional on a hold of a UI path: without it the control is held until its release.
const CompanionKey kHoldFor{"for", "hold", "seconds to hold", {"hold", "key"}};
// Needed by a slide and refused on any other action.
const CompanionKey kSlideValue{"value", "slide", "the control's new value", {"slide"}};

// "a, b or c" (or "a and b") for error messages.
template <typename Names>
std::string ListOf(const Names& names, std::string_view lastJoin = "or") {
  std::string out;
  const std::size_t count = std::size(names);
  std::size_t i = 0;
  for (std::string_view name : names) {
    if (i > 0) out += (i + 1 == count) ? " " + std::string(lastJoin) + " " : std::string(", ");
    out += name;
    ++i;
  }
  return out;
}

bool IsOneOf(std::string_view key, const auto& names) {
  for (std::string_view name : names) {
    if (name == key) return true;
  }
  return false;
}

// The leading slash is what separates holding a UI control from holding a named button, as both
// use the key "hold". The type is tested first because get_ref throws on a value that isn't a
// string.
bool IsUiPath(const Json& value) { return value.is_string() && value.get_ref<const std::string&>().starts_with('/'); }

// Reads one event's values and reports each bad one; the caller drops the event on any error.
class EventReader {
 public:
  // Keeps references to the file name and the error list, so both must outlive the reader; Parse
  // makes a new one for each event.
  EventReader(const std::string& file, std::string pointer, LoadErrors& errors)
      : file_(file), pointer_(std::move(pointer)), errors_(errors) {}

  std::optional<InputEvent> Read(const Json& object) {
    // The steps below don't return success or failure. Comparing the error count shows whether any
    // of them failed, and lets all of them run so that one pass reports several mistakes. A
    // misspelt action, for example, gives both an unknown key and a missing action.
    const std::size_t errorsBefore = errors_.size();
    if (!object.is_object()) {
      Fail(pointer_, "expected an event object, got " + DescribeJson(object));
      return std::nullopt;
    }
    CheckKeys(object);
    InputEvent event;
    ReadWhen(object, event);
    ReadAction(object, event);
    if (errors_.size() != errorsBefore) return std::nullopt;
    return event;
  }

 private:
  void Fail(const std::string& pointer, std::string message) { errors_.Add(file_, pointer, std::move(message)); }
  std::string At(const std::string& key) const { return JsonPointerJoin(pointer_, key); }

  void CheckKeys(const Json& object) {
    for (const auto& [key, value] : object.items()) {
      if (IsOneOf(key, kEventKeys)) continue;
      Fail(At(key), "unknown key " + QuoteJson(key) + " (an event has " + ListOf(kEventKeys) + ")");
    }
  }

  // An event that passes has exactly one of `time` and `frame` set, and FiresAfter relies on that
  // to tell which clock it runs on.
  void ReadWhen(const Json& object, InputEvent& event) {
    const bool hasTime = object.contains("t");
    const bool hasFrame = object.contains("frame");
    if (hasTime && hasFrame) {
      Fail(pointer_, "give either \"t\" or \"frame\", not both");
      return;
    }
    if (!hasTime && !hasFrame) {
      Fail(pointer_, "missing \"t\" (seconds) or \"frame\" (frame number)");
      return;
    }
    if (hasTime) {
      const Json& t = object.at("t");
      if (!t.is_number()) {
        Fail(At("t"), "expected a number, got " + DescribeJson(t));
      } else if (const double seconds = t.get<double>(); !std::isfinite(seconds) || seconds < 0) {
        Fail(At("t"), "expected a time in seconds >= 0, got " + DescribeJson(t));
      } else {
        event.time = seconds;
      }
      return;
    }
    const Json& frame = object.at("frame");
    // The JSON library stores integers written without a minus sign as unsigned, so -1 and 3.0
    // both fall through to the error below, and so does 0.
    if (frame.is_number_unsigned()) {
      const auto number = frame.get<std::uint64_t>();
      // The upper bound matters where long has 32 bits: a larger number would not survive the
      // cast.
      if (number >= 1 && number <= static_cast<std::uint64_t>(std::numeric_limits<long>::max())) {
        event.frame = static_cast<long>(number);
        return;
      }
    }
    Fail(At("frame"), "expected a frame number (an integer >= 1), got " + DescribeJson(frame));
  }

  void ReadAction(const Json& object, InputEvent& event) {
    // Gathers all the actions present before judging, so the message for a crowded event can list
    // them.
    std::vector<std::string_view> actions;
    for (std::string_view action : kActionKeys) {
      if (object.contains(action)) actions.push_back(action);
    }
    if (actions.empty()) {
      Fail(pointer_, "missing an action (" + ListOf(kActionKeys) + ")");
    } else if (actions.size() > 1) {
      Fail(pointer_, "one action per event, got " + ListOf(actions, "and"));
    }
    // Left empty when there is no single action. The companion keys are still read then, but
    // ReadCompanion won't call them misplaced, since it is unclear which action they belong to.
    const std::string_view single = actions.size() == 1 ? actions.front() : std::string_view{};
    ReadHoldFor(object, single, event);
    ReadSlideValue(object, single, event);
    if (actions.size() != 1) return;

    const std::string_view action = actions.front();
    const Json& value = object.at(action);
    if (action == "axis") {
      event.kind = InputEvent::Kind::Axis;
      ReadAxes(value, event);
    } else if (action == "hold" && IsUiPath(value)) {
      event.kind = InputEvent::Kind::HoldUi;
      ReadUiPath(value, "hold", event);
    } else if (action == "press" || action == "hold") {
      event.kind = action == "press" ? InputEvent::Kind::Press : InputEvent::Kind::Hold;
      // ReadName has already reported a value that is no usable name, so the list of buttons is
      // searched only when it succeeds.
      if (ReadName(value, std::string(action), "a button name", event.name) && !IsOneOf(event.name, kVirtualButtons))
        Fail(At(std::string(action)),
             "no button is called " + QuoteJson(event.name) + " (the buttons are " + ListOf(kVirtualButtons) + ")");
    } else if (action == "key") {
      event.kind = InputEvent::Kind::Key;
      ReadKey(value, event);
    } else {
      // Click, release and slide each take a UI path; a slide's number was read above by
      // ReadSlideValue.
      event.kind = action == "click"     ? InputEvent::Kind::Click
                   : action == "release" ? InputEvent::Kind::Release
                                         : InputEvent::Kind::Slide;
      ReadUiPath(value, std::string(action), event);
    }
  }

  // The number under a companion key when `action` takes it; a missing, misplaced or non-numeric
  // one is reported and gives nothing.
  std::optional<double> ReadCompanion(const Json& object, std::string_view action, const CompanionKey& companion,
                                      bool optionalHere = false) {
    const std::string key(companion.key);
    const bool has = object.contains(key);
    // `optionalHere` lifts just this demand. A button hold without "for" is an error, while a hold
    // of a UI path without it goes on and returns nothing.
    if (action == companion.neededBy && !optionalHere && !has) {
      Fail(pointer_, QuoteJson(companion.neededBy) + " needs " + QuoteJson(key) + " (" + std::string(companion.meaning) + ")");
      return std::nullopt;
    }
    if (!has) return std::nullopt;
    // A click with a "value" ends here, with the message that "value" only goes with "slide".
    if (!action.empty() && !IsOneOf(action, companion.goesWith)) {
      std::vector<std::string> owners;
      for (std::string_view owner : companion.goesWith) owners.push_back(QuoteJson(owner));
      Fail(At(key), QuoteJson(key) + " only goes with " + ListOf(owners, "and"));
      return std::nullopt;
    }
    const Json& number = object.at(key);
    if (!number.is_number()) {
      Fail(At(key), "expected a number, got " + DescribeJson(number));
      return std::nullopt;
    }
    return number.get<double>();
  }

  void ReadHoldFor(const Json& object, std::string_view action, InputEvent& event) {
    // `action` is "hold" only if the key is present, so at() can't throw here.
    const bool holdsUi = action == "hold" && IsUiPath(object.at("hold"));
    const std::optional<double> seconds = ReadCompanion(object, action, kHoldFor, holdsUi);
    if (!seconds) return;
    // Zero is refused, unlike for "t", because a hold has to last some time.
    if (!std::isfinite(*seconds) || *seconds <= 0) {
      Fail(At("for"), "expected seconds > 0, got " + DescribeJson(object.at("for")));
    } else {
      event.holdFor = *seconds;
    }
  }

  void ReadSlideValue(const Json& object, std::string_view action, InputEvent& event) {
    const std::optional<double> value = ReadCompanion(object, action, kSlideValue);
    if (!value) return;
    // Checked as a double before the cast, since converting a number beyond float's range is
    // undefined: 1e39 is a finite double but too large for a float.
    if (!std::isfinite(*value) || std::abs(*value) > std::numeric_limits<float>::max()) {
      Fail(At("value"), "expected a finite number, got " + DescribeJson(object.at("value")));
    } else {
      event.value = static_cast<float>(*value);
    }
  }

  void ReadAxes(const Json& value, InputEvent& event) {
    if (!value.is_object()) {
      Fail(At("axis"), "expected an object of axis names and values, got " + DescribeJson(value));
      return;
    }
    if (value.empty()) {
      Fail(At("axis"), "expected at least one axis, got an empty object");
      return;
    }
    // One event can move several axes. Each bad one is reported under its own pointer, and the
    // loop carries on to the next.
    for (const auto& [name, amount] : value.items()) {
      const std::string pointer = JsonPointerJoin(At("axis"), name);
      if (name.empty()) {
        Fail(pointer, "an axis needs a name");
      } else if (!IsOneOf(name, kVirtualAxes)) {
        Fail(pointer, "no axis is called " + QuoteJson(name) + " (the axes are " + ListOf(kVirtualAxes) + ")");
      } else if (!amount.is_number() || !std::isfinite(amount.get<double>())) {
        Fail(pointer, "expected a number, got " + DescribeJson(amount));
      } else {
        event.axes.emplace_back(name, amount.get<float>());
      }
    }
  }

  // Sets `out` and returns true for any string that isn't empty; otherwise it reports the problem
  // and leaves `out` alone. Whether the name exists is for the caller to check.
  bool ReadName(const Json& value, const std::string& key, std::string_view what, std::string& out) {
    if (!value.is_string()) {
      Fail(At(key), "expected " + std::string(what) + ", got " + DescribeJson(value));
      return false;
    }
    if (value.get_ref<const std::string&>().empty()) {
      Fail(At(key), "expected " + std::string(what) + ", got an empty string");
      return false;
    }
    out = value.get<std::string>();
    return true;
  }

  void ReadKey(const Json& value, InputEvent& event) {
    if (!ReadName(value, "key", "a key name", event.name)) return;
    event.key = KeyCodeFromName(event.name);
    // None is taken to mean that the name was not recognised, so a script can't ask for that key.
    if (event.key == KeyCode::None) {
      Fail(At("key"), "unknown key name " + DescribeJson(value) +
                          " (key names look like \"A\", \"Alpha1\", \"Space\", \"Escape\", \"UpArrow\", \"F1\")");
    }
  }

  void ReadUiPath(const Json& value, const std::string& action, InputEvent& event) {
    if (!ReadName(value, action, "a UI path", event.name)) return;
    // front() is valid because ReadName refuses empty strings. For "hold" the slash was already
    // tested by IsUiPath; this check matters for click, release and slide.
    if (event.name.front() != '/') {
      Fail(At(action), "expected a UI path starting with \"/\", got " + DescribeJson(value));
    }
  }

  const std::string& file_;
  // Points at the event itself, such as /events/3; At adds a key to it.
  std::string pointer_;
  LoadErrors& errors_;
};

// True when `hold` fires after `release` whatever the frame times are: both on the same clock,
// and later, or at the same moment but later in the file (events of one frame fire in file order).
bool FiresAfter(const InputEvent& hold, std::size_t holdIndex, const InputEvent& release, std::size_t releaseIndex) {
  // A hold at t = 2 comes after a release at t = 1. If both are at t = 1, the hold comes after
  // only if it stands later in the file.
  auto after = [&](const auto& a, const auto& b) { return *a > *b || (*a == *b && holdIndex > releaseIndex); };
  if (hold.frame && release.frame) return after(hold.frame, release.frame);
  if (hold.time && release.time) return after(hold.time, release.time);
  // One is timed in seconds and the other in frames, so their order depends on the frame times and
  // the hold may well come first.
  return false;
}

// A release that no hold of its path can come before holds nothing; whether one that may follow a
// hold finds it still held is only known when the script runs.
void CheckReleases(const std::vector<InputEvent>& events, const std::vector<std::string>& pointers,
                   const std::string& fileName, LoadErrors& errors) {
  for (std::size_t r = 0; r < events.size(); ++r) {
    if (events[r].kind != InputEvent::Kind::Release) continue;
    bool heldBefore = false;
    // Looks for one hold of the same path that could fire first and stops there. Only holds of UI
    // controls count, not those of buttons. Each release searches the whole list, because events
    // need not be in order of time.
    for (std::size_t h = 0; h < events.size() && !heldBefore; ++h)
      heldBefore = events[h].kind == InputEvent::Kind::HoldUi && events[h].name == events[r].name &&
                   !FiresAfter(events[h], h, events[r], r);
    if (!heldBefore)
      errors.Add(fileName, JsonPointerJoin(pointers[r], "release"),
                 "nothing to release: no \"hold\" of " + QuoteJson(events[r].name) + " comes before it");
  }
}

}  // namespace

std::string_view UiActionName(UiAction::Kind kind) {
  switch (kind) {
    case UiAction::Kind::Click: return "click";
    case UiAction::Kind::Hold: return "hold";
    case UiAction::Kind::Release: return "release";
    case UiAction::Kind::Slide: return "slide";
  }
  // For a value outside the enum; the switch has no default, so compilers can warn when a new kind
  // is left out.
  return "?";
}

std::optional<InputScript> InputScript::Parse(const std::string& text, const std::string& fileName,
                                              LoadErrors& errors) {
  std::optional<Json> parsed = ParseJson(text, fileName, errors);
  if (!parsed) return std::nullopt;
  const Json& document = *parsed;

  // Taken so that errors already in the list, from other files, don't fail this script.
  const std::size_t errorsBefore = errors.size();
  if (!document.is_object()) {
    errors.Add(fileName, "", "expected an object with \"events\", got " + DescribeJson(document));
    return std::nullopt;
  }
  for (const auto& [key, value] : document.items()) {
    // An unknown key doesn't stop the reading, so the events are still checked and reported in the
    // same pass.
    if (key == "events") continue;
    errors.Add(fileName, JsonPointerJoin("", key), "unknown key " + QuoteJson(key) + " (a script has only \"events\")");
  }
  const auto events = document.find("events");
  if (events == document.end()) {
    errors.Add(fileName, "", "missing \"events\" (an array of events)");
    return std::nullopt;
  }
  if (!events->is_array()) {
    errors.Add(fileName, "/events", "expected an array of events, got " + DescribeJson(*events));
    return std::nullopt;
  }

  InputScript script;
  // Grows in step with script.events, so that CheckReleases can use one index for both.
  std::vector<std::string> pointers;  // of each event kept
  for (std::size_t i = 0; i < events->size(); ++i) {
    EventReader reader(fileName, JsonPointerJoin("/events", i), errors);
    if (std::optional<InputEvent> event = reader.Read((*events)[i])) {
      script.events.push_back(std::move(*event));
      pointers.push_back(JsonPointerJoin("/events", i));
    }
  }
  // The releases are checked only when no event was dropped. Otherwise a release whose hold had a
  // mistake in it would also be reported as having nothing to release.
  if (errors.size() != errorsBefore) return std::nullopt;
  CheckReleases(script.events, pointers, fileName, errors);
  if (errors.size() != errorsBefore) return std::nullopt;
  // An empty "events" array passes all the checks and gives a script without events.
  return script;
}

std::optional<InputScript> InputScript::LoadFile(const std::string& path, LoadErrors& errors) {
  std::optional<std::string> text = ReadFileText(path, path, errors);
  if (!text) return std::nullopt;
  // The path doubles as the file name in Parse's messages.
  return Parse(*text, path, errors);
}
