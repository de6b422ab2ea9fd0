/*
 * Turns JSON descriptions of objects into detached GameObject trees. ReadList walks an array and
 * ReadObject sends each entry to ReadInstance or ReadPlainObject; the latter fills in the object
 * and its components, then calls ReadList again for the children. Errors go to the shared
 * ReadContext, whose nested Enter scopes form the JSON pointer of the value being read. Reading
 * usually goes on after an error, so one load can report many, and a returned object does not mean
 * that its JSON was free of errors.
 */
#include "platform/content/object_reader.h"

#include <algorithm>
#include <optional>

#include "platform/content/registry.h"
#include "platform/core/game_object.h"
#include "platform/core/layers.h"

namespace {

// A key that ReadPlainObject learns to read must be added here too, or it is reported as unknown.
// "prefab" is absent because ReadObject sends such entries elsewhere.
constexpr const char* kObjectKeys[] = {"name", "tag", "layer", "active", "position", "rotation", "scale",
                                       "components", "children"};

// The array is taken by reference so that its length is known to std::end. The comparison is by
// text, as key is a std::string.
template <std::size_t N>
bool IsOneOf(const std::string& key, const char* const (&keys)[N]) {
  return std::find_if(std::begin(keys), std::end(keys), [&](const char* k) { return key == k; }) != std::end(keys);
}

}  // namespace

ObjectReader::ObjectReader(ReadContext& ctx, BuildProgress progress, std::size_t total)
    : ctx_(ctx), progress_(std::move(progress)), total_(total) {}

// `taken` is a copy that maps names already in use to where they were used; names found here are
// added to it and do not reach the caller's own map.
void ObjectReader::ReadList(const Json& list, const std::function<void(std::unique_ptr<GameObject>)>& add,
                            SiblingNames taken) {
  if (!list.is_array()) return ctx_.Expected("an array of objects", list);
  for (std::size_t i = 0; i < list.size(); ++i) {
    auto scope = ctx_.Enter(i);
    std::unique_ptr<GameObject> object = ReadObject(list[i]);
    if (!object) continue;
    // try_emplace keeps the first holder, so a third object of the same name is also reported
    // against the first one.
    auto [it, first] = taken.try_emplace(object->name(), "at " + ctx_.pointer());
    if (!first) {
      // The error points at the name when the entry has one of its own, otherwise at the entry
      // itself.
      std::optional<ReadContext::Scope> nameScope;
      if (list[i].contains("name")) nameScope.emplace(ctx_, std::string("name"));
      ctx_.Error("duplicate name " + QuoteJson(object->name()) + " among siblings (also " + it->second +
                 "); object paths must be unique");
    }
    // A duplicate is still added; only the recorded error marks it.
    add(std::move(object));
  }
}

std::unique_ptr<GameObject> ObjectReader::ReadObject(const Json& j) {
  if (!j.is_object()) {
    ctx_.Expected("an object {\"name\": ...}", j);
    return nullptr;
  }
  if (j.contains("prefab")) return ReadInstance(j);
  return ReadPlainObject(j, false);
}

// Needs "name" to be present, since operator[] on a const Json must not be given a missing key. A
// rejected name leaves the object's current one in place.
void ObjectReader::ReadName(GameObject& object, const Json& j) {
  auto scope = ctx_.Enter("name");
  const Json& name = j["name"];
  if (!name.is_string() || name.get_ref<const std::string&>().empty()) return ctx_.Expected("a non-empty name", name);
  if (name.get_ref<const std::string&>().find('/') != std::string::npos)
    return ctx_.Error("a name may not contain '/' (it separates the parts of object paths)");
  object.SetName(name.get<std::string>());
}

// Each key is optional, and an absent one leaves the object's value alone. Reads start from the
// current value, so whatever the codec does not write stays as it was.
void ObjectReader::ReadPose(GameObject& object, const Json& j) {
  Transform& t = *object.transform();
  if (j.contains("position")) {
    auto scope = ctx_.Enter("position");
    Vector3 p = t.localPosition();
    Codec<Vector3>::Read(j["position"], p, ctx_);
    t.SetLocalPosition(p);
  }
  if (j.contains("rotation")) {
    auto scope = ctx_.Enter("rotation");
    Quaternion r = t.localRotation();
    Codec<Quaternion>::Read(j["rotation"], r, ctx_);
    t.SetLocalRotation(r);
  }
  if (j.contains("scale")) {
    auto scope = ctx_.Enter("scale");
    Vector3 s = t.localScale();
    Codec<Vector3>::Read(j["scale"], s, ctx_);
    t.SetLocalScale(s);
  }
  if (j.contains("active")) {
    auto scope = ctx_.Enter("active");
    if (j["active"].is_boolean()) object.SetActive(j["active"].get<bool>());
    else ctx_.Expected("true or false", j["active"]);
  }
}

void ObjectReader::ReadTagAndLayer(GameObject& object, const Json& j) {
  if (j.contains("tag")) {
    auto scope = ctx_.Enter("tag");
    const Json& tag = j["tag"];
    if (tag.is_string() && !tag.get_ref<const std::string&>().empty()) object.SetTag(tag.get<std::string>());
    else ctx_.Expected("a tag name", tag);
  }
  if (j.contains("layer")) {
    auto scope = ctx_.Enter("layer");
    const Json& layer = j["layer"];
    if (!layer.is_string()) {
      ctx_.Expected("a layer name", layer);
    } else if (auto number = Layers::Find(layer.get_ref<const std::string&>())) {
      object.SetLayer(*number);
    } else {
      ctx_.Error("unknown layer " + layer.dump());
    }
  }
}

