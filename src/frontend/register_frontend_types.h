#pragma once
// Registers the way into the game: the start screens, the main menu with its icon ads and exit
// dialog, and level select (with the engine types their fields hold). Safe to call more than once.
void RegisterFrontendTypes();
