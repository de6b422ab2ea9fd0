#pragma once
// Registers the component types of the game state folder (the shared sound effects).
// Safe to call more than once.
void RegisterCoreTypes();
