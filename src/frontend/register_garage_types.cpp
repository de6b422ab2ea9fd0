/*
 * Registers the store and garage types in the global registry, service types first, and gives the
 * level code a callback for the chosen vehicle.
 */
#include "frontend/register_garage_types.h"

#include "frontend/bus_selection.h"
#include "frontend/store_manager.h"
#include "frontend/virtual_item.h"
#include "level/player_spawn.h"
#include "platform/content/registry.h"
#include "platform/services/register_services_types.h"

void RegisterGarageTypes() {
  // The static's initializer runs on the first call only, so repeated calls register nothing
  // twice.
  static const bool registered = [] {
    RegisterServicesTypes();  // texts, buttons and sprites
    Registry& r = Registry::Global();
    r.Record<VirtualItem>("VirtualItem");
    r.Component<BusSelection>("BusSelection");
    r.Component<StoreManager>("StoreManager");
    // The lambda reads the number each time it is asked, so a later choice in the garage is seen.
    GarageChoice::SetVehicleNumberSource([] { return BusSelection::vehcileNumber; });
    return true;
  }();
  (void)registered;
}
