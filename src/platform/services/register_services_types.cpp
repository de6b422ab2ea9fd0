/*
 * Registers the service components by name in the global registry, after the types their fields
 * depend on.
 */
#include "platform/services/register_services_types.h"

#include "platform/content/registry.h"
#include "platform/services/consent_dialog.h"
#include "platform/services/leaderboard_panel.h"
#include "platform/services/minimap.h"
#include "platform/services/minimap_item.h"
#include "platform/services/vehicle_kit_types.h"
#include "platform/ui/register_ui_types.h"

void RegisterServicesTypes() {
  // The initialiser of a function static runs on the first call only, so later calls do not
  // register the types again.
  static const bool registered = [] {
    RegisterUiTypes();  // the services' fields hold sprites and texts
    RegisterVehicleKitTypes();
    Registry& r = Registry::Global();
    r.Component<ConsentDialog>("ConsentDialog");
    r.Component<Minimap>("Minimap");
    r.Component<MinimapItem>("MinimapItem");
    r.Component<LeaderboardPanel>("LeaderboardPanel");
    return true;
  }();
  (void)registered;
}
