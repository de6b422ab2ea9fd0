#pragma once
// Inverse kinematics on transforms: two-bone limbs (hands, feet) and a look-at spread over the
// spine, neck and head. Bones are assumed to face +z like their object. Weights are 0..1.

#include "platform/core/transform.h"

struct TwoBoneChain {
  Transform* upper = nullptr;   // upper arm or thigh
  Transform* middle = nullptr;  // forearm or shin
  Transform* end = nullptr;     // hand or foot
};

/// Moves the chain's end toward `target` (world) by turning the upper and middle bones: weight 0
/// leaves it, 1 reaches a target in reach; a target out of reach straightens the limb toward it.
/// `bendHint` is the world direction the middle joint bends to when the limb is straight. The end's
/// world rotation then turns toward `targetRotation` by `rotationWeight`.
void SolveTwoBoneIK(const TwoBoneChain& chain, const Vector3& target, float positionWeight,
                    const Quaternion& targetRotation, float rotationWeight, const Vector3& bendHint);

struct LookAtChain {
  Transform* spine = nullptr;
  Transform* chest = nullptr;
  Transform* neck = nullptr;
  Transform* head = nullptr;
  Transform* leftEye = nullptr;
  Transform* rightEye = nullptr;
};

struct LookAtWeights {
  float weight = 0;  // overall
  float body = 0;    // share of the spine and chest
  float head = 1;    // share of the neck and head
  float eyes = 0;
  float clamp = 0.5f;  // 0: any angle; 0.5: up to 90 degrees from the animated pose; 1: none
};

/// Turns the chain so that the head faces `target` (world), as far as the weights allow.
void SolveLookAt(const LookAtChain& chain, const Vector3& target, const LookAtWeights& weights);
