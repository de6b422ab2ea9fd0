/*
 * Registers the car types in the global registry: physics types first, then the drive enum and the
 * records, then the components.
 */
#include "platform/services/vehicle_kit_types.h"

#include "platform/content/registry.h"
#include "platform/physics/register_physics_types.h"
#include "platform/services/car_ai_driver.h"
#include "platform/services/car_controller.h"
#include "platform/services/car_player_driver.h"

void RegisterVehicleKitTypes() {
  // The lambda runs only when this static is first initialised, so RegisterServicesTypes can call
  // in without registering anything twice.
  static const bool registered = [] {
    RegisterPhysicsTypes();  // the car's fields link wheel colliders
    Registry& r = Registry::Global();
    // Names are paired with enumerators by hand, so a new drive type needs its own entry here.
    r.Enum<CarDriveType>("CarDriveType", {{"FrontWheelDrive", CarDriveType::FrontWheelDrive},
                                          {"RearWheelDrive", CarDriveType::RearWheelDrive},
                                          {"AllWheelDrive", CarDriveType::AllWheelDrive}});
    r.Record<CarInput>("CarInput");
    r.Record<CarWheel>("CarWheel");
    r.Component<CarController>("CarController");
    r.Component<CarAIDriver>("CarAIDriver");
    r.Component<CarPlayerDriver>("CarPlayerDriver");
    return true;
  }();
  (void)registered;
}
