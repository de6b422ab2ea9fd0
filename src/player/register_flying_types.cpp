/*
 * Enters the aircraft and the deer controller in the global registry; the DeerState enum and the
 * DeerStates record go in before the DeerControllers component.
 */
#include "player/register_flying_types.h"

#include "platform/content/registry.h"
#include "player/air_craft.h"
#include "player/deer_controllers.h"

void RegisterFlyingTypes() {
  Registry& r = Registry::Global();
  r.Component<AirCraft>("AirCraft");
  r.Enum<DeerState>("DeerState", {{"normal", DeerState::normal},
                                  {"onAir", DeerState::onAir},
                                  {"vualting", DeerState::vualting},
                                  {"flying", DeerState::flying}});
  r.Record<DeerStates>("DeerStates");
  r.Component<DeerControllers>("DeerControllers");
}
