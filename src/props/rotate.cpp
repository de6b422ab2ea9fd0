#include "props/rotate.h"

#include "platform/content/registry.h"
#include "platform/core/game_object.h"
#include "platform/time/time.h"

void Rotate::Update() {
  // A zero axis names no turn (and would make the rotation undefined).
  if (glm::dot(direction, direction) < 1e-12f) return;
  Transform* t = transform();
  t->RotateAround(t->position(), direction, speed * Time::deltaTime());
}

void Rotate::Describe(Fields<Rotate>& f) {
  f.Field("speed", &Rotate::speed).Unit("degrees/s");
  f.Field("direction", &Rotate::direction).Help("rotation axis in world space");
}
