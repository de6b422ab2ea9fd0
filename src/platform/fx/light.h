#pragma once
// Light: a point, spot or directional light for the renderer. A spot shines along the object's
// forward (+z) in a cone of spotAngle degrees (the full angle) out to range; a point shines all
// round out to range; a directional light lights everything along its forward.

#include "platform/core/component.h"
#include "platform/math/types.h"

template <class T>
class Fields;

enum class LightType { Spot, Directional, Point };

class Light : public Behaviour {
 public:
  LightType type = LightType::Point;
  Color color = Color::white();
  /// Brightness factor, >= 0.
  float intensity = 1;
  /// Scene units, >= 0 (spot and point).
  float range = 10;
  /// Full cone angle in degrees, 1..179 (spot).
  float spotAngle = 30;

  ~Light() override;

  static void Describe(Fields<Light>& f);
  void OnEnable() override;
  void OnDisable() override;
};
