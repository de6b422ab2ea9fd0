#pragma once
// Runs the game without a window: the full frame loop at a fixed frame time, fed by an input
// script, for as many frames or seconds as asked. Returns the process exit status.

#include "app/command_line.h"

#include <filesystem>

int RunGame(const CommandLine& options, const std::filesystem::path& executable);
