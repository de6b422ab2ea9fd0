#pragma once
// The inspector: reads named fields of named objects' components through the registry, as JSON.
// A field spec is "/Path/To/Object:Type.field" (the first component of that registered type), with
// an optional element path after the field ("Levels.0.time"). Used by --dump and by tests.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/content/json.h"

struct FieldSpec {
  std::string objectPath;
  std::string type;
  std::string field;
  std::vector<std::string> subPath;  // into arrays (by index) and records (by field)
  std::string text;                  // as written

  /// Parses "/A/B:Type.field[.sub...]"; nullopt with a message for a malformed spec.
  static std::optional<FieldSpec> Parse(std::string_view text, std::string& error);
};

/// The field's current value, or an error message naming what was not found.
struct InspectResult {
  std::optional<Json> value;
  std::string error;
};
InspectResult Inspect(const FieldSpec& spec);

/// {"frame": N, "time": T, "<spec>": value, ...}; a field that cannot be read is written as null
/// with an error line logged once.
Json DumpLine(const std::vector<FieldSpec>& specs);

/// Every registered field of a type: name, type, default, hints (for --describe); nullopt if unknown.
std::optional<Json> DescribeType(std::string_view typeName);
