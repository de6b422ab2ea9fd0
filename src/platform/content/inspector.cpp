#include "platform/content/inspector.h"

#include <charconv>
#include <set>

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
    parts.emplace_back(text.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
    if (at == std::string_view::npos) return parts;
    start = at + 1;
  }
}

GameObject* FindInRunningScenes(const std::string& path) {
  World* world = World::Current();
  if (!world) return nullptr;
  if (GameObject* found = world->activeScene().FindPath(path)) return found;
  return world->persistentScene().FindPath(path);
}

// Steps into arrays by index and into objects by key.
std::optional<Json> Descend(Json value, const FieldSpec& spec, std::string& error) {
  for (const std::string& step : spec.subPath) {
    if (value.is_array()) {
      std::size_t index = 0;
      const auto [end, ec] = std::from_chars(step.data(), step.data() + step.size(), index);
      if (ec != std::errc() || end != step.data() + step.size() || index >= value.size()) {
        error = spec.text + ": no element " + QuoteJson(step) + " (the array has " + std::to_string(value.size()) + ")";
        return std::nullopt;
      }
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

}  // namespace

std::optional<FieldSpec> FieldSpec::Parse(std::string_view text, std::string& error) {
  const std::size_t colon = text.rfind(':');
  auto fail = [&] {
    error = "expected a field like \"/Object/Path:Type.field\", got " + QuoteJson(text);
    return std::nullopt;
  };
  if (text.empty() || text.front() != '/' || colon == std::string_view::npos || colon < 2) return fail();
  FieldSpec spec;
  spec.text = std::string(text);
  spec.objectPath = std::string(text.substr(0, colon));
  std::vector<std::string> parts = Split(text.substr(colon + 1), '.');
  if (parts.size() < 2) return fail();
  for (const std::string& part : parts)
    if (part.empty()) return fail();
  for (const std::string& segment : Split(std::string_view(spec.objectPath).substr(1), '/'))
    if (segment.empty()) return fail();
  spec.type = parts[0];
  spec.field = parts[1];
  spec.subPath.assign(parts.begin() + 2, parts.end());
  return spec;
}

InspectResult Inspect(const FieldSpec& spec) {
  InspectResult result;
  if (!World::Current()) {
    result.error = spec.text + ": no world is running";
    return result;
  }
  GameObject* object = FindInRunningScenes(spec.objectPath);
  if (!object) {
    result.error = spec.text + ": no object at " + QuoteJson(spec.objectPath);
    return result;
  }
  const TypeDescription* type = Registry::Global().FindComponent(spec.type);
  if (!type) {
    result.error = spec.text + ": unknown component type " + QuoteJson(spec.type);
    return result;
  }
  Component* component = FindComponentOfType(*object, *type);
  if (!component) {
    result.error = spec.text + ": " + spec.objectPath + " has no " + spec.type + " component";
    return result;
  }
  Json value;
  WriteContext ctx;
  if (const FieldInfo* field = type->FindField(spec.field)) {
    value = field->write(type->selfConst(*component), ctx);
  } else if (auto* behaviour = dynamic_cast<Behaviour*>(component); behaviour && spec.field == "enabled") {
    value = behaviour->enabled();
  } else {
    result.error = spec.text + ": " + spec.type + " has no field " + QuoteJson(spec.field);
    return result;
  }
  result.value = Descend(std::move(value), spec, result.error);
  return result;
}

Json DumpLine(const std::vector<FieldSpec>& specs) {
  static std::set<std::string> reported;  // each unreadable field is logged once per run
  Json line = Json::object();
  line["frame"] = Time::frameCount();
  line["time"] = Time::time();
  for (const FieldSpec& spec : specs) {
    InspectResult result = Inspect(spec);
    if (result.value) {
      line[spec.text] = std::move(*result.value);
      continue;
    }
    line[spec.text] = nullptr;
    if (reported.insert(result.error).second) Debug::LogError("dump: " + result.error);
  }
  return line;
}

std::optional<Json> DescribeType(std::string_view typeName) {
  const TypeDescription* type = Registry::Global().Find(typeName);
  if (!type) return std::nullopt;

  // Defaults come from a freshly made instance (a Transform comes with a fresh object).
  std::unique_ptr<Component> component;
  std::unique_ptr<GameObject> holder;
  std::shared_ptr<void> record;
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
    if (instance) field["default"] = f.write(instance, ctx);
    if (f.hints.min) field["min"] = *f.hints.min;
    if (f.hints.max) field["max"] = *f.hints.max;
    if (!f.hints.unit.empty()) field["unit"] = f.hints.unit;
    if (!f.hints.help.empty()) field["help"] = f.hints.help;
    fields.push_back(std::move(field));
  }
  Json methods = Json::array();
  for (const MethodInfo& m : type->methods) methods.push_back({{"name", m.name}, {"argument", MethodArgName(m.arg)}});
  Json out{{"type", type->name}, {"kind", type->isComponent ? "component" : "record"}, {"fields", std::move(fields)}};
  if (type->isComponent) out["executionOrder"] = type->info->executionOrder;
  if (!methods.empty()) out["methods"] = std::move(methods);
  return out;
}
