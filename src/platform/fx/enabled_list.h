#pragma once
// Moved to core; kept so the renderer's includes still find it until they name the new place.
#include "platform/core/enabled_list.h"
