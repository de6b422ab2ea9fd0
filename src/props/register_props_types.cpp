/*
 * Enters the prop types in the global registry under their names, after the effect types they use.
 */
#include "props/register_props_types.h"

#include "platform/content/registry.h"
#include "platform/fx/register_effects_types.h"
#include "props/combine_children.h"
#include "props/random_position.h"
#include "props/rotate.h"
#include "props/separator_attribute.h"
#include "props/volumteric_light_mesh.h"

void RegisterPropsTypes() {
  // The initialiser of a function-local static runs on the first call only, so later calls
  // register nothing again.
  static const bool registered = [] {
    RegisterEffectsTypes();  // lights, meshes, mesh filters
    Registry& r = Registry::Global();
    r.Record<SeparatorAttribute>("SeparatorAttribute");
    r.Component<VolumtericLightMesh>("VolumtericLightMesh");
    r.Component<Rotate>("Rotate");
    r.Component<CombineChildren>("CombineChildren");
    r.Component<RandomPosition>("RandomPosition");
    return true;
  }();
  (void)registered;
}
