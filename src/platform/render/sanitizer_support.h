#pragma once
// Sanitizer builds only: the libraries the window loaded (the graphics driver among them) stay
// loaded so that the leak checker can name their frames and read their thread storage at exit.

/// Keeps every library loaded now in memory until exit (a no-op outside sanitizer builds).
void KeepGraphicsDriverLoaded();
