#pragma once
// Registers the player's hub, its camera anchor and the robot's simple controller, with the
// types they are made of (hit points, the camera rig, the shooter framework). Safe to call more
// than once.
void RegisterPlayerTypes();
