#pragma once
// The run-time values of a controller's parameters on one animator.

#include <vector>

#include "platform/anim/animator_controller.h"

struct ParameterValue {
  float number = 0;  // float parameters
  int integer = 0;   // int parameters
  bool flag = false; // bool and trigger parameters
  float velocity = 0;  // carried by damped SetFloat
};

class AnimatorParameters {
 public:
  /// Every parameter at its default, for `controller` (nullptr: none).
  void Reset(const AnimatorController* controller);
  const AnimatorController* controller() const { return controller_; }

  ParameterValue& at(int index) { return values_[static_cast<std::size_t>(index)]; }
  const ParameterValue& at(int index) const { return values_[static_cast<std::size_t>(index)]; }
  /// The parameter's value as a number (floats, ints, and 0/1 for bools and triggers).
  float Number(int index) const;
  /// True when the condition holds for the current values.
  bool Holds(const TransitionCondition& condition) const;

 private:
  const AnimatorController* controller_ = nullptr;
  std::vector<ParameterValue> values_;
};
