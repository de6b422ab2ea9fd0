/*
 * Holds a joint's settings and tells the physics system when they change. A setter refuses a bad
 * value or skips an unchanged one where it tests for that, stores the rest and calls Changed,
 * which does nothing while the joint is in no system. Enabling adds the joint to the current
 * system; disabling or destroying it removes it. The constraint itself is not built here: it hangs
 * on the record that isConnected looks at.
 */
#include "platform/physics/configurable_joint.h"

#include "platform/content/registry.h"
#include "platform/physics/finite_check.h"
#include "platform/physics/physics_system.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"

void SoftJointLimit::Describe(Fields<SoftJointLimit>& f) { f.Field("limit", &SoftJointLimit::limit); }

void ConfigurableJoint::Describe(Fields<ConfigurableJoint>& f) {
  f.Field("connectedBody", &ConfigurableJoint::connectedBody_).Help("none: anchored to the world");
  f.Field("xMotion", &ConfigurableJoint::xMotion_);
  f.Field("yMotion", &ConfigurableJoint::yMotion_);
  f.Field("zMotion", &ConfigurableJoint::zMotion_);
  f.Field("angularXMotion", &ConfigurableJoint::angularXMotion_);
  f.Field("angularYMotion", &ConfigurableJoint::angularYMotion_);
  f.Field("angularZMotion", &ConfigurableJoint::angularZMotion_);
  f.Field("linearLimit", &ConfigurableJoint::linearLimit_).Help("metres either way");
  f.Field("lowAngularXLimit", &ConfigurableJoint::lowAngularXLimit_).Help("degrees, at most 0");
  f.Field("highAngularXLimit", &ConfigurableJoint::highAngularXLimit_).Help("degrees, at least 0");
  f.Field("angularYLimit", &ConfigurableJoint::angularYLimit_).Help("degrees either way");
  f.Field("angularZLimit", &ConfigurableJoint::angularZLimit_).Help("degrees either way");
  f.Field("anchor", &ConfigurableJoint::anchor_);
  f.Field("axis", &ConfigurableJoint::axis_);
  f.Field("secondaryAxis", &ConfigurableJoint::secondaryAxis_);
  f.Field("enableCollision", &ConfigurableJoint::enableCollision_);
}

ConfigurableJoint::~ConfigurableJoint() {
  if (system_) system_->Remove(*this);
}

void ConfigurableJoint::Changed() {
  if (system_) system_->Changed(*this);
}

void ConfigurableJoint::SetConnectedBody(Rigidbody* body) {
  // Equal pointers alone do not end the call: if the stored body has been destroyed, the reference
  // is still replaced and the system told.
  if (body == connectedBody_.get() && !connectedBody_.destroyed()) return;
  connectedBody_ = body;
  Changed();
}

ConfigurableJointMotion ConfigurableJoint::motion(int axisIndex) const {
  switch (axisIndex) {
    case 0: return xMotion_;
    case 1: return yMotion_;
    case 2: return zMotion_;
    case 3: return angularXMotion_;
    case 4: return angularYMotion_;
    // Index 5, and also any index outside 0..5, gives the turn about z.
    default: return angularZMotion_;
  }
}

void ConfigurableJoint::SetMotion(ConfigurableJointMotion& slot, ConfigurableJointMotion motion) {
  // Setting the same motion again must not reach Changed, since a rebuild would take the bodies'
  // present pose as the new rest pose.
  if (slot == motion) return;
  slot = motion;
  Changed();
}

void ConfigurableJoint::SetLinearLimit(const SoftJointLimit& limit) {
  if (!AcceptNonNegative(*this, "linear limit", limit.limit)) return;
  linearLimit_ = limit;
  Changed();
}

void ConfigurableJoint::SetAngularXLimits(const SoftJointLimit& low, const SoftJointLimit& high) {
  if (!AcceptFinite(*this, "low angular x limit", low.limit) || !AcceptFinite(*this, "high angular x limit", high.limit))
    return;
  // The range has to contain the rest angle 0: -20 and 45 pass, 10 and 45 are refused. Both limits
  // are set in one call and checked before either is stored, so a refusal keeps the old pair.
  if (low.limit > 0 || high.limit < 0)
    return RefuseValue(*this, "angular x limits", "the low limit must be at most 0 and the high one at least 0");
  lowAngularXLimit_ = low;
  highAngularXLimit_ = high;
  Changed();
}

void ConfigurableJoint::SetAngularYLimit(const SoftJointLimit& limit) {
  // One number serves both directions: 30 allows turns from -30 to 30 degrees, hence no negative
  // values.
  if (!AcceptNonNegative(*this, "angular y limit", limit.limit)) return;
  angularYLimit_ = limit;
  Changed();
}

void ConfigurableJoint::SetAngularZLimit(const SoftJointLimit& limit) {
  if (!AcceptNonNegative(*this, "angular z limit", limit.limit)) return;
  angularZLimit_ = limit;
  Changed();
}

void ConfigurableJoint::SetAnchor(const Vector3& anchor) {
  if (!AcceptFinite(*this, "anchor", anchor)) return;
  anchor_ = anchor;
  Changed();
}

void ConfigurableJoint::SetAxis(const Vector3& axis) {
  if (!AcceptFinite(*this, "axis", axis)) return;
  // Stored as given, without normalising, so axis() returns just what was set.
  axis_ = axis;
  Changed();
}

void ConfigurableJoint::SetSecondaryAxis(const Vector3& axis) {
  if (!AcceptFinite(*this, "secondary axis", axis)) return;
  secondaryAxis_ = axis;
  Changed();
}

void ConfigurableJoint::SetEnableCollision(bool enable) {
  if (enable == enableCollision_) return;
  enableCollision_ = enable;
  Changed();
}

// A joint without a record, or with a record that has no constraint yet, counts as not connected.
bool ConfigurableJoint::isConnected() const { return record_ && record_->constraint; }

void ConfigurableJoint::OnEnable() {
  if (PhysicsSystem* system = PhysicsSystem::Current()) system->Add(*this);
}

void ConfigurableJoint::OnDisable() {
  if (system_) system_->Remove(*this);
}
