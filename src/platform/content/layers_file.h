#pragma once
// content/layers.json: the names of the game's layers (8..31; 0..7 are built in).
//   { "layers": { "8": "Ragdoll", "9": "Bike", ... } }

#include "platform/content/load_error.h"

/// Names the layers from the content folder's layers.json (built-in names only when there is no
/// file). All or nothing: on an error the names stay built-in and false is returned.
bool LoadLayers(LoadErrors& errors);
