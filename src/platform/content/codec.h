#pragma once
// Field codecs: how each C++ field type is read from content JSON, written for the inspector and
// copied by Instantiate. Supported: bool, int, float, double, std::string, enums registered with
// Registry::Enum, Vector2/3/4, Quaternion (Euler degrees), Color ([r,g,b] or [r,g,b,a]), LayerMask
// (list of layer names), registered records, std::vector and std::optional (null) of any of
// these, Ref<T> links and Asset<T> content paths.

#include <cmath>
#include <functional>
#include <limits>
#include <stdexcept>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "platform/content/asset.h"
#include "platform/content/context.h"
#include "platform/content/type_description.h"
#include "platform/core/game_object.h"
#include "platform/core/layers.h"
#include "platform/core/ref.h"
#include "platform/math/types.h"

// --- registered enums and records (filled by Registry) ---
template <class E>
struct EnumTable {
  static inline std::string name;
  static inline std::vector<std::pair<std::string, E>> values;
};
template <class T>
struct RecordTable {
  static inline const TypeDescription* description = nullptr;
};

// The primary template reads registered records; the specialisations below cover everything else.
template <class T, class Enable = void>
struct Codec;

// Registered records: {"field": value, ...}; unknown fields are errors.
void ReadRecord(const TypeDescription& d, void* object, const Json& j, ReadContext& ctx);
Json WriteRecord(const TypeDescription& d, const void* object, WriteContext& ctx);
void CloneRecord(const TypeDescription& d, const void* from, void* to, CloneContext& ctx);

template <class T, class Enable>
struct Codec {
  static_assert(std::is_class_v<T> && !std::is_base_of_v<Object, T>,
                "no codec for this field type (scene objects are linked with Ref<T>)");
  static const TypeDescription& Description() {
    const TypeDescription* d = RecordTable<T>::description;
    if (!d) throw std::logic_error(std::string("record type used in a field is not registered: ") + typeid(T).name());
    return *d;
  }
  static std::string TypeName() { return RecordTable<T>::description ? RecordTable<T>::description->name : "record"; }
  static void Read(const Json& j, T& out, ReadContext& ctx) { ReadRecord(Description(), &out, j, ctx); }
  static Json Write(const T& v, WriteContext& ctx) { return WriteRecord(Description(), &v, ctx); }
  static void Clone(const T& from, T& to, CloneContext& ctx) { CloneRecord(Description(), &from, &to, ctx); }
};


// Numbers. Ints must be whole; every number must be finite.
bool ReadNumber(const Json& j, double& out, ReadContext& ctx, bool whole, double min, double max);

template <>
struct Codec<bool> {
  static std::string TypeName() { return "bool"; }
  static void Read(const Json& j, bool& out, ReadContext& ctx) {
    if (!j.is_boolean()) return ctx.Expected("true or false", j);
    out = j.get<bool>();
  }
  static Json Write(const bool& v, WriteContext&) { return v; }
  static void Clone(const bool& from, bool& to, CloneContext&) { to = from; }
};

template <class T>
struct Codec<T, std::enable_if_t<std::is_arithmetic_v<T> && !std::is_same_v<T, bool>>> {
  static std::string TypeName() {
    if constexpr (std::is_integral_v<T>) return "int";
    else return "float";
  }
  static void Read(const Json& j, T& out, ReadContext& ctx) {
    double value = 0;
    if (ReadNumber(j, value, ctx, std::is_integral_v<T>, static_cast<double>(std::numeric_limits<T>::lowest()),
                   static_cast<double>(std::numeric_limits<T>::max())))
      out = static_cast<T>(value);
  }
  static Json Write(const T& v, WriteContext&) { return v; }
  static void Clone(const T& from, T& to, CloneContext&) { to = from; }
};

template <>
struct Codec<std::string> {
  static std::string TypeName() { return "string"; }
  static void Read(const Json& j, std::string& out, ReadContext& ctx) {
    if (!j.is_string()) return ctx.Expected("a string", j);
    out = j.get<std::string>();
  }
  static Json Write(const std::string& v, WriteContext&) { return v; }
  static void Clone(const std::string& from, std::string& to, CloneContext&) { to = from; }
};

