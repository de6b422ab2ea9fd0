/*
 * Turns a controller's parameter defaults into one animator's current values and tests transition
 * conditions against them. Values share their index with the controller's parameters, so Reset
 * must run first, with the controller those indices belong to.
 */
#include "platform/anim/animator_parameters.h"

void AnimatorParameters::Reset(const AnimatorController* controller) {
  controller_ = controller;
  values_.clear();
  if (!controller) return;
  values_.resize(controller->parameters.size());
  for (std::size_t i = 0; i < values_.size(); ++i) {
    const AnimatorParameter& p = controller->parameters[i];
    values_[i].number = p.defaultFloat;
    values_[i].integer = p.defaultInt;
    // A trigger starts unset, whatever defaultBool holds.
    values_[i].flag = p.type == AnimatorParameterType::Bool && p.defaultBool;
  }
}

float AnimatorParameters::Number(int index) const {
  const ParameterValue& v = at(index);
  switch (controller_->parameters[static_cast<std::size_t>(index)].type) {
    case AnimatorParameterType::Float: return v.number;
    case AnimatorParameterType::Int: return static_cast<float>(v.integer);
    case AnimatorParameterType::Bool:
    case AnimatorParameterType::Trigger: return v.flag ? 1.0f : 0.0f;
  }
  return 0;
}

bool AnimatorParameters::Holds(const TransitionCondition& c) const {
  // Must come before at(), which does no bounds check.
  if (c.parameter < 0) return false;
  const ParameterValue& v = at(c.parameter);
  switch (c.mode) {
    case ConditionMode::If: return v.flag;
    case ConditionMode::IfNot: return !v.flag;
    case ConditionMode::Greater: return Number(c.parameter) > c.threshold;
    case ConditionMode::Less: return Number(c.parameter) < c.threshold;
    // The threshold is cut toward zero before comparing: 2.7 tests against 2.
    case ConditionMode::Equals: return v.integer == static_cast<int>(c.threshold);
    case ConditionMode::NotEqual: return v.integer != static_cast<int>(c.threshold);
  }
  return false;
}
