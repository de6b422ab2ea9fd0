#pragma once
// Sanitizer builds only: the system's graphics libraries keep a few allocations for the life of
// the process (one per OpenGL context in Mesa's GLX driver, one in D-Bus under SDL). The leak
// checker is told to ignore those, and the libraries the window loaded (the driver among them)
// stay loaded so that their frames can be named and their thread storage read at exit.

/// Keeps every library loaded now in memory until exit (a no-op outside sanitizer builds).
void KeepGraphicsDriverLoaded();
