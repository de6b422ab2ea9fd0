/*
 * Holds one replaceable callback, built on first use, that VehicleNumber asks; with none set the
 * answer is 1.
 */
#include "level/player_spawn.h"

#include <utility>

namespace GarageChoice {

namespace {
std::function<int()>& Source() {
  static std::function<int()> source;
  return source;
}
}  // namespace

int VehicleNumber() { return Source() ? Source()() : 1; }

void SetVehicleNumberSource(std::function<int()> source) { Source() = std::move(source); }

}  // namespace GarageChoice
