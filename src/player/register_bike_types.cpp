/*
 * Enters four components in the global registry, each under a text name that has the same spelling
 * as its class.
 */
#include "player/register_bike_types.h"

#include "platform/content/registry.h"
#include "player/brintak_ki_bike.h"
#include "player/hook.h"
#include "player/my_bike.h"
#include "player/tanker.h"

void RegisterBikeTypes() {
  Registry& registry = Registry::Global();
  registry.Component<BrintakKiBike>("BrintakKiBike");
  registry.Component<MyBike>("MyBike");
  registry.Component<Hook>("Hook");
  registry.Component<Tanker>("Tanker");
}
