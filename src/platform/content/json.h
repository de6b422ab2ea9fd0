#pragma once
// The JSON library of the content layer.
#include <nlohmann/json.hpp>

using Json = nlohmann::json;

/// A short description of a JSON value for error messages: `"ten"`, `a number`, `an object`.
std::string DescribeJson(const Json& value);