std::unique_ptr<GameObject> ObjectReader::ReadPlainObject(const Json& j, bool prefabRoot) {
  auto object = std::make_unique<GameObject>();
  // Set before components and children are read, so it is in place when their links are recorded.
  if (prefabRoot) ctx_.linkBase = object.get();
  for (const auto& [key, value] : j.items()) {
    if (IsOneOf(key, kObjectKeys)) continue;
    auto scope = ctx_.Enter(key);
    ctx_.Error("unknown key " + QuoteJson(key) +
               " (an object has name, tag, layer, active, position, rotation, scale, components and children)");
  }
  if (j.contains("name")) ReadName(*object, j);
  else ctx_.Error("missing \"name\"");

  ReadTagAndLayer(*object, j);
  ReadPose(*object, j);

  if (j.contains("components")) {
    auto scope = ctx_.Enter("components");
    const Json& components = j["components"];
    if (!components.is_array()) {
      ctx_.Expected("an array of components", components);
    } else {
      for (std::size_t i = 0; i < components.size(); ++i) {
        auto element = ctx_.Enter(i);
        ReadComponent(*object, components[i]);
      }
    }
  }
  // Counted before the children are read, so progress moves on at a parent before its subtree is
  // done.
  CountBuilt();

  if (j.contains("children")) {
    auto scope = ctx_.Enter("children");
    // A raw pointer is enough: `object` keeps ownership, and the lambda is used only during this
    // call.
    GameObject* parent = object.get();
    ReadList(j["children"], [parent](std::unique_ptr<GameObject> child) { parent->AddChild(std::move(child)); });
  }
  return object;
}

void ObjectReader::ReadComponent(GameObject& object, const Json& j) {
  if (!j.is_object()) return ctx_.Expected("a component {\"type\": ...}", j);
  if (!j.contains("type")) return ctx_.Error("missing \"type\"");
  const Json& typeName = j["type"];
  const TypeDescription* type = nullptr;
  {
    auto scope = ctx_.Enter("type");
    if (!typeName.is_string()) return ctx_.Expected("a component type name", typeName);
    if (typeName == "Transform")
      return ctx_.Error("Transform is not a component in files: set position, rotation and scale on the object");
    type = Registry::Global().FindComponent(typeName.get_ref<const std::string&>());
    if (!type) return ctx_.Error("unknown component type " + typeName.dump());
    if (!type->create) return ctx_.Error(type->name + " cannot be made from a file");
  }
  // Attached before its fields are read, so a component with a bad field stays on the object and
  // its other fields are still read.
  Component& component = *object.AttachComponent(type->create(), *type->info);
  for (const auto& [key, value] : j.items()) {
    if (key == "type") continue;
    auto scope = ctx_.Enter(key);
    // A registered field called "enabled" takes precedence over the Behaviour flag of that name.
    if (key == "enabled" && !type->FindField(key)) {
      ReadEnabled(component, *type, value);
      continue;
    }
    const FieldInfo* field = type->FindField(key);
    if (!field) {
      ctx_.Error("unknown field " + QuoteJson(key) + " of " + type->name);
      continue;
    }
    // Checked against the keys present in the JSON, so the order in which the two fields are
    // written does not matter.
    for (const std::string& other : field->hints.excludes)
      if (j.contains(other))
        ctx_.Error("give either " + QuoteJson(key) + " or " + QuoteJson(other) + " of " + type->name + ", not both");
    ReadComponentField(component, *type, *field, value);
  }
}

void ObjectReader::ReadEnabled(Component& component, const TypeDescription& type, const Json& value) {
  auto* behaviour = dynamic_cast<Behaviour*>(&component);
  if (!behaviour) return ctx_.Error(type.name + " has no \"enabled\" flag");
  if (!value.is_boolean()) return ctx_.Expected("true or false", value);
  behaviour->SetEnabled(value.get<bool>());
}

void ObjectReader::ReadComponentField(Component& component, const TypeDescription& type, const FieldInfo& field,
                                      const Json& value) {
  // Keyed by component and field together, so reading the same field of the same component again
  // finds the links of its earlier value. The first read starts with an empty list.
  std::vector<std::size_t>& links = fieldLinks_[{&component, &field}];
  // The earlier value is gone (an override replaced it), and so are the links read into it.
  for (std::size_t index : links) ctx_.links[index].superseded = true;
  // Old links are marked rather than erased from ctx_.links, because erasing would shift the
  // indexes remembered for other fields.
  links.clear();
  // Links added during ReadField belong to this field: with 5 links before and 7 after, it gets
  // indexes 5 and 6.
  const std::size_t before = ctx_.links.size();
  ReadField(field, type.self(component), value, ctx_);
  for (std::size_t i = before; i < ctx_.links.size(); ++i) links.push_back(i);
}

// Without a callback or a total it only counts. The fraction is capped in case more objects are
// built than announced: 3 of 4 reports 0.75, 5 of 4 reports 1.
void ObjectReader::CountBuilt() {
  ++built_;
  if (progress_ && total_ > 0)
    progress_(std::min(1.0f, static_cast<float>(built_) / static_cast<float>(total_)));
}
