#include "platform/anim/state_machine_behaviour.h"

#include <map>
#include <stdexcept>

namespace {
std::map<std::string, std::unique_ptr<StateBehaviourType>, std::less<>>& Types() {
  static std::map<std::string, std::unique_ptr<StateBehaviourType>, std::less<>> types;
  return types;
}
}  // namespace

namespace StateBehaviours {

void Add(std::unique_ptr<StateBehaviourType> type) {
  auto& types = Types();
  auto it = types.find(type->name);
  if (it != types.end()) {
    // The same type registered twice keeps its first record; another type under the name is a bug.
    if (*it->second->cppType != *type->cppType)
      throw std::logic_error("two state behaviour types are registered as " + type->name);
    return;
  }
  const std::string name = type->name;
  types.emplace(name, std::move(type));
}

const StateBehaviourType* Find(std::string_view name) {
  auto& types = Types();
  auto it = types.find(name);
  return it == types.end() ? nullptr : it->second.get();
}

}  // namespace StateBehaviours
