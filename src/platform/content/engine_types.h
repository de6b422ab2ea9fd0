#pragma once
// Registers the engine's own component types, records and asset loaders. The game's registration
// calls this first.

void RegisterEngineTypes();
