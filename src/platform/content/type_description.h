#pragma once
// The registered description of a component type or a plain record: its fields (read from
// files, written by the inspector, copied by Instantiate), its named methods (button bindings,
// Invoke by name) and, for components, its factory. Built once by Registry; read-only after.
// Field accessors take a pointer to the described type, type-erased inside the registry only.
// A read-only field is computed while the game runs (the ammunition in the clip): the inspector
// writes it, but no file sets it and Instantiate does not copy it.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/content/context.h"
#include "platform/content/json.h"
#include "platform/time/scheduler.h"

class Component;
struct TypeInfo;

/// Hints shown by --describe and checked by the loader (a value outside the range is an error).
struct FieldHints {
  std::optional<double> min;
  std::optional<double> max;
  std::string unit;
  std::string help;
  /// A heading drawn above the field (its title may be empty: a plain rule), grouping the fields after it.
  std::optional<std::string> separator;
  /// Other fields of the same component that say the same thing another way (a mesh file or a
  /// built-in shape): a file may give only one of them.
  std::vector<std::string> excludes;
};

struct FieldInfo {
  std::string name;
  std::string typeName;
  FieldHints hints;
  /// Computed, not stored: `read` and `clone` are empty.
  bool readOnly = false;
  std::function<void(void* object, const Json& value, ReadContext& ctx)> read;
  std::function<Json(const void* object, WriteContext& ctx)> write;
  std::function<void(const void* from, void* to, CloneContext& ctx)> clone;
};

/// The argument of a bound call: none, or one int, float, bool or string.
using MethodArgument = std::variant<std::monostate, int, float, bool, std::string>;

struct MethodInfo {
  enum class Arg { None, Int, Float, Bool, String };
  std::string name;
  Arg arg = Arg::None;
  MethodKey key;  // matches Invoke(&T::Method) with Invoke("Method")
  std::function<void(void* object, const MethodArgument& argument)> call;
};

std::string_view MethodArgName(MethodInfo::Arg arg);

struct TypeDescription {
  std::string name;
  bool isComponent = false;
  TypeInfo* info = nullptr;  // components only
  std::function<std::unique_ptr<Component>()> create;  // components only
  /// A default-made record (records only; empty when it has no default constructor).
  std::function<std::shared_ptr<void>()> createRecord;
  /// From a component of this type to the described object (components only).
  std::function<void*(Component&)> self;
  std::function<const void*(const Component&)> selfConst;
  std::vector<FieldInfo> fields;
  std::vector<MethodInfo> methods;

  const FieldInfo* FindField(std::string_view fieldName) const;
  const MethodInfo* FindMethod(std::string_view methodName) const;
};
