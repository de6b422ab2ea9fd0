#pragma once
// Runs the game in a window: the same frame loop as a headless run, drawn and fed by the
// desktop's controls, paced to the target frame rate, paused while the window has no focus.
// --frames, --seconds and --screenshot end the run; --record writes the session's input as an
// input script. Returns the process exit status (1 with one line of reason when there is no
// display, no OpenGL 3.3 or the renderer cannot start).

#include <filesystem>

#include "app/command_line.h"

int RunWindowed(const CommandLine& options, const std::filesystem::path& executable);
