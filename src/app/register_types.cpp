#include "app/register_types.h"

#include "platform/content/engine_types.h"
#include "platform/services/register_services_types.h"

void RegisterAllTypes() {
  RegisterEngineTypes();
  RegisterServicesTypes();  // with the UI types
}
