#pragma once
// Registers the vehicle kit (CarController, CarAIDriver and their records) with the type
// registry. Safe to call more than once.

void RegisterVehicleKitTypes();
