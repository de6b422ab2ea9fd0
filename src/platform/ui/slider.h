#pragma once
// Slider: a value between minValue and maxValue, shown as a bar filled to the value. Setting
// the value clamps it to the range (and rounds it when wholeNumbers); a change runs the
// onValueChanged calls and listeners. An interactable slider follows a pointer dragged along it,
// and takes a value by path the same way (Engine::Slide: input scripts, recorded sessions),
// when a pointer at its centre would reach it.

#include <functional>
#include <utility>
#include <vector>

#include "platform/app/engine.h"
#include "platform/content/bound_event.h"
#include "platform/math/types.h"
#include "platform/ui/pointer_events.h"
#include "platform/ui/selectable.h"

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class Slider : public Selectable, public IPointerHandler, public IValueControl {
 public:
  SliderDirection direction = SliderDirection::LeftToRight;
  Color fillColor = Color::white();
  /// Calls bound in the scene file, run on every change of the value.
  BoundEvent onValueChanged;

  float value() const { return Constrain(value_); }
  /// Clamps (and rounds with wholeNumbers); runs the change calls when the value changed.
  void SetValue(float value);
  /// The same without running the change calls.
  void SetValueWithoutNotify(float value);
  float minValue() const { return min_; }
  float maxValue() const { return max_; }
  /// Changing the range clamps the value into it (a clamp that changes it notifies).
  void SetMinValue(float min);
  void SetMaxValue(float max);
  bool wholeNumbers() const { return wholeNumbers_; }
  void SetWholeNumbers(bool whole);
  /// Where the value sits in the range, 0..1 (0 when the range is empty).
  float normalizedValue() const;
  void SetNormalizedValue(float fraction);

  /// Called with the new value after each change (the scene's bound calls run first); returns
  /// the id RemoveValueListener takes.
  int AddValueListener(std::function<void(float)> listener);
  /// Removes that one listener (an id it does not have: nothing).
  void RemoveValueListener(int id);
  void RemoveAllValueListeners() { listeners_.clear(); }

  /// As a drag to that value: SetValue when interactable, else nothing (and says so).
  void SetValueFromInput(float value) override;
  void OnPointerDown(const PointerEvent& event) override;
  void OnDrag(const PointerEvent& event) override;
  void OnPointerUp(const PointerEvent& event) override;
  void OnDisable() override;

  static void Describe(Fields<Slider>& f);

 private:
  float Constrain(float value) const;
  void Set(float value, bool notify);
  /// Runs a change of the range or rounding, then notifies if that moved the value.
  template <class Change>
  void Reconstrain(Change change);
  void Notify();
  void FollowPointer(Vector2 position);

  float min_ = 0.0f;
  float max_ = 1.0f;
  float value_ = 0.0f;  // as set; a file may leave it outside the range, value() constrains it
  bool wholeNumbers_ = false;
  std::vector<std::pair<int, std::function<void(float)>>> listeners_;
  int nextListenerId_ = 1;
};