template <class E>
struct Codec<E, std::enable_if_t<std::is_enum_v<E>>> {
  static std::string TypeName() { return EnumTable<E>::name.empty() ? "enum" : EnumTable<E>::name; }
  static void Read(const Json& j, E& out, ReadContext& ctx) {
    if (j.is_string()) {
      for (const auto& [name, value] : EnumTable<E>::values)
        if (name == j.get_ref<const std::string&>()) {
          out = value;
          return;
        }
    }
    std::string names;
    for (const auto& [name, value] : EnumTable<E>::values) names += (names.empty() ? "" : ", ") + name;
    ctx.Expected("one of " + names, j);
  }
  static Json Write(const E& v, WriteContext&) {
    for (const auto& [name, value] : EnumTable<E>::values)
      if (value == v) return name;
    return static_cast<long long>(v);
  }
  static void Clone(const E& from, E& to, CloneContext&) { to = from; }
};

// Fixed-size float arrays (vectors, colours).
bool ReadFloats(const Json& j, float* out, std::size_t minCount, std::size_t maxCount, ReadContext& ctx,
                std::string_view what);

template <int N>
struct Codec<glm::vec<N, float, glm::defaultp>> {
  using V = glm::vec<N, float, glm::defaultp>;
  static std::string TypeName() { return "vector" + std::to_string(N); }
  static void Read(const Json& j, V& out, ReadContext& ctx) {
    float values[N];
    if (ReadFloats(j, values, N, N, ctx, "an array of " + std::to_string(N) + " numbers"))
      for (int i = 0; i < N; ++i) out[i] = values[i];
  }
  static Json Write(const V& v, WriteContext&) {
    Json a = Json::array();
    for (int i = 0; i < N; ++i) a.push_back(v[i]);
    return a;
  }
  static void Clone(const V& from, V& to, CloneContext&) { to = from; }
};

template <>
struct Codec<Quaternion> {
  static std::string TypeName() { return "rotation (Euler degrees)"; }
  static void Read(const Json& j, Quaternion& out, ReadContext& ctx);
  static Json Write(const Quaternion& v, WriteContext&);
  static void Clone(const Quaternion& from, Quaternion& to, CloneContext&) { to = from; }
};

template <>
struct Codec<Color> {
  static std::string TypeName() { return "colour [r, g, b, a]"; }
  static void Read(const Json& j, Color& out, ReadContext& ctx) {
    float v[4] = {0, 0, 0, 1};
    if (ReadFloats(j, v, 3, 4, ctx, "an array of 3 or 4 numbers")) out = {v[0], v[1], v[2], v[3]};
  }
  static Json Write(const Color& c, WriteContext&) { return Json::array({c.r, c.g, c.b, c.a}); }
  static void Clone(const Color& from, Color& to, CloneContext&) { to = from; }
};

template <>
struct Codec<LayerMask> {
  static std::string TypeName() { return "layer mask (list of layer names)"; }
  static void Read(const Json& j, LayerMask& out, ReadContext& ctx);
  static Json Write(const LayerMask& v, WriteContext&);
  static void Clone(const LayerMask& from, LayerMask& to, CloneContext&) { to = from; }
};

template <class T>
struct Codec<std::vector<T>> {
  static std::string TypeName() { return "array of " + Codec<T>::TypeName(); }
  static void Read(const Json& j, std::vector<T>& out, ReadContext& ctx) {
    if (!j.is_array()) return ctx.Expected("an array", j);
    // Sized once, so links deferred into elements keep pointing at them.
    out.clear();
    out.resize(j.size());
    for (std::size_t i = 0; i < j.size(); ++i) {
      auto scope = ctx.Enter(i);
      Codec<T>::Read(j[i], out[i], ctx);
    }
  }
  static Json Write(const std::vector<T>& v, WriteContext& ctx) {
    Json a = Json::array();
    for (const T& e : v) a.push_back(Codec<T>::Write(e, ctx));
    return a;
  }
  static void Clone(const std::vector<T>& from, std::vector<T>& to, CloneContext& ctx) {
    to.clear();
    to.resize(from.size());
    for (std::size_t i = 0; i < from.size(); ++i) Codec<T>::Clone(from[i], to[i], ctx);
  }
};

// A value that may be absent: null in a file and in the inspector.
template <class T>
struct Codec<std::optional<T>> {
  static std::string TypeName() { return Codec<T>::TypeName() + " or null"; }
  static void Read(const Json& j, std::optional<T>& out, ReadContext& ctx) {
    if (j.is_null()) {
      out.reset();
      return;
    }
    if (!out) out.emplace();
    Codec<T>::Read(j, *out, ctx);
  }
  static Json Write(const std::optional<T>& v, WriteContext& ctx) { return v ? Codec<T>::Write(*v, ctx) : Json(); }
  static void Clone(const std::optional<T>& from, std::optional<T>& to, CloneContext& ctx) {
    if (!from) return to.reset();
    if (!to) to.emplace();
    Codec<T>::Clone(*from, *to, ctx);
  }
};

