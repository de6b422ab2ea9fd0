#pragma once
// Registers the motorbike form's types: BrintakKiBike, MyBike, the tow hook and the tanker
// marker. Safe to call more than once.
void RegisterBikeTypes();
