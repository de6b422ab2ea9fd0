#pragma once
// Loads every scene of the build list and every prefab of the content folder, without running
// them, and reports every error found.

#include "platform/content/load_error.h"

LoadErrors ValidateContent();
