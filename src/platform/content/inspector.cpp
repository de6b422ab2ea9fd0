/*
 * Turns a written field spec into a JSON value read from the running game, and describes
 * registered types. FieldSpec::Parse splits the text once; Inspect then looks up the target, finds
 * the field in its type description, writes it as JSON and follows the element path into that
 * JSON. A spec holds names and no pointers, so it can be kept while objects come and go. FieldDump
 * repeats this for a fixed list of specs and remembers which failures it has logged. DescribeType
 * reads its defaults from an instance it makes itself, not from a live one.
 */
#include "platform/content/inspector.h"

#include <charconv>
#include <ostream>

#include "platform/content/registry.h"
#include "platform/core/log.h"
#include "platform/core/transform.h"
#include "platform/core/world.h"
#include "platform/scene/scene.h"
#include "platform/time/time.h"

namespace {

std::vector<std::string> Split(std::string_view text, char separator) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  while (true) {
    const std::size_t at = text.find(separator, start);
    // Empty parts are kept: "A..b" gives "A", "" and "b", and an empty text gives one empty part.
    // FieldSpec::Parse needs this to refuse doubled, leading and trailing separators.
    parts.emplace_back(text.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
    if (at == std::string_view::npos) return parts;
    start = at + 1;
  }
}

GameObject* FindInRunningScenes(const std::string& path) {
  World* world = World::Current();
  if (!world) return nullptr;
  // The active scene comes first, so its object hides a persistent one at the same path.
  if (GameObject* found = world->activeScene().FindPath(path)) return found;
  return world->persistentScene().FindPath(path);
}

// Steps into arrays by index and into objects by key.
std::optional<Json> Descend(Json value, const FieldSpec& spec, std::string& error) {
  for (const std::string& step : spec.subPath) {
    if (value.is_array()) {
      std::size_t index = 0;
      const auto [end, ec] = std::from_chars(step.data(), step.data() + step.size(), index);
      // The whole step must be a number: from_chars stops at the 'x' of "1x" with no error code,
      // which only the end check catches. A minus sign fails too because index is unsigned, and a
      // number too large for it sets ec.
      if (ec != std::errc() || end != step.data() + step.size() || index >= value.size()) {
        error = spec.text + ": no element " + QuoteJson(step) + " (the array has " + std::to_string(value.size()) + ")";
        return std::nullopt;
      }
      // The element is copied out before value, which owns it, is replaced.
      value = Json(value[index]);
    } else if (value.is_object() && value.contains(step)) {
      value = Json(value[step]);
    } else {
      error = spec.text + ": " + DescribeJson(value) + " has no " + QuoteJson(step);
      return std::nullopt;
    }
  }
  return value;
}

std::string NoGlobalMessage(const std::string& name) {
  return "no global named " + QuoteJson(name) + " (an object's field is written \"/Object/Path:Type.field\")";
}

// What a spec reads from: a description and the instance it describes.
struct Target {
  const TypeDescription* type = nullptr;
  // Borrowed from the live object or global, so it is used within one Inspect call and not kept.
  const void* instance = nullptr;
  const Component* component = nullptr;  // when the target is a component
};

std::optional<Target> FindGlobal(const FieldSpec& spec, InspectResult& result) {
  const NamedInstance* global = Registry::Global().FindGlobal(spec.type);
  if (!global) {
    result.error = spec.text + ": " + NoGlobalMessage(spec.type);
    return std::nullopt;
  }
  // Asked anew on every lookup, because a registered global may have no instance at the moment;
  // the clock, for one, comes from TimeState::Current().
  const void* instance = global->live();
  if (!instance) {
    result.error = spec.text + ": " + spec.type + " has no live instance now";
    return std::nullopt;
  }
  return Target{global->type, instance, nullptr};
}

std::optional<Target> FindOnObject(const FieldSpec& spec, InspectResult& result) {
  if (!World::Current()) {
    result.error = spec.text + ": no world is running";
    return std::nullopt;
  }
  GameObject* object = FindInRunningScenes(spec.objectPath);
  if (!object) {
    result.error = spec.text + ": no object at " + QuoteJson(spec.objectPath);
    // Set only for a missing object, not for a missing component, so that FieldDump::Report can
    // group the fields asked of one path.
    result.noObject = true;
    return std::nullopt;
  }
  const TypeDescription* objectType = RecordTable<GameObject>::description;
  // The object's own record is tried before the component types. Its description is null until the
  // type has been registered, hence the first test.
  if (objectType && spec.type == objectType->name) return Target{objectType, object, nullptr};
  const TypeDescription* type = Registry::Global().FindComponent(spec.type);
  if (!type) {
    result.error = spec.text + ": unknown component type " + QuoteJson(spec.type);
    return std::nullopt;
  }
  const Component* component = FindComponentOfType(*object, *type);
  if (!component) {
    result.error = spec.text + ": " + spec.objectPath + " has no " + spec.type + " component";
    return std::nullopt;
  }
  // The instance is the pointer the type's field writers take; the component is passed along as
  // well so that Inspect can fall back to a behaviour's enabled flag.
  return Target{type, type->selfConst(*component), component};
}

// "component", "record", or what a record stands for: a named global, or the object itself.
std::string KindOf(const TypeDescription& type) {
  if (type.isComponent) return "component";
  // Tested before the plain record case, since a global's type is a record too: "Time" is
  // registered as both and is reported as "global".
  if (Registry::Global().FindGlobal(type.name)) return "global";
  if (&type == RecordTable<GameObject>::description) return "object";
  return "record";
}

}  // namespace

