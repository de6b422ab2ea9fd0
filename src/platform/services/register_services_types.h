#pragma once
// Registers the component types of the stand-in services (consent dialog, minimap, leaderboard panel).

void RegisterServicesTypes();
