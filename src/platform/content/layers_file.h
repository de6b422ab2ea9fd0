#pragma once
// content/layers.json: the names of the game's layers (8..31; 0..7 are built in), and the pairs
// of layers whose colliders pass through each other (every other pair collides).
//   { "layers": { "8": "Ragdoll", "9": "Bike", ... },
//     "ignoreCollisions": [["Ragdoll", "Player"], ["Bike", "Bike"]] }

#include <cstdint>

#include "platform/content/load_error.h"

/// Names the layers from the content folder's layers.json (built-in names only when there is no
/// file). All or nothing: on an error the names stay built-in and false is returned.
bool LoadLayers(LoadErrors& errors);

/// The layer collision matrix (symmetric), read by the physics.
namespace LayerCollisions {
/// The layers that `layer` collides with, one bit per layer (none for a layer outside 0..31).
std::uint32_t MaskOf(int layer);
bool Ignored(int layerA, int layerB);
void SetIgnored(int layerA, int layerB, bool ignored);
/// Every layer collides with every layer again.
void Reset();
}  // namespace LayerCollisions
