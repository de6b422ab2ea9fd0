#pragma once
// The keyboard as the game sees it: SDL scancodes (places on the keyboard, so WASD sits under
// the left hand whatever the layout) to the engine's key codes.

#include "platform/input/virtual_input.h"

/// The key at an SDL scancode, or KeyCode::None for a key the game has no name for.
KeyCode KeyFromScancode(int scancode);
