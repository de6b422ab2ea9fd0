/*
 * Converts field values between content JSON and C++ objects, and handles links, using the
 * registered type descriptions. A record passes through ReadRecord, which looks up the field for
 * each key, and then ReadField, which applies the read-only flag and the range hints before the
 * field's own read function runs. Errors go to the ReadContext under the key or index entered at
 * that point, and the loops carry on, so one load can report several. ReadLink checks only the
 * form of a link and defers it; LinkComponent chooses the component once the target object is
 * known.
 */
#include "platform/content/codec.h"

#include <cxxabi.h>

#include <cstdlib>

#include "platform/content/registry.h"
#include "platform/math/conventions.h"

namespace {

// Whole values print without a decimal point, so 3.0 gives "3" where the JSON dump would give
// "3.0". The 1e15 limit also keeps the cast to long long in range.
std::string FormatNumber(double value) {
  if (std::isfinite(value) && std::floor(value) == value && std::fabs(value) < 1e15)
    return std::to_string(static_cast<long long>(value));
  return Json(value).dump();
}

// "from A to B", "of at least A", "of at most B".
std::string RangeText(std::optional<double> min, std::optional<double> max) {
  if (min && max) return "from " + FormatNumber(*min) + " to " + FormatNumber(*max);
  if (min) return "of at least " + FormatNumber(*min);
  // Needs max to be set: callers ask for the text only after a bound was broken, so at least one
  // bound exists.
  return "of at most " + FormatNumber(*max);
}

// Both bounds are inclusive and an absent one sets no limit: with min 0 and max 1, the value 1
// passes and 1.5 does not.
bool InRange(double value, const FieldHints& hints) {
  return !(hints.min && value < *hints.min) && !(hints.max && value > *hints.max);
}

}  // namespace

std::string ReadableTypeName(const std::type_info& type) {
  // The registered name wins; demangling is only for types that no description claims.
  for (const TypeDescription* d : Registry::Global().All())
    if (d->info && d->info->cppType && *d->info->cppType == type) return d->name;
  int status = 0;
  char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
  std::string name = (status == 0 && demangled) ? demangled : type.name();
  // The demangled buffer comes from malloc and has been copied into name by now. On failure the
  // pointer is null, which free accepts.
  std::free(demangled);
  return name;
}

// Writes out only after every check has passed, so a rejected number leaves the caller's value as
// it was. Both min and max are allowed values.
bool ReadNumber(const Json& j, double& out, ReadContext& ctx, bool whole, double min, double max) {
  if (!j.is_number()) {
    ctx.Expected(whole ? "a whole number" : "a number", j);
    return false;
  }
  const double value = j.get<double>();
  if (!std::isfinite(value)) {
    ctx.Error("expected a finite number, got one too large to hold");
    return false;
  }
  // Tests the value, not its spelling: 2.0 is accepted as whole and 2.5 is refused.
  if (whole && std::floor(value) != value) {
    ctx.Error("expected a whole number, got " + FormatNumber(value));
    return false;
  }
  // Callers narrow the result with a static_cast, which is undefined for values the target type
  // can't hold. For a 32-bit int field, 3000000000 is stopped here.
  if (value < min || value > max) {
    ctx.Error("expected a number " + RangeText(min, max) + ", got " + FormatNumber(value));
    return false;
  }
  out = value;
  return true;
}

// Stores elements as it goes, so after a false return out may be partly filled; callers read into
// a local array and copy it only on true. Slots past the end of a shorter array are untouched,
// which is how a three-number colour keeps its preset alpha of 1.
bool ReadFloats(const Json& j, float* out, std::size_t minCount, std::size_t maxCount, ReadContext& ctx,
                std::string_view what) {
  if (!j.is_array() || j.size() < minCount || j.size() > maxCount) {
    ctx.Expected(what, j);
    return false;
  }
  bool ok = true;
  for (std::size_t i = 0; i < j.size(); ++i) {
    auto scope = ctx.Enter(i);
    double value = 0;
    if (ReadNumber(j[i], value, ctx, false, std::numeric_limits<float>::lowest(), std::numeric_limits<float>::max()))
      out[i] = static_cast<float>(value);
    else
      ok = false;
  }
  return ok;
}

void Codec<Quaternion>::Read(const Json& j, Quaternion& out, ReadContext& ctx) {
  float degrees[3];
  if (ReadFloats(j, degrees, 3, 3, ctx, "Euler angles [x, y, z] in degrees"))
    out = Math::Euler(degrees[0], degrees[1], degrees[2]);
}

