#pragma once
// CarController: drives a car body on four wheel colliders. Every physics step it takes the
// controls (from the first active ICarDriver on its object, else whatever was written into
// `input`), clamps them, and sets the wheels: motor torque on the driven wheels up to the top
// speed, brake torque on all four (the handbrake on the rear pair), the steer angle on the
// front pair, the inner wheel turned more than the outer so both roll round the same centre
// (worked out from where the wheels sit). Every frame it places the wheel models at their colliders' poses. Disabled, it
// leaves the car parked: no motor torque, no steering, full brakes.

#include "platform/core/ref.h"
#include "platform/core/script.h"
#include "platform/services/vehicle_input.h"

class Rigidbody;
class Transform;
class WheelCollider;
template <class T>
class Fields;

enum class CarDriveType { FrontWheelDrive, RearWheelDrive, AllWheelDrive };

/// One wheel: its collider and the model that shows it (either may be empty).
struct CarWheel {
  Ref<WheelCollider> collider;
  Ref<Transform> model;
  static void Describe(Fields<CarWheel>& f);
};

class CarController : public Script {
 public:
  CarWheel frontLeft;
  CarWheel frontRight;
  CarWheel rearLeft;
  CarWheel rearRight;
  CarDriveType driveType = CarDriveType::AllWheelDrive;
  /// Newton metres on each driven wheel at full throttle.
  float maxMotorTorque = 400.0f;
  /// Newton metres on each wheel at full brake (and on each rear wheel at full handbrake).
  float maxBrakeTorque = 3000.0f;
  /// Degrees the inner front wheel turns at full lock (the outer one turns less).
  float maxSteerAngle = 30.0f;
  /// Metres per second forward; the motor gives out as the car reaches it.
  float topSpeed = 20.0f;
  /// Metres per second backward.
  float maxReverseSpeed = 6.0f;

  /// The controls for the next physics step; a driver on the object overwrites them each step.
  CarInput input;

  /// Metres per second of the car's body, in any direction (0 without a body).
  float currentSpeed() const;
  /// Metres per second along the car's forward axis; negative while rolling backward.
  float forwardSpeed() const;
  /// The clamped controls the wheels were last set from.
  const CarInput& appliedInput() const { return applied_; }
  /// The body the car moves with (on its object or a parent), or null.
  Rigidbody* body() const;

  void Start() override;
  void FixedUpdate() override;
  void Update() override;
  void OnDisable() override;

  static void Describe(Fields<CarController>& f);

 private:
  void TakeControls();
  void SetWheels(const CarInput& controls);
  bool Drives(bool front) const;
  float MotorFactor(float throttle) const;
  void SteerFrontWheels(float innerDegrees);

  CarInput applied_;
};
