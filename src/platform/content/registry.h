#pragma once
// The type registry: every component type and plain record registers its name, factory, fields
// and named methods once. The scene loader, Instantiate, the inspector (--dump, --describe) and
// button bindings all read this one table.
//
//   struct Level_Data { int Objective = 1; float time = 3; Ref<Transform> SpawnPoint; ...
//     static void Describe(Fields<Level_Data>& f) {
//       f.Field("Objective", &Level_Data::Objective).Range(0, 1000);
//       f.Field("time", &Level_Data::time).Unit("s");
//       f.Field("SpawnPoint", &Level_Data::SpawnPoint);
//     } };
//   class LevelManager : public Script { ...
//     static void Describe(Fields<LevelManager>& f) {
//       f.Field("Levels", &LevelManager::Levels);
//       f.Method("RetryLevel", &LevelManager::RetryLevel);
//     } };
//   registry.Record<Level_Data>("Level_Data");
//   registry.Component<LevelManager>("LevelManager").ExecutionOrder(-100);
//
// A field the game computes is described with ReadOnly (the inspector shows it, files cannot set
// it); a record with one live instance per process is made a named global with GlobalInstance, so
// the inspector reads "GameManager.CurrentLevel" without an object path.

#include <concepts>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/content/codec.h"
#include "platform/content/type_description.h"
#include "platform/core/component.h"
#include "platform/core/type_info.h"

class GameObject;

template <class T>
class Fields;

/// Sets hints on the field just added.
class FieldBuilder {
 public:
  explicit FieldBuilder(FieldInfo& field) : field_(field) {}
  FieldBuilder& Range(double min, double max) {
    field_.hints.min = min;
    field_.hints.max = max;
    return *this;
  }
  FieldBuilder& Min(double min) {
    field_.hints.min = min;
    return *this;
  }
  FieldBuilder& Unit(std::string unit) {
    field_.hints.unit = std::move(unit);
    return *this;
  }
  FieldBuilder& Help(std::string help) {
    field_.hints.help = std::move(help);
    return *this;
  }
  /// A heading above the field; `title` may be empty.
  FieldBuilder& Separator(std::string title) {
    field_.hints.separator = std::move(title);
    return *this;
  }
  /// Applies a hint kept as a value of its own (attribute.ApplyTo(*this)), for hints a game defines.
  template <class Attribute>
  FieldBuilder& With(const Attribute& attribute) {
    attribute.ApplyTo(*this);
    return *this;
  }
  /// Fields a component in a file may not give together with this one.
  FieldBuilder& Excludes(std::vector<std::string> others) {
    field_.hints.excludes = std::move(others);
    return *this;
  }

 private:
  FieldInfo& field_;
};

/// Reads one field from a file value: checks a number against the field's range hint, then
/// reads it (errors at the current pointer).
void ReadField(const FieldInfo& field, void* object, const Json& value, ReadContext& ctx);

template <class T>
class Fields {
 public:
  explicit Fields(TypeDescription& d) : d_(d) {}

  /// A field of T (or of a base of T) stored in a file under `name`.
  template <class V, class B>
    requires std::is_base_of_v<B, T>
  FieldBuilder Field(std::string name, V B::*member) {
    FieldInfo f;
    f.name = std::move(name);
    f.typeName = Codec<V>::TypeName();
    f.read = [member](void* object, const Json& value, ReadContext& ctx) {
      Codec<V>::Read(value, static_cast<T*>(object)->*member, ctx);
    };
    f.write = [member](const void* object, WriteContext& ctx) {
      return Codec<V>::Write(static_cast<const T*>(object)->*member, ctx);
    };
    f.clone = [member](const void* from, void* to, CloneContext& ctx) {
      Codec<V>::Clone(static_cast<const T*>(from)->*member, static_cast<T*>(to)->*member, ctx);
    };
    d_.fields.push_back(std::move(f));
    return FieldBuilder(d_.fields.back());
  }

  /// A field kept behind accessors (Transform's pose): get(const T&) -> V, set(T&, const V&).
  /// Plain values only: a link cannot be deferred into a temporary, so links are refused.
  template <class V, class Get, class Set>
  FieldBuilder Property(std::string name, Get get, Set set) {
    FieldInfo f;
    f.name = std::move(name);
    f.typeName = Codec<V>::TypeName();
    f.read = [get, set](void* object, const Json& value, ReadContext& ctx) {
      T& self = *static_cast<T*>(object);
      V v = get(static_cast<const T&>(self));
      const std::size_t links = ctx.links.size();
      Codec<V>::Read(value, v, ctx);
      if (ctx.links.size() != links) {
        ctx.links.resize(links);
        return ctx.Error("this field cannot hold links");
      }
      set(self, v);
    };
    f.write = [get](const void* object, WriteContext& ctx) {
      return Codec<V>::Write(get(*static_cast<const T*>(object)), ctx);
    };
    f.clone = [get, set](const void* from, void* to, CloneContext& ctx) {
      V copy = get(*static_cast<const T*>(to));
      Codec<V>::Clone(get(*static_cast<const T*>(from)), copy, ctx);
      set(*static_cast<T*>(to), copy);
    };
    d_.fields.push_back(std::move(f));
    return FieldBuilder(d_.fields.back());
  }

