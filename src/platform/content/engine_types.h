#pragma once
// Registers the engine's own component types, records and asset loaders: Transform, what the
// inspector shows of an object itself ("GameObject"), the clock as the named global "Time" and the
// scene being played as "Scene".
// The game's registration calls this first.

void RegisterEngineTypes();
