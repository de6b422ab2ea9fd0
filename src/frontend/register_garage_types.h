#pragma once
// Registers the garage and the coin store (BusSelection, StoreManager, VirtualItem) and makes the
// garage the level manager's source of the chosen vehicle. Safe to call more than once.

void RegisterGarageTypes();
