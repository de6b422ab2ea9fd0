#pragma once
// Registers the types of the game state folder: the shared sound effects, and the game state and
// saved progress as the named globals "GameManager" and "Preferences". Safe to call more than once.
void RegisterCoreTypes();
