#pragma once
// Registers the town's breakable targets. Safe to call more than once.
void RegisterTargetTypes();