  /// A value the game computes while it runs, for the inspector only: get(const T&) -> V, or a
  /// member pointer. Files cannot set it (a load error says "read-only") and Instantiate does not
  /// copy it.
  template <class Get>
  FieldBuilder ReadOnly(std::string name, Get get) {
    using V = std::remove_cvref_t<std::invoke_result_t<Get, const T&>>;
    FieldInfo f;
    f.name = std::move(name);
    f.typeName = Codec<V>::TypeName();
    f.readOnly = true;
    f.write = [get](const void* object, WriteContext& ctx) {
      return Codec<V>::Write(std::invoke(get, *static_cast<const T*>(object)), ctx);
    };
    d_.fields.push_back(std::move(f));
    return FieldBuilder(d_.fields.back());
  }

  /// A method a button binding or Invoke-by-name may call: no argument, or one int, float,
  /// bool or string argument. One name may be registered for several argument kinds; a binding
  /// takes the one its argument fits (Invoke-by-name, the one without).
  template <class R, class B>
    requires std::is_base_of_v<B, T>
  void Method(std::string name, R (B::*method)()) {
    AddMethod(std::move(name), MethodInfo::Arg::None, MethodKey::Of(method),
              [method](void* object, const MethodArgument&) { (static_cast<T*>(object)->*method)(); });
  }
  template <class R, class B, class A>
    requires std::is_base_of_v<B, T>
  void Method(std::string name, R (B::*method)(A)) {
    using Plain = std::remove_cvref_t<A>;
    MethodInfo::Arg kind;
    if constexpr (std::is_same_v<Plain, bool>) kind = MethodInfo::Arg::Bool;
    else if constexpr (std::is_integral_v<Plain> || std::is_enum_v<Plain>) kind = MethodInfo::Arg::Int;
    else if constexpr (std::is_floating_point_v<Plain>) kind = MethodInfo::Arg::Float;
    else {
      static_assert(std::is_same_v<Plain, std::string>, "bound methods take int, float, bool or string");
      kind = MethodInfo::Arg::String;
    }
    AddMethod(std::move(name), kind, MethodKey::Of(method), [method](void* object, const MethodArgument& arg) {
      T* self = static_cast<T*>(object);
      if constexpr (std::is_same_v<Plain, bool>) (self->*method)(std::get<bool>(arg));
      else if constexpr (std::is_integral_v<Plain> || std::is_enum_v<Plain>)
        (self->*method)(static_cast<Plain>(std::get<int>(arg)));
      else if constexpr (std::is_floating_point_v<Plain>) (self->*method)(static_cast<Plain>(std::get<float>(arg)));
      else (self->*method)(std::get<std::string>(arg));
    });
  }

  /// Takes the fields and methods a base class describes (Base::Describe(Fields<Base>&)).
  template <class Base>
    requires std::is_base_of_v<Base, T>
  void Inherit() {
    TypeDescription base;
    Fields<Base> fields(base);
    Base::Describe(fields);
    for (FieldInfo& f : base.fields) {
      auto read = f.read;
      auto write = f.write;
      auto clone = f.clone;
      f.write = [write](const void* o, WriteContext& ctx) { return write(Up<Base>(o), ctx); };
      if (!f.readOnly) {
        f.read = [read](void* o, const Json& v, ReadContext& ctx) { read(Up<Base>(o), v, ctx); };
        f.clone = [clone](const void* a, void* b, CloneContext& ctx) { clone(Up<Base>(a), Up<Base>(b), ctx); };
      }
      d_.fields.push_back(std::move(f));
    }
    for (MethodInfo& m : base.methods) {
      auto call = m.call;
      m.call = [call](void* o, const MethodArgument& a) { call(Up<Base>(o), a); };
      d_.methods.push_back(std::move(m));
    }
  }

 private:
  template <class Base>
  static void* Up(void* object) {
    return static_cast<Base*>(static_cast<T*>(object));
  }
  template <class Base>
  static const void* Up(const void* object) {
    return static_cast<const Base*>(static_cast<const T*>(object));
  }
  void AddMethod(std::string name, MethodInfo::Arg arg, MethodKey key,
                 std::function<void(void*, const MethodArgument&)> call) {
    MethodInfo m;
    m.name = std::move(name);
    m.arg = arg;
    m.key = key;
    m.call = std::move(call);
    d_.methods.push_back(std::move(m));
  }

  TypeDescription& d_;
};

template <class T>
concept Describable = requires(Fields<T>& f) { T::Describe(f); };

