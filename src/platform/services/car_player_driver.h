#pragma once
// CarPlayerDriver: the player's hands on a CarController on the same object. Every physics step
// it reads the virtual axes (steering from `steerAxis`, throttle from `throttleAxis`) and the
// brake button into the car's controls. Pulling back while the car still rolls forward brakes
// instead of reversing (as a driver expects of one pedal); it reverses once the car has slowed
// below `reverseBelowSpeed`. The brake button brakes all four wheels.

#include <string>

#include "platform/core/script.h"
#include "platform/services/vehicle_input.h"

template <class T>
class Fields;

class CarPlayerDriver : public Script, public ICarDriver {
 public:
  std::string steerAxis = "Horizontal";
  std::string throttleAxis = "Vertical";
  /// A virtual button; empty: no brake button.
  std::string brakeButton = "Jump";
  /// Metres per second forward under which pulling back reverses instead of braking.
  float reverseBelowSpeed = 0.5f;

  void Drive(const CarController& car, CarInput& input) override;

  static void Describe(Fields<CarPlayerDriver>& f);
};
