#pragma once
// Calls bound in a scene file to an event such as a button's click:
//   "onClick": [ { "target": { "ref": "/LevelManager", "component": "LevelManager" }, "method": "RetryLevel" },
//                { "target": { "ref": "/LevelManager" }, "method": "PlayLevel", "arg": 3 } ]
// Each binding is checked when the file loads: the target must exist and have a registered method
// of that name taking that kind of argument. Run-time listeners can be added in code as well.

#include <functional>
#include <string>
#include <vector>

#include "platform/content/codec.h"
#include "platform/content/type_description.h"
#include "platform/core/ref.h"

struct MethodBinding {
  Ref<Component> target;
  std::string method;
  MethodArgument argument;
  // Set with target when the link resolves, with the type it was found on; a binding made in code
  // leaves them null and is looked up by name (so is one whose target was changed since).
  const MethodInfo* resolved = nullptr;
  const TypeDescription* resolvedOn = nullptr;

  /// Calls the bound method if the target still exists and is a component; returns whether it ran.
  bool Call() const;
};

class BoundEvent {
 public:
  /// Runs the bound calls in file order, then the run-time listeners in the order added.
  void Invoke() const;
  void AddListener(std::function<void()> listener) { listeners_.push_back(std::move(listener)); }
  void RemoveAllListeners() { listeners_.clear(); }

  std::vector<MethodBinding> bindings;

 private:
  std::vector<std::function<void()>> listeners_;
};

template <>
struct Codec<BoundEvent> {
  static std::string TypeName() { return "list of bound calls {target, method, arg}"; }
  static void Read(const Json& j, BoundEvent& out, ReadContext& ctx);
  static Json Write(const BoundEvent& v, WriteContext& ctx);
  static void Clone(const BoundEvent& from, BoundEvent& to, CloneContext& ctx);
};
