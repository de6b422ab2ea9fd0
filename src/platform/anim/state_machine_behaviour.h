#pragma once
// State behaviours: small objects placed on states of a controller file that run as the state
// machine enters and leaves their state. Each type registers its name and fields once:
//   class ChangeStateBool : public StateMachineBehaviour { ...
//     static void Describe(Fields<ChangeStateBool>& f) { f.Field("stateName", &ChangeStateBool::stateName); } };
//   StateBehaviours::Register<ChangeStateBool>("ChangeStateBool");
// In the file: "behaviours": [{"type": "ChangeStateBool", "stateName": "busy", "state": true}].
// Every animator gets its own copies, so a behaviour may keep state between entries.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>

#include "platform/content/registry.h"

class Animator;
struct AnimatorStateInfo;

class StateMachineBehaviour {
 public:
  virtual ~StateMachineBehaviour() = default;
  /// The state machine has started playing the state (at the start of a transition into it).
  virtual void OnStateEnter(Animator& /*animator*/, const AnimatorStateInfo& /*state*/, int /*layerIndex*/) {}
  /// The state machine has stopped playing the state (at the end of a transition out of it).
  virtual void OnStateExit(Animator& /*animator*/, const AnimatorStateInfo& /*state*/, int /*layerIndex*/) {}
};

struct StateBehaviourType {
  std::string name;
  const std::type_info* cppType = nullptr;
  TypeDescription description;  // the fields a controller file may set
  std::function<std::unique_ptr<StateMachineBehaviour>()> create;
  std::function<std::unique_ptr<StateMachineBehaviour>(const StateMachineBehaviour&)> clone;
  /// From the base to the described object, for the field readers.
  std::function<void*(StateMachineBehaviour&)> self;
};

namespace StateBehaviours {

/// Registers a behaviour type (again: no change). Two types under one name is a programmer
/// error (std::logic_error).
void Add(std::unique_ptr<StateBehaviourType> type);
/// The registered type with that name, or nullptr.
const StateBehaviourType* Find(std::string_view name);

template <class T>
void Register(std::string name) {
  static_assert(std::is_base_of_v<StateMachineBehaviour, T> && std::is_default_constructible_v<T> &&
                    std::is_copy_constructible_v<T>,
                "a state behaviour derives from StateMachineBehaviour and can be made and copied");
  auto type = std::make_unique<StateBehaviourType>();
  type->name = name;
  type->cppType = &typeid(T);
  type->description.name = std::move(name);
  if constexpr (Describable<T>) {
    Fields<T> fields(type->description);
    T::Describe(fields);
  }
  type->create = [] { return std::unique_ptr<StateMachineBehaviour>(new T()); };
  type->clone = [](const StateMachineBehaviour& b) {
    return std::unique_ptr<StateMachineBehaviour>(new T(static_cast<const T&>(b)));
  };
  type->self = [](StateMachineBehaviour& b) -> void* { return static_cast<T*>(&b); };
  Add(std::move(type));
}

}  // namespace StateBehaviours
