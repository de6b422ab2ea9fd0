#pragma once
// The JSON library of the content layer, and the one way the game turns a file into JSON: every
// reader (scenes, prefabs, assets, input scripts, the settings file) goes through ReadFileText and
// ParseJson, so a file that is too large, too deeply nested, not JSON or holds a number no double
// can hold is one error naming the file (and the JSON pointer where it can), never an exception.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/content/load_error.h"

using Json = nlohmann::json;

/// The deepest nesting of arrays and objects a file may hold. The game's own files go about 20
/// deep; the limit keeps every reader that walks a document recursively far from the stack's end.
inline constexpr std::size_t kMaxJsonDepth = 128;
/// The largest file the game reads as text, in bytes; a larger one is refused before it is read.
inline constexpr std::uintmax_t kMaxFileBytes = std::uintmax_t{16} << 20;

/// The whole of a file. An error named `name` when it is not a regular file, is larger than
/// kMaxFileBytes or cannot be read; an empty file is an empty text.
std::optional<std::string> ReadFileText(const std::filesystem::path& file, const std::string& name, LoadErrors& errors);

/// Text parsed as JSON; on a syntax error (with line and column), a number beyond a double's
/// range or nesting deeper than kMaxJsonDepth (both with the JSON pointer) one error named `name`.
std::optional<Json> ParseJson(std::string_view text, const std::string& name, LoadErrors& errors);

/// A short description of a JSON value for error messages: `"ten"`, `a number`, `an object`.
std::string DescribeJson(const Json& value);
/// Text as a JSON string literal for error messages: `"Player"`, with quotes and escapes.
std::string QuoteJson(std::string_view text);
