#include "app/register_types.h"

#include "platform/content/engine_types.h"

void RegisterAllTypes() {
  RegisterEngineTypes();
}
