#pragma once
// Registers every physics component, record and enum with the type registry (scene files,
// Instantiate, the inspector). Safe to call more than once.

void RegisterPhysicsTypes();
