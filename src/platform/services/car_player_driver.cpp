/*
 * Maps two virtual axes and an optional button to the car's controls, using the car's forward
 * speed to decide whether a backward pull brakes or reverses.
 */
#include "platform/services/car_player_driver.h"

#include "platform/app/engine.h"
#include "platform/content/registry.h"
#include "platform/services/car_controller.h"

void CarPlayerDriver::Drive(const CarController& car, CarInput& input) {
  const float pedal = Input::GetAxis(throttleAxis);
  // With the threshold at 0.5, a pedal of -0.6 at 3 m/s gives brake 0.6 and no throttle; at 0.4
  // m/s it gives throttle -0.6.
  const bool pullingBackWhileRolling = pedal < 0 && car.forwardSpeed() > reverseBelowSpeed;
  input.steer = Input::GetAxis(steerAxis);
  input.throttle = pullingBackWhileRolling ? 0.0f : pedal;
  input.brake = pullingBackWhileRolling ? -pedal : 0.0f;
  // Set after the pedal's brake so that the button overrides it.
  if (!brakeButton.empty() && Input::GetButton(brakeButton)) input.brake = 1.0f;
  input.handbrake = 0.0f;
}

void CarPlayerDriver::Describe(Fields<CarPlayerDriver>& f) {
  f.Field("steerAxis", &CarPlayerDriver::steerAxis);
  f.Field("throttleAxis", &CarPlayerDriver::throttleAxis);
  f.Field("brakeButton", &CarPlayerDriver::brakeButton).Help("a virtual button; empty for none");
  f.Field("reverseBelowSpeed", &CarPlayerDriver::reverseBelowSpeed).Min(0).Unit("m/s");
}
