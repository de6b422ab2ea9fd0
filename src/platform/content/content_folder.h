#pragma once
// The content folder the engine reads (content/ of the source tree, the installed copy, or
// --content DIR). Content paths are relative to it, use '/', and never leave it.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/content/json.h"
#include "platform/content/load_error.h"

namespace Content {

/// Sets the folder (and forgets cached assets of the previous one).
void SetRoot(std::filesystem::path root);
const std::filesystem::path& Root();

/// A second, read-only folder for content the build makes (the synthesised sounds): a content path
/// not found in the content folder is looked for there. Set from the build; empty for none.
void SetGeneratedRoot(std::filesystem::path root);
const std::filesystem::path& GeneratedRoot();

/// The file behind a content path; an error for absolute paths, ".." and missing files.
std::optional<std::filesystem::path> Resolve(std::string_view contentPath, LoadErrors& errors);
/// The whole text of a content file.
std::optional<std::string> ReadText(std::string_view contentPath, LoadErrors& errors);
/// A content file parsed as JSON; a syntax error names the file and the byte where it broke.
std::optional<Json> ReadJson(std::string_view contentPath, LoadErrors& errors);
/// A JSON file outside the content folder (a scene the player names by its path), read as
/// ReadJson reads a content file; errors name it as given.
std::optional<Json> ReadJsonFile(const std::filesystem::path& file, LoadErrors& errors);

}  // namespace Content
