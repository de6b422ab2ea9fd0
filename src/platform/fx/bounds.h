#pragma once
// An axis-aligned box: a centre and half its size on each axis.

#include "platform/math/types.h"

struct Bounds {
  Vector3 center{0.0f};
  Vector3 extents{0.0f};

  Vector3 size() const { return extents * 2.0f; }
  Vector3 min() const { return center - extents; }
  Vector3 max() const { return center + extents; }

  /// The box from its two opposite corners.
  static Bounds FromMinMax(const Vector3& min, const Vector3& max);
  /// Grows to hold `point`.
  void Encapsulate(const Vector3& point);
  /// Inside or on the surface.
  bool Contains(const Vector3& point) const;

  friend bool operator==(const Bounds&, const Bounds&) = default;
};
