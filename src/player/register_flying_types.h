#pragma once
// Registers the component types of the flying forms (the aircraft, the unicorn).
void RegisterFlyingTypes();
