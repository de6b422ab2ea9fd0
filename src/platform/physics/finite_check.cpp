/*
 * Tests floats against a lower bound and logs an error line for each one refused; both tests
 * report through RefuseValue and only return false, so dropping the value is up to the caller.
 */
#include "platform/physics/finite_check.h"

#include <string>

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"

void RefuseValue(const Component& component, std::string_view what, std::string_view why) {
  const std::string where = component.gameObject() ? component.gameObject()->path() : std::string("(no object)");
  Debug::LogError(component.type().name + " on " + where + ": " + std::string(what) + " refused: " + std::string(why));
}

bool AcceptPositive(const Component& component, std::string_view what, float value) {
  // The comparison alone would let positive infinity through, so finiteness is tested as well.
  if (std::isfinite(value) && value > 0) return true;
  RefuseValue(component, what, "expected a number above 0, got " + std::to_string(value));
  return false;
}

bool AcceptNonNegative(const Component& component, std::string_view what, float value) {
  if (std::isfinite(value) && value >= 0) return true;
  RefuseValue(component, what, "expected a number of at least 0, got " + std::to_string(value));
  return false;
}
