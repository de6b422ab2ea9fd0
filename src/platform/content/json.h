#pragma once
// The JSON library of the content layer.
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

using Json = nlohmann::json;

/// A short description of a JSON value for error messages: `"ten"`, `a number`, `an object`.
std::string DescribeJson(const Json& value);
/// Text as a JSON string literal for error messages: `"Player"`, with quotes and escapes.
std::string QuoteJson(std::string_view text);
