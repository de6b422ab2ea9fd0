#pragma once
// Font: a TrueType or OpenType file named by content path, checked when loaded; the renderer
// reads the file itself. Texts without a font use the game's default face.

#include <filesystem>
#include <memory>
#include <string>

#include "platform/content/load_error.h"

struct Font {
  std::filesystem::path file;  // the checked file on disk
};

/// Checks that the file starts like a TrueType or OpenType font; nullptr with an error otherwise.
std::shared_ptr<Font> LoadFont(const std::filesystem::path& file, const std::string& contentPath, LoadErrors& errors);
/// Registers LoadFont as the loader of Font assets.
void RegisterFontLoader();
