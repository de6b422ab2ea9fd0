/*
 * Values from code, a pointer or an input script end in Set, which constrains, stores and
 * notifies; range and rounding setters go through Reconstrain instead. Fields loaded through
 * Describe bypass both, so read value() rather than value_ wherever a load may have come last.
 */
#include "platform/ui/slider.h"

#include <algorithm>
#include <cmath>

#include "platform/content/registry.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/ui/rect_transform.h"

float Slider::Constrain(float value) const {
  // NaN compares false with everything and would pass through the clamp. The limits are sorted
  // because std::clamp needs low <= high: with min 10 and max 0, a value of 12 becomes 10.
  if (std::isnan(value)) value = min_;
  const float low = std::min(min_, max_);
  const float high = std::max(min_, max_);
  value = std::clamp(value, low, high);
  return wholeNumbers_ ? std::round(value) : value;
}

void Slider::Notify() {
  onValueChanged.Invoke();
  // A listener removed during this round still runs in it. Each call reads value_ anew, so if one
  // listener sets the value, those after it get the newer one.
  const auto listeners = listeners_;  // a listener may add or remove listeners
  for (const auto& [id, listener] : listeners) listener(value_);
}

int Slider::AddValueListener(std::function<void(float)> listener) {
  // Ids only count up, so the id of a removed listener cannot match a later one.
  listeners_.emplace_back(nextListenerId_, std::move(listener));
  return nextListenerId_++;
}

void Slider::RemoveValueListener(int id) {
  std::erase_if(listeners_, [id](const auto& entry) { return entry.first == id; });
}

void Slider::Set(float value, bool notify) {
  // Compares against the constrained value: if a file left 5 in a range of 0 to 1, SetValue(1)
  // stores 1 without notifying.
  const float before = this->value();
  value_ = Constrain(value);
  if (notify && value_ != before) Notify();
}

template <class Change>
void Slider::Reconstrain(Change change) {
  // Must be read before the change. Lowering max from 1 to 0.5 with the value at 0.8 stores 0.5
  // and notifies; raising max again does not bring 0.8 back.
  const float before = value();
  change();
  value_ = value();
  if (value_ != before) Notify();
}

void Slider::SetValue(float value) { Set(value, true); }
void Slider::SetValueWithoutNotify(float value) { Set(value, false); }

void Slider::SetMinValue(float min) {
  if (std::isfinite(min)) Reconstrain([&] { min_ = min; });
}

void Slider::SetMaxValue(float max) {
  if (std::isfinite(max)) Reconstrain([&] { max_ = max; });
}

void Slider::SetWholeNumbers(bool whole) {
  Reconstrain([&] { wholeNumbers_ = whole; });
}

float Slider::normalizedValue() const {
  // Avoids dividing by zero. A reversed range works too: min 10, max 0 and value 7.5 give 0.25.
  if (max_ == min_) return 0.0f;
  return std::clamp((value() - min_) / (max_ - min_), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float fraction) {
  // Ignored here, since SetValue would turn NaN into the minimum.
  if (std::isnan(fraction)) return;
  SetValue(min_ + (max_ - min_) * std::clamp(fraction, 0.0f, 1.0f));
}

void Slider::FollowPointer(Vector2 position) {
  const UiRect rect = ScreenRectOf(*gameObject());
  const bool horizontal = direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft;
  const float length = horizontal ? rect.size.x : rect.size.y;
  if (length <= 0) return;
  // With the left edge at 100 and a width of 200, x = 150 gives 0.25, or 0.75 for RightToLeft.
  // Positions past the ends are clamped in SetNormalizedValue.
  float fraction = horizontal ? (position.x - rect.min.x) / length : (position.y - rect.min.y) / length;
  if (direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom) fraction = 1.0f - fraction;
  SetNormalizedValue(fraction);
}

void Slider::SetValueFromInput(float value) {
  if (!IsInteractable()) {
    // Input scripts slide by path; saying why nothing happened saves a long hunt.
    Debug::LogWarning("slide: " + gameObject()->path() + " is not interactable now");
    return;
  }
  SetValue(value);
}

void Slider::OnPointerDown(const PointerEvent& event) {
  // A second finger is refused while one holds the slider.
  if (!IsInteractable() || !pressingPointers().empty()) return;
  NotePress(event.pointerId);
  FollowPointer(event.position);
}

void Slider::OnDrag(const PointerEvent& event) {
  if (pressingPointers().empty() || pressingPointers().front() != event.pointerId || !IsInteractable()) return;
  FollowPointer(event.position);
}

// Not gated on IsInteractable, so a slider switched off mid-drag still lets go.
void Slider::OnPointerUp(const PointerEvent& event) { NoteRelease(event.pointerId); }

// An id left behind would make OnPointerDown refuse later presses.
void Slider::OnDisable() { ClearPresses(); }

void Slider::Describe(Fields<Slider>& f) {
  f.Inherit<Selectable>();
  // Read as written: the value is constrained when it is used, so the order of the keys in a
  // file (or a prefab override of only the range) cannot clamp it against a stale range.
  f.Property<float>(
      "minValue", [](const Slider& s) { return s.min_; }, [](Slider& s, const float& v) { s.min_ = v; });
  f.Property<float>(
      "maxValue", [](const Slider& s) { return s.max_; }, [](Slider& s, const float& v) { s.max_ = v; });
  f.Property<bool>(
      "wholeNumbers", [](const Slider& s) { return s.wholeNumbers_; },
      [](Slider& s, const bool& v) { s.wholeNumbers_ = v; });
  // Reads give the constrained value, writes store the raw one.
  f.Property<float>(
      "value", [](const Slider& s) { return s.value(); }, [](Slider& s, const float& v) { s.value_ = v; });
  f.Field("direction", &Slider::direction);
  f.Field("fillColor", &Slider::fillColor);
  f.Field("onValueChanged", &Slider::onValueChanged);
}
