#pragma once
// The player's folders as the desktop names them (XDG base directories).

#include <filesystem>

/// $HOME, or "." when it is not set.
std::filesystem::path HomeFolder();
/// $VARIABLE when it holds an absolute path, else $HOME/fallbackUnderHome (".config").
std::filesystem::path XdgFolder(const char* variable, const char* fallbackUnderHome);
