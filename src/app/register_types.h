#pragma once
// Registers every component type, record and asset loader of the engine and the game.
void RegisterAllTypes();