Json Codec<Quaternion>::Write(const Quaternion& v, WriteContext&) {
  const Vector3 e = Math::EulerAngles(v);
  Json a = Json::array();
  for (int i = 0; i < 3; ++i) {
    // Four decimals hide float noise (89.99999 reads back as 90); a full turn is 0.
    double d = std::round(static_cast<double>(e[i]) * 1e4) / 1e4;
    // Rounding can reach a full turn: 359.99997 becomes 360 and is written as 0.
    if (d >= 360.0) d -= 360.0;
    if (d == 0.0) d = 0.0;  // no "-0"
    a.push_back(d);
  }
  return a;
}

// Collects the bits in a local mask and assigns it only if every entry was valid, so one bad name
// leaves the field's old mask in place.
void Codec<LayerMask>::Read(const Json& j, LayerMask& out, ReadContext& ctx) {
  if (!j.is_array()) return ctx.Expected("a list of layer names", j);
  LayerMask mask;
  bool ok = true;
  for (std::size_t i = 0; i < j.size(); ++i) {
    auto scope = ctx.Enter(i);
    std::optional<int> layer;
    if (j[i].is_string()) {
      layer = Layers::Find(j[i].get_ref<const std::string&>());
      if (!layer) {
        ctx.Error("unknown layer " + j[i].dump());
        ok = false;
        // layer holds no value here and must not reach the shift below; the remaining entries are
        // still checked.
        continue;
      }
    } else if (j[i].is_number_integer() && j[i].get<long long>() >= 0 && j[i].get<long long>() < Layers::Count) {
      layer = static_cast<int>(j[i].get<long long>());
    } else {
      ctx.Expected("a layer name", j[i]);
      ok = false;
      continue;
    }
    // Layer 3 contributes 1u << 3, which is 8. Naming a layer twice sets the same bit again and
    // changes nothing.
    mask.value |= 1u << *layer;
  }
  if (ok) out = mask;
}

Json Codec<LayerMask>::Write(const LayerMask& v, WriteContext&) {
  Json a = Json::array();
  for (int layer = 0; layer < Layers::Count; ++layer) {
    if (!v.Contains(layer)) continue;
    const std::string& name = Layers::LayerToName(layer);
    // A layer without a name is written as its index, a form that Read accepts too.
    if (name.empty()) a.push_back(layer);
    else a.push_back(name);
  }
  return a;
}

// Range hints are checked before the field is touched, so an out-of-range value changes nothing.
// Values that are not numbers pass the range check and are left for the field's read function to
// judge.
void ReadField(const FieldInfo& field, void* object, const Json& value, ReadContext& ctx) {
  if (field.readOnly) return ctx.Error(QuoteJson(field.name) + " is read-only: the game computes it while it runs");
  const FieldHints& hints = field.hints;
  if (hints.min || hints.max) {
    // A number, or each number of an array (a vector field), must lie in the hinted range.
    auto outside = [&](const Json& v) { return v.is_number() && !InRange(v.get<double>(), hints); };
    bool bad = false;
    if (outside(value)) {
      ctx.Error("expected a number " + RangeText(hints.min, hints.max) + ", got " + FormatNumber(value.get<double>()));
      bad = true;
    } else if (value.is_array()) {
      // Reports each offending element at its own index: with a range of 0 to 1, [0.5, 2, -1]
      // gives errors at 1 and 2, and the whole array is dropped.
      for (std::size_t i = 0; i < value.size(); ++i) {
        if (!outside(value[i])) continue;
        auto scope = ctx.Enter(i);
        ctx.Error("expected a number " + RangeText(hints.min, hints.max) + ", got " +
                  FormatNumber(value[i].get<double>()));
        bad = true;
      }
    }
    if (bad) return;
  }
  field.read(object, value, ctx);
}

// Fields that the JSON doesn't mention keep their current values. A bad key doesn't undo the
// others, so an object with errors may still be partly applied.
void ReadRecord(const TypeDescription& d, void* object, const Json& j, ReadContext& ctx) {
  if (!j.is_object()) return ctx.Expected("an object (" + d.name + ")", j);
  for (const auto& [key, value] : j.items()) {
    auto scope = ctx.Enter(key);
    const FieldInfo* field = d.FindField(key);
    if (!field) {
      ctx.Error("unknown field " + QuoteJson(key) + " of " + d.name);
      continue;
    }
    ReadField(*field, object, value, ctx);
  }
}