/// A process-wide object read by name (the clock, the game state): its description and the live
/// instance now (nullptr while there is none).
struct NamedInstance {
  const TypeDescription* type = nullptr;
  std::function<const void*()> live;
};

/// Returned by Registry::Component to set per-type options.
class ComponentOptions {
 public:
  explicit ComponentOptions(TypeInfo& info) : info_(info) {}
  /// Lower runs first in every pass; the default is 0.
  ComponentOptions& ExecutionOrder(int order) {
    info_.executionOrder = order;
    return *this;
  }

 private:
  TypeInfo& info_;
};

class Registry {
 public:
  /// The process-wide registry (types are facts of the program, registered once at start-up).
  static Registry& Global();

  /// Registers a component type (registering it again changes nothing and returns its options).
  /// Two types under one name is a programmer error (std::logic_error).
  template <class T>
  ComponentOptions Component(std::string name) {
    return RegisterComponent<T>(std::move(name), {});
  }
  /// The same for a type whose fields are described outside it (engine types such as Transform,
  /// which have no Describe of their own).
  template <class T>
  ComponentOptions Component(std::string name, const std::function<void(Fields<T>&)>& describe) {
    return RegisterComponent<T>(std::move(name), describe);
  }

  /// Registers a plain record used as a field value.
  template <class T>
  void Record(std::string name) {
    RegisterRecord<T>(std::move(name), {});
  }
  /// The same for a type whose fields are described outside it (the engine's clock, GameObject).
  template <class T>
  void Record(std::string name, const std::function<void(Fields<T>&)>& describe) {
    RegisterRecord<T>(std::move(name), describe);
  }

  /// Makes the registered record T a named global: the inspector reads "Name.field" from the
  /// object `live` gives at that moment (nullptr while there is none). T must be registered first
  /// (std::logic_error otherwise); registering it again replaces `live`.
  template <class T>
  void GlobalInstance(std::function<const T*()> live) {
    const TypeDescription* d = RecordTable<T>::description;
    if (!d) throw std::logic_error("a global instance of an unregistered record type");
    globals_[d->name] = NamedInstance{d, [live = std::move(live)]() -> const void* { return live(); }};
  }

  /// Registers an enum's names (files write enums by name).
  template <class E>
  void Enum(std::string name, std::vector<std::pair<std::string, E>> values) {
    EnumTable<E>::name = std::move(name);
    EnumTable<E>::values = std::move(values);
  }

  /// A registered type by name (components and records), or nullptr.
  const TypeDescription* Find(std::string_view name) const;
  /// A registered component type by name, or nullptr.
  const TypeDescription* FindComponent(std::string_view name) const;
  std::vector<const TypeDescription*> All() const;
  /// A named global (GlobalInstance) by its record's name, or nullptr.
  const NamedInstance* FindGlobal(std::string_view name) const;

 private:
  template <class T>
  void RegisterRecord(std::string name, const std::function<void(Fields<T>&)>& describe) {
    if (RecordTable<T>::description) return;
    auto d = std::make_unique<TypeDescription>();
    d->name = std::move(name);
    if constexpr (std::is_default_constructible_v<T>)
      d->createRecord = [] { return std::static_pointer_cast<void>(std::make_shared<T>()); };
    Fields<T> fields(*d);
    if constexpr (Describable<T>) T::Describe(fields);
    if (describe) describe(fields);
    RecordTable<T>::description = Add(std::move(d));
  }

  template <class T>
  ComponentOptions RegisterComponent(std::string name, const std::function<void(Fields<T>&)>& describe) {
    static_assert(std::is_base_of_v<::Component, T>, "Component<T> takes a component type");
    TypeInfo& info = TypeOf<T>();
    if (info.description) return ComponentOptions(info);
    auto d = std::make_unique<TypeDescription>();
    d->name = std::move(name);
    d->isComponent = true;
    d->info = &info;
    if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>)
      d->create = [] { return std::unique_ptr<::Component>(new T()); };
    d->self = [](::Component& c) -> void* { return static_cast<T*>(&c); };
    d->selfConst = [](const ::Component& c) -> const void* { return static_cast<const T*>(&c); };
    Fields<T> fields(*d);
    if constexpr (Describable<T>) T::Describe(fields);
    if (describe) describe(fields);
    const TypeDescription* added = Add(std::move(d));
    info.name = added->name;
    info.description = added;
    return ComponentOptions(info);
  }

  /// Takes ownership; throws std::logic_error when the name is taken by another type.
  const TypeDescription* Add(std::unique_ptr<TypeDescription> d);
  std::map<std::string, std::unique_ptr<TypeDescription>, std::less<>> types_;
  std::map<std::string, NamedInstance, std::less<>> globals_;
};

/// The description of a component's type, or nullptr if the type was never registered.
inline const TypeDescription* DescriptionOf(const ::Component& c) { return c.type().description; }
/// The first component on `object` whose registered type is exactly `type` (not a subtype), or nullptr.
::Component* FindComponentOfType(GameObject& object, const TypeDescription& type);
