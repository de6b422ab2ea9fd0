#pragma once
// The controls of a car, as a plain record: whoever drives (the player's input, the AI driver)
// fills it, and the car controller reads it every physics step. ICarDriver is how a driver
// plugs into a car, so who drives stays separate from how the car moves.

template <class T>
class Fields;
class CarController;

struct CarInput {
  float steer = 0.0f;      // -1 full left .. 1 full right
  float throttle = 0.0f;   // -1 full reverse .. 1 full forward
  float brake = 0.0f;      // 0 .. 1, all four wheels
  float handbrake = 0.0f;  // 0 .. 1, rear wheels only

  /// No throttle, no steering, full brakes: what a car does with nobody driving it.
  static CarInput Stopped() { return {0.0f, 0.0f, 1.0f, 0.0f}; }
  /// Each control inside its range; a value that is not a finite number counts as 0.
  CarInput Clamped() const;

  static void Describe(Fields<CarInput>& f);
};

/// A component on the car's object that drives it. The car asks the first active and enabled
/// driver on its object for the controls once per physics step, before the wheels are set.
class ICarDriver {
 public:
  virtual ~ICarDriver() = default;
  /// Writes this step's controls into `input` (the car clamps them afterwards).
  virtual void Drive(const CarController& car, CarInput& input) = 0;
};
