#pragma once
// Registers the level manager with its records, the level dialogs, the cut-scene and the
// tutorial (and the engine types their fields hold). Safe to call more than once.
void RegisterLevelTypes();
