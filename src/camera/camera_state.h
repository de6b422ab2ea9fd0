#pragma once
// CameraState: one named setting of the gameplay camera rig ("Normal", "Aiming", "Truck"): tilt
// limits, pivot offset, camera distance, field of view and the moment of the frame the rig runs in.

#include <cstdint>
#include <string>

#include "platform/math/types.h"

template <class T>
class Fields;

/// When the rig runs while a state is active.
enum class UpdateType : std::int32_t { Update = 0, LateUpdate = 1, FixedUpdate = 2 };

struct CameraState {
  std::string id;
  /// Upward tilt limit in degrees: the tilt never goes below -minAngle.
  float minAngle = -5;
  /// Downward tilt limit in degrees.
  float maxAngle = 60;
  bool useDefualtPosition = false;
  /// Local position the pivot blends to.
  Vector3 pivotPosition{0.0f};
  bool useDefualtCameraZ = false;
  /// Wanted local z of the camera holder (negative: behind the pivot).
  float cameraZ = -3;
  bool useDefualtFov = false;
  /// Wanted vertical field of view in degrees.
  float cameraFov = 60;
  UpdateType updateType = UpdateType::Update;

  static void Describe(Fields<CameraState>& f);
};
