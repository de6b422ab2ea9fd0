#pragma once
// Registers the player's guns (Turret with TrainVariables, GunScript) and the robot's inert
// Weapons and Player components. Safe to call more than once.
void RegisterGunTypes();
