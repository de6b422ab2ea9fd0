#pragma once
// The inspector: reads registered fields of what is running, as JSON, through the type registry.
// A field spec is one of
//   "/Path/To/Object:Type.field"         the first component of that registered type on the object
//   "/Path/To/Object:GameObject.field"   the object itself: activeSelf, activeInHierarchy, name, tag, layer
//   "Global.field"                       a named global: "Time.timeScale", "GameManager.CurrentLevel"
// with an optional element path after the field ("Levels.0.time"). Used by --dump, --describe and tests.

#include <iosfwd>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/content/json.h"

struct FieldSpec {
  std::string objectPath;  // empty for a named global
  std::string type;        // a component type, "GameObject", or a global's name
  std::string field;
  std::vector<std::string> subPath;  // into arrays (by index) and records (by field)
  std::string text;                  // as written

  bool global() const { return objectPath.empty(); }

  /// Parses "/A/B:Type.field[.sub...]" or "Global.field[.sub...]"; nullopt with a message for a
  /// malformed spec or a global that is not registered.
  static std::optional<FieldSpec> Parse(std::string_view text, std::string& error);
};

/// The field's current value, or an error message naming what was not found.
struct InspectResult {
  std::optional<Json> value;
  std::string error;
  /// The field's object path leads nowhere (a dump reports that once per path, not once per field).
  bool noObject = false;
};
InspectResult Inspect(const FieldSpec& spec);

/// The dump of one run: {"frame": N, "time": T, "<spec>": value, ...} for a fixed list of specs.
/// A field that cannot be read is null; why is logged once per run: one line per missing object
/// path (naming the fields asked of it), one per other error.
class FieldDump {
 public:
  explicit FieldDump(std::vector<FieldSpec> specs) : specs_(std::move(specs)) {}

  bool empty() const { return specs_.empty(); }
  Json Line();
  /// Line() as one line of text; a number JSON cannot hold (NaN) prints as null, text that is not
  /// UTF-8 has its bad bytes replaced, so a strange value never stops the run.
  void Print(std::ostream& out);

 private:
  void Report(const FieldSpec& spec, const InspectResult& result);

  std::vector<FieldSpec> specs_;
  std::set<std::string> reported_;
};

/// Every registered field of a type: name, type, default, hints, read-only (for --describe);
/// nullopt if unknown.
std::optional<Json> DescribeType(std::string_view typeName);
