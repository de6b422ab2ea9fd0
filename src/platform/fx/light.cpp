/*
 * Keeps enabled lights in a shared list and describes the fields that content files can set.
 */
#include "platform/fx/light.h"

#include "platform/content/registry.h"
#include "platform/core/enabled_list.h"

// Leaves here as well as in OnDisable, so a light destroyed while enabled leaves no dangling
// pointer in the list.
Light::~Light() { EnabledList<Light>::Leave(this); }

void Light::Describe(Fields<Light>& f) {
  // "type" in a scene file names the component itself.
  f.Field("lightType", &Light::type);
  f.Field("color", &Light::color);
  f.Field("intensity", &Light::intensity).Min(0);
  f.Field("range", &Light::range).Min(0).Unit("units");
  f.Field("spotAngle", &Light::spotAngle).Range(1, 179).Unit("degrees").Help("full cone angle");
}

void Light::OnEnable() { EnabledList<Light>::Join(this); }
void Light::OnDisable() { EnabledList<Light>::Leave(this); }