std::optional<FieldSpec> FieldSpec::Parse(std::string_view text, std::string& error) {
  auto fail = [&] {
    error = "expected a field like \"/Object/Path:Type.field\" or \"Global.field\", got " + QuoteJson(text);
    return std::nullopt;
  };
  if (text.empty()) return fail();
  FieldSpec spec;
  spec.text = std::string(text);
  std::string_view member = text;
  if (text.front() == '/') {
    // The last ':' splits the path from the member, so an object name may itself hold a colon or a
    // dot. A colon before index 2 leaves no object name: "/:T.f" has it at 1 and fails, "/A:T.f"
    // has it at 2 and passes.
    const std::size_t colon = text.rfind(':');
    if (colon == std::string_view::npos || colon < 2) return fail();
    spec.objectPath = std::string(text.substr(0, colon));
    for (const std::string& segment : Split(std::string_view(spec.objectPath).substr(1), '/'))
      if (segment.empty()) return fail();
    member = text.substr(colon + 1);
  } else if (text.find(':') != std::string_view::npos) {
    return fail();
  }
  std::vector<std::string> parts = Split(member, '.');
  if (parts.size() < 2) return fail();
  for (const std::string& part : parts)
    if (part.empty()) return fail();
  // For "/A:T.list.0.x" the parts are "T", "list", "0" and "x": the type, the field, and a subPath
  // of "0" and "x". With exactly two parts subPath stays empty and Descend returns the value
  // unchanged.
  spec.type = parts[0];
  spec.field = parts[1];
  spec.subPath.assign(parts.begin() + 2, parts.end());
  // The globals are known from start-up, so a misspelt one is refused before a run begins.
  if (spec.global() && !Registry::Global().FindGlobal(spec.type)) {
    error = NoGlobalMessage(spec.type);
    return std::nullopt;
  }
  return spec;
}

InspectResult Inspect(const FieldSpec& spec) {
  InspectResult result;
  const std::optional<Target> target = spec.global() ? FindGlobal(spec, result) : FindOnObject(spec, result);
  if (!target) return result;
  Json value;
  WriteContext ctx;
  // The component is null for a global or for the object itself, and dynamic_cast then gives null,
  // so "enabled" is offered on behaviours only.
  auto* behaviour = dynamic_cast<const Behaviour*>(target->component);
  // Registered fields come first: a type that registers its own "enabled" is read through that
  // one, not through the behaviour's flag.
  if (const FieldInfo* field = target->type->FindField(spec.field)) {
    value = field->write(target->instance, ctx);
  } else if (behaviour && spec.field == "enabled") {
    value = behaviour->enabled();
  } else {
    result.error = spec.text + ": " + spec.type + " has no field " + QuoteJson(spec.field);
    return result;
  }
  // The whole field is written before the path is followed, so reading one element of a long array
  // costs as much as reading all of it. A bad step leaves value empty and fills error.
  result.value = Descend(std::move(value), spec, result.error);
  return result;
}

