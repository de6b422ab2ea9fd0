#include "player/register_flying_types.h"

#include "platform/content/registry.h"
#include "player/air_craft.h"

void RegisterFlyingTypes() { Registry::Global().Component<AirCraft>("AirCraft"); }
