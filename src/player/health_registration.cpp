/*
 * Puts Health in the global component registry under that name.
 */
#include "player/health_registration.h"

#include "platform/content/registry.h"
#include "player/health.h"

void RegisterHealthTypes() { Registry::Global().Component<Health>("Health"); }