Json FieldDump::Line() {
  Json line = Json::object();
  line["frame"] = Time::frameCount();
  line["time"] = Time::time();
  for (const FieldSpec& spec : specs_) {
    InspectResult result = Inspect(spec);
    if (result.value) {
      line[spec.text] = std::move(*result.value);
      continue;
    }
    line[spec.text] = nullptr;
    Report(spec, result);
  }
  return line;
}

void FieldDump::Print(std::ostream& out) {
  // An indent of -1 keeps the dump on a single line. The replace handler matters because the
  // default one throws on text that is not UTF-8.
  out << Line().dump(-1, ' ', false, Json::error_handler_t::replace) << '\n';
}

void FieldDump::Report(const FieldSpec& spec, const InspectResult& result) {
  if (!result.noObject) {
    // The message itself is the key, so one field can be logged again when its reason changes:
    // "the array has 3" and later "the array has 2" are two entries.
    if (reported_.insert(result.error).second) Debug::LogError("dump: " + result.error);
    return;
  }
  if (!reported_.insert("no object " + spec.objectPath).second) return;
  std::string asked;
  // Every spec with this path is named at once, including those Line has not reached yet, because
  // later ones return early at the test above.
  for (const FieldSpec& other : specs_)
    if (other.objectPath == spec.objectPath) asked += (asked.empty() ? "" : ", ") + other.text;
  Debug::LogError("dump: no object at " + QuoteJson(spec.objectPath) + " (shown as null: " + asked + ")");
}

std::optional<Json> DescribeType(std::string_view typeName) {
  const TypeDescription* type = Registry::Global().Find(typeName);
  if (!type) return std::nullopt;

  // Defaults come from a freshly made instance (a Transform comes with a fresh object).
  std::unique_ptr<Component> component;
  std::unique_ptr<GameObject> holder;
  std::shared_ptr<void> record;
  // Points into whichever of the three owners above gets filled, so they must live until the loop
  // below has written the defaults. It stays null when no instance can be made, and "default" is
  // then left out.
  const void* instance = nullptr;
  if (type->isComponent && type->create) {
    component = type->create();
    instance = type->selfConst(*component);
  } else if (type->isComponent && type->info == &TypeOf<Transform>()) {
    holder = std::make_unique<GameObject>();
    instance = type->selfConst(*holder->transform());
  } else if (!type->isComponent && type->createRecord) {
    record = type->createRecord();
    instance = record.get();
  }

  Json fields = Json::array();
  WriteContext ctx;
  for (const FieldInfo& f : type->fields) {
    Json field{{"name", f.name}, {"type", f.typeName}};
    // Uses the same writer as Inspect, so a default has the same JSON form as a value read from
    // the running game.
    if (instance) field["default"] = f.write(instance, ctx);
    if (f.hints.min) field["min"] = *f.hints.min;
    if (f.hints.max) field["max"] = *f.hints.max;
    if (!f.hints.unit.empty()) field["unit"] = f.hints.unit;
    if (!f.hints.help.empty()) field["help"] = f.hints.help;
    if (f.hints.separator) field["separator"] = *f.hints.separator;
    if (!f.hints.excludes.empty()) field["excludes"] = f.hints.excludes;
    if (f.readOnly) field["readOnly"] = true;
    fields.push_back(std::move(field));
  }
  Json methods = Json::array();
  for (const MethodInfo& m : type->methods) methods.push_back({{"name", m.name}, {"argument", MethodArgName(m.arg)}});
  Json out{{"type", type->name}, {"kind", KindOf(*type)}, {"fields", std::move(fields)}};
  if (type->isComponent) out["executionOrder"] = type->info->executionOrder;
  if (!methods.empty()) out["methods"] = std::move(methods);
  return out;
}
