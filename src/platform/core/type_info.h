#pragma once
// Per-type facts the engine needs about a component class: its name, the hooks it defines and
// its execution order. One record per C++ type, made on first use; the content registry adds
// the name, fields and factory when the type is registered.

#include <string>
#include <type_traits>
#include <typeinfo>

#include "platform/core/hooks.h"

struct TypeDescription;  // fields, methods and factory (content/registry.h)
class Component;

struct TypeInfo {
  std::string name;            // registered name, or the compiler's name until registered
  HookMask hooks = 0;
  /// Lower runs first within every pass (Awake, OnEnable, Start, Update, ...); ties run in creation order.
  int executionOrder = 0;
  const TypeDescription* description = nullptr;  // set when registered
  const std::type_info* cppType = nullptr;
};

template <class T>
HookMask HookMaskOf();

/// The one TypeInfo of a component type.
template <class T>
TypeInfo& TypeOf() {
  static TypeInfo info = [] {
    TypeInfo made;
    made.name = typeid(T).name();
    made.hooks = HookMaskOf<T>();
    made.cppType = &typeid(T);
    return made;
  }();
  return info;
}
