/*
 * Enters BreakableTarget in the global registry under its name.
 */
#include "props/register_target_types.h"

#include "platform/content/registry.h"
#include "props/breakable_target.h"

void RegisterTargetTypes() { Registry::Global().Component<BreakableTarget>("BreakableTarget"); }
