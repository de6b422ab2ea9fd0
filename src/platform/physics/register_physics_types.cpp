/*
 * Fills the global registry with the physics enums, records and components, once per process. The
 * work sits in the initialiser of a function-local static, so the first call runs it and later
 * calls return at once. The effects types go in before anything from physics.
 */
#include "platform/physics/register_physics_types.h"

#include "platform/content/registry.h"
#include "platform/fx/register_effects_types.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/configurable_joint.h"
#include "platform/physics/mesh_collider.h"
#include "platform/physics/physics_types.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/sphere_collider.h"
#include "platform/physics/wheel_collider.h"

void RegisterPhysicsTypes() {
  // C++ makes concurrent first callers wait until the initialiser finishes. If it throws, the
  // static stays uninitialised and the next call runs the whole list again. It must not be
  // re-entered from within, so nothing called here may call RegisterPhysicsTypes() in turn.
  static const bool registered = [] {
    RegisterEffectsTypes();  // mesh colliders read mesh files and built-in shapes
    Registry& r = Registry::Global();
    // Enums and records first: the components' fields name them.
    r.Enum<ForceMode>("ForceMode", {{"Force", ForceMode::Force},
                                    {"Acceleration", ForceMode::Acceleration},
                                    {"Impulse", ForceMode::Impulse},
                                    {"VelocityChange", ForceMode::VelocityChange}});
    r.Enum<QueryTriggerInteraction>("QueryTriggerInteraction", {{"UseGlobal", QueryTriggerInteraction::UseGlobal},
                                                                {"Ignore", QueryTriggerInteraction::Ignore},
                                                                {"Collide", QueryTriggerInteraction::Collide}});
    // Combined flags are listed beside the single ones, so a list may name FreezeRotation instead
    // of three axes. Rigidbody's "constraints" property joins whatever is listed.
    r.Enum<RigidbodyConstraints>("RigidbodyConstraints",
                                 {{"None", RigidbodyConstraints::None},
                                  {"FreezePositionX", RigidbodyConstraints::FreezePositionX},
                                  {"FreezePositionY", RigidbodyConstraints::FreezePositionY},
                                  {"FreezePositionZ", RigidbodyConstraints::FreezePositionZ},
                                  {"FreezeRotationX", RigidbodyConstraints::FreezeRotationX},
                                  {"FreezeRotationY", RigidbodyConstraints::FreezeRotationY},
                                  {"FreezeRotationZ", RigidbodyConstraints::FreezeRotationZ},
                                  {"FreezePosition", RigidbodyConstraints::FreezePosition},
                                  {"FreezeRotation", RigidbodyConstraints::FreezeRotation},
                                  {"FreezeAll", RigidbodyConstraints::FreezeAll}});
    r.Enum<PhysicMaterialCombine>("PhysicMaterialCombine", {{"Average", PhysicMaterialCombine::Average},
                                                            {"Minimum", PhysicMaterialCombine::Minimum},
                                                            {"Multiply", PhysicMaterialCombine::Multiply},
                                                            {"Maximum", PhysicMaterialCombine::Maximum}});
    r.Enum<ConfigurableJointMotion>("ConfigurableJointMotion", {{"Locked", ConfigurableJointMotion::Locked},
                                                                {"Limited", ConfigurableJointMotion::Limited},
                                                                {"Free", ConfigurableJointMotion::Free}});
    // The string is separate from the C++ name: renaming a type or enumerator in code does not
    // change the name registered here, and data that uses the old name relies on that.
    r.Record<PhysicMaterial>("PhysicMaterial");
    r.Record<SoftJointLimit>("SoftJointLimit");
    r.Record<JointSpring>("JointSpring");
    r.Record<WheelFrictionCurve>("WheelFrictionCurve");

    // No fields are listed here. Those of Rigidbody, with their limits and units, come from
    // Rigidbody::Describe, so a new field is added there.
    r.Component<Rigidbody>("Rigidbody");
    r.Component<BoxCollider>("BoxCollider");
    r.Component<SphereCollider>("SphereCollider");
    r.Component<CapsuleCollider>("CapsuleCollider");
    r.Component<MeshCollider>("MeshCollider");
    r.Component<WheelCollider>("WheelCollider");
    r.Component<ConfigurableJoint>("ConfigurableJoint");
    // The value carries no meaning; the lambda returns something only so that a static can be
    // initialised from it.
    return true;
  }();
  (void)registered;
}