/// The name a designer knows a C++ type by: its registered name, else the demangled C++ name.
std::string ReadableTypeName(const std::type_info& type);

// Links. In a file: null, or {"ref": "/A/B"} (an object, its Transform, or its first component
// of the Ref's type), or {"ref": "/A/B", "component": "Health"}.
/// "/A/B" for an object, "/A/B (Health)" for a component, "none" for null (inspector text).
std::string LinkTargetName(const Object* target);
/// null, {"ref": "/A/B"} or {"ref": "/A/B", "component": "Health"} (the form files use).
Json WriteLink(const Object* target);
/// Finds on `target` the component named `component` (registered type name), or with no name
/// the first component that `accept` takes; returns "" once `accept` took one, else an error
/// message naming `expected` (the C++ type of the link).
std::string LinkComponent(GameObject& target, const std::string& component,
                          const std::function<bool(Component*)>& accept, const std::type_info& expected);
/// Reads {"ref": path, "component": name} and defers it; nullptr (with the error reported) for
/// anything else. The caller sets the link's assign.
PendingLink* ReadLink(const Json& j, ReadContext& ctx);

template <class T>
struct Codec<Ref<T>> {
  static std::string TypeName() {
    if constexpr (std::is_same_v<T, GameObject>) return "link to an object";
    else if constexpr (std::is_same_v<T, Transform>) return "link to a transform";
    else return "link to a component";
  }
  static void Read(const Json& j, Ref<T>& out, ReadContext& ctx) {
    out.Reset();
    if (j.is_null()) return;
    PendingLink* link = ReadLink(j, ctx);
    if (!link) return;
    const std::string component = link->component;
    link->assign = [&out, component](GameObject& target) -> std::string {
      if constexpr (std::is_same_v<T, GameObject>) {
        if (!component.empty()) return "a link to an object takes no \"component\" (got \"" + component + "\")";
        out = &target;
        return {};
      } else if constexpr (std::is_same_v<T, Transform>) {
        if (!component.empty() && component != "Transform")
          return "a link to a transform takes no \"component\" (got \"" + component + "\")";
        out = target.transform();
        return {};
      } else {
        return LinkComponent(
            target, component,
            [&out](Component* c) {
              if (T* t = dynamic_cast<T*>(c)) {
                out = t;
                return true;
              }
              return false;
            },
            typeid(T));
      }
    };
  }
  static Json Write(const Ref<T>& v, WriteContext&) {
    if constexpr (std::is_base_of_v<Object, T>) return WriteLink(v.get());
    else return WriteLink(dynamic_cast<const Object*>(v.get()));
  }
  static void Clone(const Ref<T>& from, Ref<T>& to, CloneContext& ctx) {
    const Object* original = nullptr;
    if constexpr (std::is_base_of_v<Object, T>) original = from.get();
    else original = dynamic_cast<const Object*>(from.get());
    if (Object* mapped = ctx.Map(original)) {
      if constexpr (std::is_base_of_v<Object, T>) to = static_cast<T*>(mapped);
      else to = dynamic_cast<T*>(mapped);
    } else {
      to = from;
    }
  }
};

/// Reports the errors of loading an asset named in a field: a problem with the path itself at
/// the field ("cannot load sound clip "x": ..."), problems inside the asset's file as they are.
void ReportAssetErrors(const LoadErrors& errors, const std::string& contentPath, const std::string& kind,
                       ReadContext& ctx);

// Assets: a content path string ("audio/fire.wav"), null for none; loaded once and shared.
template <class T>
struct Codec<std::shared_ptr<T>> {
  static std::string TypeName() { return "content path of " + AssetLoaders<std::remove_const_t<T>>::kind(); }
  static void Read(const Json& j, std::shared_ptr<T>& out, ReadContext& ctx) {
    out.reset();
    if (j.is_null()) return;
    if (!j.is_string()) return ctx.Expected("a content path", j);
    LoadErrors errors;
    const std::string path = j.get<std::string>();
    auto loaded = Assets::Load<std::remove_const_t<T>>(path, errors);
    if (!loaded) return ReportAssetErrors(errors, path, AssetLoaders<std::remove_const_t<T>>::kind(), ctx);
    out = std::move(loaded);
  }
  static Json Write(const std::shared_ptr<T>& v, WriteContext&) {
    if (!v) return nullptr;
    const std::string path = Assets::PathOf(v.get());
    return path.empty() ? Json("(made at run time)") : Json(path);
  }
  static void Clone(const std::shared_ptr<T>& from, std::shared_ptr<T>& to, CloneContext&) { to = from; }
};
