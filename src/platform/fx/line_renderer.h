#pragma once
// LineRenderer: a ribbon through a list of points (a laser sight, a tow rope), its width and
// colour blended from start to end along its length.

#include <memory>
#include <vector>

#include "platform/core/component.h"
#include "platform/fx/material.h"
#include "platform/math/types.h"

template <class T>
class Fields;

class LineRenderer : public Behaviour {
 public:
  /// The points, in world space when useWorldSpace, else in the object's local frame.
  std::vector<Vector3> positions;
  bool useWorldSpace = true;
  /// Joins the last point back to the first.
  bool loop = false;
  /// Scene units, >= 0.
  float startWidth = 0.1f;
  float endWidth = 0.1f;
  Color startColor = Color::white();
  Color endColor = Color::white();
  std::shared_ptr<Material> material;

  ~LineRenderer() override;

  std::size_t positionCount() const { return positions.size(); }
  /// Grows with points at the origin or drops the last ones.
  void SetPositionCount(std::size_t count) { positions.resize(count, Vector3(0.0f)); }
  /// An index past the end is ignored with an error line.
  void SetPosition(std::size_t index, const Vector3& position);
  Vector3 GetPosition(std::size_t index) const;
  void SetPositions(std::vector<Vector3> points) { positions = std::move(points); }

  /// The points in world space, whatever useWorldSpace says.
  std::vector<Vector3> WorldPositions() const;
  /// Width and colour at `t` along the line (0 start, 1 end).
  float WidthAt(float t) const;
  Color ColorAt(float t) const;

  static void Describe(Fields<LineRenderer>& f);
  void OnEnable() override;
  void OnDisable() override;
};
