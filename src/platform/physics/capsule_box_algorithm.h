#pragma once
// Inside the physics folder only: the capsule-box contact (capsule_box_contact.h) as a Bullet
// collision algorithm, so Bullet's dispatcher uses it for every capsule-box pair.

#include <memory>

class btCollisionAlgorithmCreateFunc;
class btCollisionDispatcher;

/// The factories the dispatcher keeps (one per order of the pair); they must outlive it.
struct CapsuleBoxFactories {
  std::unique_ptr<btCollisionAlgorithmCreateFunc> capsuleFirst;
  std::unique_ptr<btCollisionAlgorithmCreateFunc> boxFirst;
  CapsuleBoxFactories();
  ~CapsuleBoxFactories();
  /// Makes the dispatcher use them for capsule-box pairs.
  void Register(btCollisionDispatcher& dispatcher) const;
};
