#pragma once
// Where the game finds its content and keeps its files (XDG folders only).

#include <filesystem>
#include <string>

#include "platform/app/xdg_folder.h"

/// --content if given, else the installed content next to the binary (../share/transformer/content),
/// else the source tree's content/.
std::filesystem::path FindContentDir(const std::string& option, const std::filesystem::path& executable);
/// --data-dir if given, else $XDG_DATA_HOME/transformer (default ~/.local/share/transformer).
std::filesystem::path FindDataDir(const std::string& option);
