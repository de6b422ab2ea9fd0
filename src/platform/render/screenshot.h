#pragma once
// Screenshots as PNG files, and where F12 puts them.

#include <filesystem>
#include <string>

#include "platform/render/frame_target.h"

/// Writes the pixels as an opaque PNG (alpha set to full); false with a reason in `error`.
bool WritePng(const FramePixels& pixels, const std::filesystem::path& file, std::string& error);

/// The folder F12 screenshots go to: $XDG_PICTURES_DIR, else the pictures folder named in
/// $XDG_CONFIG_HOME/user-dirs.dirs, else `fallback` (the game's data folder).
std::filesystem::path PicturesFolder(const std::filesystem::path& fallback);

/// "transformer-20250102-134501.png" in `folder`, with "-2", "-3"... if that name is taken.
std::filesystem::path NextScreenshotName(const std::filesystem::path& folder);