Json WriteRecord(const TypeDescription& d, const void* object, WriteContext& ctx) {
  Json out = Json::object();
  // Read-only fields are included, although ReadField refuses them when reading.
  for (const FieldInfo& f : d.fields) out[f.name] = f.write(object, ctx);
  return out;
}

// Both pointers must refer to objects of the type d describes. Read-only fields keep the
// destination's own values.
void CloneRecord(const TypeDescription& d, const void* from, void* to, CloneContext& ctx) {
  for (const FieldInfo& f : d.fields)
    if (!f.readOnly) f.clone(from, to, ctx);
}

std::string LinkTargetName(const Object* target) {
  if (!target) return "none";
  if (auto* object = dynamic_cast<const GameObject*>(target)) return object->path();
  if (auto* component = dynamic_cast<const Component*>(target))
    return component->gameObject()->path() + " (" + component->type().name + ")";
  return "(not a scene object)";
}

Json WriteLink(const Object* target) {
  if (!target) return nullptr;
  if (auto* object = dynamic_cast<const GameObject*>(target)) return Json{{"ref", object->path()}};
  // A transform is implied by the link's own type, so it is written like its object.
  if (auto* transform = dynamic_cast<const Transform*>(target)) return Json{{"ref", transform->gameObject()->path()}};
  // Must come after the Transform test, since a Transform is a Component as well and would
  // otherwise gain a "component" key.
  if (auto* component = dynamic_cast<const Component*>(target))
    return Json{{"ref", component->gameObject()->path()}, {"component", component->type().name}};
  return nullptr;
}

std::string LinkComponent(GameObject& target, const std::string& component,
                          const std::function<bool(Component*)>& accept, const std::type_info& expected) {
  if (component.empty()) {
    // accept stores the link when it returns true, so the search must stop at the first match in
    // component order.
    for (std::size_t i = 0; i < target.componentCount(); ++i)
      if (accept(target.componentAt(i))) return {};
    return target.path() + " has no component that is a " + ReadableTypeName(expected);
  }
  Component* found = nullptr;
  // The transform comes straight from the object, without a registry lookup.
  if (component == "Transform") {
    found = target.transform();
  } else {
    const TypeDescription* d = Registry::Global().FindComponent(component);
    if (!d) return "unknown component type " + QuoteJson(component);
    found = FindComponentOfType(target, *d);
    if (!found) return target.path() + " has no " + component + " component";
  }
  // The named component exists, but its C++ type may still not suit the link, and accept decides
  // that.
  if (accept(found)) return {};
  return "the " + component + " component of " + target.path() + " is not a " + ReadableTypeName(expected);
}

// Null counts as an error here, so a caller that allows it must handle it first, as the Ref codec
// does.
PendingLink* ReadLink(const Json& j, ReadContext& ctx) {
  static constexpr std::string_view kForm = "a link {\"ref\": \"/A/B\"} or null";
  if (!j.is_object() || !j.contains("ref")) {
    ctx.Expected(kForm, j);
    return nullptr;
  }
  bool ok = true;
  for (const auto& [key, value] : j.items()) {
    auto scope = ctx.Enter(key);
    if (key != "ref" && key != "component") {
      ctx.Error("unknown key " + QuoteJson(key) + " in a link (a link has \"ref\" and an optional \"component\")");
      ok = false;
    } else if (!value.is_string()) {
      ctx.Expected(key == "ref" ? "an object path such as \"/A/B\"" : "a component type name", value);
      ok = false;
    }
  }
  if (!ok) return nullptr;
  // Both values are known to be strings by now. A missing "component" becomes an empty name, which
  // LinkComponent takes as the first component that fits.
  return ctx.DeferLink(j["ref"].get<std::string>(), j.value("component", std::string()), {});
}

void ReportAssetErrors(const LoadErrors& errors, const std::string& contentPath, const std::string& kind,
                       ReadContext& ctx) {
  for (const LoadError& e : errors.all()) {
    // An error carrying the content path and an empty pointer, as Content::Resolve adds it,
    // concerns the path itself and is reported at the field. Others keep their own file and
    // position.
    if (e.file == contentPath && e.pointer.empty()) ctx.Error("cannot load " + kind + " " + QuoteJson(contentPath) + ": " + e.message);
    else ctx.errors().Add(e);
  }
}
