#pragma once
// The rig's wall test: how far behind the pivot the camera may sit before a wall or an obstacle
// beside the line of sight pulls it in.

#include "platform/core/layers.h"
#include "platform/math/types.h"

struct CameraWallProbe {
  Vector3 origin{0.0f};    // the pivot's world position
  Vector3 back{0.0f};      // unit direction from the pivot towards the camera
  Vector3 right{1, 0, 0};  // the camera holder's axes, for the side rays
  Vector3 up{0, 1, 0};
  LayerMask layers;        // only colliders on these layers count
};

/// The local z the camera may take for a wanted (negative) z: a wall straight behind puts the
/// camera at two thirds of the free distance; otherwise the farthest of five probe points along
/// the line with an obstacle within 1 unit beside it does; with neither the wanted z stands.
float CameraAllowedZ(const CameraWallProbe& probe, float wantedZ);
