#pragma once
// Transform: position, rotation and scale of an object relative to its parent, with world-space
// getters and setters. World matrices are cached and recomputed only after something above changed.

#include <cstdint>
#include <string_view>

#include "platform/core/component.h"
#include "platform/math/types.h"

enum class Space { World, Self };

class Transform final : public Component {
 public:
  // --- local ---
  const Vector3& localPosition() const { return localPosition_; }
  const Quaternion& localRotation() const { return localRotation_; }
  const Vector3& localScale() const { return localScale_; }
  /// Local Euler angles in degrees (see math/conventions.h).
  Vector3 localEulerAngles() const;
  void SetLocalPosition(const Vector3& p);
  void SetLocalRotation(const Quaternion& r);
  void SetLocalScale(const Vector3& s);
  void SetLocalEulerAngles(const Vector3& degrees);
  void SetLocalPositionAndRotation(const Vector3& p, const Quaternion& r);

  // --- world ---
  Vector3 position() const;
  Quaternion rotation() const;
  Vector3 eulerAngles() const;
  /// World scale as far as a rotation-and-scale chain allows (exact without skew).
  Vector3 lossyScale() const;
  void SetPosition(const Vector3& p);
  void SetRotation(const Quaternion& r);
  void SetEulerAngles(const Vector3& degrees);
  void SetPositionAndRotation(const Vector3& p, const Quaternion& r);

  Vector3 forward() const;
  Vector3 right() const;
  Vector3 up() const;
  /// Turns the object so that forward points along `direction` (world).
  void SetForward(const Vector3& direction);

  const Matrix4x4& localToWorldMatrix() const;
  Matrix4x4 worldToLocalMatrix() const;
  Vector3 TransformPoint(const Vector3& local) const;
  Vector3 TransformDirection(const Vector3& local) const;  // rotation only
  Vector3 TransformVector(const Vector3& local) const;     // rotation and scale
  Vector3 InverseTransformPoint(const Vector3& world) const;
  Vector3 InverseTransformDirection(const Vector3& world) const;
  Vector3 InverseTransformVector(const Vector3& world) const;

  void Translate(const Vector3& translation, Space relativeTo = Space::Self);
  void Rotate(const Vector3& eulerDegrees, Space relativeTo = Space::Self);
  void Rotate(const Vector3& axis, float degrees, Space relativeTo = Space::Self);
  void RotateAround(const Vector3& point, const Vector3& axis, float degrees);
  void LookAt(const Vector3& worldPosition, const Vector3& worldUp = Vec3::up);
  void LookAt(const Transform& target, const Vector3& worldUp = Vec3::up);

  // --- hierarchy ---
  Transform* parent() const;
  /// Moves the object under `parent` (nullptr: a root of its scene). With worldPositionStays the
  /// world pose is kept, otherwise the local values are kept.
  void SetParent(Transform* parent, bool worldPositionStays = true);
  std::size_t childCount() const;
  Transform* GetChild(std::size_t index) const;
  /// A descendant by relative path ("Model/Hand"), or nullptr.
  Transform* Find(std::string_view path) const;
  Transform* root() const;
  bool IsChildOf(const Transform& ancestor) const;
  std::size_t GetSiblingIndex() const;
  void SetSiblingIndex(std::size_t index);

  /// Grows every time this transform's world pose may have changed (its own or a parent's
  /// change); systems that mirror poses (physics) compare it with what they last saw.
  std::uint32_t version() const { return version_; }

 private:
  friend class GameObject;
  friend class World;
  Transform() = default;
  void MarkDirty();

  Vector3 localPosition_{0.0f};
  Quaternion localRotation_{1, 0, 0, 0};
  Vector3 localScale_{1.0f};
  mutable Matrix4x4 localToWorld_{1.0f};
  mutable Quaternion worldRotation_{1, 0, 0, 0};
  mutable bool dirty_ = true;
  std::uint32_t version_ = 0;
};
