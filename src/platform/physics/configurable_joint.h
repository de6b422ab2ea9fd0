#pragma once
// ConfigurableJoint: ties the body on its object to a connected body (or, with none, to the world
// where it stands when the joint is made), and says per axis whether the pair may move apart
// or turn relative to each other: Locked, Limited (within the limit) or Free. The joint's axes
// are `axis` (x) and `secondaryAxis` (y) in the object's space, placed at `anchor`. Changing
// the connected body or any setting at run time rebuilds the joint before the next step, taking
// the pose the two bodies have then as the rest pose.

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/math/types.h"

class PhysicsSystem;
class PhysicsWorld;
class Rigidbody;
struct JointRecord;
template <class T>
class Fields;

enum class ConfigurableJointMotion { Locked, Limited, Free };

/// A limit of a Limited axis: metres for the linear axes, degrees for the angular ones.
struct SoftJointLimit {
  float limit = 0.0f;
  static void Describe(Fields<SoftJointLimit>& f);
};

class ConfigurableJoint final : public Component {
 public:
  ~ConfigurableJoint() override;

  /// The other body; none anchors the joint to the world.
  Rigidbody* connectedBody() const { return connectedBody_.get(); }
  void SetConnectedBody(Rigidbody* body);

  ConfigurableJointMotion xMotion() const { return xMotion_; }
  ConfigurableJointMotion yMotion() const { return yMotion_; }
  ConfigurableJointMotion zMotion() const { return zMotion_; }
  ConfigurableJointMotion angularXMotion() const { return angularXMotion_; }
  ConfigurableJointMotion angularYMotion() const { return angularYMotion_; }
  ConfigurableJointMotion angularZMotion() const { return angularZMotion_; }
  /// Axis 0..2 are x, y, z (linear), 3..5 the turns about them.
  ConfigurableJointMotion motion(int axisIndex) const;
  void SetXMotion(ConfigurableJointMotion m) { SetMotion(xMotion_, m); }
  void SetYMotion(ConfigurableJointMotion m) { SetMotion(yMotion_, m); }
  void SetZMotion(ConfigurableJointMotion m) { SetMotion(zMotion_, m); }
  void SetAngularXMotion(ConfigurableJointMotion m) { SetMotion(angularXMotion_, m); }
  void SetAngularYMotion(ConfigurableJointMotion m) { SetMotion(angularYMotion_, m); }
  void SetAngularZMotion(ConfigurableJointMotion m) { SetMotion(angularZMotion_, m); }

  /// Metres either way on every Limited linear axis.
  const SoftJointLimit& linearLimit() const { return linearLimit_; }
  void SetLinearLimit(const SoftJointLimit& limit);
  /// Degrees about the joint's x axis: low at most 0, high at least 0.
  const SoftJointLimit& lowAngularXLimit() const { return lowAngularXLimit_; }
  const SoftJointLimit& highAngularXLimit() const { return highAngularXLimit_; }
  void SetAngularXLimits(const SoftJointLimit& low, const SoftJointLimit& high);
  /// Degrees either way about the joint's y and z axes (below 90).
  const SoftJointLimit& angularYLimit() const { return angularYLimit_; }
  const SoftJointLimit& angularZLimit() const { return angularZLimit_; }
  void SetAngularYLimit(const SoftJointLimit& limit);
  void SetAngularZLimit(const SoftJointLimit& limit);

  const Vector3& anchor() const { return anchor_; }
  void SetAnchor(const Vector3& anchor);
  const Vector3& axis() const { return axis_; }
  void SetAxis(const Vector3& axis);
  const Vector3& secondaryAxis() const { return secondaryAxis_; }
  void SetSecondaryAxis(const Vector3& axis);
  /// Whether the two joined bodies still collide with each other (off by default).
  bool enableCollision() const { return enableCollision_; }
  void SetEnableCollision(bool enable);

  /// True while the joint is in force (both bodies in the physics world).
  bool isConnected() const;

  void OnEnable() override;
  void OnDisable() override;

  static void Describe(Fields<ConfigurableJoint>& f);

 private:
  friend class PhysicsWorld;
  void SetMotion(ConfigurableJointMotion& slot, ConfigurableJointMotion motion);
  void Changed();

  PhysicsSystem* system_ = nullptr;
  JointRecord* record_ = nullptr;
  Ref<Rigidbody> connectedBody_;
  ConfigurableJointMotion xMotion_ = ConfigurableJointMotion::Free;
  ConfigurableJointMotion yMotion_ = ConfigurableJointMotion::Free;
  ConfigurableJointMotion zMotion_ = ConfigurableJointMotion::Free;
  ConfigurableJointMotion angularXMotion_ = ConfigurableJointMotion::Free;
  ConfigurableJointMotion angularYMotion_ = ConfigurableJointMotion::Free;
  ConfigurableJointMotion angularZMotion_ = ConfigurableJointMotion::Free;
  SoftJointLimit linearLimit_;
  SoftJointLimit lowAngularXLimit_, highAngularXLimit_, angularYLimit_, angularZLimit_;
  Vector3 anchor_{0.0f};
  Vector3 axis_{1.0f, 0.0f, 0.0f};
  Vector3 secondaryAxis_{0.0f, 1.0f, 0.0f};
  bool enableCollision_ = false;
};
