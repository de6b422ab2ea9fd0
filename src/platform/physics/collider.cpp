/*
 * Keeps the physics system informed about a collider. Enabling adds it to the current system;
 * while system_ is set, changes are reported there, and disabling or destroying the collider
 * removes it. With no system, a setter only stores its value.
 */
#include "platform/physics/collider.h"

#include "platform/content/registry.h"
#include "platform/core/game_object.h"
#include "platform/physics/finite_check.h"
#include "platform/physics/physics_system.h"
#include "platform/physics/rigidbody.h"

void PhysicMaterial::Describe(Fields<PhysicMaterial>& f) {
  f.Field("dynamicFriction", &PhysicMaterial::dynamicFriction).Min(0).Help("0 is ice");
  f.Field("bounciness", &PhysicMaterial::bounciness).Range(0, 1);
  f.Field("frictionCombine", &PhysicMaterial::frictionCombine);
  f.Field("bounceCombine", &PhysicMaterial::bounceCombine);
}

void Collider::Describe(Fields<Collider>& f) {
  f.Field("isTrigger", &Collider::isTrigger_);
  f.Field("material", &Collider::material_);
}

Collider::~Collider() {
  // Covers a collider destroyed while still registered, so the system is not left with a dangling
  // pointer.
  if (system_) system_->Remove(*this);
}

void Collider::SetIsTrigger(bool trigger) {
  if (trigger == isTrigger_) return;
  isTrigger_ = trigger;
  if (system_) system_->Changed(*this);
}

void Collider::SetMaterial(const PhysicMaterial& material) {
  // Both numbers are checked before the material is stored, so a refusal changes nothing.
  if (!AcceptNonNegative(*this, "material friction", material.dynamicFriction) ||
      !AcceptNonNegative(*this, "material bounciness", material.bounciness))
    return;
  material_ = material;
  if (system_) system_->Changed(*this);
}

// Searched anew on each call, so the answer follows a change of parent.
Rigidbody* Collider::attachedRigidbody() const { return GetComponentInParent<Rigidbody>(); }

void Collider::OnEnable() {
  if (PhysicsSystem* system = PhysicsSystem::Current()) system->Add(*this);
}

void Collider::OnDisable() {
  if (system_) system_->Remove(*this);
}

void Collider::ShapeChanged() {
  if (system_) system_->Changed(*this);
}
